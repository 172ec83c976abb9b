#include "core/Deserializer.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "playhistory/PlayHistoryLoader.h"
#include "playhistory/replay/ReplayVerdict.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

constexpr char Lab[] = R"(<Engine XmlVersion="84"><Scenes><Scene Id="Lab"><Elements>
    <Element Id="Bell"><Triggers><EventTrigger Event="Click"><Actions>
        <Setter Target="{Binding Visit, ElementId=Bell}" Value="1"/></Actions></EventTrigger></Triggers></Element>
    </Elements></Scene></Scenes></Engine>)";

class RecordedLab : public Testing::EngineFixture {
public:
    void RecordAndReplay(int clicks) {
        SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
        Start(Lab);
        for (int click = 0; click < clicks; ++click) {
            Find<ViewModels::Element>("Bell").OnGameObjectClick(Model::HandType::Primary, true);
            Step();
        }

        ReplayVerdict::Reached() += {Testing::Owner(), [this](const ReplayVerdict&) { _hasEnded = true; }};
        ReplayedHistory = GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel();
        SettingsAttributes = R"(IsPlayHistoryReplayMode="true")";
        Start(Lab);
        if (!RunUntil([this] { return _hasEnded; }, clicks)) {
            throw InvalidOperationException("The replay did not end.");
        }
    }

    /// The history of that many clicks, as its file holds it.
    std::string Record(int clicks) {
        SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
        Start(Lab);
        for (int click = 0; click < clicks; ++click) {
            Find<ViewModels::Element>("Bell").OnGameObjectClick(Model::HandType::Primary, true);
            Step();
        }
        const auto history = GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel();
        return Deserializer<Model::ActionBasedPlayHistoryModel>::GetSerializer().Serialize(*history);
    }

    /// Reads the history and starts the lab that replays it, up to its first steps.
    void StartReplaying(const std::string& history) {
        ReplayedHistory = PlayHistoryLoader::Read(history);
        SettingsAttributes = R"(IsPlayHistoryReplayMode="true")";
        Start(Lab);
        Step();
    }

private:
    void TestBody() override {}

    bool _hasEnded = false;
};

int StepsOf(const std::string& history) {
    return CastOrThrow<Model::ActionBasedPlayHistoryModel>(*PlayHistoryLoader::Read(history)).Actions->GetCount();
}

} // namespace

/// Each round records and replays in a fresh process state, as a test would.
RATIO(RecordingAndReplaying, Bench::LinearLimit) {
    return Bench::GrowthOf(500, [](int clicks) {
        return Bench::SecondsOfPrepared([clicks] {
            Testing::EndTest();
            Testing::BeginTest();
            return [clicks] {
                RecordedLab lab;
                lab.RecordAndReplay(clicks);
            };
        });
    });
}

/// The heap that a replay keeps for each step of its history, once it has begun.
RATIO(ReplayKilobytesForEachHistoryStep, 1) {
    const std::string history = RecordedLab().Record(10'000);
    const int steps = StepsOf(history);
    Testing::EndTest();
    Testing::BeginTest();
    const double before = Bench::HeldBytes();
    RecordedLab lab;
    lab.StartReplaying(history);
    const double kept = Bench::HeldBytes() - before;
    return kept / steps / 1024;
}

/// The peak of the memory of reading a history and beginning to replay it, against the history's bytes.
RATIO(ReplayPeakAgainstBytesOfTheHistory, 100) {
    const std::string history = RecordedLab().Record(10'000);
    Testing::EndTest();
    Testing::BeginTest();
    const double peak = Bench::PeakBytesOf([&] {
        RecordedLab lab;
        lab.StartReplaying(history);
    });
    return peak / static_cast<double>(history.size());
}

} // namespace Zemra::Zarar::Core::PlayHistory
