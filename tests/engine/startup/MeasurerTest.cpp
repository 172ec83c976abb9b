#include "engine/startup/Measurer.h"

#include "kit/time/Clock.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using testing::EndsWith;
using Testing::FailureOf;
using testing::HasSubstr;

/// The number at the end of each logged line that contains `part`.
std::vector<long> NumbersOf(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<long> numbers;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            numbers.push_back(std::stol(line.substr(line.find_last_of(' ') + 1)));
        }
    }
    return numbers;
}

TEST(MeasurerTest, ACheckpointCountsFromThePreviousOneAndAStopStartsAfresh) {
    Kit::ManualClock clock(Kit::DateTime(2024, 3, 1, 12, 0, 0, Kit::DateTimeKind::Utc));
    Testing::LogCapture log;
    Measurer::Start("Load");
    clock.Advance(Kit::TimeSpan::FromMilliseconds(30));
    Measurer::Checkpoint("Load", "first");
    clock.Advance(Kit::TimeSpan::FromMilliseconds(4));
    Measurer::Checkpoint("Load", "second");
    EXPECT_THAT(NumbersOf(log.Messages(), "checkpoint"), ElementsAre(30, 4));

    Measurer::Stop("Load");
    clock.Advance(Kit::TimeSpan::FromMilliseconds(50));
    Measurer::Start("Load");
    clock.Advance(Kit::TimeSpan::FromMilliseconds(7));
    Measurer::Checkpoint("Load", "first");
    EXPECT_EQ(NumbersOf(log.Messages(), "checkpoint").back(), 7);
    EXPECT_THAT(log.Messages().front(), EndsWith("12:00:00: Load started"));
}

TEST(MeasurerTest, RefusesWhatDoesNotRunAndListsOnlyTotals) {
    EXPECT_THAT(FailureOf([] { Measurer::Stop("Never"); }), HasSubstr("Didn't start with name: Never"));
    EXPECT_THAT(FailureOf([] { Measurer::Checkpoint("Never", "x"); }), HasSubstr("Didn't start with name: Never"));
    Measurer::Start("Twice");
    EXPECT_THAT(FailureOf([] { Measurer::Start("Twice"); }), HasSubstr("Already started with name: Twice"));

    Measurer::Start("Done");
    Measurer::Checkpoint("Done", "half");
    Measurer::Stop("Done");
    Testing::LogCapture log;
    Measurer::DisplayStats();
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_THAT(log.Messages()[0], HasSubstr("Done: half, count: 1, total duration: "));
    EXPECT_THAT(log.Messages()[1], HasSubstr("Done, count: 1, total duration: "));
}

} // namespace
