#pragma once

#include "kit/Kit.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Zemra::Zarar::Components::Threading {

/// Runs one routine on a thread of its own, sleeping through its waits. The routine must be a free
/// function that touches no counted object. Make and destroy this on the main thread.
class ThreadedCoroutine {
public:
    /// What another threaded routine yields to wait for the end of this one.
    struct Completion {
        VALUE_TYPE(Completion)

        std::shared_ptr<std::atomic<bool>> IsDone;
    };

    ThreadedCoroutine(Routine routine, bool startSynchronously);
    virtual ~ThreadedCoroutine() { Stop(); }

    /// Ends every threaded routine after its current step, also those started later.
    static void StopAll();

    void Start();
    /// Ends this one after its current step and waits for that. A subclass calls it in its destructor.
    void Stop();

    const Routine& GetRoutine() const { return _routine; }
    Completion GetCompletion() const { return {_isDone}; }
    bool IsDone() const { return *_isDone; }
    /// The routine's failure, once it is done.
    std::exception_ptr GetException() const { return IsDone() ? _exception : nullptr; }

protected:
    /// These are called on the routine's thread. The lengths are those at the time of `Start`.
    virtual float GetTimeDeltaTime() const { return _deltaTime; }
    virtual float GetTimeFixedDeltaTime() const { return _fixedDeltaTime; }
    virtual void LogError(const std::string& message);

private:
    bool Step();
    void Wait(const Yield& current) const;
    void Sleep(float seconds) const;
    bool IsStopped() const { return _isStopped || *_stopAllThreads; }

    Routine _routine;
    bool _startSynchronously;
    float _deltaTime = 0;
    float _fixedDeltaTime = 0;
    std::exception_ptr _exception;
    std::atomic<bool> _isStopped = false;
    std::shared_ptr<std::atomic<bool>> _isDone = std::make_shared<std::atomic<bool>>();
    std::shared_ptr<std::atomic<bool>> _stopAllThreads;
    std::thread _thread;
};

} // namespace Zemra::Zarar::Components::Threading
