#pragma once

#include <memory>

#include <QFont>
#include <QLabel>

#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLine.h"

class QTextDocument;

namespace Dormiscope {

/// A line or paragraph of text in the application font and a palette colour that follows the
/// appearance. Plain text unless told otherwise, so core texts show verbatim.
///
/// A text either wraps (`wrapping()`) or stays on one line and ends in "…" where it is wider
/// than the label (`eliding()`); a label that does neither is only for texts that always fit.
/// A wrapping or eliding label asks for little width, so it never pushes its parent wider than
/// that parent's own size.
class TextLabel : public QLabel {
    Q_OBJECT

public:
    TextLabel(const QString& text, int size, QFont::Weight weight, const AdaptiveColor& color,
              QWidget* parent = nullptr);
    ~TextLabel() override;

    /// Lets the text wrap onto as many lines as it needs, at word boundaries, and inside a word
    /// only where the word alone is wider than the label (a long process name, say). The label
    /// is as tall as its lines at its width. Returns the label.
    TextLabel* wrapping();
    bool wraps() const { return wrapping_; }

    /// Keeps the text on one line, cut at the tail with "…" where it is wider than the label,
    /// with the whole text as the tooltip then. `text()` stays the whole text. Returns the label.
    TextLabel* eliding();
    bool elides() const { return eliding_; }
    /// The text as drawn on one line at the label's width: the whole text, or its head and "…".
    QString shownText() const { return eliding_ ? line().shownText() : text(); }
    /// Whether an eliding label cuts its text at its width.
    bool isElided() const { return eliding_ && line().isElided(); }

    /// Lets the user select the text with the mouse and copy it. A selectable label is drawn by
    /// QLabel itself, which shows the selection but neither elides nor breaks a word: for a
    /// wrapping label of words. Returns the label.
    TextLabel* selectable();

    /// Draws the text in `color` at `opacity` times the colour's own opacity.
    void setColor(const AdaptiveColor& color, qreal opacity = 1);
    /// The colour the text is drawn in now.
    QColor resolvedColor() const;

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();
    /// The room for the text inside the label's margins.
    QRect textRect() const;
    /// Whether the text is drawn as one shaped line (plain text without line breaks).
    bool oneLine() const;
    /// The text as one line in the label's room.
    const TextLine& line() const;
    /// The wrapping label's text laid out at `width`.
    QTextDocument& document(int width) const;

    AdaptiveColor color_;
    qreal opacity_ = 1;
    bool wrapping_ = false;
    bool eliding_ = false;
    bool selectable_ = false;
    // The line and the wrapped document last laid out, kept until the text, the room or the
    // font changes: a repaint then costs no new measuring or shaping.
    mutable TextLine line_;
    mutable std::unique_ptr<QTextDocument> document_;
    mutable QString documentText_;
};

}  // namespace Dormiscope
