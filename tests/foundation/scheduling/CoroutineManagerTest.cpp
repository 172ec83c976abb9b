/*
 * Checks the manager that steps coroutines in passes of simulated time, without a running scene. A
 * test starts routines, calls Update for each pass, and reads from a list or string when and in
 * what order they went on. StartCoroutine runs a routine up to its first wait; later steps happen
 * inside Update. The passes named below fit a frame length of 0.03 seconds. Wrapping a routine in
 * a task, native routines on a host object, and the clean-up of waiting times are covered at the
 * end.
 */
#include "foundation/scheduling/CoroutineManager.h"

#include "foundation/scheduling/TaskHelper.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Core {
namespace {

using testing::ElementsAre, testing::EndsWith, testing::HasSubstr, testing::StartsWith;
using namespace Testing;
using namespace Helpers;

/// Yields each of the waits, and calls back after each.
Routine Waiting(std::vector<Yield> waits, std::function<void()> resumed = [] {}) {
    // The waits are taken by value and so live in the frame of the coroutine. A reference to the
    // caller's list would be dead after the first suspension.
    for (const Yield& wait : waits) {
        co_yield wait;
        resumed();
    }
}

Routine Failing() {
    co_yield NextFrame;
    // Reached after the first wait, so starting the routine succeeds and the failure comes out of
    // a later pass.
    throw IOException("disk");
}

// The argument is not used in the body. It is there so that the routine belongs to an object and
// ends with it.
Routine OwnedWait(Object&) {
    co_yield WaitForSeconds{100};
}

class CoroutineManagerTest : public SceneTest {
protected:
    /// The passes, counted from 1, in which a routine goes on after each of these waits.
    std::vector<int> PassesEnding(std::vector<Yield> waits) {
        std::vector<int> passes;
        int pass = 0;
        _manager->StartCoroutine(Waiting(std::move(waits), [&] { passes.push_back(pass); }));
        // The loop counts in the very variable that the callback reads. The waits must end within
        // these 100 passes, about 3 seconds, since the callback writes to locals that are gone
        // once this method returns.
        for (pass = 1; pass <= 100; ++pass) {
            _manager->Update();
        }
        return passes;
    }

    void StartNamed(const char* name, Yield wait) {
        _manager->StartCoroutine(Waiting({wait}, [this, name] { _order += name; }));
    }

