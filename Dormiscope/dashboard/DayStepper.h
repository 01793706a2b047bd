#pragma once

#include <QWidget>

#include "Dormiscope/dashboard/DashboardActions.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QLabel;
class QToolButton;

namespace Dormiscope {

/// The toolbar's day stepper: a back chevron (an older day), the selected day's label and a
/// forward chevron (a newer day), each chevron disabled where there is no day to go to.
class DayStepper : public QWidget {
    Q_OBJECT

public:
    explicit DayStepper(DashboardActions actions, QWidget* parent = nullptr);

    void setLines(const DormiscopeCore::DashboardLines& lines);

    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QLabel* label() const { return label_; }

private:
    /// A plain 28 × 28 button showing the chevron `symbol`.
    QToolButton* chevron(const QString& symbol);

    DashboardActions actions_;
    QToolButton* back_;
    QLabel* label_;
    QToolButton* forward_;
};

}  // namespace Dormiscope
