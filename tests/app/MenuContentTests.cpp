/*
 * Drives MenuContent, the menu's widget, which is built from DormiscopeCore MenuLines. A Recorder
 * stands in for the window, application and login-item callbacks, and a FakeWorkspace takes opened
 * links. The tests rebuild the content with setLines and check several things: which blocks show
 * and what they say, how many holder rows fit the screen's work area and the day sentence's
 * markup. They also cover the order of row callbacks, hover and keyboard focus, appearance
 * changes, and TotalsGrid's pure column-width and text-size fitting. Keyboard tests send keys to
 * whatever widget has the focus, so the content is shown and made active first.
 */
#include <QAccessible>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include "Appearances.h"
#include "Dormiscope/menu/DayBlock.h"
#include "Dormiscope/menu/LoginItemRow.h"
#include "Dormiscope/menu/MenuContent.h"
#include "Dormiscope/menu/MenuRow.h"
#include "Dormiscope/menu/RightNowBlock.h"
#include "Dormiscope/menu/TotalViews.h"
#include "Dormiscope/menu/TotalsGrid.h"
#include "Dormiscope/menu/WarningBox.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/LinkButton.h"
#include "Dormiscope/views/RowsThatFit.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/SwitchToggle.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"
#include "DormiscopeCore/lines/SettingsLink.h"
#include "FakeWorkspace.h"
#include "ManyLocks.h"
#include "MenuFixtures.h"
#include "Rendering.h"

using namespace Dormiscope;
using DormiscopeCore::LiveStatus;
using DormiscopeCore::MenuLines;
using DormiscopeCore::NeverWarning;
using DormiscopeCore::StyledText;

Q_DECLARE_METATYPE(DormiscopeCore::StyledText)
using Widths = std::array<int, 3>;
Q_DECLARE_METATYPE(Widths)
Q_DECLARE_METATYPE(std::vector<Widths>)
Q_DECLARE_METATYPE(Dormiscope::LoginItemStatus)

namespace {

// Locale in which fixtureLines formats the menu's texts for most tests.
const icu::Locale american("en_US");

/// The texts of the labels under `widget` that a user sees, top to bottom.
QStringList visibleTexts(QWidget* widget) {
    // Visibility is taken relative to the window, so labels inside hidden blocks drop out; labels
    // with empty text are skipped too.
    QStringList texts;
    for (auto* label : widget->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(widget->window()) && !label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

/// Rich text as a user reads it: its runs, strong where they are bold.
StyledText shownRuns(const QString& html) {
    // Loading the HTML into a QTextDocument and walking its fragments yields runs as a reader sees
    // them; a fragment ends wherever the character format changes, so each bold name is a run of
    // its own.
    QTextDocument document;
    document.setHtml(html);
    StyledText runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            // A weight at or above QFont::Bold counts as strong.
            runs.append(fragment.fragment().text().toStdString(),
                        fragment.fragment().charFormat().fontWeight() >= QFont::Bold);
        }
    }
    return runs;
}

// An empty vector means nothing holds the computer awake, and nullopt means the holders could not
// be read; the two give the calm and unknown styles.
LiveStatus liveWithHolders(std::optional<std::vector<DormiscopeCore::LiveHolder>> holders) {
    LiveStatus live;
    live.holders = std::move(holders);
    return live;
}

/// Records what the menu asks of its window, the application and the model, in order.
struct Recorder {
    // The callbacks from the menu, named and in the order they came.
    QStringList calls;
    int openedCount = 0;
    LoginItemStatus loginStatus = LoginItemStatus::notRegistered;

    MenuActions actions() {
        MenuActions actions;
        actions.opened = [this] { ++openedCount; };
        actions.checkForUpdates = [this] { calls.append("checkForUpdates"); };
        // The status is read on each call, so a test can set loginStatus before building the
        // content.
        actions.loginItemStatus = [this] { return loginStatus; };
        actions.setOpenAtLogin = [this](bool on) {
            calls.append(on ? "openAtLogin on" : "openAtLogin off");
        };
        actions.openLoginItemsSettings = [this] { calls.append("loginItemsSettings"); };
        return actions;
    }

    MenuWindowActions window() {
        // The braced list fills the four window callbacks in order: open a window by id, activate,
        // dismiss and terminate.
        return {[this](const QString& id) { calls.append("openWindow " + id); },
                [this] { calls.append("activate"); }, [this] { calls.append("dismiss"); },
                [this] { calls.append("terminate"); }};
    }
};

/// What a user calls a control of the menu: a row's or a link's title, the switch's name.
QString controlName(const QWidget* control) {
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // Controls without button text, such as the switch, fall back to their accessible name.
    return button && !button->text().isEmpty() ? button->text() : control->accessibleName();
}

/// Presses the keys named in `keys` (such as "Down Down Return") one after another, each where
/// the keyboard's focus is, as a user's presses arrive.
void press(const QString& keys) {
    // Built once; a name not in the map makes QHash::value return a default Qt::Key of 0, which is
    // then sent as the key.
    static const QHash<QString, Qt::Key> named{
        {"Down", Qt::Key_Down},   {"Up", Qt::Key_Up},         {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab},
        {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        // QVERIFY2 returns only from press, not from the calling test, but the failure is still
        // recorded.
        QVERIFY2(QApplication::focusWidget(), "no widget has the keyboard focus");
        // The focus widget is looked up again for each key, since the previous key may have moved
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), named.value(key));
    }
}

/// Whether `control` shows that the keyboard is on it: a row lit, the switch's ring, a link
/// underlined (it is while it has the focus).
bool showsTheFocus(const QWidget* control) {
    if (const auto* row = qobject_cast<const MenuRow*>(control)) {
        // A row shows the keyboard by drawing the highlight fill, resolved against the current
        // palette.
        return row->backgroundColor() == Palette::highlightFill.resolve();
    }
    if (const auto* toggle = qobject_cast<const SwitchToggle*>(control)) {
        return toggle->showsFocusRing();
    }
    return qobject_cast<const LinkButton*>(control) && control->hasFocus();
}

/// The rows of `content` that are lit.
QStringList litRows(const MenuContent& content) {
    QStringList lit;
    for (const MenuRow* row : content.menuRows()) {
        // Any background that is not fully transparent counts as lit, whether the hover or the
        // keyboard lit it.
        if (row->backgroundColor().alpha() != 0) lit.append(row->text());
    }
    return lit;
}

}  // namespace

class MenuContentTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rightNowFollowsItsStyle_data();
    void rightNowFollowsItsStyle();
    void thousandsOfHoldersFitTheWorkArea_data();
    void thousandsOfHoldersFitTheWorkArea();
    void blocksFollowTheLines_data();
    void blocksFollowTheLines();
    void sentenceMarkup_data();
    void sentenceMarkup();
    void actionsRunInOrder_data();
    void actionsRunInOrder();
    void openedOncePerShowing();
    void hoverHighlightsARow();
    void aHoverEndsWhenTheWindowHides();
    void rebuildKeepsTheLoginItemRow();
    void followsTheAppearance();
    void totalsColumns_data();
    void totalsColumns();
    void totalsFit_data();
    void totalsFit();
    void totalsStepDownTogether_data();
    void totalsStepDownTogether();
    void statusStaysOnOneLineWhereItFits_data();
    void statusStaysOnOneLineWhereItFits();
    void longRowTitleEndsInAnEllipsis();
    void keysWalkTheControls_data();
    void keysWalkTheControls();
    void keysAtOpeningReachNothing_data();
    void keysAtOpeningReachNothing();
    void keysPressTheControlReached_data();
    void keysPressTheControlReached();
    void pointerAndKeysShareTheCurrentRow();
    void aClickLeavesTheSwitchUnfocused();
    void aFailedReadTellsWhyInTheStatusTooltip();

private:
    /// Shows `content` as an active window of its own.
    static void showActive(QWidget& content) {
        content.show();
        content.activateWindow();
        // Activation arrives asynchronously, so the comparison is retried until the window is
        // active or the timeout passes.
        QTRY_COMPARE(QApplication::activeWindow(), &content);
    }
    /// Makes another window the active one while `window` lives.
    static void activate(QWindow& window) {
        window.show();
        window.requestActivate();
        // Taking the activation away is how the tests make the menu go inactive.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Shared by tests that never read the opened links; keysPressTheControlReached makes its own
    // so it sees only its own opens.
    DormiscopeTest::FakeWorkspace workspace_;
};

void MenuContentTests::initTestCase() {
    // Set once for the run; the colour expectations resolve against this same light palette.
    QApplication::setPalette(DormiscopeTest::lightAppearance());
}

void MenuContentTests::rightNowFollowsItsStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("chip");
    // Columns: style key, expected badge symbol (empty for the kept-awake styles), visible texts
    // top to bottom and the chip's text.
    QTest::addRow("kept awake, chip, footnote")
        << "keptAwake" << QString()
        << QStringList{"Kept awake right now", "Safari",  "2 holds",
                       "Time Machine",         "backupd", "Also: the display is on."}
        << "Not sleeping";
    QTest::addRow("kept awake without chip or footnote")
        << "keptAwakeBare" << QString()
        << QStringList{"Kept awake right now", "Safari", "2 holds", "Time Machine", "backupd"}
        << QString();
    QTest::addRow("calm") << "calm"
                          << "checkmark"
                          << QStringList{"Free to sleep", "No app is keeping your Mac awake."}
                          << QString();
    QTest::addRow("calm without subtitle")
        << "calmBare"
        << "checkmark" << QStringList{"Free to sleep"} << QString();
    QTest::addRow("unknown") << "unknown"
                             << "questionmark"
                             << QStringList{"Status unknown", "Could not read live assertions."}
                             << QString();
}

void MenuContentTests::rightNowFollowsItsStyle() {
    QFETCH(QString, style);
    QFETCH(QString, badge);
    QFETCH(QStringList, texts);
    QFETCH(QString, chip);
    LiveStatus live = DormiscopeTest::keptAwakeLive();
    // Both calm styles share an empty holder list; only the unknown style has no list at all.
    if (style.startsWith("calm")) live = liveWithHolders(std::vector<DormiscopeCore::LiveHolder>{});
    if (style == "unknown") live = liveWithHolders(std::nullopt);
    MenuLines lines = DormiscopeTest::fixtureLines(live, american);
    // The bare variants strip optional parts from the built lines, to check that the block hides
    // them.
    if (style == "keptAwakeBare") {
        lines.rightNow.chip.reset();
        lines.rightNow.footnote.reset();
    }
    if (style == "calmBare") lines.rightNow.subtitle.reset();

    Recorder recorder;
    // Built from the unaltered lines, then given the altered ones, so the test covers a rebuild
    // rather than a first build.
    MenuContent content(DormiscopeTest::fixtureLines(live, american), recorder.actions(),
                        recorder.window(), workspace_);
    content.setLines(lines);
    content.show();
    RightNowBlock* block = content.rightNowBlock();
    QCOMPARE(visibleTexts(block), texts);

    const auto chips = block->findChildren<Chip*>();
    QCOMPARE(chips.size(), chip.isEmpty() ? 0 : 1);
    if (!chip.isEmpty()) QCOMPARE(chips.first()->text(), chip);

    const auto symbols = block->findChildren<SymbolView*>();
    if (badge.isEmpty()) {
        // One terminal tile per holder row.
        QCOMPARE(symbols.size(), 2);
        for (auto* symbol : symbols) QCOMPARE(symbol->look().symbol, QStringLiteral("terminal"));
    } else {
        QCOMPARE(symbols.size(), 1);
        const auto& look = symbols.first()->look();
        QCOMPARE(look.symbol, badge);
        QCOMPARE(look.shape, SymbolView::Shape::circle);
        const QPalette light = DormiscopeTest::lightAppearance();
        // Both fills are resolved against the light palette before the comparison, since the look
        // holds a palette-dependent colour.
        QCOMPARE(look.fill.resolve(light),
                 (style == "unknown" ? Palette::tileFill : Palette::calmFill).resolve(light));
    }
}

void MenuContentTests::thousandsOfHoldersFitTheWorkArea_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("day");
    QTest::addColumn<QString>("locale");
    QTest::addRow("the day") << false << true << "en_US";
    QTest::addRow("the warning, no day") << true << false << "en_US";
    QTest::addRow("neither") << false << false << "en_US";
    // The title wraps beside the chip.
    QTest::addRow("German") << false << true << "de_DE";
}