    Ref<CoroutineManager> _manager = Make<CoroutineManager>(true);
    std::string _order;
};

TEST_F(CoroutineManagerTest, TimeLeftOverCountsTowardsTheNextWait) {
    // 34 passes make 1.02 seconds. The 0.02 left over count for the second wait, which ends in
    // pass 67 at 2.01 seconds instead of pass 68.
    EXPECT_THAT(PassesEnding({WaitForSeconds{1}, WaitForSeconds{1}}), ElementsAre(34, 67));
    // Waiting for a frame saves up no time here: 0.1 seconds need four passes after the second,
    // hence 6.
    EXPECT_THAT(PassesEnding({NextFrame, NextFrame, WaitForSeconds{0.1f}}), ElementsAre(1, 2, 6));

    std::vector<Yield> banking(10, WaitForFixedUpdate{});
    banking.emplace_back(WaitForSeconds{0.2f});
    // On its own a wait of 0.2 seconds would take seven passes. The time left over by the ten
    // steps before lets it end in pass 11.
    EXPECT_EQ(PassesEnding(banking).back(), 11);
}

TEST_F(CoroutineManagerTest, WaitsEndingInOnePassRunShortestAndThenLatestFirst) {
    StartNamed("long ", WaitForSeconds{0.05f});
    // Takes 0.03 off the long wait, which leaves 0.02, the same as a20 and c20 started after it.
    _manager->Update();
    StartNamed("frame ", NextFrame);
    StartNamed("a20 ", WaitForSeconds{0.02f});
    StartNamed("b10 ", WaitForSeconds{0.01f});
    StartNamed("c20 ", WaitForSeconds{0.02f});
    _manager->Update();
    // b10 has the least time left. The three with 0.02 follow from the latest started to the
    // earliest, and the wait for a frame comes last.
    EXPECT_EQ(_order, "b10 c20 a20 long frame ");
}

TEST_F(CoroutineManagerTest, APassWorksOnTheRoutinesItBeganWith) {
    const Routine stopped = Waiting({NextFrame, NextFrame}, [&] { _order += "stopped "; });
    // Runs first in the pass. The routine it stops still takes its step in this pass, but not its
    // second one, and the routine it starts has to wait for the next pass.
    _manager->StartCoroutine(Waiting({NextFrame}, [&] {
        _manager->StopCoroutine(stopped);
        StartNamed("new ", NextFrame);
    }));
    _manager->StartCoroutine(stopped);
    _manager->Update();
    EXPECT_EQ(_order, "stopped ");
    // Zero iterations must do nothing.
    _manager->UpdateMultipleIterations(0);
    EXPECT_EQ(_order, "stopped ");
    // Returns soon after the last routine has ended, or a billion passes would hold up the test.
    _manager->UpdateMultipleIterations(1'000'000'000);
    EXPECT_EQ(_order, "stopped new ");
}

TEST_F(CoroutineManagerTest, TheOuterRoutineGoesOnInThePassInWhichTheNestedOneEnds) {
    const Routine innermost = Waiting({WaitForSeconds{0.1f}});
    // A nested routine begins in the pass after it is yielded: the middle one in pass 1, the
    // innermost in pass 2. Its 0.1 seconds take passes 3 to 6, the frame wait ends in pass 7, and
    // the outer routine goes on in that same pass. The empty routine begins and ends in pass 8.
    EXPECT_THAT(PassesEnding({Waiting({innermost, NextFrame}), Waiting({})}), ElementsAre(7, 8));
}

TEST_F(CoroutineManagerTest, ANestedRoutineRunsOnAfterItsOperation) {
    const TaskSource<> download;
    const Routine nested = Waiting({download.GetTask(), NextFrame}, [&] { _order += "nested "; });
    StartNamed("outer", nested);
    // The operation is still open, so five passes move nothing.
    _manager->UpdateMultipleIterations(5);
    EXPECT_EQ(_order, "");
    download.SetResult();
    _manager->UpdateMultipleIterations(2);
    EXPECT_EQ(_order, "nested nested outer");
}

TEST_F(CoroutineManagerTest, TheOuterRoutineGoesOnInThePassInWhichTheNestedOneReachesAFinishedOperation) {
    const TaskSource<> download;
    download.SetResult();
    const Routine afterIdling = Waiting({NextFrame, NextFrame, NextFrame, download.GetTask()});
    // A finished operation costs no pass. The first nested routine begins and ends in pass 1; the
    // second begins in pass 2, idles for three frames and is through in pass 5.
    EXPECT_THAT(PassesEnding({Waiting({download.GetTask()}), afterIdling}), ElementsAre(1, 5));
}

TEST_F(CoroutineManagerTest, AFailureEndsThePassAndTheRoutinesWaitingOnIt) {
    StartNamed("outer ", Failing());
    StartNamed("other ", WaitForSeconds{0.05f});
    _manager->Update();
    // The exception leaves Update and ends the pass. The other routine is due now, at 0.06 of 0.05
    // seconds, but gets its turn in a later pass, while the outer routine does not go on at all.
    EXPECT_THROW(_manager->Update(), IOException);
    EXPECT_EQ(_order, "");
    _manager->UpdateMultipleIterations(5);
    EXPECT_EQ(_order, "other ");
}

TEST_F(CoroutineManagerTest, RefusesWhatItCannotWaitFor) {
    // Makes a manager of its own for each case and returns the message of the failure. The refusal
    // comes from Update, not from StartCoroutine.
    const auto failureOn = [](bool isKelvoAvailable, const std::function<Yield(CoroutineManager&)>& wait) {
        const auto manager = Make<CoroutineManager>(isKelvoAvailable);
        manager->StartCoroutine(Waiting({wait(*manager)}));
        return FailureOf([&] { manager->Update(); });
    };
    // Yields a routine that already runs by itself in the same manager, which then cannot also be
    // run as a nested one.
    const auto registered = [](CoroutineManager& manager) {
        const Routine routine = Waiting({WaitForSeconds{9}});
        manager.StartCoroutine(routine);
        return routine;
    };
    EXPECT_EQ(failureOn(true, registered), "PlatformException: Unhandled case in CoroutineManager.");
    EXPECT_THAT(failureOn(true, [](auto&) { return "text"; }), EndsWith("Type is not supported in coroutines: String"));
    EXPECT_THAT(failureOn(false, [](auto&) { return TaskSource<>().GetTask(); }), StartsWith("NotSupportedException"));
    EXPECT_THROW(Make<CoroutineManager>(false)->StartCoroutineNative(Waiting({})), NotSupportedException);
}

TEST_F(CoroutineManagerTest, AWrappedRoutineEndsItsTask) {
    Testing::ExpectLogged("the state is [Faulted], exception [IOException: disk]");
    // A routine without waits ends while it is being started, so its task is complete before any
    // pass.
    EXPECT_TRUE(TaskHelper::WrapCoroutine(*_manager, Waiting({})).IsCompletedSuccessfully());

    const Task<> failing = TaskHelper::WrapCoroutine(*_manager, Failing());
    const auto check = [&] { Extensions::TaskExtensions::EnsureSucceeded(failing, "Could not load.", true); };
    // The routine still stands on its first wait, and asking about an unfinished task is itself an
    // error.
    EXPECT_THAT(FailureOf(check), HasSubstr("on completed tasks only!"));
    // Unlike a plain routine, a wrapped one does not throw out of Update: the exception goes into
    // the task.
    _manager->Update();
    LogCapture log;
    EXPECT_EQ(FailureOf(check), "UserFriendlyException: Could not load. ---> IOException: disk");
    EXPECT_TRUE(log.Contains("the state is [Faulted], exception [IOException: disk]"));
}

TEST_F(CoroutineManagerTest, ARoutineThatLosesItsOwnerDoesNotCountAsCompleted) {
    Kelvo::GameObject& owner = Kelvo::GameObject::Create();
    const Task<> task = TaskHelper::WrapCoroutine(*_manager, OwnedWait(owner));
    owner.DestroyImmediate();
    // One pass of 100 seconds would complete the wait. The task is cancelled instead, because the
    // owner is gone.
    _manager->Update(100);
    EXPECT_TRUE(task.IsCanceled());
    Extensions::TaskExtensions::EnsureSucceeded(task, "A cancelled task passes.");
}

/// Stops the routine that `target` holds in the pass in which `isAsked` is raised, and ends.
Routine StopWhenAsked(Weak<CoroutineManager> manager, std::shared_ptr<Routine> target, std::shared_ptr<bool> isAsked) {
    while (!*isAsked) {
        co_yield Yield{};
    }
    // The manager is held weakly because it holds this routine itself; a strong reference back
    // would keep both alive.
    if (const Ptr<CoroutineManager> alive = manager.Get()) {
        alive->StopCoroutine(*target);
    }
}

/// Each way in which a routine leaves the manager, at each kind of wait it may stand on: it leaves no time towards its
/// waits behind, nor does what it waited on, and a routine that runs on beside it waits as long as ever.
TEST_F(CoroutineManagerTest, ARoutineThatLeavesKeepsNoWaitingTimeBehind) {
    enum class Way { StoppedBetweenPasses, StoppedEarlierInAPass, StoppedLaterInAPass, StoppedAsItsOwnerEnds, Ended };
    const std::vector<std::pair<Way, const char*>> ways = {
        {Way::StoppedBetweenPasses, "stopped between passes"},
        {Way::StoppedEarlierInAPass, "stopped in a pass by a routine stepped before it"},
        {Way::StoppedLaterInAPass, "stopped in a pass by a routine stepped after it"},
        {Way::StoppedAsItsOwnerEnds, "ended with its owner"},
        {Way::Ended, "ended"},
    };
    const std::vector<std::pair<const char*, std::function<Routine()>>> waits = {
        {"a wait for seconds", [] { return Waiting({WaitForSeconds{5}}); }},
        {"a wait for the next step", [] { return Waiting(std::vector<Yield>(10, WaitForFixedUpdate{})); }},
        {"a routine in a wait", [] { return Waiting({Waiting({WaitForSeconds{5}})}); }},
        {"a routine in a routine in a wait",
         [] { return Waiting({Waiting({Waiting({NextFrame, WaitForSeconds{5}})})}); }},
    };
    for (const auto& [waitName, make] : waits) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(Format("{0}, {1}", waitName, wayName));
            const auto manager = Make<CoroutineManager>(true);
            int pass = 0;
            int otherPass = 0;
            // Runs beside the leaving routine as a control. Any waiting time left behind or taken
            // away wrongly would shift its end from pass 34.
            const Routine other = Waiting({WaitForSeconds{1}}, [&] { otherPass = pass; });
            manager->StartCoroutine(other);
            const Routine leaving = make();
            const auto target = std::make_shared<Routine>(leaving);
            const auto isAskedBefore = std::make_shared<bool>(false);
            const auto isAskedAfter = std::make_shared<bool>(false);
            manager->StartCoroutine(StopWhenAsked(manager, target, isAskedBefore));
            manager->StartCoroutine(leaving);
            manager->StartCoroutine(StopWhenAsked(manager, target, isAskedAfter));
            // Three passes are needed to bring the deepest case to its wait for 5 seconds: one to
            // begin the middle routine, one to begin the innermost, and one for its frame wait.
            while (pass < 3) {
                ++pass;
                manager->Update();
            }
            ASSERT_FALSE(leaving.IsFinished());
            switch (way) {
            case Way::StoppedBetweenPasses:
                manager->StopCoroutine(leaving);
                break;
            case Way::StoppedEarlierInAPass:
                *isAskedBefore = true;
                break;
            case Way::StoppedLaterInAPass:
                *isAskedAfter = true;
                break;
            case Way::StoppedAsItsOwnerEnds:
                leaving.Stop();
                break;
            // An empty routine takes the place of the target, so that the stoppers leave the real
            // one to end by itself.
            case Way::Ended:
                *target = Routine{};
                break;
            }
            // The stoppers not asked end without stopping anything more.
            *isAskedBefore = *isAskedAfter = true;
            const bool isEnding = way == Way::Ended;
            while ((!other.IsFinished() || (isEnding && !leaving.IsFinished())) && pass < 100) {
                ++pass;
                // Passes of 5 seconds bring the long waits to their end quickly. The passes then
                // no longer fit the usual length, so the end of the other routine is not compared
                // in this case.
                manager->Update(isEnding ? 5 : CoroutineManager::FrameLength);
                if (!isEnding && !other.IsFinished()) {
                    // The one waiting time left must be that of the other routine.
                    EXPECT_EQ(manager->GetWaitingTimeCount(), 1U) << "after pass " << pass;
                }
            }
            if (!isEnding) {
                EXPECT_EQ(otherPass, 34) << "the routine beside it waited another time";
            }
            // One more pass, after which no waiting time may be held for anything.
            manager->Update();
            EXPECT_EQ(manager->GetWaitingTimeCount(), 0U);
        }
    }
}

TEST_F(CoroutineManagerTest, NativeRoutinesRunOnFramesOfTheHost) {
    CoroutineManager::SetNativeHost(Kelvo::GameObject::Create().GetTransform());
    const Task<> task = TaskHelper::WrapCoroutineNative(*_manager, Waiting({NextFrame}));
    // A pass of the manager does not move a native routine; the frames run below do.
    _manager->Update();
    EXPECT_FALSE(task.IsCompleted());
    RunFrames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

} // namespace
} // namespace Zemra::Zarar::Core
