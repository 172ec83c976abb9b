#pragma once

#include "foundation/threading/IKelvoThreadDispatcher.h"
#include "platform/scene/Component.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace Zemra::Zarar::Components::Threading {

/// Runs actions from any thread on the main thread, one from each of its queues in each pass. The
/// dispatcher created last is the default one; it survives scene loads and engine reloads.
class KelvoThreadDispatcher : public Kelvo::Component, public IKelvoThreadDispatcher {
    PLAIN_OBJECT(KelvoThreadDispatcher, Kelvo::Component)

public:
    static constexpr const char* DefaultObjectName = "KelvoThreadDispatcher";

    /// Main thread only, since they may create the scene object; hand the dispatcher to other threads.
    static KelvoThreadDispatcher& DefaultInstance();
    static Kelvo::GameObject& DefaultGameObject() { return DefaultInstance().GetGameObject(); }

    /// Once the dispatcher is destroyed, actions are dropped.
    void EnqueueAction(std::function<void()> action,
                       ExecutionSchedule executionSchedule = ExecutionSchedule::NextUpdate) override;
    /// Takes the oldest action of one queue; empty when there is none.
    std::function<void()> GetNextAction(ExecutionSchedule executionSchedule);

protected:
    void OnCreate() override;
    void OnUpdate() override { RunNextAction(ExecutionSchedule::NextUpdate); }
    void OnFixedUpdate() override { RunNextAction(ExecutionSchedule::NextFixedUpdate); }
    void OnLateUpdate() override { RunNextAction(ExecutionSchedule::NextLateUpdate); }
    void OnDestroy() override;

private:
    struct Queue {
        std::mutex Lock;
        std::deque<std::function<void()>> Actions;
    };

    Queue* FindQueue(ExecutionSchedule schedule);
    void RunNextAction(ExecutionSchedule schedule);

    std::atomic<bool> _isDestroying = false;
    std::array<Queue, 3> _queues;
};

} // namespace Zemra::Zarar::Components::Threading
