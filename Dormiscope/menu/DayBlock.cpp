#include "Dormiscope/menu/DayBlock.h"

#include <QFontMetrics>
#include <QGridLayout>

#include "Dormiscope/menu/TotalViews.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/TextLabel.h"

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

}  // namespace

DayBlock::DayBlock(const MenuLines& lines, QWidget* parent)
    : QWidget(parent),
      status_(new TextLabel(QString(), 11, QFont::Normal, Palette::secondaryText)),
      dayPart_(new QWidget),
      strip_(new StateStrip(10, 5, 3)),
      ticks_(new TickRow(10)),
      notInLog_(new TextLabel(QString(), 11, QFont::Normal, Palette::secondaryText)),
      sentence_(new TextLabel(QString(), 12, QFont::Normal, Palette::primaryText)) {
    auto* stack = makeColumn(8, {10, 6, 10, 10});
    setLayout(stack);

    // The two texts of the header share a baseline: both sit at the bottom, and the smaller one
    // is lifted by the difference of their descents.
    auto* title = new TextLabel(tr("Last 24 hours"), 13, QFont::DemiBold, Palette::primaryText);
    const int lift =
        QFontMetrics(title->font()).descent() - QFontMetrics(status_->font()).descent();
    status_->setContentsMargins(0, 0, 0, std::max(0, lift));
    auto* header = makeRow(-1);
    header->addWidget(title, 0, Qt::AlignBottom);
    addFlexibleSpace(header);
    header->addWidget(status_, 0, Qt::AlignBottom);
    stack->addLayout(header);

    // The strip's widget holds the room its night bands reach above and below the bar.
    auto* day = makeColumn(8);
    dayPart_->setLayout(day);
    day->addWidget(strip_);
    day->addWidget(ticks_);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    grid->addWidget(new TotalLabel(tr("Asleep"), Palette::asleepFill), 0, 0, Qt::AlignTop);
    grid->addWidget(new TotalLabel(tr("Dark wake"), Palette::darkWakeFill), 0, 1, Qt::AlignTop);
    grid->addWidget(new TotalLabel(tr("Awake"), Palette::awakeFill), 0, 2, Qt::AlignTop);
    for (int column = 0; column < 3; ++column) {
        totals_[column] = new TotalValue(QString());
        grid->addWidget(totals_[column], 1, column, Qt::AlignTop);
        grid->setColumnStretch(column, 1);
    }
    day->addLayout(grid);
    day->addWidget(notInLog_);

    sentence_->setTextFormat(Qt::RichText);
    sentence_->setWordWrap(true);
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
    if (lines.day == day_) return;
    day_ = lines.day;
    if (day_) showDay(*day_);
    dayPart_->setVisible(day_.has_value());
}

void DayBlock::showDay(const MenuDay& day) {
    strip_->setStrip(day.strip);
    ticks_->setTicks(day.ticks);
    totals_[0]->setValue(fromUtf8(day.totals.asleep));
    totals_[1]->setValue(fromUtf8(day.totals.darkWake));
    totals_[2]->setValue(fromUtf8(day.totals.awake));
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
