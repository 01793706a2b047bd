#pragma once

#include <optional>

#include <QWidget>

#include "Dormiscope/dashboard/ColumnWidths.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QLabel;

namespace Dormiscope {

class Header;
class SideColumn;
class TimelineCard;
class Workspace;

/// The dashboard window's content: the day header over the timeline card and the side column,
/// or, when no day can be shown, the status as a large title, with why the read failed under it,
/// over the side column.
class DashboardView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{1040, 600};
    static constexpr int sideColumnWidth = 340;
    /// The holder table's columns: label, share, time and holds.
    static constexpr ColumnWidths columnWidths{190, 40, 76, 40};

    explicit DashboardView(Workspace& workspace, QWidget* parent = nullptr);

    void setLines(const DormiscopeCore::DashboardLines& lines);

    Header* header() const { return header_; }
    QLabel* largeTitle() const { return largeTitle_; }
    /// Why the read failed, under the large title.
    QLabel* statusReason() const { return statusReason_; }
    TimelineCard* timelineCard() const { return card_; }
    SideColumn* sideColumn() const { return side_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Header* header_;
    QLabel* largeTitle_;
    QLabel* statusReason_;
    TimelineCard* card_;
    SideColumn* side_;
};

}  // namespace Dormiscope
