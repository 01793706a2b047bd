// The dashboard window and its blocks, offscreen, as a user meets them: what shows with and
// without a day, the toolbar's buttons, the copy menus and what they put on the clipboard, the
// overlay scroll bars and the breakdown bar's drawing.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include "Appearances.h"
#include "DashboardFixture.h"
#include "Dormiscope/dashboard/BreakdownBar.h"
#include "Dormiscope/dashboard/CheckRow.h"
#include "Dormiscope/dashboard/DashboardView.h"
#include "Dormiscope/dashboard/DashboardWindow.h"
#include "Dormiscope/dashboard/DayStepper.h"
#include "Dormiscope/dashboard/FirstThatFits.h"
#include "Dormiscope/dashboard/Header.h"
#include "Dormiscope/dashboard/HolderRow.h"
#include "Dormiscope/dashboard/LaneBar.h"
#include "Dormiscope/dashboard/RightNowSection.h"
#include "Dormiscope/dashboard/SideColumn.h"
#include "Dormiscope/dashboard/SymbolButton.h"
#include "Dormiscope/dashboard/TimelineCard.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/RowsThatFit.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"
#include "FakeWorkspace.h"
#include "ManyLocks.h"
#include "Rendering.h"

using namespace Dormiscope;
using DormiscopeCore::CopyItem;
using DormiscopeCore::DashboardLines;
using DormiscopeCore::DayStory;
using DormiscopeCore::PowerState;
using DormiscopeCore::RightNow;

// Registering the check type lets it serve as a QTest data column, so checkRowsShowTheirKind_data
// can store whole checks and checkRowsShowTheirKind can read them back with QFETCH.
Q_DECLARE_METATYPE(DashboardLines::Check)

namespace {

/// The entries of `menu` as the user reads them: titles, and "—" for a divider.
QStringList entries(const QMenu& menu) {
    // Separators are written as "—" so an expected list can mark where a divider falls. An
    // action's text comes back exactly as it was set, with any "&&" still doubled, which is why
    // label() doubles ampersands too.
    QStringList titles;
    for (const auto* action : menu.actions()) {
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    return titles;
}

QString label(const CopyItem& item) {
    // Doubling each '&' gives the text a menu action holds when it shows a literal ampersand and
    // no mnemonic. For example, "Copy A & B" becomes "Copy A && B", so expected lists compare
    // equal to action->text().
    return QString::fromStdString(item.label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

/// The texts of the labels inside `widget`, in creation order.
QStringList texts(const QWidget& widget) {
    QStringList shown;
    // findChildren searches every level below `widget`. isVisibleTo judges each label relative to
    // `widget` and not to the screen, so this also works on a row that was never shown, and it
    // leaves out labels the view has hidden, such as an empty detail line.
    for (const auto* label : widget.findChildren<TextLabel*>()) {
        if (label->isVisibleTo(&widget)) shown << label->text();
    }
    return shown;
}

/// Chooses the entry titled `title` and answers what the clipboard then holds.
QString choose(QMenu& menu, const QString& title) {
    // Seeding the clipboard with a known text separates "nothing was copied" from "an empty text
    // was copied". Each action whose text matches is triggered, so with duplicate titles the last
    // one decides what the clipboard holds.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (auto* action : menu.actions()) {
        if (action->text() == title) action->trigger();
    }
    return QGuiApplication::clipboard()->text();
}

/// The user's locale while the value lives.
class ScopedLocale {
public:
    // saved_ is default-constructed before this body runs, so it holds the previous default locale
    // before setDefault replaces it. The destructor puts that locale back even when a QCOMPARE
    // returns early from the test.
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale saved_;
};

/// The tooltip that `widget` shows when the pointer rests at its centre, as a user reads it; empty
/// when it shows none.
QString tooltipOf(QWidget& widget) {
    // A hidden tooltip goes a moment later.
    QToolTip::hideText();
    // qWaitFor polls with a timeout. If the timeout runs out, the returned sentence makes the
    // caller's comparison fail with a readable message and does not read a stale tooltip.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
        return QStringLiteral("(the tooltip before did not go)");
    }
    const QPoint centre = widget.rect().center();
    // A ToolTip help event sent straight to the widget stands in for a resting pointer, so no real
    // mouse movement is needed offscreen. The global position is given so the tooltip can be
    // placed.
    QHelpEvent help(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QCoreApplication::sendEvent(&widget, &help);
    if (!QToolTip::isVisible()) return {};
    // Converting from HTML yields what a user reads. Markup turns into its text and line breaks,
    // and escaped characters turn back into the plain characters the caller compares against.
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
}

DashboardLines withoutDay() {
    // The fixture's full day is the starting point. Dropping the day and the checks, and setting a
    // reading status, gives the state before any report has been read; the window then puts that
    // status under the large title.
    auto lines = DormiscopeTest::dashboardLines();
    lines.day.reset();
    lines.checks.clear();
    lines.status = "Reading the power log\u2026";
    return lines;
}

}  // namespace

// The four counters record how often each DashboardActions callback ran. Qt calls init() before
// every test function, so each test starts counting from zero. All the windows share the one fake
// workspace.
class DashboardViewsTests : public QObject {
    Q_OBJECT

    int opened_ = 0;
    int previous_ = 0;
    int next_ = 0;
    int refreshed_ = 0;
    DormiscopeTest::FakeWorkspace workspace_;

    // The brace list fills the actions by position: opened, previous, next, refreshed. A
    // reordering on either side would send clicks into the wrong counter without any compile
    // error.
    DashboardActions actions() {
        return {[this] { ++opened_; }, [this] { ++previous_; }, [this] { ++next_; },
                [this] { ++refreshed_; }};
    }

    /// Shows `window` as the active window.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        // Activation goes through the window system, so the check polls until the window is the
        // active one instead of assuming that show() activated it at once.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    /// A dashboard window that the test owns; closing it does not delete it.
    std::unique_ptr<DashboardWindow> window(const DashboardLines& lines) {
        auto window = std::make_unique<DashboardWindow>(actions(), workspace_);
        // With delete-on-close turned off, closing only hides the window. The unique_ptr then
        // stays the single owner, and a close inside a test cannot delete the window from under
        // it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Lines are set before the window is shown. Tests that need the first showing counted can
        // then show it themselves.
        window->setLines(lines);
        return window;
    }

private slots:
    void init() { opened_ = previous_ = next_ = refreshed_ = 0; }

    void withADay() {
        const auto lines = DormiscopeTest::dashboardLines();
        auto dashboard = window(lines);
        dashboard->show();
        auto* view = dashboard->view();
        // Layout and visibility settle through posted events, so the first check polls. The checks
        // after it can then read the settled state directly.
        QTRY_VERIFY(view->header()->isVisible());
        QVERIFY(view->timelineCard()->isVisible());
        QVERIFY(!view->largeTitle()->isVisible());
        QCOMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
        QCOMPARE(dashboard->windowTitle(), QStringLiteral("Dormiscope"));
        QCOMPARE(dashboard->statusLabel()->text(), QString::fromStdString(lines.status));
        // Each row of the day's table has one timeline row in the card, so a day of 8 table rows
        // shows 8 HolderRows.
        QCOMPARE(view->timelineCard()->rows().size(), lines.day->table.rows.size());
        // The extra width goes to the card: the side column keeps its width in a wider window.
        dashboard->resize(1600, 900);
        // 1600 − 24 − 24 − 16 − 340 = 1196. The card takes the whole window width except those
        // fixed amounts, and its width tracks the window width pixel for pixel.
        QTRY_COMPARE(view->timelineCard()->width(), 1600 - 24 - 24 - 16 - 340);
        QCOMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
    }

    void stripTicksAndLanesShareOneAxis() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        dashboard->show();
        auto* card = dashboard->view()->timelineCard();
        // Polling until the first lane has a width waits for the card to be laid out. Spans read
        // earlier would all be zero and would match each other without proving anything.
        QTRY_VERIFY(!card->rows().empty() && card->rows().front()->lane()->width() > 0);
        auto span = [card](const QWidget* widget) {
            // Each widget's left and right edges are mapped into card coordinates. Widgets with
            // different parents can then be compared on one horizontal axis, exact to the pixel.
            const QPoint left = widget->mapTo(card, QPoint(0, 0));
            return std::pair(left.x(), left.x() + widget->width());
        };
        const auto strip = span(card->strip());
        QCOMPARE(span(card->ticks()), strip);
        for (const auto* row : card->rows()) QCOMPARE(span(row->lane()), strip);
    }

    void withoutADay() {
        const auto lines = withoutDay();
        auto dashboard = window(lines);
        dashboard->show();
        auto* view = dashboard->view();
        // Without a day, the large title takes the header's place and shows the status text
        // itself, here "Reading the power log…".
        QTRY_VERIFY(view->largeTitle()->isVisible());
        QCOMPARE(view->largeTitle()->text(), QStringLiteral("Reading the power log\u2026"));
        QVERIFY(!view->header()->isVisible());
        QVERIFY(!view->timelineCard()->isVisible());
        // With no timeline card, the side column stretches to the view's width less 24 on each
        // side. In a 1000-pixel view it would be 952 wide.
        QTRY_COMPARE(view->sideColumn()->width(), view->width() - 24 - 24);
        // A day that arrives later takes its place, and the column its fixed width again.
        dashboard->setLines(DormiscopeTest::dashboardLines());
        QTRY_COMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
        QVERIFY(!view->largeTitle()->isVisible());
    }

    // Why the read failed: in the toolbar status's tooltip after the status, which may be cut
    // short there, and without a day under the large title too, where it can be selected and
    // copied; gone once a read succeeds.
    void aFailedReadTellsWhy() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        // The reason carries quotes, a "$USER" and a literal "<b>Not markup</b>". The later
        // comparisons expect that tag back as text, so the label, the tooltip and the accessible
        // description must treat the reason as plain text and never render it as bold.
        const std::string reason =
            "Cannot read the system journal: permission denied. Add this user to the "
            "systemd-journal or adm group (sudo usermod -aG systemd-journal \"$USER\"), then log "
            "out and in again. <b>Not markup</b>";
        auto failed = withoutDay();
        failed.status = "Could not read the power log";
        failed.statusReason = reason;
        auto dashboard = window(failed);
        dashboard->show();
        // Waiting for exposure makes the grabs and the mouse double-click below act on a painted,
        // mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(dashboard.get()));
        auto* view = dashboard->view();
        QLabel* shown = view->statusReason();
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(view->largeTitle()->text(), QStringLiteral("Could not read the power log"));
        QCOMPARE(shown->text(), QString::fromStdString(reason));
        // The toolbar's tooltip holds the status, then a newline, then the reason. The accessible
        // description holds the reason alone, so a screen reader does not hear the status twice.
        QCOMPARE(tooltipOf(*dashboard->statusLabel()),
                 QStringLiteral("Could not read the power log\n") + QString::fromStdString(reason));
        QCOMPARE(QAccessible::queryAccessibleInterface(dashboard->statusLabel())
                     ->text(QAccessible::Description),
                 QString::fromStdString(reason));
        // Under the title, over the side column, wrapped within the content's width.
        QVERIFY(shown->geometry().top() >= view->largeTitle()->geometry().bottom());
        QVERIFY(shown->geometry().bottom() < view->sideColumn()->geometry().top());
        // Being taller than one line of the label's font shows that the long reason wrapped within
        // the content width and did not run off to one side.
        QVERIFY(shown->height() > shown->fontMetrics().height());
        QCOMPARE(shown->font().pixelSize(), 13);
        // A selection shows.
        const QImage before = shown->grab().toImage();
        // A double-click near the start of the first line selects a word. That works only if the
        // label allows mouse selection, and the grab must differ because the selection is painted.
        QTest::mouseDClick(shown, Qt::LeftButton, {},
                           QPoint(20, shown->fontMetrics().height() / 2));
        QVERIFY(shown->hasSelectedText());
        QVERIFY(shown->grab().toImage() != before);

        // With a day kept on screen, the toolbar's tooltip alone tells it.
        auto kept = DormiscopeTest::dashboardLines();
        // When a day stays on screen the status carries extra text. The tooltip repeats that full
        // status before the reason, and not only the failure sentence.
        kept.status = "Could not read the power log \u00B7 read 5 min ago";
        kept.statusReason = reason;
        dashboard->setLines(kept);
        // Once a day is shown, the label under the large title hides, even though the reason is
        // still set on the lines.
        QTRY_VERIFY(!shown->isVisible());
        QCOMPARE(tooltipOf(*dashboard->statusLabel()),
                 QString::fromStdString(kept.status + "\n" + reason));

        dashboard->setLines(DormiscopeTest::dashboardLines());
        // A successful read has no reason. Both the tooltip and the accessible description go
        // empty, and none of the earlier failure stays on them.
        QCOMPARE(tooltipOf(*dashboard->statusLabel()), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(dashboard->statusLabel())
                     ->text(QAccessible::Description),
                 QString());
        dashboard->setLines(withoutDay());
        QTRY_VERIFY(view->largeTitle()->isVisible());
        // Back to no day, the large title shows again. The reason label stays hidden because
        // withoutDay() carries the fixture's empty reason.
        QVERIFY(!shown->isVisible());
    }

