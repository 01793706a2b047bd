#pragma once

#include <QWidget>

#include "DormiscopeCore/lines/DashboardLines.h"

namespace Dormiscope {

class Workspace;

/// One of the things to check: a round tile with the kind's symbol, the title, the detail when
/// there is one, and the link to the Energy settings when the check has one.
class CheckRow : public QWidget {
    Q_OBJECT

public:
    CheckRow(const DormiscopeCore::DashboardLines::Check& check, Workspace& workspace,
             QWidget* parent = nullptr);
};

}  // namespace Dormiscope
