#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

/// Keeps, for each hook of the frame, the components that want it, in the order in which they started.
/// It also holds what waits to be destroyed.
class ComponentScheduler {
public:
    using Tick = Component::Tick;

    static ComponentScheduler& Current() { return Global<ComponentScheduler>(); }

    /// For a component that has just been enabled. Disabled ones drop out by themselves.
    void Enlist(Component& component);
    /// For a component that is no longer live: each list looks for those that leave it at its next round, which
    /// it otherwise leaves out, since a list that nobody has left holds only components that stay.
    static void NoteLeaving();
    void RunStarts();
    void Run(Tick tick);

    void ScheduleDestruction(Entity& entity, float delay);
    void RunDestructions();

private:
    struct Destruction {
        Weak<Entity> Target;
        double Time;
    };

    std::vector<Ref<Component>> _starting;
    std::array<std::vector<Ref<Component>>, static_cast<std::size_t>(Tick::Count)> _lists;
    /// For each list, how many components had left anywhere when it last looked for those that leave it.
    std::array<std::uint64_t, static_cast<std::size_t>(Tick::Count)> _leavingsLookedAt{};
    std::vector<Destruction> _destructions;
};

} // namespace Kelvo
