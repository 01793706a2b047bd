#pragma once

#include <QScrollArea>

#include "DormiscopeCore/lines/DashboardLines.h"

class QVBoxLayout;

namespace Dormiscope {

class RightNowSection;
class Workspace;

/// The dashboard's side column: a scrolling column with the "Things to check" card and the
/// "Right now" card.
class SideColumn : public QScrollArea {
    Q_OBJECT

public:
    explicit SideColumn(Workspace& workspace, QWidget* parent = nullptr);

    void setLines(const DormiscopeCore::DashboardLines& lines);

    RightNowSection* rightNow() const { return rightNow_; }

private:
    Workspace& workspace_;
    QWidget* checksCard_;
    QVBoxLayout* checksLayout_;
    RightNowSection* rightNow_;
    std::vector<DormiscopeCore::DashboardLines::Check> checks_;
};

}  // namespace Dormiscope
