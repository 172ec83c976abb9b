/*
 * Keeps texts of step times, where a step is the elapsed total less the total stored before it.
 */
#include "foundation/measurement/LogTime.h"

#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Utils {

void LogTime::Start() {
    _stopwatch.Restart();
    _lastMiliseconds = 0;
}

void LogTime::Log(std::string_view step) {
    const std::int64_t total = _stopwatch.GetElapsedMilliseconds();
    // The exchange yields the old total: logs at 30 ms and 75 ms give steps of 30 and 45.
    const std::int64_t delta = total - std::exchange(_lastMiliseconds, total);
    _logMessage += Format("{0}\t{1}\t{2}\n", step, delta, total);
}

void LogTime::PrintLogMessage() const {
    DebugHelper::Log(LogCategory::Platform, _logMessage);
}

LogTimeWithReport::LogTimeWithReport(std::string_view header) : _report(std::string(header) + '\n') {}

// A cut uses up its interval: logs at 2 s and 5 s with a cut at 3 s between them show 2 and 2.
TimeSpan LogTimeWithReport::CutTimePoint() {
    const TimeSpan elapsed = _stopwatch.GetElapsed();
    return elapsed - std::exchange(_lastCapturedTime, elapsed);
}

void LogTimeWithReport::Log(std::string_view message) {
    _report += Format("{0} [{1}]\n", message, CutTimePoint().GetTotalSeconds());
}

std::string LogTimeWithReport::StopAndReport(std::string_view message) {
    // Stopped first, so that the last step and the total share one reading.
    _stopwatch.Stop();
    Log(message);
    _report += Format("Total [{0}]\n", _stopwatch.GetElapsed().GetTotalSeconds());
    return _report;
}

} // namespace Zemra::Zarar::Utils
