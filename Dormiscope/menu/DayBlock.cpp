#include "Dormiscope/menu/DayBlock.h"

#include <algorithm>

#include <QFontMetrics>

#include "Dormiscope/menu/TotalsGrid.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/TextLabel.h"
#include "Dormiscope/views/TextLine.h"

namespace Dormiscope {

using DormiscopeCore::MenuDay;
using DormiscopeCore::MenuLines;
using DormiscopeCore::StyledText;

namespace {

constexpr float sentenceOpacity = 0.85f;
/// Extra room between the lines of the sentence.
constexpr int sentenceLineGap = 2;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

/// The header's status: it asks for the width of its text on one line, so it wraps (between
/// words) only where the title leaves it less room than that. A word-wrapping label otherwise
/// asks for about half its line and wraps a short status beside free room.
class StatusLabel : public TextLabel {
public:
    using TextLabel::TextLabel;

    QSize sizeHint() const override {
        const int width = line() + horizontalMargins();
        return {width, heightForWidth(width)};
    }

    int heightForWidth(int width) const override {
        // One line wherever it is drawn as one: its width in whole pixels fits the room.
        if (line() <= width - horizontalMargins()) {
            const QMargins margins = contentsMargins();
            return fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin();
        }
        return TextLabel::heightForWidth(width);
    }

private:
    int line() const { return fontMetrics().horizontalAdvance(text()); }
    int horizontalMargins() const {
        const QMargins margins = contentsMargins();
        return margins.left() + margins.right() + 2 * margin();
    }
};

}  // namespace

DayBlock::DayBlock(const MenuLines& lines, QWidget* parent)
    : QWidget(parent),
      status_((new StatusLabel(QString(), 11, QFont::Normal, Palette::secondaryText))->wrapping()),
      dayPart_(new QWidget),
      strip_(new StateStrip(10, 5, 3)),
      ticks_(new TickRow(10)),
      totals_(new TotalsGrid),
      notInLog_((new TextLabel(QString(), 11, QFont::Normal, Palette::secondaryText))->wrapping()),
      sentence_((new TextLabel(QString(), 12, QFont::Normal, Palette::primaryText))->wrapping()) {
    auto* stack = makeColumn(8, {10, 6, 10, 10});
    setLayout(stack);

    // The two texts of the header share their first baseline: both hang from the top, and the
    // smaller one is lowered by the difference of their ascents, so a status that wraps keeps
    // its first line beside the title.
    auto* title = new TextLabel(tr("Last 24 hours"), 13, QFont::DemiBold, Palette::primaryText);
    const int drop = QFontMetrics(title->font()).ascent() - QFontMetrics(status_->font()).ascent();
    status_->setContentsMargins(0, std::max(0, drop), 0, 0);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* header = makeRow(-1);
    header->addWidget(title, 0, Qt::AlignTop);
    addFlexibleSpace(header);
    header->addWidget(status_, 0, Qt::AlignTop);
    stack->addLayout(header);

    // The strip's widget holds the room its night bands reach above and below the bar.
    auto* day = makeColumn(8);
    dayPart_->setLayout(day);
    day->addWidget(strip_);
    day->addWidget(ticks_);

    day->addWidget(totals_);
    day->addWidget(notInLog_);

    sentence_->setTextFormat(Qt::RichText);
    sentence_->setColor(Palette::primaryText, sentenceOpacity);
    day->addWidget(sentence_);
    stack->addWidget(dayPart_);

    dayPart_->hide();
    setLines(lines);
}

void DayBlock::setLines(const MenuLines& lines) {
    if (lines.status != statusText_) {
        statusText_ = lines.status;
        status_->setText(fromUtf8(statusText_));
    }
    // Why a read failed, where a user finds it without a terminal; told plainly to assistive
    // technology, which would otherwise read the tooltip's markup.
    if (lines.statusReason != statusReason_) {
        statusReason_ = lines.statusReason;
        const QString reason = fromUtf8(statusReason_.value_or(std::string()));
        status_->setToolTip(paragraphToolTip(reason));
        status_->setAccessibleDescription(reason);
    }
    if (lines.day == day_) return;
    day_ = lines.day;
    if (day_) showDay(*day_);
    dayPart_->setVisible(day_.has_value());
}

const std::array<TotalValue*, 3>& DayBlock::totals() const {
    return totals_->values();
}

void DayBlock::showDay(const MenuDay& day) {
    strip_->setStrip(day.strip);
    ticks_->setTicks(day.ticks);
    totals_->setValues(fromUtf8(day.totals.asleep), fromUtf8(day.totals.darkWake),
                       fromUtf8(day.totals.awake));
    notInLog_->setText(fromUtf8(day.totals.notInLog.value_or(std::string())));
    notInLog_->setVisible(day.totals.notInLog.has_value());
    sentence_->setText(sentenceHtml(day.sentence));
}

QString DayBlock::sentenceHtml(const StyledText& sentence) {
    // pre-wrap: otherwise rich text turns every kind of space into a plain breakable one, also
    // the narrow no-break space that keeps a clock time with its "AM".
    QString html = QStringLiteral(
                       "<p style=\"margin:0; -qt-line-height-type:line-distance; "
                       "line-height:%1px; white-space:pre-wrap\">")
                       .arg(sentenceLineGap);
    for (const auto& run : sentence.runs()) {
        const QString escaped = fromUtf8(run.text).toHtmlEscaped();
        html += run.strong ? QStringLiteral("<b>%1</b>").arg(escaped) : escaped;
    }
    return html + QStringLiteral("</p>");
}

}  // namespace Dormiscope
