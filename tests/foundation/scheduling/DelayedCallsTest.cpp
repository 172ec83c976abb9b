/*
 * Checks when calls put off by a delay, by frames or by seconds really run, and how a command
 * treats its parameter. The tests push time forward themselves, through Update, AdvanceByFrames or
 * RunFrames. Requests go to static functions; where frames drive the test, a dispatcher object has
 * to be created first to pass the frames on to them. Counter and the captured strings record what
 * ran and in which order.
 */
#include "foundation/scene/ReloadSurvivors.h"
#include "foundation/scheduling/Command.h"
#include "foundation/scheduling/DeferredCall.h"
#include "foundation/scheduling/DeferredCallDispatcher.h"
#include "foundation/scheduling/SetTimeout.h"
#include "foundation/scheduling/SetTimeoutDispatcher.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar {
namespace {

using testing::ElementsAre, testing::StartsWith;
using namespace Testing;
using namespace Builder::Components;
using namespace Core::DeferredCallManagement;
using Kelvo::GameObject;

class Counter : public Object {
    PLAIN_OBJECT(Counter, Object)

public:
    void Count() { ++Calls; }
    void CountAndPlanAgain() {
        ++Calls;
        // A delay of zero means a later pass, not the one now running, so a frame adds one count
        // instead of looping without end.
        DeferredCall::InvokeLater(0, {this, &Counter::CountAndPlanAgain});
    }

    int Calls = 0;
};

using DelayedCalls = SceneTest;

// Each step adds 0.125 s to a delay of 250 ms, so the first request still waits at 0.25 s and has
// run at 0.375 s. Had the repeats restarted the delay, the third step would still read 0; had they
// queued separately, the final count would exceed 1.
TEST_F(DelayedCalls, ABurstOfRequestsRunsOnceAfterTheFirstDelayHasPassed) {
    const auto counter = Make<Counter>();
    std::vector<int> calls;
    for (int step = 0; step < 3; ++step) {
        DeferredCall::InvokeLater(250, {counter, &Counter::Count});
        DeferredCall::Update(0.125);
        calls.push_back(counter->Calls);
    }
    DeferredCall::Update(10);
    EXPECT_THAT(calls, ElementsAre(0, 0, 1));
    EXPECT_EQ(counter->Calls, 1);
}

TEST_F(DelayedCalls, ADeferredCallMayFailOrPlanItselfAgain) {
    Testing::ExpectLogged("An error occured while executing deferred call. Exception: boom");
    DeferredCallDispatcher::Create(GameObject::Create());
    LogCapture log;
    const auto counter = Make<Counter>();
    DeferredCall::InvokeLater(0, [] { throw Exception("boom"); });
    // Requested after the failing call, so three counts in three frames show that the exception
    // did not keep later calls from running.
    DeferredCall::InvokeLater(0, {counter, &Counter::CountAndPlanAgain});
    RunFrames(3);
    EXPECT_EQ(counter->Calls, 3);
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("An error occured while executing deferred call.")));
}

TEST_F(DelayedCalls, TimeoutsFireInLaterStepsLatestFirst) {
    Testing::ExpectLogged("An error occurred during firing a timer. Exception: boom");
    SetTimeoutDispatcher::Create(GameObject::Create());
    EXPECT_TRUE(ReloadSurvivors::Contains(*GameObject::Find("SetTimeoutDispatcher")));
    LogCapture log;
    std::string fired;
    SetTimeoutFrames::Do([&] { fired += "third "; }, 3);
    SetTimeoutReal::Do([&] { fired += "early "; }, 0);
    SetTimeoutReal::Do([] { throw Exception("boom"); }, 0);
    // The inner timeout is added while timeouts are firing and has to wait for the next frame,
    // hence "chained" after the first bar.
    SetTimeoutReal::Do([&] { SetTimeoutReal::Do([&] { fired += "chained "; }, 0); }, 0);
    // Added after "early" but fired before it in the same frame, because the newest timeout goes
    // first.
    SetTimeoutReal::Do([&] { fired += "late "; }, 0.02f);
    const Task<> wait = SetTimeoutReal::WaitForSeconds(0.05f);

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(wait.IsCompleted());
        RunFrames();
        fired += "| ";
    }
    EXPECT_EQ(fired, "late early | chained | third | ");
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("An error occurred during firing a timer.")));
}

TEST_F(DelayedCalls, ATimeoutMayDropAllTheOthers) {
    SetTimeoutFrames::Do([] { ADD_FAILURE(); }, 1);
    // Being the newer of the two, CleanUp runs first and removes the failing timeout before its
    // turn. The second advance shows that nothing was left behind.
    SetTimeoutFrames::Do(SetTimeoutFrames::CleanUp, 1);
    SetTimeoutFrames::AdvanceByFrames(1);
    SetTimeoutFrames::AdvanceByFrames(1);
}

TEST_F(DelayedCalls, DispatchersNeedAParent) {
    EXPECT_EQ(FailureOf([] { DeferredCallDispatcher::Create(nullptr); }),
              "ArgumentException: DeferredCallDispatcher.Create: parent should not be null");
    EXPECT_EQ(FailureOf([] { SetTimeoutDispatcher::Create(nullptr); }),
              "ArgumentException: SetTimeoutDispatcher.Create: parent should not be null");
}

TEST(Command, ConvertsItsParameterAndLeavesTheAskingToTheBinding) {
    std::vector<std::string> opened;
    const auto open =
        Core::Command::Create<std::string>({Owner(), [&](const std::string& page) { opened.push_back(page); }});
    open->Execute("Acids");
    open->Execute(nullptr);
    EXPECT_THROW(open->Execute(5), InvalidCastException);
    EXPECT_THAT(opened, ElementsAre("Acids", ""));
    EXPECT_TRUE(open->CanExecute());
    EXPECT_EQ(open->GetParameterType().GetName(), "String");

    const auto counter = Make<Counter>();
    const auto close = Core::Command::Create({counter, &Counter::Count}, [] { return false; });
    // Execute does not consult the predicate, so the caller has to ask CanExecute first. Count
    // takes no parameter, and the 5 is dropped.
    close->Execute(5);
    EXPECT_FALSE(close->CanExecute());
    EXPECT_EQ(counter->Calls, 1);
}

} // namespace
} // namespace Zemra::Zarar
