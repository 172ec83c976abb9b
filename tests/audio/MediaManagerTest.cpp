#include "audio/MediaManager.h"

#include "platform/scene/Transform.h"
#include "platform/statemachine/StateMachine.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::HAL::MediaManager;

/// What the petri-dish game answers when a media lets it go on.
class ResumableGame : public Kelvo::Component {
    OBJECT(ResumableGame, Kelvo::Component)

public:
    void ResumeGame() { ++Resumed; }
    int Resumed = 0;
};

void ResumableGame::Describe(TypeBuilder<ResumableGame>& type) {
    type.Method("ResumeGame", &ResumableGame::ResumeGame);
}

class MediaManagerTest : public Testing::SceneTest {
protected:
    MediaManagerTest() { RegisterType<ResumableGame>(); }

    static Kelvo::StateMachine& Waiting(GameObject& object) {
        auto& machine = object.AddComponent<Kelvo::StateMachine>();
        const auto waiting = Make<Kelvo::FsmState>();
        waiting->Name = "Waiting";
        waiting->Transitions.push_back({.Event = "Go", .To = "Going"});
        const auto going = Make<Kelvo::FsmState>();
        going->Name = "Going";
        machine.SetStates({waiting, going});
        return machine;
    }
};

TEST_F(MediaManagerTest, AnEventReachesEveryStateMachineUnderTheObjectOrResumesItsGame) {
    GameObject& scene = GameObject::Create("Cutscene");
    std::vector<Ptr<Kelvo::StateMachine>> machines{&Waiting(scene)};
    for (const char* name : {"Door", "Lamp"}) {
        machines.push_back(&Waiting(GameObject::Create(name, scene.GetTransform())));
    }
    RunFrames();
    MediaManager::RaiseEventStatic("Cutscene", "Go");
    RunFrames();
    for (const auto& machine : machines) {
        EXPECT_EQ(machine->GetActiveStateName(), "Going");
    }

    auto& game = GameObject::Create("Petri").AddComponent<ResumableGame>();
    MediaManager::RaiseEventStatic("Petri", "Go");
    EXPECT_EQ(game.Resumed, 1);

    Testing::LogCapture log;
    MediaManager::RaiseEventStatic("Nowhere", "Go");
    EXPECT_TRUE(log.Contains(R"(ResumeAnimation: Cannot find ObjectName "Nowhere" for event "Go")"));
    TakeErrors();
}

} // namespace

#include "core/IoCContainer.h"
#include "support/EngineFixture.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace {

class MediaCenterStopTest : public Testing::EngineFixture {};

TEST_F(MediaCenterStopTest, StoppingWhenNothingPlaysEndsTheMediaAndWarns) {
    auto& manager = GetRegistry()
                        .RegisterFor<Zemra::Zarar::ViewModels::MediaCenter>()
                        .TypeOf<Zemra::Zarar::Interfaces::IMediaManager>();
    manager = {};
    manager.To<MediaManager>();
    StartScene("");
    auto& center = CastOrThrow<Zemra::Zarar::ViewModels::MediaCenter>(GetEngine().GetMediaCenter());
    ASSERT_TRUE(Is<MediaManager>(center.GetMediaManager()));
    center.StopAnimation();
    EXPECT_FALSE(center.IsShowMedia());
    EXPECT_TRUE(Log.Contains("Trying to stop animation while none is playing, something may be wrong"));
    EXPECT_FALSE(center.GetMediaManager()->GetAnimRoot());
}

} // namespace
