#pragma once

#include <memory>

#include "Dormiscope/dashboard/Card.h"
#include "DormiscopeCore/lines/RightNow.h"

class QMenu;

namespace Dormiscope {

/// The "Right now" card: what keeps the computer awake at this moment, with a copy menu on each
/// live holder.
class RightNowSection : public Card {
    Q_OBJECT

public:
    explicit RightNowSection(QWidget* parent = nullptr);

    void setNow(const DormiscopeCore::RightNow& now);

    /// The copy menu of a live row: one entry per source, a divider when there are sources and a
    /// name entry, then the name entry.
    static std::unique_ptr<QMenu> copyMenu(const DormiscopeCore::RightNow::Row& row);

private:
    QWidget* body_ = nullptr;
    std::optional<DormiscopeCore::RightNow> now_;
};

}  // namespace Dormiscope
