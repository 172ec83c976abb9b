#include "viewmodels/progression/data/DataSet.h"

#include "kit/time/Clock.h"
#include "support/CatalogueTest.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

class DataSetTest : public Testing::CatalogueTest {
protected:
    void SetUp() override {
        StartWithPoints(R"(<DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/>
            <DataPoint Id="Unnamed" Value="7"/>)");
    }

    void StartWithPoints(const std::string& points) {
        Start(Fields() + R"(<DataSets><DataSet Id="Data">)" + points + "</DataSet></DataSets>");
    }

    DataSet& GetData() const { return Find<DataSet>("Data"); }
    int CountRows() const { return GetData().GetHistory()->GetCount(); }

    const std::string StartRecording = R"(<StartRecordData DataSet="Data" Interval="0.5"/>)";
    const std::string StopRecording = R"(<StopRecordData DataSet="Data"/>)";
};

TEST_F(DataSetTest, SamplesAtItsIntervalUntilStopped) {
    Run(StartRecording);
    RunFor(0.6);
    Find<Field>("Level").SetValue(2.5);
    RunFor(0.6);
    EXPECT_THAT(FailureOfRunning(StartRecording),
                HasSubstr("DataSet 'Data' is currently recording, please stop it first before starting another "
                          "recording session."));
    EXPECT_THAT(FailureOfRunning(R"(<ResetDataSet DataSet="Data"/>)"),
                HasSubstr("Cannot Reset DataSet 'Data' when it's still recording data."));
    Run(StopRecording);
    RunFor(1);

    ASSERT_EQ(CountRows(), 2);
    EXPECT_EQ(GetData().GetHistory()->At(0)->At("Height"), 0);
    EXPECT_EQ(GetData().GetHistory()->At(1)->At("Height"), 2.5);
    EXPECT_EQ(GetData().GetHistory()->At(1)->At("Unnamed"), 7);
    EXPECT_EQ(Read("Data", "Height.Value"), Value(2.5));

    Run(R"(<ResetDataSet DataSet="Data"/>)");
    EXPECT_EQ(CountRows(), 0);
}

TEST_F(DataSetTest, SamplesOnlyWhileItsConditionHoldsAndForgetsItOnStopping) {
    Run(R"(<StartRecordData DataSet="Data" Interval="0.5"><RecordDataConditions>)" + Flag("A") +
        "</RecordDataConditions></StartRecordData>");
    RunFor(1.2);
    EXPECT_EQ(CountRows(), 0);
    Raise("A");
    RunFor(0.7);
    Raise("A", false);
    RunFor(2);
    EXPECT_EQ(CountRows(), 2);

    Run(StopRecording + StartRecording);
    RunFor(1.2);
    EXPECT_EQ(CountRows(), 4);
}

/// The rows and whether it records, as a learner would read them off a table.
std::string Describe(const DataSet& data) {
    std::string text = data.IsRecording() ? "recording" : "idle";
    for (const auto& row : *data.GetHistory()) {
        text += Format(" {0}/{1}", row->At("Height"), row->At("Unnamed"));
    }
    return text;
}

/// A lab saved at any moment of a recording, by interval alone, and resumed goes on as the lab that was not saved:
/// the same rows at each moment afterwards, sampled at the same moments of the wall clock, and it stops when the lab
/// stops it. The moments: as it starts, before the first sample, right after a sample, between two, and once it
/// stopped; the recording that starts again in the resumed lab checks that the resume left nothing that refuses it.
/// The lab goes by fixed steps of the clock, "ticks" counted from the first; the resume's opening takes some.
TEST_F(DataSetTest, ALabSavedWhileItRecordsRecordsOnOnceResumedAsTheLabThatWentOn) {
    constexpr int Ticks = 150;
    const auto play = [&](int resumeAt) {
        StartWithPoints(R"(<DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/>
            <DataPoint Name="Unnamed" Value="7"/>)");
        const TimeSpan start = GetClock().GetMonotonicTime();
        const auto tick = [&] {
            return static_cast<int>(std::lround((GetClock().GetMonotonicTime() - start).GetTotalSeconds() / FixedStep));
        };
        std::map<int, std::string> seen;
        for (int now = tick(); now < Ticks; now = tick()) {
            if (now == resumeAt) {
                Resume();
                continue;
            }
            if (now == 0 || now == 100) {
                Run(StartRecording);
            }
            if (now == 80 || now == 140) {
                Run(StopRecording);
            }
            // Each row tells at which tick it was sampled.
            Find<Field>("Level").SetValue(static_cast<double>(now));
            Step();
            seen[now] = Describe(GetData());
        }
        return seen;
    };
    const std::map<int, std::string> wentOn = play(-1);
    ASSERT_EQ(wentOn.at(79), "recording 24/7 49/7 74/7");
    ASSERT_EQ(wentOn.at(Ticks - 1), "idle 24/7 49/7 74/7 124/7");
    for (const int resumeAt : {1, 12, 25, 26, 37, 50, 70, 85, 110}) {
        SCOPED_TRACE(Format("saved at tick {0}", resumeAt));
        const std::map<int, std::string> resumed = play(resumeAt);
        ASSERT_GT(resumed.size(), 10U);
        EXPECT_LT(resumed.begin()->first, resumeAt);
        for (const auto& [now, described] : resumed) {
            ASSERT_EQ(described, wentOn.at(now)) << "at tick " << now;
        }
    }
}

