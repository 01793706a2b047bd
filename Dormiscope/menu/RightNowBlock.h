#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QSize>
#include <QWidget>

#include "DormiscopeCore/lines/RightNow.h"

class QHBoxLayout;
class QVBoxLayout;

namespace Dormiscope {

class Chip;
class NameDetailLine;
class TextLabel;

/// What keeps the computer awake right now: a header with the live holders, or a badge with a
/// title when nothing does or the status is unknown.
///
/// The block lays out only the holder rows that fit its room, at least a few, and counts the
/// rest in one line under them ("and 7,990 more"): any local user may take thousands of
/// inhibitor locks, and the work of showing them follows the room, not their number.
class RightNowBlock : public QWidget {
    Q_OBJECT

public:
    explicit RightNowBlock(const DormiscopeCore::RightNow& now, QWidget* parent = nullptr);

    /// Shows `now`; changes nothing when it equals what is shown. Live holders that come and go
    /// while the block stays in its kept-awake look reuse the rows already there.
    void setNow(const DormiscopeCore::RightNow& now);
    /// What the block shows: the block set last, with as many of its first rows as the block
    /// could ever lay out (as many as fit the tallest screen), so that taking a new block costs
    /// what is shown, not the number of holders.
    const DormiscopeCore::RightNow& now() const { return *now_; }

    /// The most room the block may take: its width, and the height in which the header, the
    /// holder rows shown, the line counting the others and the footnote fit. Until it is set,
    /// the work area of the block's screen.
    void setRoom(QSize room);
    QSize room() const { return room_; }

    /// How many holder rows are laid out; the line under them counts the others.
    int shownRows() const { return static_cast<int>(lines_.size()); }
    /// The line that counts the holders without a row, while there are any.
    TextLabel* moreLine() const { return more_; }

private:
    void build();
    void buildKeptAwake(QVBoxLayout* stack);
    void fillKeptAwake();
    void buildBadge(QVBoxLayout* stack);
    /// Adds one holder row at the end of the rows.
    void addRow();
    /// How many of the holder rows fit the room, the other parts of the block as they are now.
    int fittingRows();

    /// How many rows of the block set last `now_` keeps.
    std::size_t rowsToKeep(const DormiscopeCore::RightNow& now) const;

    std::optional<DormiscopeCore::RightNow> now_;
    /// How many rows the block set last has.
    std::size_t total_ = 0;
    QSize room_;

    // The kept-awake look's parts, while it is shown.
    TextLabel* title_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    Chip* chip_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<NameDetailLine*> lines_;
    TextLabel* more_ = nullptr;
    TextLabel* footnote_ = nullptr;
};

}  // namespace Dormiscope
