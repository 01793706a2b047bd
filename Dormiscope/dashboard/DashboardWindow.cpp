#include "Dormiscope/dashboard/DashboardWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "Dormiscope/dashboard/DashboardView.h"
#include "Dormiscope/dashboard/DayStepper.h"
#include "Dormiscope/dashboard/SymbolButton.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLabel.h"
#include "Dormiscope/views/TextLine.h"

namespace Dormiscope {

namespace {

/// The window's toolbar on its own fill colour.
class Toolbar : public QToolBar {
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::toolbarFill.resolve());
    }
};

/// The area under the toolbar: it scrolls only while the window is smaller than the content's
/// least size, on the window's own fill.
class ContentArea : public QScrollArea {
public:
    ContentArea() {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The content's controls take the focus; the area is no stop of the keyboard.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(viewport()).fillRect(viewport()->rect(), Palette::windowFill.resolve());
    }
};

// The size of the plain Refresh button, as the stepper's chevrons.
constexpr int refreshFrame = 28;

}  // namespace

DashboardWindow::DashboardWindow(DashboardActions actions, Workspace& workspace, QWidget* parent)
    : QMainWindow(parent),
      actions_(std::move(actions)),
      toolbar_(new Toolbar(this)),
      status_((new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText))->eliding()),
      stepper_(new DayStepper(actions_)),
      refresh_(new SymbolButton(QStringLiteral("arrow.clockwise"), 16)),
      // Made apart and put in last, so that the keyboard reaches the toolbar's controls first.
      view_(new DashboardView(workspace)),
      content_(new ContentArea) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The product name, not a text to translate.
    setWindowTitle(QStringLiteral("Dormiscope"));
    setWindowRole(QStringLiteral("dashboard"));
    resize(defaultSize);
    // The window itself holds the focus while no control does, so that none takes it when the
    // window opens, and a click outside the controls takes it back.
    setFocusPolicy(Qt::ClickFocus);

    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, toolbar_);

    // Window managers show no subtitle, so the status line stands at the toolbar's leading edge;
    // the stepper stays in the centre of the window whatever the status's length.
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 8, 2);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Inside a toolbar a widget draws in the button text colour unless told otherwise.
    status_->setForegroundRole(QPalette::WindowText);
    row->addWidget(status_, 1);
    row->addWidget(stepper_);
    // Plain, as the stepper's chevrons: a symbol with no frame or panel under the pointer, and a
    // focus ring when the keyboard reaches it.
    static_cast<SymbolButton*>(refresh_)->setPlain(true);
    refresh_->setFixedSize(refreshFrame, refreshFrame);
    refresh_->setText(tr("Refresh"));
    refresh_->setAccessibleName(tr("Refresh"));
    refresh_->setToolTip(tr("Read the power log again"));
    connect(refresh_, &QToolButton::clicked, this, [this] { actions_.refresh(); });
    auto* trailing = new QHBoxLayout;
    trailing->addStretch(1);
    trailing->addWidget(refresh_);
    auto* trailingBox = new QWidget;
    trailingBox->setLayout(trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    trailingBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(trailingBox, 1);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(bar);

    content_->setWidget(view_);
    setCentralWidget(content_);
    // A control the keyboard reaches comes into view in each area that scrolls it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now)) return;
        for (QWidget* above = now->parentWidget(); above && above != this;
             above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) area->ensureWidgetVisible(now);
        }
    });
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
}

void DashboardWindow::setLines(const DormiscopeCore::DashboardLines& lines) {
    if (lines_ == lines) return;
    lines_ = lines;
    const QString status = QString::fromStdString(lines.status);
    const QString reason = QString::fromStdString(lines.statusReason.value_or(std::string()));
    status_->setText(status);
    // Why a read failed, where a user finds it without a terminal, also while a day is shown;
    // after the status itself, which the label may have to cut short. Told plainly to assistive
    // technology, which would otherwise read the tooltip's markup.
    status_->setToolTip(reason.isEmpty() ? QString()
                                         : paragraphToolTip(status) + paragraphToolTip(reason));
    status_->setAccessibleDescription(reason);
    stepper_->setLines(lines);
    view_->setLines(lines);
}

DashboardWindow* DashboardWindow::present(QPointer<DashboardWindow>& window,
                                          const std::function<DashboardWindow*()>& make) {
    if (window.isNull()) {
        window = make();
        window->openInWorkArea();
    }
    window->show();
    // Some window systems tell the frame at once.
    window->settleInWorkArea();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

QRect DashboardWindow::openingGeometry(QSize preferred, QMargins frame, QRect workArea) {
    const QSize size = preferred.boundedTo(workArea.size().shrunkBy(frame));
    const QSize framed = size.grownBy(frame);
    const QPoint corner = workArea.topLeft() + QPoint((workArea.width() - framed.width()) / 2,
                                                      (workArea.height() - framed.height()) / 2);
    return {corner + QPoint(frame.left(), frame.top()), size};
}

QSize DashboardWindow::fittedMinimum(QSize minimum, QMargins frame, QRect workArea) {
    return minimum.boundedTo(workArea.size().shrunkBy(frame));
}

QSize DashboardWindow::contentMinimum() const {
    const QSize view = view_->minimumSize();
    return {view.width(), view.height() + toolbar_->sizeHint().height()};
}

QMargins DashboardWindow::windowFrame() const {
    const QRect outside = frameGeometry();
    const QRect inside = geometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
    if (!frame.isNull()) return frame;
    // Not framed yet: a title bar above, as most window managers draw.
    return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0};
}

void DashboardWindow::followScreen() {
    if (const QScreen* shown = screen()) {
        setMinimumSize(fittedMinimum(contentMinimum(), windowFrame(), shown->availableGeometry()));
    }
}

void DashboardWindow::openInWorkArea() {
    const QScreen* shown = screen();
    if (!shown) return;
    followScreen();
    wanted_ = size();
    const QMargins frame = windowFrame();
    const QRect opening = openingGeometry(*wanted_, frame, shown->availableGeometry());
    resize(opening.size());
    // A window's position is its frame's.
    move(opening.topLeft() - QPoint(frame.left(), frame.top()));
}

void DashboardWindow::settleInWorkArea() {
    // The frame is known once the window manager has put it around the window.
    if (!wanted_ || !isVisible() || frameGeometry() == geometry()) return;
    const QSize wanted = *wanted_;
    wanted_.reset();
    followScreen();
    // Opened for a frame of another size: it opens again for the real one.
    const QMargins frame = windowFrame();
    const QRect opening = openingGeometry(wanted, frame, screen()->availableGeometry());
    if (opening == geometry()) return;
    resize(opening.size());
    move(opening.topLeft() - QPoint(frame.left(), frame.top()));
}

void DashboardWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    settleInWorkArea();
}

void DashboardWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    settleInWorkArea();
}

void DashboardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window restored from the taskbar gets a spontaneous show event; only a showing asked for
    // by the application counts as opening the dashboard.
    if (event->spontaneous()) return;
    if (!focusWidget()) setFocus(Qt::OtherFocusReason);
    followScreen();
    if (!followsScreen_ && windowHandle()) {
        followsScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &DashboardWindow::followScreen);
    }
    actions_.opened();
}

}  // namespace Dormiscope
