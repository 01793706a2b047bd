#pragma once

#include <QWidget>

#include "DormiscopeCore/lines/RightNow.h"

class QVBoxLayout;

namespace Dormiscope {

/// What keeps the computer awake right now: a header with the live holders, or a badge with a
/// title when nothing does or the status is unknown.
class RightNowBlock : public QWidget {
    Q_OBJECT

public:
    explicit RightNowBlock(const DormiscopeCore::RightNow& now, QWidget* parent = nullptr);

    /// Shows `now`; rebuilds only when it differs from what is shown.
    void setNow(const DormiscopeCore::RightNow& now);
    const DormiscopeCore::RightNow& now() const { return now_; }

private:
    void build();
    void buildKeptAwake(QVBoxLayout* stack);
    void buildBadge(QVBoxLayout* stack);

    DormiscopeCore::RightNow now_;
};

}  // namespace Dormiscope
