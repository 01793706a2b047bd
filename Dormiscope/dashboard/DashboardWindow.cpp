#include "Dormiscope/dashboard/DashboardWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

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

}  // namespace

DashboardWindow::DashboardWindow(DashboardActions actions, Workspace& workspace, QWidget* parent)
    : QMainWindow(parent),
      actions_(std::move(actions)),
      toolbar_(new Toolbar(this)),
      status_((new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText))->eliding()),
      stepper_(new DayStepper(actions_)),
      refresh_(new SymbolButton(QStringLiteral("arrow.clockwise"), 16)),
      view_(new DashboardView(workspace, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The product name, not a text to translate.
    setWindowTitle(QStringLiteral("Dormiscope"));
    setWindowRole(QStringLiteral("dashboard"));
    resize(defaultSize);
    setCentralWidget(view_);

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
    if (window.isNull()) window = make();
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

void DashboardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window restored from the taskbar gets a spontaneous show event; only a showing asked for
    // by the application counts as opening the dashboard.
    if (!event->spontaneous()) actions_.opened();
}

}  // namespace Dormiscope
