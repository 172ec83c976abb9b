#include "engine/startup/Measurer.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

#include <thread>

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using testing::EndsWith;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::MatchesRegex;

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
    Testing::LogCapture log;
    Measurer::Start("Load");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Measurer::Checkpoint("Load", "first");
    Measurer::Checkpoint("Load", "second");
    const std::vector<long> spans = NumbersOf(log.Messages(), "checkpoint");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_GE(spans[0], 30);
    EXPECT_LT(spans[1], 30);

    Measurer::Stop("Load");
    Measurer::Start("Load");
    Measurer::Checkpoint("Load", "first");
    EXPECT_LT(NumbersOf(log.Messages(), "checkpoint").back(), 30);
    EXPECT_THAT(log.Messages().front(), MatchesRegex(".*[0-9][0-9]:[0-9][0-9]:[0-9][0-9].*: Load started"));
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
