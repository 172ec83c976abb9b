#pragma once

#include "kit/time/TimeSpan.h"

#include <optional>

namespace Kit {

/// Adds up the monotonic time of the current `Clock` between starts and stops.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return _startedAt.has_value(); }
    TimeSpan GetElapsed() const;
    std::int64_t GetElapsedTicks() const { return GetElapsed().GetTicks(); }
    std::int64_t GetElapsedMilliseconds() const { return GetElapsedTicks() / TimeSpan::TicksPerMillisecond; }

private:
    TimeSpan _accumulated;
    std::optional<TimeSpan> _startedAt;
};

} // namespace Kit