void MenuContentTests::thousandsOfHoldersFitTheWorkArea() {
    QFETCH(bool, warning);
    QFETCH(bool, day);
    QFETCH(QString, locale);
    // mostLocks holders, far more rows than any screen holds.
    LiveStatus live = DormiscopeTest::manyHolders(DormiscopeTest::mostLocks);
    // sleepIsNever adds the warning box to the lines, taking height away from the holder rows.
    live.sleepIsNever = warning;
    MenuLines lines = DormiscopeTest::fixtureLines(live, icu::Locale(locale.toUtf8().constData()));
    if (!day) lines.day.reset();

    Recorder recorder;
    // Shown while nothing keeps the computer awake, then with thousands of holders, then with
    // two.
    const MenuLines calm = DormiscopeTest::fixtureLines(
        liveWithHolders(std::vector<DormiscopeCore::LiveHolder>{}), american);
    const MenuLines few = DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american);
    // Starting calm makes setLines grow the block from no rows to as many as fit.
    MenuContent content(calm, recorder.actions(), recorder.window(), workspace_);
    content.show();
    content.setLines(lines);
    // The window around the menu takes its size once Qt has shown the new parts and laid them
    // out.
    QCoreApplication::processEvents();
    activateLayouts(&content);
    const int height = content.sizeHint().height();

    RightNowBlock* block = content.rightNowBlock();
    const int shown = block->shownRows();
    // The room is the screen's available height less windowFrameRoom, which is kept for the window
    // around the menu.
    const int room = content.screen()->availableGeometry().height() - MenuContent::windowFrameRoom;
    QVERIFY2(height <= room,
             qPrintable(QStringLiteral("%1 px tall, %2 rows").arg(height).arg(shown)));
    // At least RowsThatFit::atLeast rows must show, with more than that to spare.
    QVERIFY(shown > RowsThatFit::atLeast);
    // As many rows as fit: one more would not.
    const auto tiles = block->findChildren<SymbolView*>();
    QCOMPARE(tiles.size(), shown);
    const QWidget* row = tiles[0]->parentWidget();
    // One more row would add its height plus the layout spacing. For example, at 900 px tall with
    // a 30 px pitch and 920 px of room, 930 > 920 proves the extra row would not fit.
    const int pitch = row->sizeHint().height() + row->parentWidget()->layout()->spacing();
    QVERIFY2(height + pitch > room, qPrintable(QStringLiteral("%1 + %2").arg(height).arg(pitch)));

    // The first holders, in order, then the count of the others.
    const QStringList texts = visibleTexts(block);
    // The title, one text per shown row, then the "and N more" line.
    QCOMPARE(texts.size(), 1 + shown + 1);
    QCOMPARE(texts[1], QString::fromStdString(lines.rightNow.rows[0].name));
    QCOMPARE(texts[shown], QString::fromStdString(lines.rightNow.rows[shown - 1].name));
    QCOMPARE(
        texts.last(),
        QStringLiteral("and %1 more").arg(QLocale().toString(DormiscopeTest::mostLocks - shown)));
    QCOMPARE(block->moreLine()->text(), texts.last());

    // Shrinking to the two-holder lines must drop the extra rows and hide the more line, leaving
    // the footnote last.
    content.setLines(few);
    QCOMPARE(block->shownRows(), 2);
    QVERIFY(!block->moreLine()->isVisibleTo(&content));
    QCOMPARE(visibleTexts(block).last(), QStringLiteral("Also: the display is on."));
}

void MenuContentTests::blocksFollowTheLines_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("day");
    // notInLog says whether the day totals keep their "Not in the log" line.
    QTest::addColumn<bool>("notInLog");
    QTest::addRow("everything") << true << true << true;
    QTest::addRow("no warning") << false << true << true;
    QTest::addRow("no day") << true << false << false;
    QTest::addRow("nothing but the right-now block and status") << false << false << false;
    QTest::addRow("day without missing log") << false << true << false;
}

void MenuContentTests::blocksFollowTheLines() {
    QFETCH(bool, warning);
    QFETCH(bool, day);
    QFETCH(bool, notInLog);
    LiveStatus live = DormiscopeTest::keptAwakeLive();
    live.sleepIsNever = true;
    MenuLines lines = DormiscopeTest::fixtureLines(live, american);
    // sleepIsNever set to true and the fixture's day give both optional blocks, so each row can
    // take them away.
    QVERIFY(lines.warning && lines.day);
    // Set before copying into full, so the first build has the label to hide.
    lines.day->totals.notInLog = "Not in the log: 12m";
    const MenuLines full = lines;
    if (!warning) lines.warning.reset();
    if (!day) lines.day.reset();
    // Guarded because the day may have been reset just above.
    if (!notInLog && lines.day) lines.day->totals.notInLog.reset();

    Recorder recorder;
    // Built from the full lines and then changed, so the blocks must also go away.
    MenuContent content(full, recorder.actions(), recorder.window(), workspace_);
    content.setLines(lines);
    content.resize(content.sizeHint());
    content.show();
    // The menu's width is fixed at 320 px whatever its contents.
    QCOMPARE(content.width(), 320);

    WarningBox* box = content.warningBox();
    QCOMPARE(box != nullptr && box->isVisibleTo(&content), warning);
    if (warning) {
        QCOMPARE(visibleTexts(box), (QStringList{"Sleep is set to Never",
                                                 QString::fromStdString(lines.warning->menuBody)}));
        // The warning stands between the right-now block and the day block.
        QVERIFY(box->mapTo(&content, QPoint()).y() >= content.rightNowBlock()->geometry().bottom());
        QVERIFY(box->mapTo(&content, QPoint(0, box->height())).y() <
                content.dayBlock()->geometry().top());
    }

    DayBlock* block = content.dayBlock();
    // The status line stays in the day block whether or not the day part shows.
    QCOMPARE(block->statusLabel()->text(), QStringLiteral("Read 5 min ago"));
    QCOMPARE(block->dayPart()->isVisibleTo(&content), day);
    if (!day) {
        QCOMPARE(visibleTexts(block), (QStringList{"Last 24 hours", "Read 5 min ago"}));
        // The strip, ticks and totals all belong to the hidden day part, so nothing more is
        // checked.
        return;
    }
    QCOMPARE(block->strip()->strip(), lines.day->strip);
    QCOMPARE(block->tickRow()->ticks(), lines.day->ticks);
    QStringList legend;
    for (auto* entry : block->findChildren<TotalLabel*>()) legend.append(entry->label());
    QCOMPARE(legend, (QStringList{"Asleep", "Dark wake", "Awake"}));
    // The fixture's day gives these three totals.
    QCOMPARE(block->totals()[0]->value(), QStringLiteral("8h 00m"));
    QCOMPARE(block->totals()[1]->value(), QStringLiteral("30m"));
    QCOMPARE(block->totals()[2]->value(), QStringLiteral("15h 30m"));
    // Each total stands under its legend entry.
    const auto entries = block->findChildren<TotalLabel*>();
    for (int i = 0; i < 3; ++i) {
        // A total and its legend entry share a left edge, column by column.
        QCOMPARE(block->totals()[i]->geometry().left(), entries[i]->geometry().left());
    }
    QCOMPARE(block->notInLogLabel()->isVisibleTo(&content), notInLog);
    if (notInLog) QCOMPARE(block->notInLogLabel()->text(), QStringLiteral("Not in the log: 12m"));
    // The sentence reads as the core wrote it, its clock times with their narrow no-break spaces.
    QCOMPARE(shownRuns(block->sentenceLabel()->text()), lines.day->sentence);
}

