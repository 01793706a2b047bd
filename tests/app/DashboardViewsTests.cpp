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
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>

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

Q_DECLARE_METATYPE(DashboardLines::Check)

namespace {

/// The entries of `menu` as the user reads them: titles, and "—" for a divider.
QStringList entries(const QMenu& menu) {
    QStringList titles;
    for (const auto* action : menu.actions()) {
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    return titles;
}

QString label(const CopyItem& item) {
    return QString::fromStdString(item.label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

/// The texts of the labels inside `widget`, in creation order.
QStringList texts(const QWidget& widget) {
    QStringList shown;
    for (const auto* label : widget.findChildren<TextLabel*>()) {
        if (label->isVisibleTo(&widget)) shown << label->text();
    }
    return shown;
}

/// Chooses the entry titled `title` and answers what the clipboard then holds.
QString choose(QMenu& menu, const QString& title) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (auto* action : menu.actions()) {
        if (action->text() == title) action->trigger();
    }
    return QGuiApplication::clipboard()->text();
}

DashboardLines withoutDay() {
    auto lines = DormiscopeTest::dashboardLines();
    lines.day.reset();
    lines.checks.clear();
    lines.status = "Reading the power log\u2026";
    return lines;
}

}  // namespace

class DashboardViewsTests : public QObject {
    Q_OBJECT

    int opened_ = 0;
    int previous_ = 0;
    int next_ = 0;
    int refreshed_ = 0;
    DormiscopeTest::FakeWorkspace workspace_;

    DashboardActions actions() {
        return {[this] { ++opened_; }, [this] { ++previous_; }, [this] { ++next_; },
                [this] { ++refreshed_; }};
    }

    /// A dashboard window that the test owns; closing it does not delete it.
    std::unique_ptr<DashboardWindow> window(const DashboardLines& lines) {
        auto window = std::make_unique<DashboardWindow>(actions(), workspace_);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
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
        QTRY_VERIFY(view->header()->isVisible());
        QVERIFY(view->timelineCard()->isVisible());
        QVERIFY(!view->largeTitle()->isVisible());
        QCOMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
        QCOMPARE(dashboard->windowTitle(), QStringLiteral("Dormiscope"));
        QCOMPARE(dashboard->statusLabel()->text(), QString::fromStdString(lines.status));
        QCOMPARE(view->timelineCard()->rows().size(), lines.day->table.rows.size());
        // The extra width goes to the card: the side column keeps its width in a wider window.
        dashboard->resize(1600, 900);
        QTRY_COMPARE(view->timelineCard()->width(), 1600 - 24 - 24 - 16 - 340);
        QCOMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
    }

    void stripTicksAndLanesShareOneAxis() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        dashboard->show();
        auto* card = dashboard->view()->timelineCard();
        QTRY_VERIFY(!card->rows().empty() && card->rows().front()->lane()->width() > 0);
        auto span = [card](const QWidget* widget) {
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
        QTRY_VERIFY(view->largeTitle()->isVisible());
        QCOMPARE(view->largeTitle()->text(), QStringLiteral("Reading the power log\u2026"));
        QVERIFY(!view->header()->isVisible());
        QVERIFY(!view->timelineCard()->isVisible());
        QTRY_COMPARE(view->sideColumn()->width(), view->width() - 24 - 24);
        // A day that arrives later takes its place, and the column its fixed width again.
        dashboard->setLines(DormiscopeTest::dashboardLines());
        QTRY_COMPARE(view->sideColumn()->width(), DashboardView::sideColumnWidth);
        QVERIFY(!view->largeTitle()->isVisible());
    }

    void stepperFollowsTheLines_data() {
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("canGoForward");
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
            image.fill(Palette::toolbarFill.resolve());
            button->render(&image, {}, {}, QWidget::DrawChildren);
            const QColor paper = Palette::toolbarFill.resolve();
            int strongest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    strongest = std::max(strongest, std::abs(image.pixelColor(x, y).lightness() -
                                                             paper.lightness()));
                }
            }
            return strongest;
        };
        const int enabled = ink(stepper.forwardButton());
        const int disabled = ink(stepper.backButton());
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
        QCOMPARE(opened_, 1);
        // New texts rebuild the content; that is no showing.
        dashboard->setLines(DormiscopeTest::dashboardLines(1));
        dashboard->setLines(withoutDay());
        QCOMPARE(opened_, 1);
        dashboard->hide();
        dashboard->show();
        QCOMPARE(opened_, 2);
    }

    void neverSmallerThanItsMinimum() {
        auto dashboard = window(DormiscopeTest::dashboardLines());
        QCOMPARE(dashboard->size(), DashboardWindow::defaultSize);
        dashboard->show();
        dashboard->resize(600, 400);
        QTRY_VERIFY(dashboard->view()->width() >= 1040);
        QVERIFY(dashboard->view()->height() >= 600);
        QCOMPARE(dashboard->view()->minimumSize(), QSize(1040, 600));
    }

    void presentingAgainRaisesTheSameWindow() {
        QPointer<DashboardWindow> slot;
        int made = 0;
        auto make = [&] {
            ++made;
            auto* window = new DashboardWindow(actions(), workspace_);
            window->setLines(DormiscopeTest::dashboardLines());
            return window;
        };
        auto* first = DashboardWindow::present(slot, make);
        QVERIFY(first->isVisible());
        auto* second = DashboardWindow::present(slot, make);
        QCOMPARE(second, first);
        QCOMPARE(made, 1);
        QCOMPARE(opened_, 1);
        // Closing ends the window; the next request makes a new one.
        first->close();
        QTRY_VERIFY(slot.isNull());
        auto* third = DashboardWindow::present(slot, make);
        QCOMPARE(made, 2);
        QCOMPARE(opened_, 2);
        delete third;
    }

    void emptyTableShowsItsTextAndFootnote() {
        auto lines = DormiscopeTest::dashboardLines();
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
        QCOMPARE(card.rows().size(), 8u);
        card.setDay(*DormiscopeTest::dashboardLines(0, 3).day);
        QCOMPARE(card.rows().size(), 3u);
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
            const auto& expected =
                day.table.rows[i].emphasized ? Palette::strongLaneFill : Palette::laneFill;
            QCOMPARE(rows[i]->lane()->color(), expected.resolve());
        }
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
            expected.fill(Qt::transparent);
            {
                QPainter painter(&expected);
                painter.fillRect(expected.rect(), Palette::laneTrackFill.resolve());
                painter.fillRect(expected.rect(), color.resolve());
            }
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
        QStringList expected{label(row.copySources[0]), label(row.copySources[1]), "—"};
        if (withName) expected << label(*row.copyName);
        expected << label(row.copyRow);
        QCOMPARE(entries(*menu), expected);
        QCOMPARE(choose(*menu, label(row.copySources[1])),
                 QString::fromStdString(row.copySources[1].text));
        QCOMPARE(choose(*menu, label(row.copyRow)), QString::fromStdString(row.copyRow.text));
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
        QCOMPARE(row.findChildren<TextLabel*>().front()->font().weight(), weight);
        const auto found = row.findChildren<EnergySettingsLink*>();
        QCOMPARE(found.size(), links);
        if (links > 0) {
            QCOMPARE(found.front()->url(), QString::fromStdString(check.link->url));
            QCOMPARE(found.front()->text(), QString::fromStdString(check.link->title));
        }
    }

    void rightNowFollowsItsStyle() {
        auto now = DormiscopeTest::dashboardLines().rightNow;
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
            activateLayouts(&column);
            const int top = section->mapTo(column.widget(), QPoint()).y();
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
                QVERIFY(tall > room);
            }
            QCOMPARE(section->moreLine()->text(),
                     QStringLiteral("and %1 more")
                         .arg(QLocale().toString(DormiscopeTest::mostLocks - shown)));
            QVERIFY(section->moreLine()->isVisibleTo(section));
            QCOMPARE(texts(*section).last(), QString::fromStdString(*lines.rightNow.footnote));
        }

        // The last row shown opens the copy menu of its own holder.
        const auto rows = section->findChildren<NameDetailLine*>();
        const auto& last = lines.rightNow.rows[static_cast<std::size_t>(rows.size() - 1)];
        QCOMPARE(rows.last()->name()->text(), QString::fromStdString(last.name));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList entries;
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
        QCOMPARE(Header::accessibilityText(day),
                 "You slept through, 20h 00m asleep, 0m dark wake, 4h 00m not in the log");
        Header header;
        header.setDay(day);
        QCOMPARE(header.accessibleName(), QString::fromStdString(Header::accessibilityText(day)));
        auto* element = QAccessible::queryAccessibleInterface(&header);
        QCOMPARE(element->role(), QAccessible::Heading);
        QCOMPARE(element->childCount(), 0);
        QCOMPARE(element->text(QAccessible::Name),
                 QString::fromStdString(Header::accessibilityText(day)));
        day.breakdown.clear();
        header.setDay(day);
        header.show();
        QCOMPARE(header.accessibleName(), QStringLiteral("You slept through"));
        QVERIFY(!header.findChild<BreakdownBar*>()->isVisibleTo(&header));
    }

    void accessibleNames() {
        auto dashboard = window(DormiscopeTest::dashboardLines(2));
        QCOMPARE(dashboard->stepper()->backButton()->accessibleName(),
                 QStringLiteral("Previous day"));
        QCOMPARE(dashboard->stepper()->forwardButton()->accessibleName(),
                 QStringLiteral("Next day"));
        QCOMPARE(dashboard->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
        QCOMPARE(dashboard->view()->timelineCard()->strip()->accessibleName(),
                 QStringLiteral("Timeline of the last 24 hours"));
    }

    void cutNumbersShowWholeAsTooltips() {
        DormiscopeTest::ScopedAppearance light(DormiscopeTest::lightAppearance());
        auto row = DormiscopeTest::dashboardLines().day->table.rows.front();
        row.holds = 12345;
        QWidget window;
        auto* holderRow = new HolderRow(DashboardView::columnWidths, &window);
        holderRow->setRow(row, {});
        holderRow->resize(800, holderRow->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto tooltipAt = [&](double x) {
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
        QCOMPARE(tooltipAt(holds.frame().center().x()), QStringLiteral("12,345"));
        // The name cell keeps the full list of sources as its tooltip.
        QCOMPARE(tooltipAt(10), QString::fromStdString(row.fullSources));
    }

    void overlayScrollBarLiesBesideTheNumbers() {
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
        QCOMPARE(HolderRow::holdsText(1284), QStringLiteral("1,284"));
        QCOMPARE(HolderRow::shareText(42), QStringLiteral("42%"));
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(HolderRow::holdsText(1284), QStringLiteral("1.284"));
        QLocale::setDefault(saved);
    }

    void germanTexts() {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
        auto dashboard = window(DormiscopeTest::dashboardLines(0, 6, icu::Locale("de_DE")));
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(dashboard->refreshButton()->toolTip(),
                 QStringLiteral("Energieprotokoll erneut lesen"));
        QCOMPARE(dashboard->stepper()->backButton()->accessibleName(),
                 QStringLiteral("Vorheriger Tag"));
        QCOMPARE(texts(*dashboard->view()->timelineCard()).front(),
                 QStringLiteral("Was den Mac im Dark Wake hielt"));
        QCoreApplication::installTranslator(&german);
        QCOMPARE(HolderRow::shareText(42), QStringLiteral("42 %"));
        QCoreApplication::removeTranslator(&german);
    }

    void ticksFallBackToEveryOtherTick() {
        const auto ticks = DormiscopeTest::dashboardLines().day->ticks;
        QCOMPARE(ticks.size(), 7u);
        const auto every = TimelineCard::everyOtherTick(ticks);
        QCOMPARE(every.size(), 4u);
        for (std::size_t i = 0; i < every.size(); ++i) QCOMPARE(every[i], ticks[2 * i]);

        auto* all = new TickRow(11);
        auto* some = new TickRow(11);
        all->setTicks(ticks);
        some->setTicks(every);
        FirstThatFits fits(all, some);
        fits.show();
        fits.resize(all->sizeHint().width(), 20);
        QTRY_VERIFY(all->isVisible());
        QVERIFY(!some->isVisible());
        fits.resize(all->sizeHint().width() - 1, 20);
        QTRY_VERIFY(some->isVisible());
        QVERIFY(!all->isVisible());
    }

    void overlayScrollBarsFollowTheStyle() {
        SideColumn column(workspace_);
        column.setLines(DormiscopeTest::dashboardLines());
        column.resize(340, 120);
        column.show();
        auto transient = [&] {
            auto* bar = column.verticalScrollBar();
            return bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar) != 0;
        };
        QVERIFY(transient());
        // Overlay bars lie over the content: the viewport keeps the column's full width.
        QTRY_VERIFY(column.verticalScrollBar()->maximum() > 0);
        QCOMPARE(column.viewport()->width(), column.width());

        const QString before = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(transient());
        auto* proxy = qobject_cast<QProxyStyle*>(column.verticalScrollBar()->style());
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name(), QStringLiteral("windows"));
        QApplication::setStyle(QStyleFactory::create(before));
        QVERIFY(transient());
    }
};

QTEST_MAIN(DashboardViewsTests)
#include "DashboardViewsTests.moc"
