#pragma once

#include <QWidget>

#include "Dormiscope/views/TextLine.h"
#include "DormiscopeCore/lines/DayStory.h"

namespace Dormiscope {

/// The label of one part of a day's breakdown: its figure in large bold digits over its label in
/// the secondary colour, each on one line and cut at the tail when narrow.
class PartLabel : public QWidget {
    Q_OBJECT

public:
    explicit PartLabel(const DormiscopeCore::DayStory::Part& part, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString figure_;
    QString label_;
    TextLine figureLine_;
    TextLine labelLine_;
};

}  // namespace Dormiscope
