/*
 * Runs the loop a frame at a time and compares what components wrote down with the exact sequence
 * expected. Recorder lists its own hooks by name, Voice writes into a list that several share to
 * show the order among them, and Counter counts the steps of its routines, so that a number tells
 * in which frame a routine went on. The tests cover the order of hooks, failures inside them,
 * scaled time, routines, timers and the place of a component that leaves and comes back.
 */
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

    // Empties the list as it hands it over, so each expectation covers just what was heard since
    // the last one.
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

    // The first count falls when the routine is started, the next ones a frame apart. With two
    // frames it counts at its first and second go and ends at its third.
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

/// A component that says its name in its update hook, into a list that several share, and does what it is given to
/// do once at its next update or late hook.
class Voice : public Component {
    PLAIN_OBJECT(Voice, Component)

public:
    std::string Name;
    // Must be set before the first update, which writes through it without a check.
    std::vector<std::string>* Said = nullptr;
    std::function<void()> OnceInUpdate;
    std::function<void()> OnceInLateUpdate;

protected:
    void OnUpdate() override {
        Said->push_back(Name);
        // The function is taken out before it is called, so it runs once, and it lives in a local
        // while it switches off or destroys things.
        if (const auto once = std::exchange(OnceInUpdate, nullptr)) {
            once();
        }
    }
    void OnLateUpdate() override {
        if (const auto once = std::exchange(OnceInLateUpdate, nullptr)) {
            once();
        }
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

    // Each switch is heard at once, yet three in a row before a frame lead to one call of each
    // hook in it, and the start does not come again.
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
    // The recorder is destroyed in the middle of its own update, so it misses the late hook, and
    // the exception must not keep the second recorder from its update. The Ref lets the first
    // one's list be read after its destruction.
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
    // A frame of 60 seconds gives no more than 16 fixed steps, while the real time counts in full:
    // 1 second from the paused run and 60 from here make 61.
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
    // The wait ends in the fifth frame, where the nested routine counts 1, then 2. In the seventh
    // it ends and its caller goes on in the same frame, starting another routine that counts 3,
    // then 4. That one ends in the ninth, but a caller that waits for a started routine goes on a
    // frame later, so the 100 is added in the tenth.
    EXPECT_THAT(counts, ElementsAre(0, 0, 0, 0, 1, 2, 3, 4, 4, 104));
}

TEST_F(FrameLoop, RoutinesOutliveDisablingButNotDeactivationOrTheirHandle) {
    Counter& counter = Host.AddComponent<Counter>();
    const Routine handle = counter.StartRoutine(counter.CountFrames(99));
    counter.StartRoutine(counter.CountFrames(99));
    EXPECT_EQ(counter.Count, 2);

    counter.StopRoutine(handle);
    counter.SetEnabled(false);
    // The stopped routine adds nothing more, and the other counts from 2 to 3 although its
    // component is disabled. Making the object inactive ends that one too, and making it active
    // again does not bring it back.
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
    // 335 frames of 0.03 seconds make 10.05 seconds, which hold 50 intervals of 0.2. A timer that
    // counted each interval anew from the frame in which it rang would need 7 frames, or 0.21
    // seconds, each time and would ring 47 times.
    counter.StartRepeating({counter, [&] { ++counter.Count; }}, 0.2f, 0.2f);
    for (int frame = 0; frame < 335; ++frame) {
        Loop::RunFrame(0.03);
    }
    EXPECT_EQ(counter.Count, 50);
}

// A component that leaves a hook's list and comes back after the list's next round joins its end; one that comes
// back before that round keeps its place. However it leaves, the others keep their order.
TEST_F(FrameLoop, AComponentThatComesBackAfterARoundOfItsHookIsHeardAfterThoseThatStayed) {
    struct Way {
        const char* Name;
        /// Sets up how B leaves and comes back, given A, B and C in that order.
        std::function<void(Voice& a, Voice& b, Voice& c)> Arrange;
        /// Run between the frame that starts them and the two frames after it.
        std::function<void(Voice& a, Voice& b, Voice& c)> Between;
        std::vector<std::string> Heard;
    };
    const auto nothing = [](Voice&, Voice&, Voice&) {};
    const std::vector<Way> ways{
        {"disabled by an update before its own and enabled by a late hook",
         [](Voice& a, Voice& b, Voice& c) {
             // B is passed over in the first round and taken out at its end, so when C's late hook
             // enables it, it joins behind C. The capture refers to the voice itself, not to the
             // parameter, and so holds after this function returns.
             a.OnceInUpdate = [&b] { b.SetEnabled(false); };
             c.OnceInLateUpdate = [&b] { b.SetEnabled(true); };
         },
         nothing,
         {"A", "C", "A", "C", "B"}},
        {"disabled by its own update and enabled by a late hook",
         [](Voice& a, Voice& b, Voice&) {
             b.OnceInUpdate = [&b] { b.SetEnabled(false); };
             a.OnceInLateUpdate = [&b] { b.SetEnabled(true); };
         },
         nothing,
         {"A", "B", "C", "A", "C", "B"}},
        {"its object made inactive and active again between frames",
         nothing,
         [](Voice&, Voice& b, Voice&) {
             b.GetGameObject().SetActive(false);
             b.GetGameObject().SetActive(true);
         },
         {"A", "B", "C", "A", "B", "C"}},
        {"its object made inactive between frames and active again by the late hook of the frame after",
         nothing,
         [](Voice&, Voice& b, Voice& c) {
             GameObject& object = b.GetGameObject();
             object.SetActive(false);
             c.OnceInLateUpdate = [&object] { object.SetActive(true); };
         },
         {"A", "C", "A", "C", "B"}},
        {"disabled between frames and enabled by an update before its own",
         nothing,
         [](Voice& a, Voice& b, Voice&) {
             // A wakes B in the same round, before B's turn comes and before the list is cleaned,
             // so B is heard in its old place.
             b.SetEnabled(false);
             a.OnceInUpdate = [&b] { b.SetEnabled(true); };
         },
         {"A", "B", "C", "A", "B", "C"}},
        {"destroyed by an update before its own",
         [](Voice& a, Voice& b, Voice&) {
             GameObject& object = b.GetGameObject();
             a.OnceInUpdate = [&object] { object.DestroyImmediate(); };
         },
         nothing,
         {"A", "C", "A", "C"}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        std::vector<std::string> said;
        std::vector<Ref<Voice>> voices;
        std::vector<Weak<GameObject>> objects;
        for (const char* name : {"A", "B", "C"}) {
            GameObject& object = GameObject::Create(name);
            objects.emplace_back(object);
            Voice& voice = object.AddComponent<Voice>();
            voice.Name = name;
            voice.Said = &said;
            voices.emplace_back(voice);
        }
        RunFrames();
        EXPECT_THAT(said, ElementsAre("A", "B", "C"));
        said.clear();
        way.Arrange(*voices[0], *voices[1], *voices[2]);
        way.Between(*voices[0], *voices[1], *voices[2]);
        RunFrames(2);
        EXPECT_EQ(said, way.Heard);
        // The voices write through a pointer into a list that ends with this pass, so their
        // objects are destroyed and one more frame is run while it still stands.
        for (const Weak<GameObject>& object : objects) {
            if (object) {
                object->DestroyImmediate();
            }
        }
        RunFrames();
    }
}

} // namespace
