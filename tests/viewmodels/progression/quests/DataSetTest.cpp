#include "viewmodels/progression/data/DataSet.h"

#include "kit/text/Number.h"
#include "kit/time/Clock.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "support/CatalogueTest.h"
#include "viewmodels/base/collections/BaseCollection.h"

#include <regex>
#include <set>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::AllOf;
using Testing::FailureOf;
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

    /// A lab whose element "Box" runs `actions` once the flag "A" comes up, written on line 3 of its document.
    static std::string LabRecordingWith(const std::string& actions) {
        return R"(<Fields><Field Id="Level" Type="double" Value="0"/><Field Id="A" Type="bool" Value="false"/>)"
               R"(</Fields><DataSets><DataSet Id="Data">)"
               R"(<DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/></DataSet></DataSets>)"
               "\n<Scenes><Scene Id=\"Lab\"><Elements><Element Id=\"Box\"><Triggers><Trigger><Conditions>" +
               Flag("A") + "</Conditions><Actions>\n" + actions +
               "\n</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>";
    }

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

/// A recording keeps its spacing by the clock of the learner's world, whatever the frames take and however fast the lab
/// runs: each sample comes at the first step at which the interval has passed since the one before, so no two samples
/// lie nearer than the interval, nor further apart than the interval and the frame in which it ran out. Slow, uneven
/// frames and time lapse only move a sample within the frame that it falls in.
TEST_F(DataSetTest, SamplesKeepTheirSpacingWhateverTheFramesTakeAndHoweverFastTheLabRuns) {
    struct Case {
        const char* Name;
        std::vector<double> Frames;
        float TimeScale;
    };
    const Case cases[] = {
        {"frames of 1 ms", {0.001}, 1},
        {"frames of the fixed step", {0.02}, 1},
        {"frames of 100 ms", {0.1}, 1},
        {"frames of 1 s", {1}, 1},
        {"uneven frames", {0.005, 0.3, 0.02, 0.17, 0.001, 0.61, 0.04}, 1},
        {"time lapse of 4", {0.02}, 4},
        {"time lapse of 4 in uneven frames", {0.003, 0.2, 0.07}, 4},
    };
    constexpr double Interval = 0.5;
    constexpr double Seconds = 6;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Kelvo::Time::SetTimeScale(test.TimeScale);
        // The point records the clock's time at each sample, counted from the start of the recording.
        const TimeSpan start = GetClock().GetMonotonicTime();
        Run(StartRecording);
        double longest = 0;
        for (std::size_t frame = 0; (GetClock().GetMonotonicTime() - start).GetTotalSeconds() < Seconds; ++frame) {
            const double length = test.Frames[frame % test.Frames.size()];
            longest = std::max(longest, length);
            GetClock().Advance(TimeSpan::FromSeconds(length));
            Find<Field>("Level").SetValue((GetClock().GetMonotonicTime() - start).GetTotalSeconds());
            Kelvo::Loop::RunFrame(length);
        }
        Kelvo::Time::SetTimeScale(1);
        Run(StopRecording);
        const Ptr<ObservableCollection<double>> samples = GetData().GetDataPoints()->GetItem(0)->GetHistory();
        ASSERT_GE(samples->GetCount(), static_cast<int>(Seconds / (Interval + longest)));
        double last = 0;
        for (int index = 0; index < samples->GetCount(); ++index) {
            const double at = samples->At(index);
            EXPECT_GE(at - last, Interval - 1e-9) << "sample " << index;
            EXPECT_LT(at - last, Interval + longest + 1e-9) << "sample " << index;
            last = at;
        }
        Run(R"(<ResetDataSet DataSet="Data"/>)");
    }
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

/// A lab whose triggers start and stop recordings as the learner raises and lowers flags, played step by step:
/// before each step "Level" is set to the number of the step, so that each row tells at which step it was sampled.
/// A resumed lab is compared with the lab that went on step by step of its own play: the steps in which it opens
/// behind the loader, where nothing that it scripts goes on, are not counted.
class DataSetResumeTest : public DataSetTest {
protected:
    void SetUp() override {}