void MenuContentTests::sentenceMarkup_data() {
    QTest::addColumn<StyledText>("sentence");
    QTest::addColumn<QString>("body");
    // Builds a StyledText from (text, strong) pairs, in order.
    const auto text = [](std::initializer_list<std::pair<const char*, bool>> runs) {
        StyledText result;
        for (const auto& [run, strong] : runs) result.append(run, strong);
        return result;
    };
    QTest::addRow("plain") << StyledText::plain("Asleep most of the night.")
                           << "Asleep most of the night.";
    QTest::addRow("strong names")
        << text({{"Dark wake was held by ", false},
                 {"Time Machine", true},
                 {" and ", false},
                 {"Spotlight", true},
                 {".", false}})
        << "Dark wake was held by <b>Time Machine</b> and <b>Spotlight</b>.";
    QTest::addRow("markup in a name is text")
        << text({{"Held by ", false}, {"<a&b>", true}, {" & \"c\".", false}})
        << "Held by <b>&lt;a&amp;b&gt;</b> &amp; &quot;c&quot;.";
    // Non-ASCII text passes through as characters, not entities.
    QTest::addRow("UTF-8") << text({{"Wachgehalten von ", false}, {"Größenprüfung – 2", true}})
                           << "Wachgehalten von <b>Größenprüfung – 2</b>";
}

void MenuContentTests::sentenceMarkup() {
    QFETCH(StyledText, sentence);
    QFETCH(QString, body);
    // Every sentence goes into one paragraph with no margin, 2 px line distance and pre-wrap, so
    // its spaces are kept.
    QCOMPARE(DayBlock::sentenceHtml(sentence),
             "<p style=\"margin:0; -qt-line-height-type:line-distance; line-height:2px; "
             "white-space:pre-wrap\">" +
                 body + "</p>");
}

void MenuContentTests::actionsRunInOrder_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    // The dashboard opens and is activated before the menu is dismissed.
    const QStringList dashboard{"openWindow dashboard", "activate", "dismiss"};
    QTest::addRow("Open Dashboard…") << "Open Dashboard…" << 0 << dashboard;
    // A key of 0 means clicking the named row; any other key is pressed with Ctrl on the content.
    QTest::addRow("Ctrl+D") << QString() << int(Qt::Key_D) << dashboard;
    QTest::addRow("Check for Updates…")
        << "Check for Updates…" << 0 << QStringList{"dismiss", "activate", "checkForUpdates"};
    QTest::addRow("Quit Dormiscope") << "Quit Dormiscope" << 0 << QStringList{"terminate"};
    QTest::addRow("Ctrl+Q") << QString() << int(Qt::Key_Q) << QStringList{"terminate"};
}

void MenuContentTests::actionsRunInOrder() {
    QFETCH(QString, row);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    content.show();
    content.activateWindow();
    // The content must be the active window for the Ctrl shortcuts to arrive.
    QVERIFY(QTest::qWaitForWindowActive(&content));

    const auto rows = content.menuRows();
    QStringList titles;
    for (auto* menuRow : rows) titles.append(menuRow->text());
    QCOMPARE(titles, (QStringList{"Open Dashboard…", "Check for Updates…", "Quit Dormiscope"}));
    QCOMPARE(rows[0]->shortcutText(),
             QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText));
    QCOMPARE(rows[1]->shortcutText(), QString());
    QCOMPARE(rows[2]->shortcutText(),
             QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText));

    if (key != 0) {
        QTest::keyClick(&content, Qt::Key(key), Qt::ControlModifier);
    } else {
        // Anywhere in the row acts, also the free space between its texts.
        auto* target = *std::find_if(rows.begin(), rows.end(),
                                     [&](MenuRow* menuRow) { return menuRow->text() == row; });
        // Pressing 5 px down, halfway across, aims at the free space between the title and the
        // shortcut.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, 5));
    }
    QCOMPARE(recorder.calls, calls);
}

void MenuContentTests::openedOncePerShowing() {
    Recorder recorder;
    int statusReads = 0;
    MenuActions actions = recorder.actions();
    // Counts the status reads, to show that each opening reads the status once.
    actions.loginItemStatus = [&] {
        ++statusReads;
        return LoginItemStatus::enabled;
    };
    QWidget window;
    // The content is a child of window, so showing and hiding the window is what opens and closes
    // the menu.
    auto* content =
        new MenuContent(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        actions, recorder.window(), workspace_, &window);
    QCOMPARE(recorder.openedCount, 0);
    // The status has not been read before the first showing, so the switch is off although the
    // callback would answer enabled.
    QVERIFY(!content->loginItemRow()->isOn());

    window.show();
    QCOMPARE(recorder.openedCount, 1);
    QCOMPARE(statusReads, 1);
    QVERIFY(content->loginItemRow()->isOn());

    // Rebuilding the open menu from new lines is not an opening.
    content->setLines(DormiscopeTest::fixtureLines(
        liveWithHolders(std::vector<DormiscopeCore::LiveHolder>{}), american));
    QCOMPARE(recorder.openedCount, 1);

    window.hide();
    window.show();
    // Hiding and showing again counts a second opening and a second status read.
    QCOMPARE(recorder.openedCount, 2);
    QCOMPARE(statusReads, 2);
}