    void stepperFollowsTheLines_data() {
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("canGoForward");
        // The four rows cover every combination of the two flags, including a report that allows
        // neither step.
        QTest::addRow("newest of several") << true << false;
        QTest::addRow("oldest") << false << true;
        QTest::addRow("in between") << true << true;
        QTest::addRow("no report") << false << false;
    }
    void stepperFollowsTheLines() {
        QFETCH(bool, canGoBack);
        QFETCH(bool, canGoForward);
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = canGoBack;
        lines.canGoForward = canGoForward;
        DayStepper stepper(actions());
        stepper.setLines(lines);
        stepper.show();
        QCOMPARE(stepper.backButton()->isEnabled(), canGoBack);
        QCOMPARE(stepper.forwardButton()->isEnabled(), canGoForward);
        QCOMPARE(stepper.label()->text(), QString::fromStdString(lines.pickerLabel));
        // Clicking both chevrons in every case checks that a disabled button ignores the click.
        // Each counter can then only reach 1 when its flag allowed it.
        QTest::mouseClick(stepper.backButton(), Qt::LeftButton);
        QTest::mouseClick(stepper.forwardButton(), Qt::LeftButton);
        QCOMPARE(previous_, canGoBack ? 1 : 0);
        QCOMPARE(next_, canGoForward ? 1 : 0);
    }