    struct Lab {
        const char* Name;
        /// Triggers of the element "Box".
        std::string Triggers;
        /// At each step, the flags to raise (a name) or to lower (a name after "-").
        std::map<int, std::vector<std::string>> Flags;
    };

    static constexpr int Steps = 150;

    static std::string Document(const std::string& triggers) {
        return R"(<Fields><Field Id="Level" Type="double" Value="0"/><Field Id="Trace" Type="string" Value=""/>)"
               R"(<Field Id="A" Type="bool" Value="false"/><Field Id="B" Type="bool" Value="false"/>)"
               R"(<Field Id="C" Type="bool" Value="false"/><Field Id="D" Type="bool" Value="false"/>)"
               R"(<Field Id="E" Type="bool" Value="false"/></Fields>)"
               R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box"><Triggers>)" +
               triggers +
               R"(</Triggers></Element></Elements></Scene></Scenes><DataSets>)"
               R"(<DataSet Id="Data"><DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/>)"
               R"(<DataPoint Name="Unnamed" Value="7"/></DataSet>)"
               R"(<DataSet Id="Other"><DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/>)"
               R"(<DataPoint Name="Unnamed" Value="8"/></DataSet></DataSets>)";
    }

    /// Runs `actions` each time the flag comes up.
    static std::string When(const std::string& flag, const std::string& actions) {
        return "<Trigger><Conditions>" + Flag(flag) + "</Conditions><Actions>" + actions + "</Actions></Trigger>";
    }

    std::string DescribeBoth() const {
        return Describe(Find<DataSet>("Data")) + " | " + Describe(Find<DataSet>("Other"));
    }

    /// What the lab shows after each of its steps, saved and resumed before the steps in `resumes`, each time after
    /// the device's clock has run on by `away`.
    std::map<int, std::string> Play(const Lab& lab, const std::set<int>& resumes = {}, TimeSpan away = {}) {
        Start(Document(lab.Triggers));
        std::map<int, std::string> seen;
        for (int step = 0; step < Steps; ++step) {
            if (resumes.contains(step)) {
                const std::string saved = Save();
                GetClock().Advance(away);
                ResumeStepByStep(saved, [this](int) {
                    EXPECT_FALSE(GetEngine().IsLabGoingOn()) << "The lab went on before it had opened";
                });
                EXPECT_TRUE(GetEngine().IsInitialized());
            }
            Find<Field>("Level").SetValue(static_cast<double>(step));
            if (const auto flags = lab.Flags.find(step); flags != lab.Flags.end()) {
                for (const std::string& flag : flags->second) {
                    Raise(flag.starts_with('-') ? flag.substr(1) : flag, !flag.starts_with('-'));
                }
            }
            Step();
            seen[step] = DescribeBoth();
        }
        return seen;
    }