/// A recording that samples only while a condition holds comes back from a save idle, with what it recorded, and a
/// new recording starts on it.
TEST_F(DataSetTest, ARecordingWhileAConditionHoldsComesBackFromASaveIdleWithWhatItRecorded) {
    Run(R"(<StartRecordData DataSet="Data" Interval="0.5"><RecordDataConditions>)" + Flag("A") +
        "</RecordDataConditions></StartRecordData>");
    Raise("A");
    RunFor(1.1);
    ASSERT_EQ(CountRows(), 2);
    Resume();
    EXPECT_FALSE(GetData().IsRecording());
    RunFor(1);
    EXPECT_EQ(CountRows(), 2);

    Run(StartRecording);
    RunFor(0.6);
    EXPECT_EQ(CountRows(), 3);
}

/// The rows follow the points' names: a rename while recording lists every row under the new name, and a rename
/// that gives two points one name stops the next sample.
TEST_F(DataSetTest, RowsFollowThePointsNamesWhileRecording) {
    Run(StartRecording);
    RunFor(1.1);
    ASSERT_EQ(CountRows(), 2);
    Find<DataPoint>("Unnamed").SetName("Depth");
    RunFor(0.6);
    ASSERT_EQ(CountRows(), 3);
    for (int row = 0; row < CountRows(); ++row) {
        EXPECT_EQ(GetData().GetHistory()->At(row)->GetKeys(), (std::vector<std::string>{"Height", "Depth"}));
        EXPECT_EQ(GetData().GetHistory()->At(row)->At("Depth"), 7);
    }

    Find<DataPoint>("Unnamed").SetName("Height");
    EXPECT_THAT(Testing::FailureOf([&] { RunFor(0.6); }),
                HasSubstr("DataSet 'Data' has more than one DataPoint named 'Height'"));
}

TEST_F(DataSetTest, RefusesTwoPointsOfOneName) {
    Find<DataPoint>("Unnamed").SetName("Height");
    EXPECT_THAT(FailureOfRunning(StartRecording),
                HasSubstr("DataSet 'Data' has more than one DataPoint named 'Height'"));
    EXPECT_FALSE(GetData().IsRecording());
}

/// A data set whose second point holds text that is no number.
class DataSetWithTextTest : public DataSetTest {
protected:
    void SetUp() override {
        StartWithPoints(R"(<DataPoint Id="Height" Value="{Binding Value, ElementId=Level}"/>
            <DataPoint Id="Depth" Value="deep"/>)");
    }
};

/// A sample that fails on one point records nothing, so that each row still holds the values of one sample.
TEST_F(DataSetWithTextTest, ASampleThatFailsLeavesEveryPointAsItWas) {
    Run(StartRecording);
    EXPECT_FALSE(Testing::FailureOf([&] { RunFor(0.6); }).empty());
    EXPECT_EQ(Find<DataPoint>("Height").GetHistory()->GetCount(), 0);
    EXPECT_EQ(Find<DataPoint>("Depth").GetHistory()->GetCount(), 0);

    Find<DataPoint>("Depth").SetValue(7.0);
    Find<Field>("Level").SetValue(2.5);
    Run(StopRecording + StartRecording);
    RunFor(0.6);
    ASSERT_EQ(CountRows(), 1);
    EXPECT_EQ(GetData().GetHistory()->At(0)->At("Height"), 2.5);
    EXPECT_EQ(GetData().GetHistory()->At(0)->At("Depth"), 7);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
