/*
 * Lays out the day header as a column: the title, then the breakdown, itself a column of bar and a
 * row of part labels. An accessibility factory, installed on the first construction, makes the
 * header read as one heading. `setDay` always updates the title, the accessible name and whether
 * the breakdown shows. It rebuilds the bar and labels only when the day's parts differ from those
 * last shown.
 */
#include "Dormiscope/dashboard/Header.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/BreakdownBar.h"
#include "Dormiscope/dashboard/LargeTitleFont.h"
#include "Dormiscope/dashboard/PartLabel.h"
#include "Dormiscope/dashboard/PartLabels.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::DashboardLines;

namespace {

/// The header as assistive technology sees it: one heading named by its accessible name, whose
/// title, bar and labels are not read one by one.
class HeaderAccessible : public QAccessibleWidget {
public:
    explicit HeaderAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::Heading) {}

    // Reporting no children keeps the title, bar and labels from being read one by one; only the
    // header's accessible name is read.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// Answers only for the Header class name on a widget; a null return leaves the object to Qt's
// other factories.
QAccessibleInterface* headerAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(Header::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new HeaderAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

constexpr int spacing = 12;
constexpr int barSpacing = 8;
constexpr double labelSpacing = 12;

}  // namespace

Header::Header(QWidget* parent)
    : QWidget(parent),
      title_((new TextLabel(QString(), 26, QFont::Bold, Palette::primaryText, this))->wrapping()),
      breakdown_(new QWidget(this)),
      bar_(new BreakdownBar(breakdown_)),
      labelRow_(new QWidget(breakdown_)),
      labels_(new PartLabels({}, labelSpacing, labelRow_)) {
    title_->setFont(largeTitleFont());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(title_);
    column->addWidget(breakdown_);
    auto* breakdown = new QVBoxLayout(breakdown_);
    breakdown->setContentsMargins(0, 0, 0, 0);
    breakdown->setSpacing(barSpacing);
    breakdown->addWidget(bar_);
    breakdown->addWidget(labelRow_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The function-local static runs the installation once per process, however many headers are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(headerAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void Header::setDay(const DashboardLines::Day& day) {
    title_->setText(QString::fromStdString(day.title));
    setAccessibleName(QString::fromStdString(accessibilityText(day)));
    breakdown_->setVisible(!day.breakdown.empty());
    // Comparing with the last parts skips rebuilding the bar and labels when only the title
    // changed.
    if (day.breakdown == parts_) return;
    parts_ = day.breakdown;
    bar_->setParts(parts_);
    // Deletes each old PartLabel and its layout item before one new label per part is added, in
    // the parts' order.
    while (auto* item = labels_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& part : parts_) labels_->addWidget(new PartLabel(part, labelRow_));
    labels_->setParts(parts_);
}

std::string Header::accessibilityText(const DashboardLines::Day& day) {
    // A title "Mon" with parts ("3h", "Sleep") and (no figure, "Wake") gives "Mon, 3h Sleep,
    // Wake".
    std::string text = day.title;
    for (const auto& part : day.breakdown) {
        text += ", ";
        if (part.figure) text += *part.figure + " ";
        text += part.label;
    }
    return text;
}

}  // namespace Dormiscope
