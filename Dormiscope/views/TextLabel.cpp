/*
 * Turns an adaptive colour into the label's palette and picks one of three ways to draw. A plain
 * or selectable label is painted by QLabel. An eliding label, or a wrapping one that fits on one
 * line, is drawn from a cached TextLine. Any other wrapping text is drawn from a cached
 * QTextDocument laid out at the label's width. heightForWidth and paintEvent use that same
 * document, so measured and drawn line breaks agree. wrapping and eliding each clear the other.
 */
#include "Dormiscope/views/TextLabel.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/TextLine.h"

namespace Dormiscope {

TextLabel::TextLabel(const QString& text, int size, QFont::Weight weight,
                     const AdaptiveColor& color, QWidget* parent)
    : QLabel(text, parent), color_(color) {
    setTextFormat(Qt::PlainText);
    setFont(appFont(size, weight));
    applyColor();
}

TextLabel::~TextLabel() = default;

TextLabel* TextLabel::wrapping() {
    wrapping_ = true;
    eliding_ = false;
    // QLabel's own word wrap keeps the label's height for width and tells layouts so.
    setWordWrap(true);
    return this;
}

TextLabel* TextLabel::eliding() {
    eliding_ = true;
    wrapping_ = false;
    setWordWrap(false);
    updateGeometry();
    update();
    return this;
}

TextLabel* TextLabel::selectable() {
    selectable_ = true;
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    updateGeometry();
    update();
    return this;
}

void TextLabel::setColor(const AdaptiveColor& color, qreal opacity) {
    color_ = color;
    opacity_ = opacity;
    applyColor();
}

QColor TextLabel::resolvedColor() const {
    return palette().color(QPalette::WindowText);
}

QSize TextLabel::minimumSizeHint() const {
    // The minimum width is one character: with an 8 px ellipsis, no contents margins and margin 2,
    // an eliding label asks for 12 px, so layouts may shrink it well below its text.
    if (!wrapping_ && !eliding_) return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int extra = 2 * margin();
    // An ellipsis, or one letter of a wrapped word.
    const QString narrowest = eliding_ ? QStringLiteral("\u2026") : QStringLiteral("W");
    return {fontMetrics().horizontalAdvance(narrowest) + margins.left() + margins.right() + extra,
            fontMetrics().height() + margins.top() + margins.bottom() + extra};
}

int TextLabel::heightForWidth(int width) const {
    // A selectable label is painted by QLabel, so QLabel also gives its height. Otherwise the
    // height is that of the document paintEvent draws, laid out in the room inside the margins.
    if (!wrapping_ || selectable_) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int extra = 2 * margin();
    // The room stays at least 1, so a label squeezed to its margins still lays out at a positive
    // width.
    const int room = std::max(width - margins.left() - margins.right() - extra, 1);
    return static_cast<int>(std::ceil(document(room).size().height())) + margins.top() +
           margins.bottom() + extra;
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The application palette is the appearance: follow it however the change arrives. Setting
    // the same colour again sends no further event.
    if (event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange) {
        applyColor();
    }
    // The cached document took its default font when it was built, so a new font drops it and the
    // next document() call rebuilds it.
    if (event->type() == QEvent::FontChange) document_.reset();
}

bool TextLabel::event(QEvent* event) {
    // Only an eliding label without a tooltip of its own answers here. It shows the whole text
    // when the line is cut, and an empty tip, which hides any tooltip, when the text shows whole.
    if (event->type() == QEvent::ToolTip && eliding_ && toolTip().isEmpty()) {
        answerToolTip(*this, *static_cast<QHelpEvent*>(event), isElided() ? text() : QString());
        return true;
    }
    return QLabel::event(event);
}

void TextLabel::paintEvent(QPaintEvent* event) {
    // Unwrapped text that is not one plain line, because it is rich or contains a line break,
    // falls back to QLabel, as does any selectable label.
    if ((!wrapping_ && !oneLine()) || selectable_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect room = textRect();
    // A wrapping text that fits on one line is drawn as that line, which is cheaper to draw
    // again than its document.
    if (!wrapping_ || (oneLine() && fontMetrics().horizontalAdvance(text()) <= room.width())) {
        line().draw(painter, palette().color(foregroundRole()));
        return;
    }
    QTextDocument& text = document(room.width());
    const qreal height = text.size().height();
    qreal top = room.top();
    // The document starts at the top unless the alignment asks for bottom or vertical centre.
    if (alignment() & Qt::AlignBottom) {
        top = room.top() + room.height() - height;
    } else if (alignment() & Qt::AlignVCenter) {
        top = room.top() + (room.height() - height) / 2;
    }
    painter.translate(room.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    text.documentLayout()->draw(&painter, context);
}

void TextLabel::applyColor() {
    QColor color = color_.resolve();
    color.setAlphaF(color.alphaF() * static_cast<float>(opacity_));
    // WA_SetPalette is checked too, so a colour that only matches through inheritance is still set
    // on the label itself.
    if (palette().color(QPalette::WindowText) == color && testAttribute(Qt::WA_SetPalette)) return;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

QRect TextLabel::textRect() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool TextLabel::oneLine() const {
    return textFormat() == Qt::PlainText && !text().contains(QLatin1Char('\n'));
}

const TextLine& TextLabel::line() const {
    // TextLine::set measures again only when text, font, room or alignment changed, so calling
    // this on each paint or tooltip is cheap.
    line_.set(text(), font(), textRect(), QStyle::visualAlignment(layoutDirection(), alignment()));
    return line_;
}

QTextDocument& TextLabel::document(int width) const {
    const bool rich = textFormat() == Qt::RichText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    // A document is built on first use and whenever the text differs from the one it was built
    // from.
    if (!document_ || documentText_ != text()) {
        document_ = std::make_unique<QTextDocument>();
        document_->setDocumentMargin(0);
        document_->setDefaultFont(font());
        documentText_ = text();
        if (rich) {
            document_->setHtml(documentText_);
        } else {
            document_->setPlainText(documentText_);
        }
    }
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    QTextOption option = document_->defaultTextOption();
    // Options and width are written only when they differ, so repeated calls at the same width
    // reuse the existing layout.
    if (option.alignment() != horizontal ||
        option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
        option.setAlignment(horizontal);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document_->setDefaultTextOption(option);
    }
    if (document_->textWidth() != width) document_->setTextWidth(width);
    return *document_;
}

}  // namespace Dormiscope
