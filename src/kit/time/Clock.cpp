#include "kit/time/Clock.h"

#include <chrono>
#include <ctime>

namespace Kit {
namespace {

template <typename ChronoClock>
TimeSpan ReadTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return TimeSpan{std::chrono::duration_cast<Ticks>(ChronoClock::now().time_since_epoch()).count()};
}

class SystemClock final : public Clock {
public:
    SystemClock() { tzset(); }

    DateTime GetUtcNow() const override { return DateTime::UnixEpoch() + ReadTicks<std::chrono::system_clock>(); }
    TimeSpan GetMonotonicTime() const override { return ReadTicks<std::chrono::steady_clock>(); }
    std::string GetStandardZoneName() const override { return tzname[0]; }

    TimeSpan GetUtcOffset(DateTime utc) const override {
        const std::time_t seconds = (utc - DateTime::UnixEpoch()).GetTicks() / TimeSpan::TicksPerSecond;
        std::tm local{};
        localtime_r(&seconds, &local);
        return TimeSpan{local.tm_gmtoff * TimeSpan::TicksPerSecond};
    }
};

std::atomic<const Clock*> injectedClock = nullptr;

} // namespace

const Clock& Clock::Current() {
    static const SystemClock systemClock;
    const Clock* injected = injectedClock;
    return injected ? *injected : systemClock;
}

ManualClock::ManualClock(DateTime utcNow, TimeSpan utcOffset, std::string zoneName)
    : _start(utcNow.GetTicks(), DateTimeKind::Utc),
      _utcOffset(utcOffset),
      _zoneName(std::move(zoneName)),
      _previous(injectedClock.exchange(this)) {}

ManualClock::~ManualClock() {
    injectedClock = _previous;
}

} // namespace Kit