    /// Labs that record by the interval alone, stopped and started again; while a condition holds that flips, also
    /// between two samples and within one step; and two data sets at once, one of either kind.
    std::vector<Lab> Labs() const {
        const std::string byInterval = R"(<StartRecordData DataSet="Data" Interval="0.5"/>)";
        const std::string whileA = R"(<StartRecordData DataSet="Other" Interval="0.3"><RecordDataConditions>)" +
                                   Flag("A") + "</RecordDataConditions></StartRecordData>";
        const std::string start = When("B", byInterval) + When("C", R"(<StopRecordData DataSet="Data"/>)");
        const std::string startWhileA = When("D", whileA) + When("E", R"(<StopRecordData DataSet="Other"/>)");
        // Down from step 58 for longer than two intervals, so that a save may come after the recording has stopped
        // sampling and before it would have looked again.
        const std::map<int, std::vector<std::string>> flips = {
            {3, {"D"}},   {10, {"A"}},   {33, {"-A"}}, {47, {"A"}}, {48, {"-A"}},      {49, {"A"}},
            {52, {"-A"}}, {53, {"A"}},   {58, {"-A"}}, {90, {"A"}}, {97, {"E", "-D"}}, {98, {"-E"}},
            {104, {"D"}}, {120, {"-A"}}, {121, {"A"}}, {141, {"E"}}};
        std::map<int, std::vector<std::string>> both = flips;
        for (const auto& [step, flags] : std::map<int, std::vector<std::string>>{
                 {0, {"B"}}, {80, {"C", "-B"}}, {90, {"-C"}}, {100, {"B"}}, {140, {"C"}}}) {
            both[step].insert(both[step].end(), flags.begin(), flags.end());
        }
        return {{"a recording by its interval, stopped and started again",
                 start,
                 {{0, {"B"}}, {80, {"C", "-B"}}, {90, {"-C"}}, {100, {"B"}}, {140, {"C"}}}},
                {"a recording while a condition holds that flips", startWhileA, flips},
                {"two data sets recording at once", start + startWhileA, both}};
    }
};

/// A lab saved at any step of its recordings, and once more some steps later, records on once resumed as the lab that
/// went on: the same rows, sampled at the same steps of its play, and it records or is idle when that lab does. So
/// also after the device's clock ran on for hours between the save and the resume: the time that the lab was closed
/// brings no sample forward.
TEST_F(DataSetResumeTest, ALabSavedAtAnyStepOfItsRecordingsRecordsOnOnceResumedAsTheLabThatWentOn) {
    for (const Lab& lab : Labs()) {
        const std::map<int, std::string> wentOn = Play(lab);
        for (const int save : {30, 60, 130}) {
            ASSERT_NE(wentOn.at(save), wentOn.at(save - 15)) << lab.Name << ": it records nothing at step " << save;
        }
        for (int save = 1; save < Steps - 1; ++save) {
            const int again = std::min(Steps - 1, save + 1 + save % 9);
            const TimeSpan away = save % 2 == 0 ? TimeSpan{} : TimeSpan::FromHours(3);
            SCOPED_TRACE(Format("{0}, saved before step {1} and again before step {2}, {3} away", lab.Name, save, again,
                                away.ToString()));
            const std::map<int, std::string> resumed = Play(lab, {save, again}, away);
            for (const auto& [step, described] : resumed) {
                ASSERT_EQ(described, wentOn.at(step)) << "after step " << step;
            }
        }
    }
}

