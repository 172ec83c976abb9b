/*
 * Passes work to the main thread through three locked queues, one for each schedule that has to
 * wait. EnqueueAction appends to a queue, and the matching update pass takes one action from its
 * front, so five actions in one queue need five passes. OnCreate registers the component as the
 * default; OnDestroy raises a flag before it empties the queues, so that later actions are
 * dropped.
 */
#include "foundation/threading/KelvoThreadDispatcher.h"

#include "foundation/scene/ReloadSurvivors.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components::Threading {
namespace {

struct DefaultDispatcher {
    Weak<KelvoThreadDispatcher> Instance;
};

/// An argument-null error with the dispatcher's own message.
ArgumentNullException EmptyAction() {
    ArgumentNullException error("action");
    // Assigns only the base part: the message is replaced, while the error is still caught as an
    // ArgumentNullException.
    static_cast<Exception&>(error) = Exception("Cannot process empty action!\nParameter name: action");
    return error;
}

} // namespace

KelvoThreadDispatcher& KelvoThreadDispatcher::DefaultInstance() {
    // A reference, not a copy: OnCreate stores the new component here while it is being added, and
    // the lines below read it through the same name.
    const auto& instance = Global<DefaultDispatcher>().Instance;
    if (!instance) {
        Kelvo::GameObject::Create(DefaultObjectName).AddComponent<KelvoThreadDispatcher>();
    }
    if (instance->GetTransform().GetParent()) {
        instance->GetTransform().SetParent(nullptr);
        instance->GetGameObject().KeepAcrossSceneLoads();
    }
    return *instance;
}

void KelvoThreadDispatcher::EnqueueAction(std::function<void()> action, ExecutionSchedule executionSchedule) {
    // Comes before the test for an empty action, so after destruction even that is dropped without
    // an exception.
    if (_isDestroying) {
        return;
    }
    if (!action) {
        throw EmptyAction();
    }
    if (executionSchedule == ExecutionSchedule::RightAway) {
        action();
        return;
    }
    Queue* queue = FindQueue(executionSchedule);
    if (queue == nullptr) {
        throw ArgumentOutOfRangeException("Incorrect execution schedule in KelvoThreadDispatcher!\n"
                                          "Parameter name: action\nActual value was {0}.",
                                          static_cast<int>(executionSchedule));
    }
    const std::scoped_lock lock(queue->Lock);
    queue->Actions.push_back(std::move(action));
}

std::function<void()> KelvoThreadDispatcher::GetNextAction(ExecutionSchedule executionSchedule) {
    if (executionSchedule == ExecutionSchedule::RightAway) {
        throw InvalidOperationException("RighAway schedule should not be in any queue!");
    }
    std::function<void()> action;
    if (Queue* queue = FindQueue(executionSchedule)) {
        const std::scoped_lock lock(queue->Lock);
        if (!queue->Actions.empty()) {
            action = std::move(queue->Actions.front());
            queue->Actions.pop_front();
        }
    }
    return action;
}

void KelvoThreadDispatcher::OnCreate() {
    Global<DefaultDispatcher>().Instance = this;
    ReloadSurvivors::Add(GetGameObject());
    GetGameObject().KeepAcrossSceneLoads();
}

void KelvoThreadDispatcher::OnDestroy() {
    _isDestroying = true;
    for (Queue& queue : _queues) {
        const std::scoped_lock lock(queue.Lock);
        queue.Actions.clear();
    }
}

KelvoThreadDispatcher::Queue* KelvoThreadDispatcher::FindQueue(ExecutionSchedule schedule) {
    // The enumerators double as indexes: NextLateUpdate is 2, the last queue, and RightAway is 3,
    // which has none. A negative value turns into a huge index and gives null as well.
    const auto index = static_cast<std::size_t>(schedule);
    return index < _queues.size() ? &_queues[index] : nullptr;
}

void KelvoThreadDispatcher::RunNextAction(ExecutionSchedule schedule) {
    // The action runs after GetNextAction has released the lock, so it may enqueue further
    // actions, even into the same queue; those wait for a later pass.
    if (const auto action = GetNextAction(schedule)) {
        action();
    }
}

} // namespace Zemra::Zarar::Components::Threading
