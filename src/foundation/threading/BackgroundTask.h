#pragma once

#include "foundation/threading/IKelvoThreadDispatcher.h"
#include "kit/Kit.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace Zemra::Zarar::Components::Threading {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

/// Work for the pool of worker threads, with callbacks that come back through the dispatcher.
/// Make one with `std::make_shared` and fill it in before `Start`. A worker may be the last to let go
/// of the task, so its functions must capture plain data only, never a handle to a counted object.
class BackgroundTask : public std::enable_shared_from_this<BackgroundTask> {
public:
    static constexpr int MinWorkerCount = 1;
    /// Milliseconds.
    static constexpr int WorkerRestDuration = 10;
    static constexpr int HangDurationThreshold = 5000;

    /// The number of processors.
    static int GetMaxWorkerCount();
    /// What start-up asks for: two workers, unless the machine allows only one.
    static int GetDefaultWorkerCount() { return std::min(2, GetMaxWorkerCount()); }

    /// Starts the pool; a second call changes nothing. Main thread only, as is `ShutdownWorkers`.
    static void InitWorkers(Ptr<IKelvoThreadDispatcher> kelvoThreadDispatcher, int workerCount = 1);
    /// Drops the waiting tasks. A task that outlasts the timeout ends as failed, and its thread is left
    /// to finish unheard.
    static void ShutdownWorkers(int timeoutPerWorker = HangDurationThreshold);
    static bool IsInitialized();
    static int GetWorkerCount();
    static Ptr<IKelvoThreadDispatcher> GetKelvoThreadDispatcher();

    /// Queues the task, unless it is running already or the pool is shutting down.
    void Start();

    bool IsRunning() const { return _isRunning; }
    bool IsFinished() const { return _isFinished; }
    bool IsExceptionCaught() const { return GetException() != nullptr; }
    std::exception_ptr GetException() const;

    std::function<void()> TaskAction;
    ExecutionSchedule EventsInvocationSchedule = ExecutionSchedule::NextUpdate;
    Threading::ThreadPriority ThreadPriority = Threading::ThreadPriority::Normal;
    /// A failed task reports its failure first and then its end.
    std::function<void(BackgroundTask& task, std::exception_ptr error)> OnExceptionOccured;
    std::function<void(BackgroundTask& task)> OnTaskFinished;

private:
    friend class BackgroundWorker;

    void SetException(std::exception_ptr error);
    void SetFinished();

    std::atomic<bool> _isRunning = false;
    std::atomic<bool> _isFinished = false;
    mutable std::mutex _exceptionLock;
    std::exception_ptr _exception;
};

} // namespace Zemra::Zarar::Components::Threading