void MenuContentTests::hoverHighlightsARow() {
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    content.show();
    MenuRow* row = content.menuRows().first();
    const QPalette light = DormiscopeTest::lightAppearance();
    QVERIFY(!row->hovering());
    QCOMPARE(row->backgroundColor().alpha(), 0);
    QCOMPARE(row->textColor(), Palette::primaryText.resolve(light));

    // Local, scene and global positions of the pointer, as a real enter carries them.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->hovering());
    QCOMPARE(row->textColor(), QColor(Qt::white));
    const QImage image = DormiscopeTest::renderOnTransparency(*row);
    // Sampled near the bottom middle of the row, away from the text.
    QCOMPARE(image.pixelColor(row->width() / 2, row->height() - 3),
             Palette::highlightFill.resolve(light));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QVERIFY(!row->hovering());
    QCOMPARE(row->textColor(), Palette::primaryText.resolve(light));
    QCOMPARE(DormiscopeTest::renderOnTransparency(*row)
                 .pixelColor(row->width() / 2, row->height() - 3)
                 .alpha(),
             0);
}

void MenuContentTests::aHoverEndsWhenTheWindowHides() {
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    content.show();
    const QList<MenuRow*> rows = content.menuRows();
    // Sends a pointer enter at (5, 5) inside the given row.
    const auto enter = [](MenuRow* row) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row, &event);
    };
    // The rows that report hovering, in menu order.
    const auto lit = [&rows] {
        QList<MenuRow*> hovering;
        for (MenuRow* row : rows) {
            if (row->hovering()) hovering.append(row);
        }
        return hovering;
    };
    // Escape, or a click on a row, closes the window under the pointer: no leave comes.
    enter(rows.last());
    // Hiding the window with the pointer still on the last row, with no leave event sent.
    content.hide();
    QCOMPARE(lit(), QList<MenuRow*>{});
    content.show();
    QCOMPARE(lit(), QList<MenuRow*>{});
    enter(rows.first());
    QCOMPARE(lit(), QList<MenuRow*>{rows.first()});
    // Entering the first row leaves the last one unlit.
    QCOMPARE(rows.last()->backgroundColor().alpha(), 0);
}

void MenuContentTests::rebuildKeepsTheLoginItemRow() {
    Recorder recorder;
    MenuActions actions = recorder.actions();
    // Every change throws, so the row records a failure.
    actions.setOpenAtLogin = [](bool) { throw std::runtime_error("Permission denied"); };
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        actions, recorder.window(), workspace_);
    content.show();
    content.loginItemRow()->setOn(true);
    QCOMPARE(content.loginItemRow()->failure(), QStringLiteral("Permission denied"));
    LiveStatus live = DormiscopeTest::keptAwakeLive();
    live.sleepIsNever = true;
    // These lines differ from the first, so the content rebuilds; the failure must survive the
    // rebuild.
    content.setLines(DormiscopeTest::fixtureLines(live, american, 2));
    QCOMPARE(content.loginItemRow()->failure(), QStringLiteral("Permission denied"));
}

void MenuContentTests::followsTheAppearance() {
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    content.resize(content.sizeHint());
    content.show();
    TextLabel* status = content.dayBlock()->statusLabel();
    // Pixel (160, 2) is near the top centre of the 320-px menu; in light mode nothing is drawn
    // there.
    QCOMPARE(DormiscopeTest::renderOnTransparency(content).pixelColor(160, 2).alpha(), 0);
    {
        // The dark palette holds for this scope only; the retry after it expects the light
        // placeholder colour again.
        DormiscopeTest::ScopedAppearance dark(DormiscopeTest::darkAppearance());
        // The palette change reaches the label through events, so the colour is retried until it
        // arrives.
        QTRY_COMPARE(status->resolvedColor(), QColor(154, 160, 195));
        // The menu's own background is drawn in dark only.
        QCOMPARE(DormiscopeTest::renderOnTransparency(content).pixelColor(160, 2),
                 QColor(23, 27, 51));
    }
    QTRY_COMPARE(status->resolvedColor(),
                 DormiscopeTest::lightAppearance().color(QPalette::PlaceholderText));
}

void MenuContentTests::totalsColumns_data() {
    QTest::addColumn<Widths>("naturals");
    QTest::addColumn<int>("room");
    QTest::addColumn<Widths>("expected");
    // A third of 276 is 92; all three are narrower, so each gets 92.
    QTest::addRow("all narrower than a share") << Widths{75, 57, 90} << 276 << Widths{92, 92, 92};
    // The widest, 99, keeps its width; the other two share 276 - 99 = 177 as 88 and 89.
    QTest::addRow("a wide one keeps its width") << Widths{88, 57, 99} << 276 << Widths{88, 89, 99};
    // 88 + 88 + 100 = 276, exactly the room, so nothing changes.
    QTest::addRow("just fit") << Widths{88, 88, 100} << 276 << Widths{88, 88, 100};
    // 290 exceeds 276; the narrowest, 90, keeps its width and the two widest share 186 as 93 each.
    QTest::addRow("too wide: the widest share the rest")
        << Widths{100, 100, 90} << 276 << Widths{93, 93, 90};
    // 40 and 50 keep their widths; the widest gets the rest, 276 - 90 = 186.
    QTest::addRow("too wide: one very wide") << Widths{40, 50, 300} << 276 << Widths{40, 50, 186};
    // Negative room gives every column zero.
    QTest::addRow("no room") << Widths{40, 50, 60} << -12 << Widths{0, 0, 0};
}

void MenuContentTests::totalsColumns() {
    QFETCH(Widths, naturals);
    QFETCH(int, room);
    QFETCH(Widths, expected);
    QCOMPARE(TotalsGrid::columnWidths(naturals, room), expected);
}

