#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// The moments of the simulation loop that diagnostics hook into. The simulation bootstrap raises them.
class IKelvoBehaviourObservable {
public:
    virtual ~IKelvoBehaviourObservable() = default;

    Event<> BeforeFixedUpdate;
    Event<> AfterFixedUpdate;
    Event<> BeforeAppQuit;
};

} // namespace Zemra::Zarar::Interfaces