/// A save of an older version kept the wall-clock time of the last sample of a recording by its interval. Resumed at
/// once, it records on as the lab that went on; resumed after a long absence, it waits a whole interval once the lab
/// goes on, and does not sample at once. One that kept neither comes back idle with what it recorded.
TEST_F(DataSetResumeTest, AnOlderSaveRecordsOnFromTheWallClockTimeOfItsLastSample) {
    const Lab lab = Labs().front();
    const std::map<int, std::string> wentOn = Play(lab);
    constexpr int SavedAt = 37;
    const std::regex kept{R"re( SecondsToNextSample="([^"]*)")re"};
    for (const TimeSpan away : {TimeSpan{}, TimeSpan::FromHours(5)}) {
        SCOPED_TRACE(away.ToString());
        Start(Document(lab.Triggers));
        Raise("B");
        for (int step = 0; step < SavedAt; ++step) {
            Find<Field>("Level").SetValue(static_cast<double>(step));
            Step();
        }
        const std::string saved = Save();
        std::smatch left;
        ASSERT_TRUE(std::regex_search(saved, left, kept)) << saved;
        const DateTime lastSample =
            GetClock().GetUtcNow() - TimeSpan::FromSeconds(0.5 - Number::ParseDouble(left[1].str()));
        const std::string older =
            std::regex_replace(saved, kept, Format(R"( LastSampleTime="{0}")", lastSample.ToString("o")));
        GetClock().Advance(away);
        ResumeStepByStep(older);
        std::map<int, std::string> resumed;
        for (int step = SavedAt; step < 80; ++step) {
            Find<Field>("Level").SetValue(static_cast<double>(step));
            Step();
            resumed[step] = DescribeBoth();
        }
        if (away == TimeSpan{}) {
            for (const auto& [step, described] : resumed) {
                ASSERT_EQ(described, wentOn.at(step)) << "after step " << step;
            }
        } else {
            // The last sample of the lab that went on came at step 24, the next at 49; the resumed one waits 25 steps.
            EXPECT_EQ(resumed.at(SavedAt + 23), wentOn.at(SavedAt - 1));
            EXPECT_THAT(resumed.at(SavedAt + 24), HasSubstr(Format(" {0}/7 |", SavedAt + 24)));
        }
    }

    Start(Document(lab.Triggers));
    Raise("B");
    RunFor(1.1);
    ResumeStepByStep(std::regex_replace(Save(), kept, ""));
    RunFor(1);
    EXPECT_EQ(Describe(Find<DataSet>("Data")), "idle 0/7 0/7");
}

/// A recording that samples only while a condition holds, started by a list that the lab no longer has once resumed,
/// comes back idle with what it recorded, and a new recording starts on it.
TEST_F(DataSetTest, ARecordingWhoseConditionIsGoneComesBackFromASaveIdleWithWhatItRecorded) {
    Run(R"(<StartRecordData DataSet="Data" Interval="0.5"><RecordDataConditions>)" + Flag("A") +
        "</RecordDataConditions></StartRecordData>");
    Raise("A");
    RunFor(1.1);
    ASSERT_EQ(CountRows(), 2);
    Resume();
    RunFor(1);
    EXPECT_FALSE(GetData().IsRecording());
    EXPECT_EQ(CountRows(), 2);

    Run(StartRecording);
    RunFor(0.6);
    EXPECT_EQ(CountRows(), 3);
}

/// A save edited by hand may say anything of the recording under way: an interval or a time to the next sample that
/// is negative, not a number or beyond any clock, an action that is of another kind or is nowhere. The resumed data
/// set keeps its rows and either records at a sound interval or comes back idle; it never samples at every step.
TEST_F(DataSetTest, ARecordingReadBackFromAHandEditedSaveRecordsSoundlyOrComesBackIdle) {
    struct Edit {
        std::string attribute;
        std::string value;
    };
    const std::vector<Edit> edits = {
        {"RecordInterval", "-0.5"},
        {"RecordInterval", "NaN"},
        {"RecordInterval", "Infinity"},
        {"RecordInterval", "3e38"},
        {"SecondsToNextSample", "-3"},
        {"SecondsToNextSample", "NaN"},
        {"SecondsToNextSample", "1e308"},
        {"SecondsToNextSample", "-Infinity"},
        {"RecordConditionAction", "Level"},
        {"RecordConditionAction", "Nowhere"},
        {"IsSampling", "true"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.attribute + "=" + edit.value);
        SetUp();
        Run(StartRecording);
        RunFor(1.1);
        ASSERT_EQ(CountRows(), 2);
        const std::regex kept{" " + edit.attribute + R"re(="[^"]*")re"};
        std::string saved = Save();
        const std::string written = " " + edit.attribute + "=\"" + edit.value + "\"";
        saved = std::regex_search(saved, kept) ? std::regex_replace(saved, kept, written)
                                               : std::regex_replace(saved, std::regex{R"re(<DataSet Id="Data")re"},
                                                                    "<DataSet Id=\"Data\"" + written);
        ASSERT_THAT(saved, HasSubstr(written));
        try {
            Resume(saved);
        } catch (const std::exception& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("'" + edit.attribute + "'"));
            continue;
        }
        RunFor(2);
        EXPECT_GE(CountRows(), 2);
        // Two seconds at the authored half second bring four rows; sampling at every step would bring a hundred.
        EXPECT_LE(CountRows(), 2 + 5) << Describe(GetData());
    }
}

/// An interval is a number of seconds of 0 or more: 0 samples at every step, as the author asks for by it, and any
/// other such number at most once in that time. One below 0, not a number, infinite or beyond what an interval holds,
/// or a text of no number's form, is refused as the document is read, with the file, the line and the attribute:
/// the lab would else sample at every step for as long as it ran, or never, without a word. An interval that the lab
/// set as it ran is judged as the recording starts, and refused there.
TEST_F(DataSetTest, AnIntervalOfNoNumberOfSecondsIsRefusedWhereTheAuthorWroteIt) {
    SettingsAttributes = R"(EngineXML="Engine_Recording.xml")";
    const auto recording = [](const std::string& interval) {
        return R"(<StartRecordData DataSet="Data" Interval=")" + interval + R"("/>)";
    };
    for (const char* interval : {"-0.5", "-1e-30", "-Infinity", "NaN", "nan", "Infinity", "inf", "1e39", "-1e39",
                                 "half", "0.5s", "", "1e999", "0x10"}) {
        SCOPED_TRACE(Format("Interval=\"{0}\"", interval));
        EXPECT_THAT(FailureOf([&] { Start(LabRecordingWith(recording(interval))); }),
                    AllOf(HasSubstr("Engine_Recording.xml: "), HasSubstr(Format("Interval=\"{0}\"", interval)),
                          HasSubstr("of the element 'StartRecordData'"), HasSubstr("Line 3.")));
        Stop();
    }
    EXPECT_THAT(FailureOf([&] { Start(LabRecordingWith(recording("-2"))); }),
                HasSubstr(R"(Engine_Recording.xml: Interval="-2" of the element 'StartRecordData' is no interval: )"
                          R"(give a number of seconds of 0 or more. Line 3.)"));
    Stop();

    // Three seconds of steps of 0.02 s: rows that each sound interval brings, and none that it leaves out.
    const std::vector<std::pair<std::string, std::pair<int, int>>> sound = {
        {"0", {150, 151}}, {"-0", {150, 151}}, {" 0.5 ", {6, 6}}, {"0.02", {75, 151}},
        {"1e30", {0, 0}},  {"3e38", {0, 0}},   {"2.5", {1, 1}}};
    for (const auto& [interval, rows] : sound) {
        SCOPED_TRACE(Format("Interval=\"{0}\"", interval));
        ASSERT_EQ(FailureOf([&] { Start(LabRecordingWith(recording(interval))); }), "no exception");
        Raise("A");
        RunFor(3);
        EXPECT_GE(CountRows(), rows.first);
        EXPECT_LE(CountRows(), rows.second);
        // Saved and resumed, it records on at its interval.
        ASSERT_EQ(FailureOf([&] { Resume(); }), "no exception");
        const int before = CountRows();
        RunFor(3);
        EXPECT_GE(CountRows() - before, rows.first);
        EXPECT_LE(CountRows() - before, rows.second);
        Stop();
    }

    // A setter may change the interval as the lab runs.
    Start(LabRecordingWith(R"(<Setter Target="{Binding Interval, ElementId=Recording}" Value="-1"/>)"
                           R"(<StartRecordData Id="Recording" DataSet="Data" Interval="0.5"/>)"));
    EXPECT_THAT(FailureOf([&] {
                    Raise("A");
                    RunFor(0.1);
                }),
                HasSubstr(R"(Engine_Recording.xml, line 3: StartRecordData would record DataSet 'Data' every -1 )"
                          R"(seconds, which is no interval: Interval must give a number of seconds of 0 or more.)"));
    EXPECT_FALSE(GetData().IsRecording());
    EXPECT_EQ(CountRows(), 0);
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
