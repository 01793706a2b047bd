#include "Dormiscope/menu/MenuContent.h"

#include <algorithm>

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Dormiscope/menu/DayBlock.h"
#include "Dormiscope/menu/LoginItemRow.h"
#include "Dormiscope/menu/MenuRow.h"
#include "Dormiscope/menu/RightNowBlock.h"
#include "Dormiscope/menu/WarningBox.h"
#include "Dormiscope/views/Divider.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/RowsThatFit.h"

namespace Dormiscope {

namespace {

/// A divider across the menu, inset 10 left and right, with `gap` above and below it.
QWidget* menuDivider(int gap) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, gap, 10, gap);
    layout->addWidget(new Divider);
    return box;
}

// What shows above and below a control that the keyboard scrolled into view.
constexpr int scrollMargin = 6;

void call(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

MenuContent::MenuContent(const DormiscopeCore::MenuLines& lines, MenuActions actions,
                         MenuWindowActions window, Workspace& workspace, QWidget* parent)
    : QWidget(parent),
      lines_(lines),
      actions_(std::move(actions)),
      window_(std::move(window)),
      workspace_(workspace),
      rightNow_(new RightNowBlock(lines.rightNow)),
      warningSlot_(new QWidget),
      day_(new DayBlock(lines)),
      loginItem_(new LoginItemRow(actions_)) {
    setFixedWidth(menuWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Holds the focus while no control does, so that nothing takes it when the window appears.
    setFocusPolicy(Qt::ClickFocus);

    auto* stack = makeColumn(2, {6, 6, 6, 6});
    setLayout(stack);
    stack->addWidget(rightNow_);
    warningSlot_->setLayout(makeColumn(0));
    stack->addWidget(warningSlot_);
    stack->addWidget(menuDivider(6));
    stack->addWidget(day_);
    stack->addWidget(menuDivider(2));

    const QKeySequence dashboardKeys(Qt::CTRL | Qt::Key_D);
    const QKeySequence quitKeys(Qt::CTRL | Qt::Key_Q);
    auto* rows = makeColumn(0, {0, 2, 0, 2});
    rows->addWidget(new MenuRow(tr("Open Dashboard…"),
                                dashboardKeys.toString(QKeySequence::NativeText),
                                [this] { openDashboard(); }));
    rows->addWidget(
        new MenuRow(tr("Check for Updates…"), QString(), [this] { checkForUpdates(); }));
    rows->addWidget(loginItem_);
    rows->addWidget(new MenuRow(tr("Quit Dormiscope"), quitKeys.toString(QKeySequence::NativeText),
                                [this] { quit(); }));
    stack->addLayout(rows);

    connect(new QShortcut(dashboardKeys, this), &QShortcut::activated, this,
            &MenuContent::openDashboard);
    connect(new QShortcut(quitKeys, this), &QShortcut::activated, this, &MenuContent::quit);

    warningSlot_->hide();
    showWarning(lines.warning);
    fitRightNow();
}

void MenuContent::setLines(const DormiscopeCore::MenuLines& lines) {
    // A tick that changes nothing must not lay the menu out again.
    if (lines == lines_) return;
    if (lines.warning != lines_.warning) showWarning(lines.warning);
    rightNow_->setNow(lines.rightNow);
    day_->setLines(lines);
    lines_ = lines;
    fitRightNow();
    updateGeometry();
}

void MenuContent::fitRightNow() {
    const QScreen* shown = screen();
    // However little room there is, the block shows a few holders: no need to measure for them.
    if (!shown || lines_.rightNow.rows.size() <= RowsThatFit::atLeast) return;
    activateLayouts(this);
    const QMargins margins = layout()->contentsMargins();
    const int width = menuWidth - margins.left() - margins.right();
    const QLayoutItem* block = layout()->itemAt(layout()->indexOf(rightNow_));
    const int rest =
        sizeHint().height() -
        (block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height());
    rightNow_->setRoom({width, shown->availableGeometry().height() - windowFrameRoom - rest});
}

void MenuContent::showWarning(const std::optional<DormiscopeCore::NeverWarning>& warning) {
    if (warning && warning_) {
        warning_->setWarning(*warning);
    } else if (warning) {
        warning_ = new WarningBox(*warning, workspace_);
        warningSlot_->layout()->addWidget(warning_);
    } else {
        delete warning_;
        warning_ = nullptr;
    }
    warningSlot_->setVisible(warning_ != nullptr);
}

void MenuContent::openDashboard() {
    if (window_.openWindow) window_.openWindow(dashboardWindowID);
    call(window_.activate);
    call(window_.dismiss);
}

void MenuContent::checkForUpdates() {
    call(window_.dismiss);
    call(window_.activate);
    call(actions_.checkForUpdates);
}

void MenuContent::quit() {
    call(window_.terminate);
}

QList<MenuRow*> MenuContent::menuRows() const {
    return findChildren<MenuRow*>();
}

QList<QWidget*> MenuContent::keyboardControls() const {
    QList<QWidget*> controls;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
            widget->isVisibleTo(this)) {
            controls.append(widget);
        }
    }
    // In the order the user sees them, whatever order they were made in.
    layout()->activate();
    const auto place = [this](const QWidget* widget) {
        const QPoint at = widget->mapTo(this, QPoint(0, 0));
        return std::pair(at.y(), at.x());
    };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    return controls;
}

bool MenuContent::focusNextPrevChild(bool next) {
    const QList<QWidget*> controls = keyboardControls();
    if (controls.isEmpty()) return false;
    // From the content itself (no control reached yet) the first step goes to either end.
    const auto current = controls.indexOf(focusWidget());
    const auto count = controls.size();
    const auto to =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A window too low for the whole menu scrolls it: the control reached comes into view.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above)) {
            area->ensureWidgetVisible(controls[to], 0, scrollMargin);
            break;
        }
    }
    return true;
}

void MenuContent::keyPressEvent(QKeyEvent* event) {
    // The arrow keys that the controls leave alone walk the menu.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Down) {
            focusNextPrevChild(true);
            return;
        }
        if (event->key() == Qt::Key_Up) {
            focusNextPrevChild(false);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QSize MenuContent::sizeHint() const {
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(menuWidth)
                                                     : layout()->totalSizeHint().height();
    return {menuWidth, height};
}

void MenuContent::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Palette::menuFill.resolve());
}

void MenuContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system (a desktop switch, say), not from the
    // user opening the menu.
    if (event->spontaneous()) return;
    // No control is current when the menu opens: the first Down or Tab goes to the first one.
    setFocus(Qt::OtherFocusReason);
    // The window may have opened on another screen.
    fitRightNow();
    loginItem_->refresh();
    call(actions_.opened);
}

}  // namespace Dormiscope
