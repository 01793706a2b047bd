/*
 * Builds the day stepper as a row of back chevron, day label and forward chevron. Each chevron's
 * click calls the matching callback in the stepper's copy of the dashboard actions. `setLines`
 * refreshes the label and each chevron's enabled state from the dashboard lines. The chevrons are
 * made by `chevron()` in the initialiser list and parented to the stepper before the layout adds
 * them.
 */
#include "Dormiscope/dashboard/DayStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "Dormiscope/dashboard/SymbolButton.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

namespace {

// The side of each chevron's square button, in pixels; the symbol inside it is drawn at
// `chevronSize`.
constexpr int chevronFrame = 28;
constexpr int chevronSize = 12;

}  // namespace

DayStepper::DayStepper(DashboardActions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      back_(chevron(QStringLiteral("chevron.left"))),
      label_(new TextLabel(QString(), 13, QFont::Medium, Palette::primaryText, this)),
      forward_(chevron(QStringLiteral("chevron.right"))) {
    back_->setAccessibleName(tr("Previous day"));
    back_->setToolTip(tr("Previous day"));
    forward_->setAccessibleName(tr("Next day"));
    forward_->setToolTip(tr("Next day"));
    // With `this` as the connection's context, these connections are dropped when the stepper is
    // destroyed, so the lambdas never reach a deleted `actions_`.
    connect(back_, &QToolButton::clicked, this, [this] { actions_.previousDay(); });
    connect(forward_, &QToolButton::clicked, this, [this] { actions_.nextDay(); });

    label_->setContentsMargins(6, 0, 6, 0);
    label_->setForegroundRole(QPalette::WindowText);
    // The label always shows in full: the stepper grows with it.
    label_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(back_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addWidget(forward_, 0, Qt::AlignVCenter);
}

// Only the label text and the two go-flags are read from the lines; a disabled chevron emits no
// `clicked`, so no step is asked for where there is no day.
void DayStepper::setLines(const DormiscopeCore::DashboardLines& lines) {
    label_->setText(QString::fromStdString(lines.pickerLabel));
    back_->setEnabled(lines.canGoBack);
    forward_->setEnabled(lines.canGoForward);
}

QToolButton* DayStepper::chevron(const QString& symbol) {
    auto* button = new SymbolButton(symbol, chevronSize, this);
    button->setPlain(true);
    button->setCircularHitArea(true);
    button->setFixedSize(chevronFrame, chevronFrame);
    return button;
}

}  // namespace Dormiscope
