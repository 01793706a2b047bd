#pragma once

#include <QWidget>

#include "DormiscopeCore/lines/RightNow.h"

namespace Dormiscope {

class Workspace;

/// The warning that the computer never sleeps on its own, with a link to the Energy settings,
/// on a tinted rounded box.
class WarningBox : public QWidget {
    Q_OBJECT

public:
    /// `workspace` opens the settings link and must outlive the box.
    WarningBox(const DormiscopeCore::NeverWarning& warning, Workspace& workspace,
               QWidget* parent = nullptr);

    /// Shows `warning`; rebuilds only when it differs from what is shown.
    void setWarning(const DormiscopeCore::NeverWarning& warning);
    const DormiscopeCore::NeverWarning& warning() const { return warning_; }

    /// The tinted box inside the widget's margins.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    DormiscopeCore::NeverWarning warning_;
    Workspace& workspace_;
};

}  // namespace Dormiscope
