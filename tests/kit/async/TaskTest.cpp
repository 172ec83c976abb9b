/*
 * Drives coroutine tasks by hand: a test holds a TaskSource, passes its task to a coroutine and
 * completes the source when it wants the coroutine to go on. Results, failures and cancellation
 * then travel from the awaited task to the one awaiting it. A coroutine that is a member of an
 * object also depends on that object being alive when its input arrives.
 */
#include "kit/async/Task.h"

#include "support/Testing.h"

namespace {

class Worker : public Object {
public:
    Task<int> Double(Task<int> input) {
        ++Steps;
        const int value = co_await input;
        ++Steps;
        co_return value * 2;
    }

    // Tells how far Double got: 1 while it is suspended on its input, 2 once it has resumed.
    int Steps = 0;
};

Task<std::string> Report(Task<int> input) {
    try {
        co_return std::to_string(co_await input);
    } catch (const Exception& failure) {
        co_return TypeNameOf(failure);
    }
}

Routine WaitFor(Task<int> task) {
    co_yield task;
}

TEST(Task, RunsAtOnceAndGoesOnWhenItsInputArrives) {
    const auto worker = Make<Worker>();
    const TaskSource<int> source;
    int reported = 0;
    worker->Double(source.GetTask()).WhenDone({worker, [&](Task<int> task) { reported = task.GetResult(); }});
    // The collection runs while the task is pending, and nothing here keeps that task in a
    // variable, yet the callback must still come.
    FreeUnreferencedObjects();
    EXPECT_EQ(worker->Steps, 1);

    EXPECT_TRUE(source.SetResult(21));
    EXPECT_FALSE(source.SetResult(1));
    EXPECT_EQ(reported, 42);
    // The input is already complete, so the result is there at once; 42 also shows that the
    // refused 1 did not replace 21.
    EXPECT_EQ(worker->Double(source.GetTask()).GetResult(), 42);
}

TEST(Task, PassesAFailureUpTheChain) {
    const auto worker = Make<Worker>();
    const TaskSource<int> failing;
    const TaskSource<int> slow;
    const Task<std::string> report = Report(worker->Double(failing.GetTask()));
    // One failed input does not end the joint task: it stays open until the slow one is done too,
    // and only then is faulted.
    const Task<> all = WhenAll<int>({failing.GetTask(), slow.GetTask()});

    failing.SetException(std::make_exception_ptr(IOException("cut off")));
    EXPECT_EQ(report.GetResult(), "IOException");
    EXPECT_FALSE(all.IsCompleted());
    slow.SetResult(1);
    EXPECT_TRUE(all.IsFaulted());
}

TEST(Task, IsCancelledInsteadOfResumedOnceItsOwnerIsGone) {
    const TaskSource<int> source;
    // The worker is referenced only by this temporary, so the collection below frees it while
    // Double is suspended. Resuming would touch Steps in a destroyed object.
    const Task<std::string> report = Report(Make<Worker>()->Double(source.GetTask()));
    FreeUnreferencedObjects();
    source.SetResult(1);
    EXPECT_EQ(report.GetResult(), "OperationCanceledException");
}

TEST(Task, ThatNobodyCanCompleteReleasesThoseWhoWait) {
    const auto worker = Make<Worker>();
    // The source is gone at the end of this statement without having given a result.
    const Task<int> task = worker->Double(TaskSource<int>().GetTask());
    const Routine routine = WaitFor(task);
    ASSERT_TRUE(routine.MoveNext());

    EXPECT_TRUE(routine.GetCurrent().GetOperation().IsDone());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(worker->Steps, 1);
}

TEST(CancellationToken, CallsBackOnceAlsoForLateComers) {
    const auto source = Make<CancellationTokenSource>();
    int calls = 0;
    source->GetToken().Register({source, [&] { ++calls; }});
    source->Cancel();
    source->Cancel();
    // Registered after the cancellation, so it runs at once: 1 + 10 = 11. Had the second Cancel
    // called the first callback again, the sum would be 12.
    source->GetToken().Register({source, [&] { calls += 10; }});
    EXPECT_EQ(calls, 11);
    EXPECT_THROW(source->GetToken().ThrowIfCancellationRequested(), OperationCanceledException);
}

} // namespace
