/*
 * Turns a condition into a wait that the caller polls, so the log line and the timeout arise only
 * inside a call to True.
 */
#include "foundation/logging/WaitYield.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Helpers::Logging {
namespace {

constexpr TimeSpan ReportInterval{TimeSpan::TicksPerSecond};

} // namespace

// Universal time, so that the start of daylight saving time cannot make a wait run out.
WaitYield::WaitYield(std::function<bool()> condition, std::string name, std::optional<TimeSpan> timeout)
    : _condition(std::move(condition)), _name(std::move(name)), _nextReport(DateTime::UtcNow() + ReportInterval) {
    if (timeout) {
        _executionLimit = DateTime::UtcNow() + *timeout;
    }
}

bool WaitYield::True() {
    // The condition is asked before the limit is checked, so a wait that ends late returns false
    // and does not throw.
    if (!_condition()) {
        return false;
    }
    const DateTime now = DateTime::UtcNow();
    if (_nextReport < now) {
        DebugHelper::LogFormat(LogCategory::General, "WaitYield [{0}]", _name);
        // Counted from now, so a poll at 3.5 s logs one line and the next is due after 4.5 s, with
        // no burst to catch up.
        _nextReport = now + ReportInterval;
    }
    if (_executionLimit && *_executionLimit < now) {
        throw PlatformException("WaitYield [{0}] exceeded time limit for operation.", _name);
    }
    return true;
}

} // namespace Zemra::Zarar::Helpers::Logging
