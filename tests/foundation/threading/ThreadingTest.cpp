/*
 * Checks how work crosses between the test's thread, which runs the frames, and the worker
 * threads. Actions wait in the dispatcher until a frame reaches their schedule; background tasks
 * run on a static pool and report back through callbacks; threaded routines move off the thread
 * that started them. The pool has to be initialized before a task starts and can be initialized
 * again after a shutdown. Tests that depend on a worker use promises, atomics or Eventually rather
 * than trusting in timing.
 */
#include "foundation/threading/BackgroundTask.h"
#include "foundation/threading/KelvoThreadDispatcher.h"
#include "foundation/threading/ThreadedCoroutine.h"
#include "kit/io/File.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/FilePreparation.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "support/SlowBundle.h"

#include <chrono>
#include <future>

namespace Zemra::Zarar::Components::Threading {
namespace {

using testing::ElementsAre, testing::EndsWith, testing::HasSubstr, testing::Ne, testing::StartsWith;
using namespace Testing;

class ThreadingTest : public SceneTest {
protected:
    /// Runs frames in real time until another thread has made the condition true.
    static bool Eventually(const std::function<bool()>& condition) {
        // Ten thousand rounds of at least 1 ms give a worker ten seconds or more, after which the
        // test fails instead of hanging. Frames have to run inside the loop, since that is when
        // the dispatcher hands over what workers have posted.
        for (int attempt = 0; attempt < 10'000 && !condition(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrames();
        }
        // Asks once more, because the frames of the last round may have made it true.
        return condition();
    }

    // The callbacks hold a plain pointer to the fixture, so a task must not report after its test
    // has ended. Tests that need other callbacks replace them before Start.
    std::shared_ptr<BackgroundTask> MakeTask(std::function<void()> action) {
        auto task = std::make_shared<BackgroundTask>();
        task->TaskAction = std::move(action);
        task->OnExceptionOccured = [this](BackgroundTask&, std::exception_ptr error) {
            _heard.push_back(TypeNameOf(ExceptionOf(error)));
        };
        task->OnTaskFinished = [this](BackgroundTask&) { _heard.emplace_back("finished"); };
        return task;
    }

