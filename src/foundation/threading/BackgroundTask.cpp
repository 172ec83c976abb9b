/*
 * Keeps one pool for the process: InitWorkers creates a queue and the threads that drain it, Start
 * hands a task to that queue, and a worker runs it and reports through the dispatcher. A queue
 * pointer that is not null is what counts as initialized, so it is atomic and can be read from
 * other threads. Shutdown closes the queue, waits for the workers one after another and resets the
 * pool, after which InitWorkers may be called again.
 */
#include "foundation/threading/BackgroundTask.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/threading/BackgroundWorker.h"
#include "platform/assets/FilePreparation.h"

namespace Zemra::Zarar::Components::Threading {
namespace {

/// The workers of the process. They stop with it, before anything that they use goes away.
struct WorkerPool {
    WorkerPool() { DebugHelper::PrepareForOtherThreads(); }
    ~WorkerPool() { Shutdown(BackgroundTask::HangDurationThreshold); }

    void Shutdown(int timeoutPerWorker) {
        if (Workers.empty() || ShutdownRequested.exchange(true)) {
            return;
        }
        Tasks.exchange(nullptr)->Close();
        // The timeout counts for each worker in turn: two hung workers at 5000 ms can hold the
        // caller for about 10 seconds.
        for (const auto& worker : Workers) {
            worker->Stop(std::chrono::milliseconds(timeoutPerWorker));
        }
        Workers.clear();
        // Released only after the loop, when each worker has either ended or been abandoned with
        // its plain pointer to the dispatcher cleared.
        Dispatcher = nullptr;
        ShutdownRequested = false;
    }

    Ref<IKelvoThreadDispatcher> Dispatcher;
    std::vector<std::shared_ptr<BackgroundWorker>> Workers;
    std::atomic<std::shared_ptr<PendingTasks>> Tasks;
    std::atomic<bool> ShutdownRequested = false;
};

} // namespace

int BackgroundTask::GetMaxWorkerCount() {
    // The library may report 0 when the number of processors is unknown; the lower bound then
    // makes it 1.
    static const int count = std::max(MinWorkerCount, static_cast<int>(std::thread::hardware_concurrency()));
    return count;
}

void BackgroundTask::InitWorkers(Ptr<IKelvoThreadDispatcher> kelvoThreadDispatcher, int workerCount) {
    auto& pool = Global<WorkerPool>();
    if (pool.ShutdownRequested) {
        throw InvalidOperationException("BackgroundTask is shutting down. InitWorker is not permitted!");
    }
    if (!kelvoThreadDispatcher) {
        throw ArgumentNullException("kelvoThreadDispatcher");
    }
    // Tested before the range, so a repeated call with an unusable worker count returns quietly,
    // while a null dispatcher throws even then.
    if (IsInitialized()) {
        return;
    }
    if (workerCount < MinWorkerCount || workerCount > GetMaxWorkerCount()) {
        throw ArgumentOutOfRangeException("workerCount could not less than {0} or greater than {1}!\n"
                                          "Parameter name: workerCount\nActual value was {2}.",
                                          MinWorkerCount, GetMaxWorkerCount(), workerCount);
    }
    pool.Dispatcher = kelvoThreadDispatcher;
    pool.Tasks = std::make_shared<PendingTasks>();
    for (int index = 0; index < workerCount; ++index) {
        pool.Workers.push_back(std::make_shared<BackgroundWorker>(pool.Tasks.load(), *kelvoThreadDispatcher));
        pool.Workers.back()->Start(index);
    }
    // A bundle's files are unpacked and decoded here while the main thread goes on; what no worker has begun on by
    // the time it is needed, the main thread prepares itself.
    Kelvo::FilePreparation::SetRunner([](std::function<void()> work) {
        if (IsInitialized()) {
            const auto task = std::make_shared<BackgroundTask>();
            task->TaskAction = std::move(work);
            task->Start();
        }
    });
}

void BackgroundTask::ShutdownWorkers(int timeoutPerWorker) {
    // A bundle's files that nobody has taken by now never will be, so that no worker keeps the exit waiting.
    if (IsInitialized()) {
        Kelvo::FilePreparation::SetRunner(nullptr);
    }
    Global<WorkerPool>().Shutdown(timeoutPerWorker);
}

bool BackgroundTask::IsInitialized() {
    return Global<WorkerPool>().Tasks.load() != nullptr;
}

int BackgroundTask::GetWorkerCount() {
    return static_cast<int>(Global<WorkerPool>().Workers.size());
}

Ptr<IKelvoThreadDispatcher> BackgroundTask::GetKelvoThreadDispatcher() {
    return Global<WorkerPool>().Dispatcher;
}

void BackgroundTask::Start() {
    auto& pool = Global<WorkerPool>();
    // Read before the flag: a shutdown raises the flag first and clears the queue second, so a
    // null found while it is still running leads to the quiet return, not to the exception. The
    // local share also keeps the queue alive if a shutdown swaps it out meanwhile.
    const auto tasks = pool.Tasks.load();
    if (IsRunning() || pool.ShutdownRequested) {
        return;
    }
    if (!tasks) {
        throw InvalidOperationException("BackgroundTask is not initialized!");
    }
    if (!TaskAction) {
        throw InvalidOperationException("TaskAction is null!");
    }
    // Of two threads that both got past the test above, only the one that turns the flag from
    // false to true queues the task.
    if (!_isRunning.exchange(true)) {
        tasks->Add(shared_from_this());
    }
}

std::exception_ptr BackgroundTask::GetException() const {
    const std::scoped_lock lock(_exceptionLock);
    return _exception;
}

void BackgroundTask::SetException(std::exception_ptr error) {
    const std::scoped_lock lock(_exceptionLock);
    _exception = std::move(error);
}

void BackgroundTask::SetFinished() {
    _isRunning = false;
    _isFinished = true;
}

} // namespace Zemra::Zarar::Components::Threading
