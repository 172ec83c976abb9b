#pragma once

#include "kit/time/Stopwatch.h"

#include <string>
#include <string_view>

namespace Zemra::Zarar::Utils {

/// Collects a table of steps, each with its own and the total milliseconds, to be logged in one piece.
class LogTime {
public:
    void Start();
    void Stop() { _stopwatch.Stop(); }
    void Log(std::string_view step);
    void PrintLogMessage() const;

private:
    Stopwatch _stopwatch;
    std::int64_t _lastMiliseconds = 0;
    std::string _logMessage;
};

/// Times the steps of a procedure in seconds, from its own creation, and gives them as a report.
class LogTimeWithReport {
public:
    explicit LogTimeWithReport(std::string_view header);

    /// The time since the previous cut.
    TimeSpan CutTimePoint();
    void Log(std::string_view message);
    std::string StopAndReport(std::string_view message);

private:
    Stopwatch _stopwatch = Stopwatch::StartNew();
    TimeSpan _lastCapturedTime;
    std::string _report;
};

} // namespace Zemra::Zarar::Utils