    Ref<KelvoThreadDispatcher> _dispatcher = KelvoThreadDispatcher::DefaultInstance();
    // Has no lock, so callbacks that write to it have to run on the test's thread, during frames.
    std::vector<std::string> _heard;
};

TEST_F(ThreadingTest, EachQueueRunsOneActionInEachPass) {
    const auto enqueue = [&](const char* name, ExecutionSchedule schedule) {
        _dispatcher->EnqueueAction([this, name] { _heard.emplace_back(name); }, schedule);
    };
    for (const char* name : {"1", "2", "3"}) {
        enqueue(name, ExecutionSchedule::NextUpdate);
    }
    enqueue("late", ExecutionSchedule::NextLateUpdate);
    enqueue("fixed", ExecutionSchedule::NextFixedUpdate);
    enqueue("now", ExecutionSchedule::RightAway);
    RunFrames(2);
    // "now" was queued last but ran inside its own call. The first frame takes one action from
    // each queue, in the order fixed, update, late; the second finds only "2" and leaves "3" for
    // the third.
    EXPECT_THAT(_heard, ElementsAre("now", "fixed", "1", "late", "2"));
    RunFrames();
    EXPECT_EQ(_heard.back(), "3");

    EXPECT_THAT(FailureOf([&] { _dispatcher->EnqueueAction(nullptr); }),
                StartsWith("ArgumentNullException: Cannot process empty action!"));
    EXPECT_THROW(enqueue("", static_cast<ExecutionSchedule>(7)), ArgumentOutOfRangeException);
}

TEST_F(ThreadingTest, ADestroyedDispatcherDropsActionsAndIsReplaced) {
    KelvoThreadDispatcher::DefaultGameObject().DestroyImmediate();
    // The reference outlives the destroyed object, and even an action due right away is dropped
    // without being run.
    _dispatcher->EnqueueAction([] { ADD_FAILURE(); }, ExecutionSchedule::RightAway);
    EXPECT_NE(&KelvoThreadDispatcher::DefaultInstance(), _dispatcher.Get());
}

TEST_F(ThreadingTest, ThePoolChecksHowItIsStarted) {
    EXPECT_THAT(FailureOf([&] { MakeTask([] {})->Start(); }), EndsWith("BackgroundTask is not initialized!"));
    EXPECT_THROW(BackgroundTask::InitWorkers(_dispatcher, BackgroundTask::GetMaxWorkerCount() + 1),
                 ArgumentOutOfRangeException);
    BackgroundTask::InitWorkers(_dispatcher, BackgroundTask::GetDefaultWorkerCount());
    // The pool is already up, so this call changes nothing: the worker count stays at the default,
    // not 0.
    BackgroundTask::InitWorkers(_dispatcher, 0);
    EXPECT_EQ(BackgroundTask::GetWorkerCount(), BackgroundTask::GetDefaultWorkerCount());
    EXPECT_THAT(FailureOf([&] { MakeTask(nullptr)->Start(); }), EndsWith("TaskAction is null!"));
}

TEST_F(ThreadingTest, AFailedTaskReportsItsFailureAndThenItsEnd) {
    BackgroundTask::InitWorkers(_dispatcher);
    std::promise<void> release;
    std::atomic<int> runs = 0;
    // The gate holds the action until both Start calls below are made, so the second one meets a
    // task that has not ended. The future is shared because std::function needs a copyable
    // callable, and a plain future can only be moved.
    const auto task = MakeTask([&, gate = release.get_future().share()] {
        gate.wait();
        ++runs;
        throw IOException("disk");
    });
    task->Start();
    task->Start();
    release.set_value();
    const auto next = MakeTask([] {});
    next->Start();

    // One failure and two ends: a task that throws still reports "finished" after its exception,
    // and the task after it runs normally.
    ASSERT_TRUE(Eventually([&] { return _heard.size() == 3; }));
    EXPECT_THAT(_heard, ElementsAre("IOException", "finished", "finished"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(task->IsExceptionCaught() && task->IsFinished() && !task->IsRunning());
    EXPECT_FALSE(next->IsExceptionCaught());
}

TEST_F(ThreadingTest, ACallbackThatThrowsOnTheWorkerIsLogged) {
    Testing::ExpectLogged("Handler error detected in [BackgroundTask]. Exception: boom");
    BackgroundTask::InitWorkers(_dispatcher);
    LogCapture log;
    const auto task = MakeTask([] {});
    // Makes the callback run on the worker itself, where no caller could catch what it throws.
    task->EventsInvocationSchedule = ExecutionSchedule::RightAway;
    task->OnTaskFinished = [](BackgroundTask&) { throw Exception("boom"); };
    task->Start();
    MakeTask([] {})->Start();
    // Only the second task can write here, as the first had its callback replaced, so an entry
    // proves that the pool still works after the throw.
    EXPECT_TRUE(Eventually([&] { return !_heard.empty(); }));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("boom")));
}

TEST_F(ThreadingTest, ShutdownGivesUpOnAHangingTaskAndThePoolStartsAgain) {
    BackgroundTask::InitWorkers(_dispatcher);
    std::promise<void> release;
    std::atomic<bool> hasBegun = false;
    const auto hanging = MakeTask([&, gate = release.get_future().share()] {
        hasBegun = true;
        gate.wait();
    });
    hanging->Start();
    // Has to be still queued when the pool shuts down; its action fails the test if a worker ever
    // picks it up.
    MakeTask([] { ADD_FAILURE(); })->Start();
    // Without this wait the shutdown might meet a task that has not begun, which is a different
    // case from one that hangs.
    ASSERT_TRUE(Eventually([&] { return hasBegun.load(); }));

    BackgroundTask::ShutdownWorkers(20);
    // The task counts as failed and finished although its action still sits at the gate.
    EXPECT_TRUE(hanging->IsExceptionCaught() && hanging->IsFinished() && !BackgroundTask::IsInitialized());
    release.set_value();
    // Once the test holds the last reference, the worker has let go of the task and no longer
    // touches the locals it captured. The late return of the action adds no second event.
    ASSERT_TRUE(Eventually([&] { return hanging.use_count() == 1; }));
    EXPECT_THAT(_heard, ElementsAre("OperationCanceledException"));

    BackgroundTask::InitWorkers(_dispatcher);
    MakeTask([] {})->Start();
    EXPECT_TRUE(Eventually([&] { return _heard.back() == "finished"; }));
}

/// A bundle's files that the workers prepare ahead and that nobody has taken by the exit never will be: the workers
/// stop on them, and the exit does not wait for the rest.
TEST_F(ThreadingTest, ShutdownStopsTheWorkersPreparingABundle) {
    const Bytes packed = SlowBundle(24);
    const auto timeOf = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    };
    // Runs the work on the spot, so the time measured next covers preparing the whole bundle on
    // one thread.
    Kelvo::FilePreparation::SetRunner([](std::function<void()> work) { work(); });
    const auto everyFile = timeOf([&] { Kelvo::AssetBundle::LoadFromMemory(packed, "sheets")->Unload(true); });

