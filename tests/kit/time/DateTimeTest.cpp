/*
 * Checks dates, time spans, clocks, stopwatches and Guids against fixed expected values. Most date
 * tests start from one shared constant, so a change to it alters the expected texts in several of
 * them. The clock and Guid tests put a local object in force that replaces real time or randomness
 * until it goes out of scope.
 */
#include "kit/time/DateTime.h"

#include "kit/Exception.h"
#include "kit/Guid.h"
#include "kit/time/Clock.h"
#include "kit/time/Stopwatch.h"

#include <gtest/gtest.h>

#include <set>

namespace Kit {
namespace {

// A tick is 100 nanoseconds, so 1,230,000 ticks add 0.123 seconds; the trailing zeros show whether
// a format keeps or drops them.
const DateTime LeapDay = DateTime{2024, 2, 29, 15, 4, 5, DateTimeKind::Utc} + TimeSpan{1'230'000};

TEST(DateTime, CountsTicksFromYearOne) {
    EXPECT_EQ(DateTime::UnixEpoch().GetTicks(), 621'355'968'000'000'000);
    EXPECT_EQ(LeapDay.ToUnixSeconds(), 1'709'219'045);
    EXPECT_EQ(DateTime::MaxValue().ToString("o"), "9999-12-31T23:59:59.9999999");
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    // A default date is tick zero, so even one second less leaves the range.
    EXPECT_THROW(DateTime{}.AddSeconds(-1), ArgumentOutOfRangeException);
}

TEST(DateTime, WritesStandardAndCustomFormats) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "02/29/2024 15:04:05"},
        {"o", "2024-02-29T15:04:05.1230000Z"},
        {"s", "2024-02-29T15:04:05"},
        {"R", "Thu, 29 Feb 2024 15:04:05 GMT"},
        {"_yyyyMMdd_HHmmss_fffffff", "_20240229_150405_1230000"},
        {"hh:mm:ss.ffff tt", "03:04:05.1230 PM"},
        {"d MMMM yy 'at' H\\h ss.FFFFF", "29 February 24 at 15h 05.123"}};
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(LeapDay.ToString(format), expected);
    }
    // The time is 00:01:15, and the twelve-hour clock writes hour 0 as 12.
    EXPECT_EQ(DateTime{}.AddSeconds(75).ToString("hh:mm:ss"), "12:01:15");
    EXPECT_EQ(TimeSpan(-5, 0, 0).ToString(), "-05:00:00");
    // 25.0001 hours are 90,000.36 seconds: one day, one hour and 0.36 seconds.
    EXPECT_EQ(TimeSpan::FromHours(25.0001).ToString(), "1.01:00:00.3600000");
    EXPECT_THROW(LeapDay.ToString("yy 'open"), FormatException);
}

TEST(DateTime, ReadsCommonForms) {
    for (const char* text :
         {"2024-02-29T15:04:05.123Z", "2024-02-29T10:34:05.1230000-04:30", "2/29/2024 3:04:05.123 PM"}) {
        // With the offset of -04:30, 10:34:05 becomes 15:04:05 in UTC, the same moment as the
        // first text.
        EXPECT_EQ(DateTime::TryParse(text), LeapDay) << text;
    }
    EXPECT_EQ(DateTime::Parse("Thu, 29 Feb 2024 00:00:00 GMT"), DateTime::Parse("2024-02-29"));
    // The last text is a valid local time, but taking off its offset of one hour would lead to
    // before year one.
    for (const char* text : {"", "2023-02-29", "29 Foo 2024", "2024-01-01T25:00", "0001-01-01T00:00+01:00"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
}

TEST(Clock, AManualClockDrivesDatesAndStopwatches) {
    // The clock has to exist before the stopwatch starts, so that both readings come from it. The
    // stopwatch sees only the first advance, 2000 ms, while the date sees both: 15:04:05 plus 3
    // seconds, less 5 hours, is 10:04:08.
    ManualClock clock{LeapDay, TimeSpan{-5, 0, 0}};
    Stopwatch stopwatch = Stopwatch::StartNew();
    clock.Advance(TimeSpan::FromSeconds(2));
    stopwatch.Stop();
    clock.Advance(TimeSpan::FromSeconds(1));

    EXPECT_EQ(stopwatch.GetElapsedMilliseconds(), 2000);
    EXPECT_EQ(DateTime::Now().ToString("o"), "2024-02-29T10:04:08.1230000-05:00");
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
}

TEST(Guid, IsRandomUnlessASequenceIsInForce) {
    // The sequence ends with each call, so the next call starts again from seed 7 and draws the
    // same first Guid.
    const auto drawSeeded = [] {
        const GuidSequence sequence{7};
        return std::pair{Guid::NewGuid(), Guid::NewGuid()};
    };
    const auto [first, second] = drawSeeded();
    EXPECT_NE(first, second);
    EXPECT_EQ(drawSeeded().first, first);
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());

    std::set<std::string> texts;
    for (int draw = 0; draw < 100; ++draw) {
        const std::string text = Guid::NewGuid().ToString();
        // Index 14 follows eight digits, a dash, four digits and a dash: it is the version digit,
        // 4 for a random Guid.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
}

TEST(Guid, ReadsAndWritesItsTextForms) {
    const Guid guid = Guid::Parse("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(guid.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(guid.ToString("b"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(Guid::TryParse(guid.ToString("N")), guid);
    // The length is right, but the first dash stands one place too late.
    EXPECT_FALSE(Guid::TryParse("0f8fad5bd-9cb-469f-a165-70867728950e"));
}

} // namespace
} // namespace Kit
