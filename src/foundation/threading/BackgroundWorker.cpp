/*
 * Runs queued tasks on a thread of its own and settles who reports the outcome. The loop takes a
 * task, runs it, reports a failure and then the end, rests briefly and goes on until the queue is
 * closed. Whoever swaps _currentTask out under the lock, the thread after the action or Abandon
 * after a timeout, owns the result, so it is not reported by both. Reports go through Post, which
 * drops them once Abandon has cleared the dispatcher.
 */
#include "foundation/threading/BackgroundWorker.h"

#include "foundation/logging/DebugHelper.h"

#include <pthread.h>

namespace Zemra::Zarar::Components::Threading {
namespace {

/// The system keeps 15 characters of a thread's name, so the name gives way to the index.
void NameThisThread(int index) {
    // Thirteen letters and two digits make 15: index 3 gives "BackgroundTas03", and index 103
    // gives the same name.
    const std::string name = std::string("BackgroundTaskWorker").substr(0, 13) + Format("{0:D2}", index % 100);
    pthread_setname_np(pthread_self(), name.c_str());
}

/// An ordinary process may not raise a thread's priority, nor raise it again after lowering it. The batch
/// policy is the one way to give way that can be undone.
void SetPriorityOfThisThread(ThreadPriority priority) {
    // Both policies demand a static priority of 0, which the empty braces supply.
    const sched_param parameters{};
    pthread_setschedparam(pthread_self(), priority < ThreadPriority::Normal ? SCHED_BATCH : SCHED_OTHER, &parameters);
}

std::exception_ptr RunAction(const BackgroundTask& task) {
    std::exception_ptr error;
    SetPriorityOfThisThread(task.ThreadPriority);
    try {
        task.TaskAction();
    } catch (...) {
        // An exception that got past this point would end the packaged loop, and the worker would
        // take no more tasks.
        error = std::current_exception();
    }
    SetPriorityOfThisThread(ThreadPriority::Normal);
    return error;
}

} // namespace

void PendingTasks::Add(std::shared_ptr<BackgroundTask> task) {
    const std::scoped_lock lock(_lock);
    _tasks.push_back(std::move(task));
    // Resting workers wait on the same condition but heed only the closing. Waking a single thread
    // could pick one of those and leave an idle worker asleep beside a waiting task.
    _changed.notify_all();
}

std::shared_ptr<BackgroundTask> PendingTasks::Take() {
    std::unique_lock lock(_lock);
    _changed.wait(lock, [this] { return _isClosed || !_tasks.empty(); });
    // Tested before the queue is read, so a task added after Close is not handed out.
    if (_isClosed) {
        return nullptr;
    }
    auto task = std::move(_tasks.front());
    _tasks.pop_front();
    return task;
}

void PendingTasks::Rest(std::chrono::milliseconds duration) {
    std::unique_lock lock(_lock);
    _changed.wait_for(lock, duration, [this] { return _isClosed; });
}

void PendingTasks::Close() {
    const std::scoped_lock lock(_lock);
    _isClosed = true;
    _tasks.clear();
    _changed.notify_all();
}

void BackgroundWorker::Start(int index) {
    std::packaged_task<void()> loop([self = shared_from_this(), index]() mutable {
        // The worker owns _ended, whose shared state can hold this lambda. A share left in the
        // capture could thus keep the worker alive through itself; the local lets go when the loop
        // ends.
        const auto worker = std::move(self);
        NameThisThread(index);
        while (const auto task = worker->_tasks->Take()) {
            worker->Run(task);
            worker->_tasks->Rest(std::chrono::milliseconds(BackgroundTask::WorkerRestDuration));
        }
    });
    _ended = loop.get_future();
    _thread = std::thread(std::move(loop));
}

void BackgroundWorker::Stop(std::chrono::milliseconds timeout) {
    // A join has no timeout, so the wait is on the loop's future; once that is ready, the join has
    // little left to wait for.
    if (_ended.wait_for(timeout) == std::future_status::ready) {
        _thread.join();
    } else {
        _thread.detach();
        Abandon();
    }
}

void BackgroundWorker::Run(const std::shared_ptr<BackgroundTask>& task) {
    std::unique_lock lock(_lock);
    _currentTask = task;
    lock.unlock();

    const std::exception_ptr error = RunAction(*task);

    lock.lock();
    // Null means that Abandon took the task and has marked it cancelled, so a late result or error
    // is discarded.
    const bool wasGivenUp = std::exchange(_currentTask, nullptr) == nullptr;
    lock.unlock();
    if (wasGivenUp) {
        return;
    }
    if (error) {
        task->SetException(error);
        InformExceptionOccured(task, error);
    }
    // Set before the report, so that the callback finds the task finished.
    task->SetFinished();
    InformTaskFinished(task);
}

void BackgroundWorker::Abandon() {
    std::unique_lock lock(_lock);
    const auto task = std::exchange(_currentTask, nullptr);
    lock.unlock();

    if (task) {
        const auto error = std::make_exception_ptr(OperationCanceledException("The background task was cut short."));
        task->SetException(error);
        task->SetFinished();
        InformExceptionOccured(task, error);
    }
    // Cleared last, because the cancellation report above still needs the dispatcher.
    lock.lock();
    _dispatcher = nullptr;
}

void BackgroundWorker::InformExceptionOccured(const std::shared_ptr<BackgroundTask>& task,
                                              const std::exception_ptr& error) {
    if (const auto callback = task->OnExceptionOccured) {
        // The closure holds a share of the task, which keeps it alive until the dispatcher has run
        // the callback.
        Post([=] { callback(*task, error); }, task->EventsInvocationSchedule);
    }
}

void BackgroundWorker::InformTaskFinished(const std::shared_ptr<BackgroundTask>& task) {
    if (const auto callback = task->OnTaskFinished) {
        Post([=] { callback(*task); }, task->EventsInvocationSchedule);
    }
}

void BackgroundWorker::Post(std::function<void()> report, ExecutionSchedule schedule) {
    try {
        std::unique_lock lock(_lock);
        if (_dispatcher == nullptr) {
            return;
        }
        if (schedule == ExecutionSchedule::RightAway) {
            // Outside the lock: a callback that hangs must not hold up a shutdown.
            lock.unlock();
            report();
        } else {
            // Enqueued under the lock, so Abandon cannot clear the pointer and return, letting the
            // pool release the dispatcher, in the middle of this call.
            _dispatcher->EnqueueAction(std::move(report), schedule);
        }
    } catch (...) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "BackgroundTask", std::current_exception());
    }
}

} // namespace Zemra::Zarar::Components::Threading
