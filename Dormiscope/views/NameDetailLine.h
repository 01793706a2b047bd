#pragma once

#include <utility>

#include <QWidget>

namespace Dormiscope {

class TextLabel;

/// A name at the leading edge of a line and its detail at the trailing edge, each on one line
/// and cut with "…" where the two do not fit side by side, with the whole text as the tooltip.
/// The line asks for no more width than two ellipses, so it never pushes its parent wider.
class NameDetailLine : public QWidget {
    Q_OBJECT

public:
    /// Takes the two labels; `gap` is the least room between their texts.
    NameDetailLine(TextLabel* name, TextLabel* detail, int gap, QWidget* parent = nullptr);

    void setTexts(const QString& name, const QString& detail);
    TextLabel* name() const { return name_; }
    TextLabel* detail() const { return detail_; }

    /// The widths of a name `name` wide and a detail `detail` wide on a line `width` wide with at
    /// least `gap` between them: their own widths when both fit; otherwise the narrower keeps its
    /// width when it needs no more than half the room and the other takes the rest, or each takes
    /// half.
    static std::pair<int, int> widths(int name, int detail, int gap, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The room between the texts: none without a detail.
    int gap() const;
    void place();
    /// The size `label` takes for its whole text on one line.
    static QSize naturalSize(const TextLabel& label);

    TextLabel* name_;
    TextLabel* detail_;
    int gap_;
    // The labels' sizes for their whole texts, measured once per text: a long name (a process
    // names itself as it likes) takes a while to measure, and the line is placed often.
    QSize name_natural_;
    QSize detail_natural_;
};

}  // namespace Dormiscope
