#pragma once

#include <functional>

namespace Dormiscope {

/// What the dashboard window's views can do. Every closure is called on the main thread.
struct DashboardActions {
    /// The dashboard window was shown.
    std::function<void()> opened;
    /// Selects the next older day.
    std::function<void()> previousDay;
    /// Selects the next newer day.
    std::function<void()> nextDay;
    /// Reads the power log again.
    std::function<void()> refresh;
};

}  // namespace Dormiscope
