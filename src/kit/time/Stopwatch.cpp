/*
 * Keeps the total of finished runs apart from the start of the current one, so elapsed time can be
 * read while running.
 */
#include "kit/time/Stopwatch.h"

#include "kit/time/Clock.h"

namespace Kit {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    if (!IsRunning()) {
        _startedAt = Clock::Current().GetMonotonicTime();
    }
}

void Stopwatch::Stop() {
    // Has to come before the reset, which discards the start of the run. Stopping twice leaves the
    // total unchanged.
    _accumulated = GetElapsed();
    _startedAt.reset();
}

TimeSpan Stopwatch::GetElapsed() const {
    return _startedAt ? _accumulated + (Clock::Current().GetMonotonicTime() - *_startedAt) : _accumulated;
}

} // namespace Kit
