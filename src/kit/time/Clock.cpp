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
    /// Not read from `tzname`: every thread that turns a time into local time rewrites it, and leaves it empty for a
    /// moment. A turn of one's own names the zone safely, at a moment outside daylight saving time.
    std::string GetStandardZoneName() const override {
        constexpr std::time_t HalfAYear = 183 * 86'400;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        for (const std::time_t moment : {now, now + HalfAYear}) {
            localtime_r(&moment, &local);
            if (local.tm_isdst <= 0) {
                break;
            }
        }
        return local.tm_zone ? local.tm_zone : "";
    }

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