    BackgroundTask::InitWorkers(_dispatcher);
    const Ref<Kelvo::AssetBundle> loaded = Kelvo::AssetBundle::LoadFromMemory(packed, "sheets");
    // Time for the worker to be well into the files, unless the machine is too busy to let it begin.
    std::this_thread::sleep_for(everyFile / 4);
    // The limit of a minute is there so that a quick return comes from workers stopping early, not
    // from the wait running out. If the whole bundle takes 400 ms, the shutdown must return in
    // under 100 ms.
    EXPECT_LT(timeOf([] { BackgroundTask::ShutdownWorkers(60'000); }) * 4, everyFile);
    // The shutdown also withdraws the runner, so later preparation is not handed to a pool that
    // has gone.
    EXPECT_FALSE(Kelvo::FilePreparation::HasRunner());
    loaded->Unload(true);
}

// A bundle file that the workers read ahead is loaded at any moment of their reading: before they have begun, while
// they read it, and once they are preparing its files; and the engine's bundles may all go while they do.
TEST_F(ThreadingTest, ABundleReadAheadByTheWorkersLoadsWhateverTheyHaveDoneOfIt) {
    const Bytes packed = SlowBundle(6);
    const std::string path = Testing::TempFolder() / "ahead.kelvo3d";
    File::Write(path, packed);
    BackgroundTask::InitWorkers(_dispatcher);
    for (int round = 0; round < 12; ++round) {
        Kelvo::AssetBundle::PrepareAhead(path);
        // The pause grows from 0 to 33 ms in steps of 3, to meet the workers at different stages
        // of their reading.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
        // Every third round drops the bundles instead of loading one, while the workers may still
        // be reading.
        if (round % 3 == 2) {
            Kelvo::AssetBundle::UnloadAll(true);
            continue;
        }
        const Ref<Kelvo::AssetBundle> loaded = Kelvo::AssetBundle::LoadFromFile(path);
        EXPECT_EQ(loaded->GetAssetNames().size(), 6U) << round;
        EXPECT_TRUE(loaded->LoadAsset("Sheet0")) << round;
        EXPECT_TRUE(loaded->LoadAsset("Sheet5")) << round;
        loaded->Unload(true);
    }
    // This last one is never loaded, so the shutdown has to cope with a bundle nobody claimed.
    Kelvo::AssetBundle::PrepareAhead(path);
    BackgroundTask::ShutdownWorkers(60'000);
}

// The yield splits the routine: the part before it notes the starting thread, the part after it
// another one. The vector is written from both, one after the other, and has to outlive the
// routine.
Routine NoteThreads(std::vector<std::thread::id>* threads) {
    threads->push_back(std::this_thread::get_id());
    co_yield WaitForSeconds{0.002f};
    threads->push_back(std::this_thread::get_id());
    throw Exception("outer", std::make_exception_ptr(Exception("inner")));
}

// Taken by value, since a coroutine copies such parameters into its frame, while a reference could
// dangle after the first suspension.
Routine WaitFor(ThreadedCoroutine::Completion other) {
    co_yield other;
}

TEST_F(ThreadingTest, AThreadedRoutineKeepsItsFailureAndReleasesThoseWaitingOnIt) {
    Testing::ExpectLogged("Exception in thread: outer inner");
    LogCapture log;
    std::vector<std::thread::id> threads;
    ThreadedCoroutine failing(NoteThreads(&threads), true);
    ThreadedCoroutine waiting(WaitFor(failing.GetCompletion()), false);
    // Started first, so it is already waiting when the other routine begins. It must be released
    // even though that routine ends with an exception.
    waiting.Start();
    failing.Start();
    ASSERT_TRUE(Eventually([&] { return waiting.IsDone(); }));
    EXPECT_TRUE(failing.GetException());
    EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id(), Ne(std::this_thread::get_id())));
    EXPECT_THAT(log.Errors(), ElementsAre(EndsWith("Exception in thread: outer inner ")));
}

TEST_F(ThreadingTest, StopAllReleasesARoutineThatWouldWaitForEver) {
    // Its completion never arrives, so only StopAll can release the routine that waits on it.
    const ThreadedCoroutine neverStarted(nullptr, false);
    ThreadedCoroutine waiting(WaitFor(neverStarted.GetCompletion()), true);
    waiting.Start();
    EXPECT_FALSE(waiting.IsDone());
    ThreadedCoroutine::StopAll();
    EXPECT_TRUE(Eventually([&] { return waiting.IsDone(); }));
}

} // namespace
} // namespace Zemra::Zarar::Components::Threading
