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
    void RunStarts();
    void Run(Tick tick);

    void ScheduleDestruction(Entity& entity, float delay);
    void RunDestructions();

private:
    struct Destruction {
        Weak<Entity> Target;
        double Time;
    };

    static void Call(Component& component, Tick tick);

    std::vector<Ref<Component>> _starting;
    std::array<std::vector<Ref<Component>>, static_cast<std::size_t>(Tick::Count)> _lists;
    std::vector<Destruction> _destructions;
};

} // namespace Kelvo