void MenuContentTests::totalsFit_data() {
    using Sizes = std::vector<Widths>;
    QTest::addColumn<Widths>("legends");
    QTest::addColumn<Sizes>("values");
    QTest::addColumn<int>("room");
    // Each column's natural width is the larger of its legend and its value; step is the index
    // into the value sizes that was used.
    QTest::addColumn<Widths>("columns");
    QTest::addColumn<int>("step");
    // At the first size, 89, 70 and 99 total 258; the widest keeps 99 and the first keeps 89,
    // leaving the middle 276 - 89 - 99 = 88.
    QTest::addRow("all fit at the first size")
        << Widths{50, 70, 45} << Sizes{{89, 60, 99}, {83, 56, 93}} << 276 << Widths{89, 88, 99}
        << 0;
    // Four pixels too many at the first size: the widest would get a third of the room.
    QTest::addRow("one over by a little")
        << Widths{82, 74, 44} << Sizes{{89, 89, 99}, {83, 83, 93}, {77, 77, 86}} << 276
        << Widths{91, 92, 93} << 1;
    // At step 2 the widths are 120, 100 and 86; 86 keeps its width and the other two share 190 as
    // 95 each.
    QTest::addRow("wide legends leave the values less")
        << Widths{120, 100, 40} << Sizes{{99, 99, 99}, {93, 93, 93}, {86, 86, 86}, {80, 80, 80}}
        << 276 << Widths{95, 95, 86} << 2;
    // Even the last size is too wide, so it is used and each column gets a third of 276, that is
    // 92.
    QTest::addRow("none fits: the last size")
        << Widths{20, 20, 20} << Sizes{{200, 200, 200}, {150, 150, 150}} << 276
        << Widths{92, 92, 92} << 1;
}

void MenuContentTests::totalsFit() {
    using Sizes = std::vector<Widths>;
    QFETCH(Widths, legends);
    QFETCH(Sizes, values);
    QFETCH(int, room);
    QFETCH(Widths, columns);
    QFETCH(int, step);
    const auto fit = TotalsGrid::fit(legends, values, room);
    QCOMPARE(fit.columns, columns);
    QCOMPARE(fit.step, static_cast<std::size_t>(step));
}

void MenuContentTests::totalsStepDownTogether_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("values");
    QTest::addRow("English, short") << "en" << QStringList{"8h 00m", "30m", "15h 30m"};
    QTest::addRow("English, long") << "en" << QStringList{"11h 59m", "10h 00m", "2h 01m"};
    QTest::addRow("German, as shown")
        << "de" << QStringList{"6 h 20 min", "1 h 40 min", "16 h 00 min"};
    QTest::addRow("German, two long")
        << "de" << QStringList{"11 h 59 min", "10 h 00 min", "2 h 01 min"};
    QTest::addRow("German, a whole day") << "de" << QStringList{"24 h 00 min", "0 min", "0 min"};
}

void MenuContentTests::totalsStepDownTogether() {
    QFETCH(QString, language);
    QFETCH(QStringList, values);
    QTranslator german;
    // German texts come from the translator in the resource path; the English rows use the
    // built-in texts.
    if (language == QLatin1String("de")) {
        QVERIFY(german.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
    }
    MenuLines lines = DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american);
    lines.day->totals.asleep = values[0].toStdString();
    lines.day->totals.darkWake = values[1].toStdString();
    lines.day->totals.awake = values[2].toStdString();
    Recorder recorder;
    MenuContent content(lines, recorder.actions(), recorder.window(), workspace_);
    // Removed right after construction, so only the texts taken while building are translated.
    QCoreApplication::removeTranslator(&german);
    content.resize(content.sizeHint());
    content.show();
    QCOMPARE(content.width(), 320);
    const auto& totals = content.dayBlock()->totals();
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const TotalValue* total = totals[i];
        QCOMPARE(total->value(), values[static_cast<int>(i)]);
        // All three at one size, each whole on one line inside its column.
        QCOMPARE(total->textSize(), totals[0]->textSize());
        QVERIFY(total->textSize() >= TotalValue::smallestSize);
        auto* label = total->findChild<TextLabel*>();
        QVERIFY2(!label->isElided() && label->width() >= total->widthAt(total->textSize()),
                 qPrintable(QStringLiteral("\"%1\" is %2 wide in %3")
                                .arg(total->value())
                                .arg(total->widthAt(total->textSize()))
                                .arg(label->width())));
        QCOMPARE(total->height(), TotalValue::heightAt(total->textSize()));
    }
    // The largest size at which they fit: one size larger, one of them would not.
    if (totals[0]->textSize() < TotalValue::largestSize) {
        const int larger = totals[0]->textSize() + 1;
        // Counts the three widths at the next size on top of 2 * 6.
        int needed = 2 * 6;
        for (const TotalValue* total : totals) needed += total->widthAt(larger);
        QVERIFY(needed > content.dayBlock()->totalsGrid()->width());
    }
}

void MenuContentTests::statusStaysOnOneLineWhereItFits_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    // Statuses of rising length, with an ellipsis and a middle-dot separator among them.
    for (const char* status :
         {"Read just now", "Reading the power log\u2026", "Could not read the power log",
          "Could not read the power log \u00b7 read 59 min ago",
          "Could not read the power log \u00b7 read 23 h ago"}) {
        QTest::addRow("%s", status) << "en" << QString::fromUtf8(status);
    }
    for (const char* status :
         {"Gerade eben gelesen", "Energieprotokoll wird gelesen \u2026",
          "Energieprotokoll konnte nicht gelesen werden",
          "Energieprotokoll konnte nicht gelesen werden \u00b7 vor 59 min gelesen"}) {
        QTest::addRow("%s", status) << "de" << QString::fromUtf8(status);
    }
}

void MenuContentTests::statusStaysOnOneLineWhereItFits() {
    QFETCH(QString, language);
    QFETCH(QString, status);
    QTranslator german;
    if (language == QLatin1String("de")) {
        QVERIFY(german.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
    }
    MenuLines lines = DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american);
    lines.status = status.toStdString();
    Recorder recorder;
    MenuContent content(lines, recorder.actions(), recorder.window(), workspace_);
    QCoreApplication::removeTranslator(&german);
    content.resize(content.sizeHint());
    content.show();
    // The width settles after the layout runs, so it is retried.
    QTRY_COMPARE(content.width(), 320);
    DayBlock* block = content.dayBlock();
    TextLabel* label = block->statusLabel();
    // The first TextLabel in the block is its title.
    const TextLabel* title = block->findChildren<TextLabel*>().front();
    QCOMPARE(title->text(), language == QLatin1String("de") ? QStringLiteral("Letzte 24 Stunden")
                                                            : QStringLiteral("Last 24 hours"));
    // line is the status's one-line width, room the label's width inside its margins, and gap the
    // space between the title's right edge and the status.
    const int line = label->fontMetrics().horizontalAdvance(status);
    const int room = label->contentsRect().width();
    const int gap = label->x() - (title->x() + title->width());
    // The status ends at the block's trailing edge, and its lines are whole.
    QCOMPARE(label->geometry().right(), block->width() - 10 - 1);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    if (line <= room) {
        // On one line, the height is the top margin plus one line of the label's font.
        QCOMPARE(label->heightForWidth(label->width()),
                 label->contentsMargins().top() + label->fontMetrics().height());
    } else {
        // It wraps only where the title leaves it no more room.
        QVERIFY2(gap <= 12,
                 qPrintable(QStringLiteral("\"%1\" wraps in %2 with %3 free beside the title")
                                .arg(status)
                                .arg(room)
                                .arg(gap)));
    }
}

