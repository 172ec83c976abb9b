#include "platform/scene/ComponentScheduler.h"

#include "platform/scene/FrameClock.h"
#include "platform/system/Debug.h"

namespace Kelvo {

namespace {

/// Only counts up, so it needs no reset.
std::uint64_t leavings = 0;

} // namespace

void ComponentScheduler::NoteLeaving() {
    ++leavings;
}

void ComponentScheduler::Enlist(Component& component) {
    for (std::size_t index = 0; index < _lists.size(); ++index) {
        const int bit = Component::BitOf(static_cast<Tick>(index));
        if (component._isStarted && ((component._declinedTicks | component._listedTicks) & bit) == 0) {
            component._listedTicks |= bit;
            _lists[index].emplace_back(component);
        }
    }
    if (!component._isStarted) {
        _starting.emplace_back(component);
    }
}

void ComponentScheduler::RunStarts() {
    while (!_starting.empty()) {
        for (const Ref<Component>& component : std::exchange(_starting, {})) {
            if (component->_isLive && !component->_isStarted) {
                component->_isStarted = true;
                Debug::Guard([&] { component->OnStart(); });
                Enlist(*component);
            }
        }
    }
}

void ComponentScheduler::Run(Tick tick) {
    RunStarts();
    const auto index = static_cast<std::size_t>(tick);
    std::vector<Ref<Component>>& list = _lists[index];
    const int bit = Component::BitOf(tick);
    // Static, so that the table is not laid out anew for each component that the round calls.
    static constexpr void (Component::* hooks[])() = {&Component::OnFixedUpdate, &Component::OnUpdate,
                                                      &Component::OnAnimate,     &Component::OnLateUpdate,
                                                      &Component::OnOverlay,     &Component::OnEndOfFrame};
    const auto hook = hooks[index];
    // A component leaves the list when it is no longer live, which it notes, or when its hook declines, which it
    // does only while it runs here.
    bool isLeft = false;
    // Hooks may add to the list; those components wait for the next round.
    for (std::size_t at = 0, count = list.size(); at < count; ++at) {
        Component& component = *list[at];
        if (component._isLive) {
            Debug::Guard([&] { (component.*hook)(); });
            isLeft |= (component._declinedTicks & bit) != 0;
        }
    }
    if (!isLeft && _leavingsLookedAt[index] == leavings) {
        return;
    }
    _leavingsLookedAt[index] = leavings;
    std::erase_if(list, [bit](const Ref<Component>& component) {
        const bool leaves = !component->_isLive || (component->_declinedTicks & bit) != 0;
        if (leaves) {
            component->_listedTicks &= ~bit;
        }
        return leaves;
    });
}

void ComponentScheduler::ScheduleDestruction(Entity& entity, float delay) {
    _destructions.push_back({entity, FrameClock::Current().Time + delay});
}

void ComponentScheduler::RunDestructions() {
    const double now = FrameClock::Current().Time + FrameClock::Tolerance;
    // Destruction hooks may add to the list.
    for (std::size_t index = 0; index < _destructions.size(); ++index) {
        const Ptr<Entity> target = _destructions[index].Target;
        if (target && _destructions[index].Time <= now) {
            target->DestroyImmediate();
        }
    }
    std::erase_if(_destructions, [](const Destruction& destruction) { return !destruction.Target; });
}

} // namespace Kelvo
