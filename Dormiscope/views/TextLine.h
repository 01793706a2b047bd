#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QHelpEvent;
class QPainter;
class QWidget;

namespace Dormiscope {

/// One line of text in a frame, placed by `alignment` (vertically centred unless it says top or
/// bottom), cut at the tail with "…" when it is wider than the frame. The line is measured and
/// shaped once per text, font and frame, so drawing it again costs neither.
class TextLine {
public:
    /// Sets what is drawn; measures again only when something differs from what is set.
    void set(const QString& text, const QFont& font, const QRectF& frame,
             Qt::Alignment alignment = Qt::AlignLeft);
    void draw(QPainter& painter, const QColor& color) const;

    const QString& text() const { return text_; }
    const QRectF& frame() const { return frame_; }
    /// The text as drawn: the whole text, or its head and "…".
    QString shownText() const { return shown_.text(); }
    bool isElided() const { return shownText() != text_; }

private:
    QString text_;
    QFont font_;
    QRectF frame_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool measured_ = false;
    QStaticText shown_;
    QPointF at_;
};

/// Answers a tooltip event of `widget` with `tip` over `area` (the whole widget when empty), or
/// hides the tooltip when `tip` is empty: a text shown whole needs none.
void answerToolTip(QWidget& widget, QHelpEvent& event, const QString& tip, const QRect& area = {});

/// A tooltip that shows `text` as it is, every character plain, on lines of a readable width
/// (a plain tooltip is one line, however long); empty for an empty text.
QString paragraphToolTip(const QString& text);

}  // namespace Dormiscope