void MenuContentTests::longRowTitleEndsInAnEllipsis() {
    const QString title = QStringLiteral("A title far too long for the one line of a menu row");
    // The shortcut is given as the text Ctrl+D, and the row's action does nothing.
    MenuRow row(title, QStringLiteral("Ctrl+D"), [] {});
    // However long its title, the row never makes the menu wider.
    QVERIFY(row.minimumSizeHint().width() < 320 / 2);
    // At 200 px wide the title cannot fit, so it is cut short and ends in an ellipsis.
    row.resize(200, row.sizeHint().height());
    QVERIFY(row.shownTitle().endsWith(QStringLiteral("\u2026")));
    QVERIFY(row.shownTitle().size() < title.size());
    row.resize(row.sizeHint());
    // At its size hint the row shows the whole title.
    QCOMPARE(row.shownTitle(), title);
}

void MenuContentTests::keysWalkTheControls_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<LoginItemStatus>("status");
    // The control reached is named by controlName: a row's or a link's text, or the switch's
    // accessible name.
    QTest::addColumn<QString>("reached");
    const auto off = LoginItemStatus::notRegistered;
    QTest::addRow("Down goes to the first row") << "Down" << false << off << "Open Dashboard…";
    QTest::addRow("Tab goes to the first row") << "Tab" << false << off << "Open Dashboard…";
    QTest::addRow("Up goes to the last row") << "Up" << false << off << "Quit Dormiscope";
    QTest::addRow("Backtab goes to the last row") << "Backtab" << false << off << "Quit Dormiscope";
    // The order is the dashboard row, the updates row, the switch, then the quit row, so three
    // Downs land on the switch.
    QTest::addRow("Down walks to the switch")
        << "Down Down Down" << false << off << "Open at Login";
    QTest::addRow("Tab walks to the switch") << "Tab Tab Tab" << false << off << "Open at Login";
    QTest::addRow("Up walks back over the switch")
        << "Up Up Up" << false << off << "Check for Updates…";
    QTest::addRow("Down past the last row goes to the first")
        << "Up Down" << false << off << "Open Dashboard…";
    QTest::addRow("Up past the first row goes to the last")
        << "Down Up" << false << off << "Quit Dormiscope";
    QTest::addRow("Right and Left as Tab and Backtab")
        << "Down Right Right Left" << false << off << "Check for Updates…";
    QTest::addRow("the warning's link comes first")
        << "Down" << true << off << "Open Energy Settings…";
    QTest::addRow("the login items link under the switch")
        << "Down Down Down Down" << false << LoginItemStatus::requiresApproval
        << "Open Login Items & Extensions…";
}

void MenuContentTests::keysWalkTheControls() {
    QFETCH(QString, keys);
    QFETCH(bool, warning);
    QFETCH(LoginItemStatus, status);
    QFETCH(QString, reached);
    LiveStatus live = DormiscopeTest::keptAwakeLive();
    live.sleepIsNever = warning;
    Recorder recorder;
    // Set before construction, since the status is read when the menu opens.
    recorder.loginStatus = status;
    MenuContent content(DormiscopeTest::fixtureLines(live, american), recorder.actions(),
                        recorder.window(), workspace_);
    showActive(content);
    press(keys);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(controlName(focused), reached);
    QVERIFY2(showsTheFocus(focused), qPrintable(reached + " does not show the focus"));
    // One current row at most, the one reached.
    const bool row = qobject_cast<MenuRow*>(focused) != nullptr;
    // Only a focused row is lit; the switch or a link leaves every row unlit.
    QCOMPARE(litRows(content), row ? QStringList{reached} : QStringList{});
    // Walking alone calls back nothing.
    QVERIFY(recorder.calls.isEmpty());
}

void MenuContentTests::keysAtOpeningReachNothing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addRow("Space") << "Space";
    QTest::addRow("Return") << "Return";
    QTest::addRow("Enter") << "Enter";
}

void MenuContentTests::keysAtOpeningReachNothing() {
    QFETCH(QString, keys);
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    // A second window that takes the activation away between openings.
    QWindow other;
    // The second opening checks that focus left on the switch last time does not carry over.
    for (int opening = 1; opening <= 2; ++opening) {
        showActive(content);
        // Nothing but the menu itself has the focus when it opens, also after the keyboard was
        // on a control the last time.
        QCOMPARE(QApplication::focusWidget(), &content);
        press(keys);
        QCOMPARE(recorder.calls, QStringList{});
        QCOMPARE(QApplication::focusWidget(), &content);
        // The key pressed at opening did not flip the switch.
        QVERIFY(!content.loginItemRow()->toggle()->isChecked());
        // Leaves the keyboard on the switch before the menu hides.
        press(QStringLiteral("Down Down Down"));
        content.hide();
        activate(other);
    }
    // After both openings no row stays lit.
    QCOMPARE(litRows(content), QStringList{});
}

void MenuContentTests::keysPressTheControlReached_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QStringList>("calls");
    const QStringList dashboard{"openWindow dashboard", "activate", "dismiss"};
    QTest::addRow("Return on Open Dashboard…") << "Down Return" << false << dashboard;
    QTest::addRow("Space on Open Dashboard…") << "Tab Space" << false << dashboard;
    QTest::addRow("Enter on Check for Updates…")
        << "Down Down Enter" << false << QStringList{"dismiss", "activate", "checkForUpdates"};
    // Up reaches the quit row and the second Up the switch, which Space turns on.
    QTest::addRow("Space on the switch") << "Up Up Space" << false << QStringList{"openAtLogin on"};
    QTest::addRow("Return on the switch")
        << "Up Up Return" << false << QStringList{"openAtLogin on"};
    QTest::addRow("Return on Quit Dormiscope") << "Up Return" << false << QStringList{"terminate"};
    QTest::addRow("Return on the warning's link")
        << "Down Return" << true
        << QStringList{"open " + QString::fromStdString(DormiscopeCore::energySettingsURL())};
}

