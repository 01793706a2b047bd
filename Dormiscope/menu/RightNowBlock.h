#pragma once

#include <vector>

#include <QWidget>

#include "DormiscopeCore/lines/RightNow.h"

class QHBoxLayout;
class QVBoxLayout;

namespace Dormiscope {

class Chip;
class NameDetailLine;
class TextLabel;

/// What keeps the computer awake right now: a header with the live holders, or a badge with a
/// title when nothing does or the status is unknown.
class RightNowBlock : public QWidget {
    Q_OBJECT

public:
    explicit RightNowBlock(const DormiscopeCore::RightNow& now, QWidget* parent = nullptr);

    /// Shows `now`; changes nothing when it equals what is shown. Live holders that come and go
    /// while the block stays in its kept-awake look reuse the rows already there.
    void setNow(const DormiscopeCore::RightNow& now);
    const DormiscopeCore::RightNow& now() const { return now_; }

private:
    void build();
    void buildKeptAwake(QVBoxLayout* stack);
    void fillKeptAwake();
    void buildBadge(QVBoxLayout* stack);

    DormiscopeCore::RightNow now_;

    // The kept-awake look's parts, while it is shown.
    TextLabel* title_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    Chip* chip_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<NameDetailLine*> lines_;
    TextLabel* footnote_ = nullptr;
};

}  // namespace Dormiscope
