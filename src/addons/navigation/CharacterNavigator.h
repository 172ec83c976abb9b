#pragma once

#include "foundation/environment/SceneConstants.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class NavMeshAgent;
}

namespace Zemra::Zarar::Components {

/// Glides a character to a place, facing the way it goes.
class CharacterNavigator : public Kelvo::Component {
    OBJECT(CharacterNavigator, Kelvo::Component)

public:
    /// The place is given in the parent's space. A move that is replaced never calls back.
    virtual void MoveTo(Kelvo::Vector3 localPosition, const Callback& onComplete);

    /// Metres a second.
    float Speed = 0;

protected:
    void StopGliding();
};

/// Takes a character over the navigation mesh, and glides where that has no way.
class NavMeshAgentNavigator : public CharacterNavigator {
    OBJECT(NavMeshAgentNavigator, CharacterNavigator)

public:
    void MoveTo(Kelvo::Vector3 localPosition, const Callback& onComplete) override;

    int Areas = Shared::NavMeshAreas::All;

protected:
    void OnStart() override { GetAgent(); }

private:
    Kelvo::NavMeshAgent& GetAgent();
    Routine WatchArrival(Callback onComplete);

    Weak<Kelvo::NavMeshAgent> _navMeshAgent;
    Routine _arrivalWatcher;
};

} // namespace Zemra::Zarar::Components
