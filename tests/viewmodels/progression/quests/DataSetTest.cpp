#include "viewmodels/progression/data/DataSet.h"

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

/// What was recorded before a save is there after the resume, and a new recording goes on after it.
TEST_F(DataSetTest, ComesBackFromASaveIdleWithWhatItRecorded) {
    Run(StartRecording);
    RunFor(0.6);
    Find<Field>("Level").SetValue(2.5);
    RunFor(0.6);
    Resume();
    EXPECT_FALSE(GetData().IsRecording());
    ASSERT_EQ(CountRows(), 2);
    EXPECT_EQ(GetData().GetHistory()->At(1)->At("Height"), 2.5);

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
