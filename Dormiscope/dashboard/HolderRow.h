#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QWidget>

#include "Dormiscope/dashboard/ColumnWidths.h"
#include "Dormiscope/views/TextLine.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QMenu;

namespace Dormiscope {

class LaneBar;

/// One row of the holder table: the holder's name and sources, its lane over the day's dark-wake
/// shading, its share, time and holds, and a context menu that copies parts of the row. Each
/// text stays on one line and ends in "…" where its column is too narrow; a number cut so shows
/// whole as the tooltip of its column, the name cell's tooltip is the full list of sources.
class HolderRow : public QWidget {
    Q_OBJECT

public:
    HolderRow(ColumnWidths widths, QWidget* parent = nullptr);

    void setRow(const DormiscopeCore::DashboardLines::Row& row,
                const std::vector<DormiscopeCore::DayStrip::Span>& shading);

    LaneBar* lane() const { return lane_; }

    /// Lays the row out with other column widths (the card's, when its holds column grows).
    void setWidths(ColumnWidths widths);

    /// The row's copy menu: one entry per source, a divider, the name's entry when the row has
    /// one, then the whole row's entry.
    std::unique_ptr<QMenu> copyMenu() const;

    /// The share as shown: the whole percent in the user's locale with a percent sign.
    static QString shareText(std::int64_t percent);
    /// The holds as shown: an integer in the user's locale, grouping separators included.
    static QString holdsText(std::int64_t holds);
    /// How wide `holdsText(holds)` is in the holds column's font, in whole pixels.
    static int holdsTextWidth(std::int64_t holds);

    /// The texts as laid out in their columns: name, sources, share, time and holds.
    enum Text { name, sources, share, time, holds };
    const TextLine& text(Text which) const { return texts_[which]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRectF nameRect() const;
    /// Places the lane between the name cell and the number columns.
    void placeLane();
    /// Lays the texts out in their columns at the row's size.
    void layoutTexts();

    ColumnWidths widths_;
    DormiscopeCore::DashboardLines::Row row_;
    LaneBar* lane_;
    std::array<TextLine, 5> texts_;
};

}  // namespace Dormiscope
