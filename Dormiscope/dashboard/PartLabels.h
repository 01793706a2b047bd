#pragma once

#include <vector>

#include <QLayout>
#include <QRectF>
#include <QSizeF>

#include "DormiscopeCore/lines/DayStory.h"

namespace Dormiscope {

/// Lays out one label per part of a day's breakdown under the breakdown bar: each label starts
/// where its segment starts, the label of the part not in the log sits against the right edge
/// at the bottom, and the others are pushed apart by `spacing` and pulled back inside the width.
class PartLabels : public QLayout {
public:
    PartLabels(std::vector<DormiscopeCore::DayStory::Part> parts, double spacing,
               QWidget* parent = nullptr);
    ~PartLabels() override;

    void setParts(std::vector<DormiscopeCore::DayStory::Part> parts);

    /// Where each label goes inside `bounds`, given its measured natural size, as a rectangle
    /// whose width is the width proposed to it (narrower than measured when the row is crowded)
    /// and whose height is its measured height. Empty when the number of labels differs from
    /// the number of parts.
    static std::vector<QRectF> place(const std::vector<QSizeF>& sizes,
                                     const std::vector<DormiscopeCore::DayStory::Part>& parts,
                                     double spacing, const QRectF& bounds);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    std::vector<DormiscopeCore::DayStory::Part> parts_;
    double spacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace Dormiscope
