#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class Recorder : public Component {
    PLAIN_OBJECT(Recorder, Component)

public:
    std::vector<std::string> Heard;
    std::function<void()> EachFrame = [] {};

    std::vector<std::string> Take() { return std::exchange(Heard, {}); }

protected:
    void OnCreate() override { Heard.emplace_back("create"); }
    void OnEnable() override { Heard.emplace_back("enable"); }
    void OnStart() override { Heard.emplace_back("start"); }
    void OnFixedUpdate() override { Heard.emplace_back("fixed"); }
    void OnUpdate() override {
        Heard.emplace_back("update");
        EachFrame();
    }
    void OnLateUpdate() override { Heard.emplace_back("late"); }
    void OnDisable() override { Heard.emplace_back("disable"); }
    void OnDestroy() override { Heard.emplace_back("destroy"); }
};

class Counter : public Component {
    PLAIN_OBJECT(Counter, Component)

public:
    int Count = 0;

    Routine CountFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            ++Count;
            co_yield NextFrame;
        }
    }

    Routine WaitThenNest() {
        co_yield WaitForSeconds{0.1f};
        co_yield CountFrames(2);
        co_yield StartRoutine(CountFrames(2));
        Count += 100;
    }

    Routine Fail() {
        co_yield NextFrame;
        throw InvalidOperationException("spilt");
    }

    Routine NestFailure() {
        co_yield Fail();
        ++Count;
    }
};

class FrameLoop : public SceneTest {
protected:
    GameObject& Host = GameObject::Create("Host");
};

TEST_F(FrameLoop, HooksRunInOrder) {
    Host.SetActive(false);
    const Ref<Recorder> recorder = Host.AddComponent<Recorder>();
    EXPECT_THAT(recorder->Take(), IsEmpty());
    Host.SetActive(true);
    EXPECT_THAT(recorder->Take(), ElementsAre("create", "enable"));
    Loop::RunFrame(0.05);
    EXPECT_THAT(recorder->Take(), ElementsAre("start", "fixed", "fixed", "update", "late"));

    recorder->SetEnabled(false);
    RunFrames();
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(recorder->Take(), ElementsAre("disable", "enable", "disable", "enable", "fixed", "update", "late"));
}

TEST_F(FrameLoop, AHookMayThrowOrDestroyItsOwnObject) {
    Testing::ExpectLogged("InvalidOperationException: spilt");
    const Ref<Recorder> first = Host.AddComponent<Recorder>();
    const Ref<Recorder> second = GameObject::Create("Other").AddComponent<Recorder>();
    first->EachFrame = [this] {
        Host.DestroyImmediate();
        throw InvalidOperationException("spilt");
    };
    RunFrames();
    EXPECT_THAT(first->Take(), ElementsAre("create", "enable", "start", "fixed", "update", "disable", "destroy"));
    EXPECT_THAT(second->Take(), ElementsAre("create", "enable", "start", "fixed", "update", "late"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("spilt")));
}

TEST_F(FrameLoop, TheTimeScaleAndStallsLimitScaledTimeOnly) {
    int steps = 0;
    Loop::Subscribe(Loop::Phase::FixedUpdate, {Owner(), [&] { ++steps; }});
    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(steps, 0);
    Time::SetTimeScale(1);
    Loop::RunFrame(60);
    EXPECT_EQ(steps, 16);
    EXPECT_FLOAT_EQ(Time::GetRealtimeSinceStartup(), 61);
}

TEST_F(FrameLoop, RoutinesWaitForTimeAndForEachOther) {
    Counter& counter = Host.AddComponent<Counter>();
    counter.StartRoutine(counter.WaitThenNest());
    std::vector<int> counts;
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames();
        counts.push_back(counter.Count);
    }
    EXPECT_THAT(counts, ElementsAre(0, 0, 0, 0, 1, 2, 3, 4, 4, 104));
}

TEST_F(FrameLoop, RoutinesOutliveDisablingButNotDeactivationOrTheirHandle) {
    Counter& counter = Host.AddComponent<Counter>();
    const Routine handle = counter.StartRoutine(counter.CountFrames(99));
    counter.StartRoutine(counter.CountFrames(99));
    EXPECT_EQ(counter.Count, 2);

    counter.StopRoutine(handle);
    counter.SetEnabled(false);
    RunFrames();
    EXPECT_EQ(counter.Count, 3);

    Host.SetActive(false);
    Host.SetActive(true);
    RunFrames();
    EXPECT_EQ(counter.Count, 3);
}

TEST_F(FrameLoop, ARoutineDoesNotGoOnAfterANestedFailure) {
    Testing::ExpectLogged("InvalidOperationException: spilt");
    Counter& counter = Host.AddComponent<Counter>();
    counter.StartRoutine(counter.NestFailure());
    RunFrames(3);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("spilt")));
}

TEST_F(FrameLoop, ARepeatingTimerDoesNotDrift) {
    Counter& counter = Host.AddComponent<Counter>();
    counter.StartRepeating({counter, [&] { ++counter.Count; }}, 0.2f, 0.2f);
    for (int frame = 0; frame < 335; ++frame) {
        Loop::RunFrame(0.03);
    }
    EXPECT_EQ(counter.Count, 50);
}

} // namespace
