#include "kit/time/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace Kit {
namespace {

/// Sets the process's time zone for the test, and puts back the one it had.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            _previous = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (_previous) {
            setenv("TZ", _previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> _previous;
};

// A lab reads the zone's name as it starts, while its loader threads turn times into local ones: every such turn
// rewrites the C library's zone names, and leaves them empty for a moment.
TEST(SystemClock, NamesTheStandardZoneWhileOtherThreadsTurnTimesIntoLocalOnes) {
    const ZoneScope zone("Europe/Berlin");
    ASSERT_EQ(Clock::Current().GetStandardZoneName(), "CET");

    std::atomic<bool> isDone = false;
    std::thread converter([&] {
        std::time_t seconds = 1'700'000'000;
        while (!isDone.load(std::memory_order_relaxed)) {
            std::tm local{};
            localtime_r(&seconds, &local);
            seconds += 86'400 * 91;
        }
    });
    int wrong = 0;
    std::string failure;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end && failure.empty()) {
        try {
            wrong += Clock::Current().GetStandardZoneName() != "CET";
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    isDone = true;
    converter.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(wrong, 0);
}

TEST(SystemClock, NamesTheStandardZoneInDaylightSavingTimeToo) {
    const ZoneScope zone("America/New_York");
    EXPECT_EQ(Clock::Current().GetStandardZoneName(), "EST");
    const ZoneScope utc("UTC");
    EXPECT_EQ(Clock::Current().GetStandardZoneName(), "UTC");
}

} // namespace
} // namespace Kit
