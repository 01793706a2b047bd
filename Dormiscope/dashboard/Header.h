#pragma once

#include <QWidget>

#include "DormiscopeCore/lines/DashboardLines.h"

class QLabel;

namespace Dormiscope {

class BreakdownBar;
class PartLabels;

/// The day header: the day's title and, when the day has a breakdown, the breakdown bar with one
/// label under each part. One accessible element named by `accessibilityText`.
class Header : public QWidget {
    Q_OBJECT

public:
    explicit Header(QWidget* parent = nullptr);

    void setDay(const DormiscopeCore::DashboardLines::Day& day);

    /// The title, then each part's figure and label (the label alone without a figure), every
    /// part included, joined with ", ".
    static std::string accessibilityText(const DormiscopeCore::DashboardLines::Day& day);

private:
    QLabel* title_;
    QWidget* breakdown_;
    BreakdownBar* bar_;
    QWidget* labelRow_;
    PartLabels* labels_;
    std::vector<DormiscopeCore::DayStory::Part> parts_;
};

}  // namespace Dormiscope
