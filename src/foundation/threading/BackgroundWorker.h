#pragma once

#include "foundation/threading/BackgroundTask.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

namespace Zemra::Zarar::Components::Threading {

/// The tasks that wait for a worker, oldest first.
class PendingTasks {
public:
    void Add(std::shared_ptr<BackgroundTask> task);
    /// Waits for a task; gives none once the queue is closed.
    std::shared_ptr<BackgroundTask> Take();
    /// Waits for the given time, or until the queue is closed.
    void Rest(std::chrono::milliseconds duration);
    /// Discards what is waiting, and lets all workers go.
    void Close();

private:
    std::mutex _lock;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<BackgroundTask>> _tasks;
    bool _isClosed = false;
};

/// One thread of the pool. The thread shares the worker, so that it can outlive the pool when a task hangs.
class BackgroundWorker : public std::enable_shared_from_this<BackgroundWorker> {
public:
    BackgroundWorker(std::shared_ptr<PendingTasks> tasks, IKelvoThreadDispatcher& dispatcher)
        : _tasks(std::move(tasks)), _dispatcher(&dispatcher) {}

    void Start(int index);
    /// Waits for the thread to end, the queue being closed. After the timeout it is abandoned.
    void Stop(std::chrono::milliseconds timeout);

private:
    void Run(const std::shared_ptr<BackgroundTask>& task);
    void Abandon();
    void InformExceptionOccured(const std::shared_ptr<BackgroundTask>& task, const std::exception_ptr& error);
    void InformTaskFinished(const std::shared_ptr<BackgroundTask>& task);
    void Post(std::function<void()> report, ExecutionSchedule schedule);

    std::shared_ptr<PendingTasks> _tasks;
    std::thread _thread;
    std::future<void> _ended;

    /// Guards the two members below. An abandoned worker has neither.
    std::mutex _lock;
    IKelvoThreadDispatcher* _dispatcher;
    std::shared_ptr<BackgroundTask> _currentTask;
};

} // namespace Zemra::Zarar::Components::Threading
