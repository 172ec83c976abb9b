#include "engine/services/IPlayHistoryReplayer.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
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

private:
    void TestBody() override {}

    bool _hasEnded = false;
};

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

} // namespace Zemra::Zarar::Core::PlayHistory
