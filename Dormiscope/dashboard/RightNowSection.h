#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QSize>

#include "Dormiscope/dashboard/Card.h"
#include "DormiscopeCore/lines/RightNow.h"

class QHBoxLayout;
class QMenu;
class QVBoxLayout;

namespace Dormiscope {

class Chip;
class TextLabel;

/// The "Right now" card: what keeps the computer awake at this moment, with a copy menu on each
/// live holder.
///
/// The card lays out only the holder rows that fit its room, at least a few, and counts the rest
/// in one line under them: any local user may take thousands of inhibitor locks, and the work of
/// showing them follows the room, not their number. In a scroll area (the side column) its room
/// is what the view shows below the card's top when scrolled to the top, which it follows;
/// elsewhere the work area of its screen.
class RightNowSection : public Card {
    Q_OBJECT

public:
    explicit RightNowSection(QWidget* parent = nullptr);

    void setNow(const DormiscopeCore::RightNow& now);

    /// The copy menu of a live row: one entry per source, a divider when there are sources and a
    /// name entry, then the name entry.
    static std::unique_ptr<QMenu> copyMenu(const DormiscopeCore::RightNow::Row& row);

    /// The most room the card may take: its width, and the height in which its header, the
    /// holder rows shown, the line counting the others and the footnote fit.
    void setRoom(QSize room);
    QSize room() const { return room_; }

    /// How many holder rows are laid out; the line under them counts the others.
    int shownRows() const { return static_cast<int>(rows_.size()); }
    /// The line that counts the holders without a row, while there are any.
    TextLabel* moreLine() const { return more_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LiveRow;

    void fill();
    /// Adds one holder row after the others.
    void addRow();
    /// How many of the holder rows fit the room, the other parts of the card as they are now.
    int fittingRows();
    /// Takes as its room the part of the view below the card's top, the view scrolled to the top.
    void followView();
    /// How many holder rows the card keeps: those that could fit the tallest screen.
    std::size_t rowsToKeep(const DormiscopeCore::RightNow& now) const;

    /// What the card shows: the texts of the right-now block with its first rows, up to as many
    /// as the card could show on any screen.
    std::optional<DormiscopeCore::RightNow> kept_;
    /// How many rows the right-now block has.
    std::size_t total_ = 0;
    QSize room_;
    /// The view of the scroll area the card is in.
    QPointer<QWidget> view_;

    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    Chip* chip_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<LiveRow*> rows_;
    TextLabel* more_ = nullptr;
    TextLabel* footnote_ = nullptr;
    TextLabel* title_ = nullptr;
    TextLabel* subtitle_ = nullptr;
};

}  // namespace Dormiscope