void MenuContentTests::keysPressTheControlReached() {
    QFETCH(QString, keys);
    QFETCH(bool, warning);
    QFETCH(QStringList, calls);
    LiveStatus live = DormiscopeTest::keptAwakeLive();
    live.sleepIsNever = warning;
    Recorder recorder;
    // A workspace of its own, so opened holds only the links from these presses.
    DormiscopeTest::FakeWorkspace workspace;
    MenuContent content(DormiscopeTest::fixtureLines(live, american), recorder.actions(),
                        recorder.window(), workspace);
    showActive(content);
    press(keys);
    // Opened links are appended after the callbacks, so no row mixes the two kinds of call.
    for (const QString& url : workspace.opened) recorder.calls.append("open " + url);
    QCOMPARE(recorder.calls, calls);
}

void MenuContentTests::pointerAndKeysShareTheCurrentRow() {
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    showActive(content);
    const QList<MenuRow*> rows = content.menuRows();
    press(QStringLiteral("Down"));
    QCOMPARE(litRows(content), QStringList{"Open Dashboard…"});

    // The pointer on another row makes it the current one; the keyboard goes on from there.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), rows.last()->mapToGlobal(QPointF(5, 5)));
    // The pointer entering the last row makes it the current row in place of the first.
    QApplication::sendEvent(rows.last(), &enter);
    QCOMPARE(litRows(content), QStringList{"Quit Dormiscope"});
    press(QStringLiteral("Up"));
    // Up from the quit row goes to the switch, which is not a row, so nothing is lit.
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("Open at Login"));
    QCOMPARE(litRows(content), QStringList{});

    // The pointer leaving a row ends the current row: the keys reach nothing.
    QApplication::sendEvent(rows[1], &enter);
    QCOMPARE(litRows(content), QStringList{"Check for Updates…"});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rows[1], &leave);
    QCOMPARE(litRows(content), QStringList{});
    // Once the pointer leaves, the focus goes back to the content itself.
    QCOMPARE(QApplication::focusWidget(), &content);
    press(QStringLiteral("Return Space"));
    // With no current control, Return and Space press nothing.
    QCOMPARE(recorder.calls, QStringList{});
}

void MenuContentTests::aClickLeavesTheSwitchUnfocused() {
    Recorder recorder;
    MenuContent content(DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), american),
                        recorder.actions(), recorder.window(), workspace_);
    showActive(content);
    SwitchToggle* toggle = content.loginItemRow()->toggle();
    QTest::mouseClick(toggle, Qt::LeftButton);
    // A click flips the switch, which calls back once.
    QCOMPARE(recorder.calls, QStringList{"openAtLogin on"});
    // No focus it would not show: a Space now flips nothing.
    QVERIFY(!toggle->hasFocus());
    QVERIFY(!toggle->showsFocusRing());
    press(QStringLiteral("Space"));
    QCOMPARE(recorder.calls, QStringList{"openAtLogin on"});
    // The keyboard brings the ring, also when the window comes back after going inactive.
    press(QStringLiteral("Down Down Down"));
    QVERIFY(toggle->showsFocusRing());
    QWindow other;
    activate(other);
    // While the menu is inactive the ring is not drawn; once the menu is active again the switch
    // still has the focus and shows the ring.
    QVERIFY(!toggle->showsFocusRing());
    content.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&content));
    QVERIFY(toggle->hasFocus());
    QVERIFY(toggle->showsFocusRing());
}

// Why the read failed, as the power-log command said it, is the failed status's tooltip, shown as
// it is (nothing in it is markup), and its description for assistive technology; a read that
// succeeds takes it away.
void MenuContentTests::aFailedReadTellsWhyInTheStatusTooltip() {
    // The reason holds angle brackets and an ampersand, to show they come out as text rather than
    // markup.
    const std::string reason = "No journal found in /var/log/<journal> & /run/log/journal";
    // A failed report built directly, with the reason as the last argument.
    const MenuLines failed(LiveStatus{}, DormiscopeCore::ReportState::failed(std::nullopt),
                           DormiscopeTest::fixtureReadAt(),
                           DormiscopeCore::Calendar::gregorian("Europe/Berlin"), american, reason);
    // A loaded report with default live status, which the test starts from and returns to.
    const MenuLines loaded = DormiscopeTest::fixtureLines(LiveStatus{}, american);
    Recorder recorder;
    MenuContent content(loaded, recorder.actions(), recorder.window(), workspace_);
    content.resize(content.sizeHint());
    content.show();
    // The tooltip needs an exposed window to show on.
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    TextLabel* status = content.dayBlock()->statusLabel();
    const auto tooltip = [status] {
        // A hidden tooltip goes a moment later.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
            return QStringLiteral("(the tooltip before did not go)");
        }
        const QPoint centre = status->rect().center();
        // A ToolTip help event at the label's centre, as a pointer resting there would send.
        QHelpEvent help(QEvent::ToolTip, centre, status->mapToGlobal(centre));
        QCoreApplication::sendEvent(status, &help);
        if (!QToolTip::isVisible()) return QString();
        // The tooltip is compared as plain text after reading it as HTML, so any characters taken
        // as tags would be lost.
        return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    };
    QCOMPARE(tooltip(), QString());

    const auto described = [status] {
        // The description read through the accessibility interface.
        return QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description);
    };
    QCOMPARE(described(), QString());

    content.setLines(failed);
    QCOMPARE(status->text(), QStringLiteral("Could not read the power log"));
    QCOMPARE(tooltip(), QString::fromStdString(reason));
    QCOMPARE(described(), QString::fromStdString(reason));

    // Loading the report again clears both the tooltip and the description.
    content.setLines(loaded);
    QCOMPARE(tooltip(), QString());
    QCOMPARE(described(), QString());
}

QTEST_MAIN(MenuContentTests)
#include "MenuContentTests.moc"