    void chevronsAnswerOnlyInsideTheirCircle() {
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = true;
        DayStepper stepper(actions());
        stepper.setLines(lines);
        stepper.show();
        // A click at (1, 1) hits the button's rectangle but falls outside its round hit area, so
        // nothing happens. A click at (14, 14), near its centre, steps back one day.
        QTest::mouseClick(stepper.backButton(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(previous_, 0);
        QTest::mouseClick(stepper.backButton(), Qt::LeftButton, {}, QPoint(14, 14));
        QCOMPARE(previous_, 1);
    }

    void chevronsArePlainButtons() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = true;
        DayStepper stepper(actions());
        stepper.setLines(lines);
        stepper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stepper));
        auto* back = stepper.backButton();
        // Under the pointer the chevron stays a symbol alone: nothing drawn in its corners.
        back->setAttribute(Qt::WA_UnderMouse);
        const QImage image = DormiscopeTest::renderOnTransparency(*back);
        for (const QPoint corner : {QPoint(1, 1), QPoint(26, 1), QPoint(1, 26), QPoint(26, 26)}) {
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        }
        // Either of two neighbouring centre pixels may carry the symbol's ink, depending on how
        // its strokes fall on the pixel grid.
        QVERIFY(image.pixelColor(14, 14).alpha() > 0 || image.pixelColor(13, 14).alpha() > 0);
    }

    void disabledChevronIsFaint_data() {
        QTest::addColumn<QPalette>("appearance");
        QTest::addRow("light") << DormiscopeTest::lightAppearance();
        QTest::addRow("dark") << DormiscopeTest::darkAppearance();
    }
    void disabledChevronIsFaint() {
        QFETCH(QPalette, appearance);
        DormiscopeTest::ScopedAppearance scoped(appearance);
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = false;
        lines.canGoForward = true;
        DayStepper stepper(actions());
        stepper.setLines(lines);
        stepper.show();
        // The strongest ink of each chevron, drawn over the toolbar.
        auto ink = [&](QWidget* button) {
            QImage image(button->size(), QImage::Format_ARGB32);
            // The image is first filled with the toolbar's colour, and then only the button's own
            // painting goes on top of it. That way the contrast is judged against the surface the
            // chevron really sits on.
            image.fill(Palette::toolbarFill.resolve());
            button->render(&image, {}, {}, QWidget::DrawChildren);
            const QColor paper = Palette::toolbarFill.resolve();
            int strongest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // The measure is the largest lightness gap between any pixel and the toolbar
                    // fill, so one solid stroke pixel sets the value for the whole chevron.
                    strongest = std::max(strongest, std::abs(image.pixelColor(x, y).lightness() -
                                                             paper.lightness()));
                }
            }
            return strongest;
        };
        const int enabled = ink(stepper.forwardButton());
        const int disabled = ink(stepper.backButton());
        // The disabled chevron may show at most half the enabled one's contrast, yet still some:
        // for example, enabled 120 allows disabled from 1 to 60.
        QVERIFY2(disabled * 2 <= enabled,
                 qPrintable(QStringLiteral("enabled %1, disabled %2").arg(enabled).arg(disabled)));
        QVERIFY(disabled > 0);
    }

    void refreshCallsRefreshOncePerClick() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        dashboard->show();
        auto* refresh = dashboard->refreshButton();
        QCOMPARE(refresh->toolTip(), QStringLiteral("Read the power log again"));
        QCOMPARE(refresh->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Each of three clicks adds exactly one refresh, and the button stays enabled throughout.
        // Clicks in a row are never swallowed, and none of them is counted twice.
        for (int click = 1; click <= 3; ++click) {
            QTest::mouseClick(refresh, Qt::LeftButton);
            QCOMPARE(refreshed_, click);
            QVERIFY(refresh->isEnabled());
        }
    }

    void openedOncePerShowing() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        QCOMPARE(opened_, 0);
        dashboard->show();
        // The opened callback runs when the window is shown, not when it is built or given lines,
        // so the count goes from 0 to 1 only at show().
        QCOMPARE(opened_, 1);
        // New texts rebuild the content; that is no showing.
        dashboard->setLines(DormiscopeTest::dashboardLines(1));
        dashboard->setLines(withoutDay());
        QCOMPARE(opened_, 1);
        dashboard->hide();
        // Hiding and showing again counts as a new showing, so the count reaches 2.
        dashboard->show();
        QCOMPARE(opened_, 2);
    }

    void neverSmallerThanItsMinimum() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        QCOMPARE(dashboard->size(), DashboardWindow::defaultSize);
        dashboard->show();
        // The request for 600 × 400 falls below the content's least size. The view keeps at least
        // 1040 × 600, and the window shows only part of it.
        dashboard->resize(600, 400);
        QTRY_VERIFY(dashboard->view()->width() >= 1040);
        QVERIFY(dashboard->view()->height() >= 600);
        QCOMPARE(dashboard->view()->minimumSize(), QSize(1040, 600));
    }

    void presentingAgainRaisesTheSameWindow() {
        QPointer<DashboardWindow> slot;
        int made = 0;
        // The factory counts its calls. present() may call it only when the slot is empty, so
        // `made` shows whether a window was built or reused.
        auto make = [&] {
            ++made;
            auto* window = new DashboardWindow(actions(), workspace_);
            window->setLines(DormiscopeTest::dashboardLines());
            return window;
        };
        auto* first = DashboardWindow::present(slot, make);
        QVERIFY(first->isVisible());
        auto* second = DashboardWindow::present(slot, make);
        // A second present() while the window is alive returns the same object and builds none.
        // Raising an open window does not count as another showing either.
        QCOMPARE(second, first);
        QCOMPARE(made, 1);
        QCOMPARE(opened_, 1);
        // Closing ends the window; the next request makes a new one.
        first->close();
        // This window keeps delete-on-close as DashboardWindow sets it. Closing deletes it, the
        // QPointer slot turns null, and the next present() has to call the factory.
        QTRY_VERIFY(slot.isNull());
        auto* third = DashboardWindow::present(slot, make);
        QCOMPARE(made, 2);
        QCOMPARE(opened_, 2);
        // The third window is deleted here because no slot owner or unique_ptr holds it once the
        // test ends.
        delete third;
    }

    void emptyTableShowsItsTextAndFootnote() {
        auto lines = DormiscopeTest::dashboardLines();
        // An empty row list with an empty text set gives the card's no-rows state. The footnote is
        // kept on the day and has to stay visible.
        lines.day->table.rows.clear();
        lines.day->table.emptyText = "No dark wake in these 24 hours.";
        TimelineCard card(DashboardView::columnWidths);
        card.setDay(*lines.day);
        card.show();
        QVERIFY(card.emptyText()->isVisible());
        QCOMPARE(card.emptyText()->text(), QStringLiteral("No dark wake in these 24 hours."));
        QVERIFY(!card.columnHeader()->isVisible());
        QVERIFY(!card.divider()->isVisible());
        QVERIFY(!card.rowsArea()->isVisible());
        QVERIFY(card.footnote()->isVisible());
        QCOMPARE(card.footnote()->text(), QString::fromStdString(lines.day->table.footnote));
        // Rows again: the table comes back and the empty text goes.
        card.setDay(*DormiscopeTest::dashboardLines().day);
        QVERIFY(!card.emptyText()->isVisible());
        QVERIFY(card.rowsArea()->isVisible());
        QVERIFY(card.footnote()->isVisible());
    }

    void rowsFollowTheTable() {
        TimelineCard card(DashboardView::columnWidths);
        card.setDay(*DormiscopeTest::dashboardLines(0, 8).day);
        // The fixture's second argument sets the number of table rows, and the card builds one
        // HolderRow for each.
        QCOMPARE(card.rows().size(), 8u);
        card.setDay(*DormiscopeTest::dashboardLines(0, 3).day);
        QCOMPARE(card.rows().size(), 3u);
        // Counting the HolderRows below the scroll area's widget shows that the five extra rows
        // from the earlier day no longer sit there. Hiding them would not be enough.
        QCOMPARE(card.rowsArea()->widget()->findChildren<HolderRow*>().size(), 3);
    }

    void emphasisedAndPlainLanes() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        const auto day = *DormiscopeTest::dashboardLines().day;
        TimelineCard card(DashboardView::columnWidths);
        card.setDay(day);
        const auto& rows = card.rows();
        QVERIFY(rows.size() > 3);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each lane's colour follows its table row's emphasis flag, one strong colour and one
            // plain.
            const auto& expected =
                day.table.rows[i].emphasized ? Palette::strongLaneFill : Palette::laneFill;
            QCOMPARE(rows[i]->lane()->color(), expected.resolve());
        }
        // The fixture's row 0 is emphasised and row 3 is not, so the loop above went through both
        // colours.
        QVERIFY(day.table.rows[0].emphasized);
        QVERIFY(!day.table.rows[3].emphasized);

        // The bars are drawn in that colour, over the lane's track.
        for (const bool emphasized : {true, false}) {
            const auto& color = emphasized ? Palette::strongLaneFill : Palette::laneFill;
            LaneBar lane;
            lane.setLane({{0.25, 0.5}}, {}, emphasized);
            lane.resize(400, LaneBar::laneHeight);
            const QImage image = DormiscopeTest::renderOnTransparency(lane);
            QImage expected(1, 1, QImage::Format_ARGB32);
            // The expected pixel is built by painting the track, then the bar colour, onto
            // transparency. That is the same layering the lane uses, so colours with alpha blend
            // the same way on both sides.
            expected.fill(Qt::transparent);
            {
                QPainter painter(&expected);
                painter.fillRect(expected.rect(), Palette::laneTrackFill.resolve());
                painter.fillRect(expected.rect(), color.resolve());
            }
            // The lane is 400 pixels wide, so x 150 lies inside the span the pair marks. y 11 lies
            // within the lane's height.
            QCOMPARE(image.pixelColor(150, 11), expected.pixelColor(0, 0));
        }
    }

    void holderRowCopyMenu_data() {
        QTest::addColumn<bool>("withName");
        QTest::addRow("with a name entry") << true;
        QTest::addRow("without a name entry") << false;
    }
    void holderRowCopyMenu() {
        QFETCH(bool, withName);
        auto row = DormiscopeTest::dashboardLines().day->table.rows.front();
        QVERIFY(row.copyName.has_value());
        QCOMPARE(row.copySources.size(), 2u);
        if (!withName) row.copyName.reset();
        HolderRow holderRow(DashboardView::columnWidths);
        holderRow.setRow(row, {});
        auto menu = holderRow.copyMenu();
        // The expected order is each source, then a divider, then the name entry when the row has
        // one, and last the whole row.
        QStringList expected{label(row.copySources[0]), label(row.copySources[1]), "—"};
        if (withName) expected << label(*row.copyName);
        expected << label(row.copyRow);
        QCOMPARE(entries(*menu), expected);
        QCOMPARE(choose(*menu, label(row.copySources[1])),
                 QString::fromStdString(row.copySources[1].text));
        QCOMPARE(choose(*menu, label(row.copyRow)), QString::fromStdString(row.copyRow.text));
        // The whole row copies as tab-separated fields, so it can be pasted into a spreadsheet as
        // cells.
        QVERIFY(row.copyRow.text.find('\t') != std::string::npos);
        if (withName) {
            QCOMPARE(choose(*menu, label(*row.copyName)),
                     QString::fromStdString(row.copyName->text));
        }
    }

    void liveRowCopyMenu_data() {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("withName");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("sources and a name")
            << QStringList{"caffeinate", "zsh"} << true
            << QStringList{"Copy caffeinate", "Copy zsh", "—", "Copy name"};
        QTest::addRow("sources alone")
            << QStringList{"coreaudiod"} << false << QStringList{"Copy coreaudiod"};
        QTest::addRow("a name alone") << QStringList{} << true << QStringList{"Copy name"};
        // Even with nothing to copy a menu object comes back, and it is dereferenced below. It is
        // simply empty.
        QTest::addRow("nothing to copy") << QStringList{} << false << QStringList{};
    }
    void liveRowCopyMenu() {
        QFETCH(QStringList, sources);
        QFETCH(bool, withName);
        QFETCH(QStringList, expected);
        auto row = DormiscopeTest::dashboardLines().rightNow.rows.front();
        row.copySources.clear();
        for (const auto& source : sources) {
            row.copySources.push_back({"Copy " + source.toStdString(), source.toStdString()});
        }
        row.copyName =
            withName ? std::optional<CopyItem>({"Copy name", "Name & Co"}) : std::nullopt;
        auto menu = RightNowSection::copyMenu(row);
        QCOMPARE(entries(*menu), expected);
        for (const auto& source : sources) QCOMPARE(choose(*menu, "Copy " + source), source);
        if (withName) QCOMPARE(choose(*menu, "Copy name"), QStringLiteral("Name & Co"));
    }

    void checkRowsShowTheirKind_data() {
        using Kind = DashboardLines::Check::Kind;
        QTest::addColumn<DashboardLines::Check>("check");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("links");
        // The link is built for US English, so its title and address follow that locale in the
        // check row built below.
        const auto link = DashboardLines::Link::energySettings(icu::Locale("en_US"));
        QTest::addRow("never, with its link")
            << DashboardLines::Check{Kind::never, "Sleep is set to Never", "Turn it off.", link}
            << "exclamationmark.triangle" << int(QFont::DemiBold)
            << QStringList{"Sleep is set to Never", "Turn it off."} << 1;
        QTest::addRow("hot, without a link")
            << DashboardLines::Check{Kind::hot, "It ran hot", "Twice.", std::nullopt}
            << "thermometer.high" << int(QFont::DemiBold) << QStringList{"It ran hot", "Twice."}
            << 0;
        QTest::addRow("nothing to check, no detail")
            << DashboardLines::Check{Kind::none, "Nothing to check", "", std::nullopt}
            << "checkmark" << int(QFont::Normal) << QStringList{"Nothing to check"} << 0;
    }
    void checkRowsShowTheirKind() {
        QFETCH(DashboardLines::Check, check);
        QFETCH(QString, symbol);
        QFETCH(int, weight);
        QFETCH(QStringList, shown);
        QFETCH(int, links);
        CheckRow row(check, workspace_);
        QCOMPARE(row.findChild<SymbolView*>()->look().symbol, symbol);
        QCOMPARE(texts(row), shown);
        // The first TextLabel found is the title, which is created before the detail, so its
        // weight is the one the kind chooses.
        QCOMPARE(row.findChildren<TextLabel*>().front()->font().weight(), weight);
        const auto found = row.findChildren<EnergySettingsLink*>();
        QCOMPARE(found.size(), links);
        if (links > 0) {
            QCOMPARE(found.front()->url(), QString::fromStdString(check.link->url));
            QCOMPARE(found.front()->text(), QString::fromStdString(check.link->title));
        }
    }

    void checkSymbolsFillTheirTiles_data() {
        using Kind = DashboardLines::Check::Kind;
        // The kind travels as a plain int because the column then needs no registered enum type.
        // The test casts it back to the enum.
        QTest::addColumn<int>("kind");
        QTest::addRow("never") << int(Kind::never);
        QTest::addRow("hot") << int(Kind::hot);
        QTest::addRow("Power Nap") << int(Kind::powerNap);
    }
    void checkSymbolsFillTheirTiles() {
        using Kind = DashboardLines::Check::Kind;
        QFETCH(int, kind);
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        // How a tile's symbol is drawn: the box of every pixel it darkens by a quarter of its
        // colour or more, and the pixels and the box it covers solidly (three quarters or more).
        struct Ink {
            QRect drawn;
            QRect solid;
            int solidPixels = 0;
        };
        auto ink = [&](Kind of) {
            CheckRow row(DashboardLines::Check{of, "Title", "", std::nullopt}, workspace_);
            auto* tile = row.findChild<SymbolView*>();
            const QImage image = tile->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // `fill` is the tile's background. A symbol pixel counts as covered by how far it has
            // moved from that fill toward the symbol's colour.
            const QColor fill = tile->look().fill.resolve();
            // The symbol's colour over its tile, as a pixel it covers wholly shows it.
            QImage whole(1, 1, QImage::Format_ARGB32);
            whole.fill(fill);
            {
                QPainter painter(&whole);
                painter.fillRect(whole.rect(), tile->look().color.resolve());
            }
            // The distance is the sum of the differences in red, green and blue, so both a darker
            // and a lighter symbol colour register.
            auto distance = [&](const QColor& pixel) {
                return std::abs(pixel.red() - fill.red()) + std::abs(pixel.green() - fill.green()) +
                       std::abs(pixel.blue() - fill.blue());
            };
            // `full` is the distance that a wholly covered pixel shows. For example, with full =
            // 300, a pixel counts as drawn from distance 75 and as solid from 225.
            const int full = distance(whole.pixelColor(0, 0));
            Ink found;
            const QPointF centre = QRectF(image.rect()).center();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Inside the circle, clear of its antialiased edge.
                    if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() > 9) continue;
                    const int covered = distance(image.pixelColor(x, y));
                    // `drawn` and `solid` grow as the union of one-pixel rectangles, so each ends
                    // up as the bounding box of the pixels that pass its threshold.
                    if (4 * covered >= full) found.drawn |= QRect(x, y, 1, 1);
                    if (4 * covered >= 3 * full) {
                        found.solid |= QRect(x, y, 1, 1);
                        ++found.solidPixels;
                    }
                }
            }
            return found;
        };
        // The checkmark of the "nothing to check" row is the reference. Each warning symbol is
        // measured against it with the same thresholds.
        const Ink checkmark = ink(Kind::none);
        const Ink symbol = ink(static_cast<Kind>(kind));
        const auto describe = [](const Ink& ink) {
            return QStringLiteral("%1 solid pixels over %2 × %3 of %4 × %5 drawn")
                .arg(ink.solidPixels)
                .arg(ink.solid.width())
                .arg(ink.solid.height())
                .arg(ink.drawn.width())
                .arg(ink.drawn.height());
        };
        const QString found =
            QStringLiteral("%1; the checkmark: %2").arg(describe(symbol), describe(checkmark));
        // At least the checkmark's ink, as far across its tile.
        QVERIFY2(symbol.solidPixels >= checkmark.solidPixels, qPrintable(found));
        QVERIFY2(std::max(symbol.solid.width(), symbol.solid.height()) >=
                     std::max(checkmark.solid.width(), checkmark.solid.height()),
                 qPrintable(found));
        // Drawn in strokes as weighty as the checkmark's: solid to within a pixel of each edge
        // of what it draws, where hairlines would fade to a grey outline.
        QVERIFY2(symbol.solid.width() >= symbol.drawn.width() - 2 &&
                     symbol.solid.height() >= symbol.drawn.height() - 2,
                 qPrintable(found));
        QVERIFY(checkmark.solid.width() >= checkmark.drawn.width() - 2 &&
                checkmark.solid.height() >= checkmark.drawn.height() - 2);
    }

    void rightNowFollowsItsStyle() {
        auto now = DormiscopeTest::dashboardLines().rightNow;
        // The fixture's live state is a kept-awake one, so the section shows its title, every
        // holder's name and detail, and the footnote, with a chip.
        QCOMPARE(now.style, RightNow::Style::keptAwake);
        RightNowSection section;
        section.setNow(now);
        QStringList expected{"Right now"};
        for (const auto& row : now.rows) {
            expected << QString::fromStdString(row.name) << QString::fromStdString(row.detail);
        }
        expected << QString::fromStdString(*now.footnote);
        QCOMPARE(texts(section), expected);
        QCOMPARE(section.findChild<Chip*>()->text(), QString::fromStdString(*now.chip));

        // Unknown: the title and the subtitle, no chip and no rows even when some are present.
        RightNow unknown(DormiscopeCore::LiveStatus(), icu::Locale("en_US"));
        QCOMPARE(unknown.style, RightNow::Style::unknown);
        unknown.chip.reset();
        unknown.rows = now.rows;
        section.setNow(unknown);
        QCOMPARE(texts(section), (QStringList{"Right now", QString::fromStdString(unknown.title),
                                              QString::fromStdString(*unknown.subtitle)}));
        QCOMPARE(section.findChild<Chip*>(), nullptr);
    }

    // Thousands of live holders: the card in the side column lays out the rows that fit the
    // column's view and counts the others; each row shown copies its own holder.
    void rightNowCountsTheHoldersBeyondItsRoom() {
        auto lines = DormiscopeTest::dashboardLines();
        auto live = DormiscopeTest::manyHolders(DormiscopeTest::mostLocks);
        // Many holders with the display hold set give more rows than any column height can show,
        // so a count line always appears.
        live.displayHold = true;
        lines.rightNow = RightNow(live, icu::Locale("en_US"));
        SideColumn column(workspace_);
        column.resize(340, 500);
        column.setLines(lines);
        column.show();
        RightNowSection* section = column.rightNow();

        // The card fits what the column shows below the things to check, scrolled to the top;
        // with too little room for a few rows it still shows three.
        for (const int height : {500, 800, 420, 250}) {
            column.resize(340, height);
            // Layouts are activated right away so the geometry read below reflects the new height
            // and not the one from before.
            activateLayouts(&column);
            const int top = section->mapTo(column.widget(), QPoint()).y();
            // The room is the viewport's height below the section's top, measured in the scrolled
            // widget's coordinates. For example, a section starting at 180 in a 500-pixel viewport
            // has 320 pixels of room.
            const int room = column.viewport()->height() - top;
            QCOMPARE(section->room(), QSize(column.viewport()->width(), room));
            const int shown = section->shownRows();
            const int tall = section->heightForWidth(section->width());
            const auto rows = section->findChildren<NameDetailLine*>();
            QCOMPARE(rows.size(), shown);
            if (shown > RowsThatFit::atLeast) {
                QVERIFY2(
                    tall <= room,
                    qPrintable(
                        QStringLiteral("%1 px, %2 rows in %3 px").arg(tall).arg(shown).arg(room)));
                // As many rows as fit: one more would not.
                QVERIFY(tall + rows[0]->sizeHint().height() + 10 > room);
            } else {
                QCOMPARE(shown, RowsThatFit::atLeast);
                // Below that minimum the section shows the guaranteed rows even though they
                // overflow the room.
                QVERIFY(tall > room);
            }
            // The count is formatted in the current locale. With 3 rows shown out of 2,000, for
            // example, it reads "and 1,997 more".
            QCOMPARE(section->moreLine()->text(),
                     QStringLiteral("and %1 more")
                         .arg(QLocale().toString(DormiscopeTest::mostLocks - shown)));
            QVERIFY(section->moreLine()->isVisibleTo(section));
            QCOMPARE(texts(*section).last(), QString::fromStdString(*lines.rightNow.footnote));
        }

        // The last row shown opens the copy menu of its own holder.
        const auto rows = section->findChildren<NameDetailLine*>();
        // The rows shown are the first ones of the lines, in order, so the last row shown matches
        // the line at index rows.size() − 1.
        const auto& last = lines.rightNow.rows[static_cast<std::size_t>(rows.size() - 1)];
        QCOMPARE(rows.last()->name()->text(), QString::fromStdString(last.name));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList entries;
        // The timer fires from inside the menu's own event loop, while sendEvent has not yet
        // returned. It records the titles, triggers the first entry and closes the menu so the
        // test goes on.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (auto* action : menu->actions()) entries << action->text();
            menu->actions().front()->trigger();
            menu->close();
        });
        const QPoint inside = rows.last()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, rows.last()->mapToGlobal(inside));
        QApplication::sendEvent(rows.last(), &event);
        QCOMPARE(entries, QStringList{label(last.copySources.front())});
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(last.copySources.front().text));

        // Two holders again: both rows, no count.
        section->setNow(DormiscopeTest::dashboardLines().rightNow);
        // With only the fixture's two holders, every row fits, and the count line hides again.
        QCOMPARE(section->shownRows(),
                 static_cast<int>(DormiscopeTest::dashboardLines().rightNow.rows.size()));
        QVERIFY(!section->moreLine()->isVisibleTo(section));
    }

    void breakdownBarDrawsItsSegmentsAndHatch() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        const std::vector<DayStory::Part> parts{
            {PowerState::asleep, 0.5, "12h 00m", "asleep"},
            {PowerState::darkWake, 0.3, "7h 12m", "dark wake"},
            {std::nullopt, 0.2, std::nullopt, "4h 48m not in the log"}};
        // The bar is drawn straight into a 300 × 12 image, with no widget. Of its 300 pixels the
        // parts take 0.5, 0.3 and 0.2 of the width.
        QImage image(300, 12, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            BreakdownBar::draw(painter, parts, image.size());
        }
        // Widths 148, 88.8 and 59.2 from x = 0, 150 and 240.8.
        QCOMPARE(image.pixelColor(74, 6), Palette::asleepFill.resolve());
        QCOMPARE(image.pixelColor(190, 6), Palette::darkWakeFill.resolve());
        QCOMPARE(image.pixelColor(149, 6).alpha(), 0);
        QCOMPARE(image.pixelColor(239, 6).alpha(), 0);
        const QColor paper = Palette::noDataFill.resolve();
        int plain = 0;
        int hatched = 0;
        // Sampling starts at 242, past the third segment's antialiased left edge at 240.8. Every
        // pixel there must be opaque: either the plain fill or darker hatch strokes.
        for (int x = 242; x < 300; ++x) {
            const QColor pixel = image.pixelColor(x, 6);
            QCOMPARE(pixel.alpha(), 255);
            if (pixel == paper) {
                ++plain;
            } else if (pixel.lightness() < paper.lightness()) {
                ++hatched;
            }
        }
        QVERIFY2(plain > 10 && hatched > 10,
                 qPrintable(QStringLiteral("%1 plain, %2 hatched").arg(plain).arg(hatched)));
    }

    void headerReadsAsOneElement() {
        DashboardLines::Day day;
        day.title = "You slept through";
        day.breakdown = {{PowerState::asleep, 0.9, "20h 00m", "asleep"},
                         {PowerState::darkWake, 0.0001, "0m", "dark wake"},
                         {std::nullopt, 0.1, std::nullopt, "4h 00m not in the log"}};
        // The accessible text joins the title and each part's value and label with ", ". A part as
        // thin as 0.0001 of the day is still named: "0m dark wake".
        QCOMPARE(Header::accessibilityText(day),
                 "You slept through, 20h 00m asleep, 0m dark wake, 4h 00m not in the log");
        Header header;
        header.setDay(day);
        QCOMPARE(header.accessibleName(), QString::fromStdString(Header::accessibilityText(day)));
        auto* element = QAccessible::queryAccessibleInterface(&header);
        // A heading role with no children makes a screen reader read the header as one element. It
        // does not step through the bar's pieces.
        QCOMPARE(element->role(), QAccessible::Heading);
        QCOMPARE(element->childCount(), 0);
        QCOMPARE(element->text(QAccessible::Name),
                 QString::fromStdString(Header::accessibilityText(day)));
        day.breakdown.clear();
        header.setDay(day);
        header.show();
        QCOMPARE(header.accessibleName(), QStringLiteral("You slept through"));
        // Without parts the name is the title alone, and the breakdown bar is hidden inside the
        // header.
        QVERIFY(!header.findChild<BreakdownBar*>()->isVisibleTo(&header));
    }

    void accessibleNames() {
        auto dashboard = window(DormiscopeTest::dashboardLines(2));
        QCOMPARE(dashboard->stepper()->backButton()->accessibleName(),
                 QStringLiteral("Previous day"));
        QCOMPARE(dashboard->stepper()->forwardButton()->accessibleName(),
                 QStringLiteral("Next day"));
        QCOMPARE(dashboard->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
        // The strip's name describes the 24-hour timeline for assistive tools, which cannot read
        // what the strip draws.
        QCOMPARE(dashboard->view()->timelineCard()->strip()->accessibleName(),
                 QStringLiteral("Timeline of the last 24 hours"));
    }

    void cutNumbersShowWholeAsTooltips() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        auto row = DormiscopeTest::dashboardLines().day->table.rows.front();
        // On its own, a HolderRow keeps the default holds width, so a count of 12345 is cut short
        // there. The other cells are left as the fixture gives them.
        row.holds = 12345;
        QWidget window;
        auto* holderRow = new HolderRow(DashboardView::columnWidths, &window);
        holderRow->setRow(row, {});
        holderRow->resize(800, holderRow->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto tooltipAt = [&](double x) {
            // Unlike tooltipOf, this returns the tooltip's raw text and waits for no earlier
            // tooltip to go. That is enough for the plain strings it compares.
            QToolTip::hideText();
            const QPoint at(static_cast<int>(x), holderRow->height() / 2);
            QHelpEvent help(QEvent::ToolTip, at, holderRow->mapToGlobal(at));
            QCoreApplication::sendEvent(holderRow, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // A number that fits has no tooltip of its own.
        const auto& time = holderRow->text(HolderRow::time);
        QVERIFY(!time.isElided());
        QCOMPARE(tooltipAt(time.frame().center().x()), QString());
        const auto& holds = holderRow->text(HolderRow::holds);
        QVERIFY(holds.isElided());
        // The elided count's tooltip gives the whole number in the default locale's grouping,
        // "12,345".
        QCOMPARE(tooltipAt(holds.frame().center().x()), QStringLiteral("12,345"));
        // The name cell keeps the full list of sources as its tooltip.
        QCOMPARE(tooltipAt(10), QString::fromStdString(row.fullSources));
    }

    void holdsColumnTakesTheWidestCount_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        // Each locale is tried at the content's least width and at the window's default width,
        // which makes four data rows.
        for (const char* locale : {"en_US", "de_DE"}) {
            for (const int width : {DashboardView::minimumContentSize.width(),
                                    DashboardWindow::defaultSize.width()}) {
                QTest::addRow("%s, %d wide", locale, width) << QString::fromLatin1(locale) << width;
            }
        }
    }
    void holdsColumnTakesTheWidestCount() {
        QFETCH(QString, locale);
        QFETCH(int, width);
        // The counts in that locale's digits and separators.
        ScopedLocale scoped{QLocale(locale)};
        auto lines = DormiscopeTest::dashboardLines(0, 4, icu::Locale(locale.toLatin1().data()));
        lines.day->table.rows[1].holds = 12345;
        lines.day->table.rows[2].holds = 98765;
        auto dashboard = window(lines);
        dashboard->resize(width, DashboardWindow::defaultSize.height());
        dashboard->show();
        auto* card = dashboard->view()->timelineCard();
        QTRY_VERIFY(card->rows().front()->lane()->width() > 0);
        const double holds = card->widths().holds;
        // The column widens to hold the widest count of the day, 98765, with its separators in
        // that locale.
        QVERIFY(holds >= HolderRow::holdsTextWidth(98765));
        const auto* heading = card->columnHeader()->findChildren<QLabel*>().back();
        const auto* strip = card->strip();
        const int stripLeft = strip->mapTo(card, QPoint(0, 0)).x();
        const int stripRight = strip->mapTo(card, QPoint(strip->width(), 0)).x();
        for (const auto* row : card->rows()) {
            // Every count whole, in a column as wide as the heading's, ending where it ends.
            const TextLine& count = row->text(HolderRow::holds);
            QVERIFY2(!count.isElided(), qPrintable(count.shownText()));
            QCOMPARE(count.frame().width(), holds);
            QCOMPARE(heading->width(), static_cast<int>(holds));
            // Each row ends where the holds heading ends, so the counts line up under their
            // heading.
            QCOMPARE(row->mapTo(card, QPoint(row->width(), 0)).x(),
                     heading->mapTo(card, QPoint(heading->width(), 0)).x());
            // Every lane on the strip's time axis.
            const auto* lane = row->lane();
            QCOMPARE(lane->mapTo(card, QPoint(0, 0)).x(), stripLeft);
            QCOMPARE(lane->mapTo(card, QPoint(lane->width(), 0)).x(), stripRight);
        }
        // A day of small counts gives the column its own width back.
        for (auto& row : lines.day->table.rows) row.holds = 7;
        dashboard->setLines(lines);
        // The widths come back to the defaults as soon as new lines are set. The frames of the
        // shown text follow only after layout, hence the polling comparison after this one.
        QCOMPARE(card->widths().holds, DashboardView::columnWidths.holds);
        QTRY_COMPARE(card->rows().front()->text(HolderRow::holds).frame().width(),
                     DashboardView::columnWidths.holds);
    }

    void overlayScrollBarLiesBesideTheNumbers() {
        // Twenty rows overflow the card's row area, so its vertical bar gets a range above zero.
        auto dashboard = window(DormiscopeTest::dashboardLines(0, 20));
        dashboard->show();
        auto* card = dashboard->view()->timelineCard();
        auto* bar = card->rowsArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The scroll area shows its bar, beside the viewport or over it, once laid out.
        QTRY_VERIFY(bar->isVisible());
        const QRect barRect(bar->mapTo(card, QPoint(0, 0)), bar->size());
        // Inside the card, not over its border.
        QVERIFY(barRect.right() < card->width() - 1);
        for (const auto* row : card->rows()) {
            const QRectF holds = row->text(HolderRow::holds).frame();
            const int holdsRight =
                row->mapTo(card, QPoint(static_cast<int>(std::ceil(holds.right())), 0)).x();
            QVERIFY2(holdsRight <= barRect.left(),
                     qPrintable(QStringLiteral("holds end at %1, the bar starts at %2")
                                    .arg(holdsRight)
                                    .arg(barRect.left())));
        }
        // The numbers still end where their headings do.
        const auto headings = card->columnHeader()->findChildren<QLabel*>();
        const auto* holdsHeading = headings.back();
        QCOMPARE(holdsHeading->mapTo(card, QPoint(holdsHeading->width(), 0)).x(),
                 card->rows().front()->mapTo(card, QPoint(card->rows().front()->width(), 0)).x());
    }

    void numbersInTheUsersLocale() {
        // These first values assume the test's default locale groups thousands with a comma.
        QCOMPARE(HolderRow::holdsText(1284), QStringLiteral("1,284"));
        QCOMPARE(HolderRow::shareText(42), QStringLiteral("42%"));
        const QLocale saved;
        // Under German, the same number groups with a dot. The saved locale is put back
        // afterwards, so later tests format as before.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(HolderRow::holdsText(1284), QStringLiteral("1.284"));
        QLocale::setDefault(saved);
    }

    void germanTexts() {
        QTranslator german;
        // The German catalogue is loaded from the app's resources. If it fails to load, the test
        // stops before any translator is installed.
        QVERIFY(german.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
        auto dashboard = window(DormiscopeTest::dashboardLines(0, 6, icu::Locale("de_DE")));
        // The translator is removed once the window is built. The checks after that show the
        // window keeps the German texts it got at construction.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(dashboard->refreshButton()->toolTip(),
                 QStringLiteral("Energieprotokoll erneut lesen"));
        QCOMPARE(dashboard->stepper()->backButton()->accessibleName(),
                 QStringLiteral("Vorheriger Tag"));
        QCOMPARE(texts(*dashboard->view()->timelineCard()).front(),
                 QStringLiteral("Was den Mac im Dark Wake hielt"));
        QCoreApplication::installTranslator(&german);
        // With the translator installed and no change of default locale, the share reads "42 %".
        // The space comes from the translation and not from the locale.
        QCOMPARE(HolderRow::shareText(42), QStringLiteral("42 %"));
        QCoreApplication::removeTranslator(&german);
    }

    void ticksFallBackToEveryOtherTick() {
        const auto ticks = DormiscopeTest::dashboardLines().day->ticks;
        QCOMPARE(ticks.size(), 7u);
        const auto every = TimelineCard::everyOtherTick(ticks);
        // Of seven ticks, the ones at indices 0, 2, 4 and 6 are kept, which is four.
        QCOMPARE(every.size(), 4u);
        for (std::size_t i = 0; i < every.size(); ++i) QCOMPARE(every[i], ticks[2 * i]);

        auto* all = new TickRow(11);
        auto* some = new TickRow(11);
        all->setTicks(ticks);
        some->setTicks(every);
        FirstThatFits fits(all, some);
        fits.show();
        // At exactly the full row's preferred width, FirstThatFits shows the full row. One pixel
        // less, and the full row no longer fits, so it switches to the thinned row.
        fits.resize(all->sizeHint().width(), 20);
        QTRY_VERIFY(all->isVisible());
        QVERIFY(!some->isVisible());
        fits.resize(all->sizeHint().width() - 1, 20);
        QTRY_VERIFY(some->isVisible());
        QVERIFY(!all->isVisible());
    }

    void nothingHasTheFocusWhenItOpens() {
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = lines.canGoForward = true;
        auto dashboard = window(lines);
        showActive(*dashboard);
        // The window holds the focus itself: a key pressed now reaches no control.
        QCOMPARE(QApplication::focusWidget(), dashboard.get());
        for (const auto key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageDown}) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QCOMPARE(previous_ + next_ + refreshed_, 0);
        QCOMPARE(dashboard->view()->timelineCard()->rowsArea()->verticalScrollBar()->value(), 0);
    }

    void everyTabStopShowsTheFocus() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        auto lines = DormiscopeTest::dashboardLines(0, 20);
        lines.canGoBack = lines.canGoForward = true;
        lines.checks.push_back({DashboardLines::Check::Kind::never, "Sleep is set to Never", "",
                                DormiscopeCore::SettingsLink{"Open Energy Settings…", "x-test:"}});
        auto dashboard = window(lines);
        showActive(*dashboard);
        QTRY_VERIFY(dashboard->view()->timelineCard()->rowsArea()->verticalScrollBar()->maximum() >
                    0);
        const QPixmap unfocused = dashboard->grab();
        QStringList stops;
        // Up to twelve Tab presses walk the focus chain. The loop stops when a name repeats, which
        // means the chain has wrapped around.
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            QVERIFY(stop && stop != dashboard.get());
            QString name = stop->accessibleName();
            if (auto* link = qobject_cast<QAbstractButton*>(stop); link && name.isEmpty()) {
                name = link->text();
            }
            // The rows area has no name of its own, so it is given one here to appear in the list
            // of stops.
            if (stop == dashboard->view()->timelineCard()->rowsArea()) name = "holder list";
            if (stops.contains(name)) break;
            stops.append(name);
            // Around the stop the window looks otherwise than with no control focused.
            const QRect around = QRect(stop->mapTo(dashboard.get(), QPoint(0, 0)), stop->size())
                                     .adjusted(-3, -3, 3, 3);
            QVERIFY2(dashboard->grab(around).toImage() != unfocused.copy(around).toImage(),
                     qPrintable(name + " shows no focus"));
        }
        // The chain goes through the two chevrons, Refresh, the holder list and the settings link,
        // in that order. Nothing else takes Tab focus.
        QCOMPARE(stops, (QStringList{"Previous day", "Next day", "Refresh", "holder list",
                                     "Open Energy Settings…"}));
        // The list the keyboard is on scrolls with its keys.
        dashboard->view()->timelineCard()->rowsArea()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(dashboard->view()->timelineCard()->rowsArea()->verticalScrollBar()->value() > 0);
    }

    void aRingComesBackWithTheWindow() {
        auto lines = DormiscopeTest::dashboardLines();
        lines.canGoBack = true;
        auto dashboard = window(lines);
        showActive(*dashboard);
        auto* back = dashboard->stepper()->backButton();
        const QImage plain = DormiscopeTest::renderOnTransparency(*back);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // With nothing focused at first, one Tab lands on the back chevron, the first stop.
        QCOMPARE(QApplication::focusWidget(), back);
        const QImage ring = DormiscopeTest::renderOnTransparency(*back);
        QVERIFY(ring != plain);
        // Another window takes the keyboard and gives it back: the chevron has the focus again,
        // and shows it again.
        QWindow other;
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        dashboard->activateWindow();
        // Reactivating the dashboard gives the focus back to the widget that had it. The ring
        // drawn must match the one drawn before, pixel for pixel.
        QTRY_COMPARE(QApplication::focusWidget(), back);
        QCOMPARE(DormiscopeTest::renderOnTransparency(*back), ring);
    }

    void refreshIsAPlainButton() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        auto dashboard = window(DormiscopeTest::dashboardLines());
        dashboard->show();
        QVERIFY(QTest::qWaitForWindowExposed(dashboard.get()));
        auto* refresh = dashboard->refreshButton();
        // Refresh matches the chevrons' size. The corner points then sit 1 pixel in from each
        // edge, at 1 and at width − 2.
        QCOMPARE(refresh->size(), dashboard->stepper()->backButton()->size());
        // Under the pointer it stays a symbol alone, as the chevrons do.
        refresh->setAttribute(Qt::WA_UnderMouse);
        const QImage image = DormiscopeTest::renderOnTransparency(*refresh);
        const int last = refresh->width() - 2;
        for (const QPoint corner :
             {QPoint(1, 1), QPoint(last, 1), QPoint(1, last), QPoint(last, last)}) {
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        }
    }

    void ctrlWClosesTheWindow() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        showActive(*dashboard);
        QTest::keyClick(dashboard.get(), Qt::Key_W, Qt::ControlModifier);
        // Ctrl+W closes the window. With delete-on-close off here, that leaves it hidden and still
        // owned by the test.
        QVERIFY(!dashboard->isVisible());
    }

    void opensWithinASmallScreenAndScrolls() {
        QPointer<DashboardWindow> slot;
        DashboardWindow::present(slot, [&] {
            auto* window = new DashboardWindow(actions(), workspace_);
            window->setLines(DormiscopeTest::dashboardLines());
            return window;
        });
        // The unique_ptr takes the window out of the slot so it is deleted at the end. The
        // QPointer goes null then and does not hold a dangling pointer.
        const std::unique_ptr<DashboardWindow> dashboard(slot.data());
        // The test's screen is smaller than the window's default size.
        const QRect workArea = dashboard->screen()->availableGeometry();
        QVERIFY(workArea.width() < DashboardWindow::defaultSize.width());
        QVERIFY(workArea.contains(dashboard->frameGeometry()));
        // The frame is the window's outer size less its client size. The least size must subtract
        // it so the framed window still fits the work area.
        const QSize frame = dashboard->frameGeometry().size() - dashboard->size();
        QCOMPARE(dashboard->minimumSize(),
                 QSize(DashboardView::minimumContentSize.width(), dashboard->minimumSize().height())
                     .boundedTo(workArea.size() - frame));

        // At its least size the window shows its whole toolbar, Refresh included, and the content
        // keeps its own least size and scrolls to reach every part of it.
        dashboard->resize(dashboard->minimumSize());
        // The least width is bounded by the work area less the frame, so resizing to it gives
        // exactly that width, narrower than the content.
        QTRY_COMPARE(dashboard->width(), workArea.width() - frame.width());
        auto* refresh = dashboard->refreshButton();
        QVERIFY(refresh->isVisible());
        QVERIFY(refresh->mapTo(dashboard.get(), QPoint(refresh->width(), 0)).x() <=
                dashboard->width());
        // The view never shrinks below its least content size. The content area scrolls instead.
        QCOMPARE(dashboard->view()->size().expandedTo(DashboardView::minimumContentSize),
                 dashboard->view()->size());
        QScrollBar* across = dashboard->contentArea()->horizontalScrollBar();
        QTRY_VERIFY(across->isVisible());
        across->setValue(across->maximum());
        auto* side = dashboard->view()->sideColumn();
        const int sideRight =
            side->mapTo(dashboard->contentArea()->viewport(), QPoint(side->width(), 0)).x();
        // Scrolled all the way across, the side column's right edge falls inside the viewport, so
        // every part of the content can be reached.
        QVERIFY(sideRight <= dashboard->contentArea()->viewport()->width());
    }

    void overlayScrollBarsFollowTheStyle() {
        SideColumn column(workspace_);
        column.setLines(DormiscopeTest::dashboardLines());
        column.resize(340, 120);
        column.show();
        auto transient = [&] {
            auto* bar = column.verticalScrollBar();
            // Transient scroll bars are the overlay kind: they lie over the content and take no
            // width of their own.
            return bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar) != 0;
        };
        QVERIFY(transient());
        // Overlay bars lie over the content: the viewport keeps the column's full width.
        QTRY_VERIFY(column.verticalScrollBar()->maximum() > 0);
        // The viewport keeps the column's full width, which shows that the bar takes no room
        // beside it.
        QCOMPARE(column.viewport()->width(), column.width());

        const QString before = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(transient());
        // After the application style changes, the column's bar style is a proxy around the new
        // base, here the Windows style. The overlay behaviour therefore carries over into any
        // style.
        auto* proxy = qobject_cast<QProxyStyle*>(column.verticalScrollBar()->style());
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name(), QStringLiteral("windows"));
        // The earlier style is restored by name so the tests that run after this one see the same
        // style.
        QApplication::setStyle(QStyleFactory::create(before));
        QVERIFY(transient());
    }
};

// QTEST_MAIN builds the QApplication that the widget tests need. The moc include supplies the
// meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(DashboardViewsTests)
#include "DashboardViewsTests.moc"
