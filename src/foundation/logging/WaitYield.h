#pragma once

#include "kit/time/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace Zemra::Zarar::Helpers::Logging {

/// A wait that lasts while its condition is true, and says so in the log once a second:
///
///     auto wait = DebugHelper::WaitForCondition([&] { return !IsLoaded(); }, "Loading");
///     while (wait.True()) {
///         co_yield NextFrame;
///     }
class WaitYield {
public:
    WaitYield(std::function<bool()> condition, std::string name, std::optional<TimeSpan> timeout);

    /// Whether to go on waiting. Throws `PlatformException` once the time limit has passed.
    bool True();

private:
    std::function<bool()> _condition;
    std::string _name;
    std::optional<DateTime> _executionLimit;
    DateTime _nextReport;
};

} // namespace Zemra::Zarar::Helpers::Logging
