#pragma once

#include "core/properties/IDependencyObject.h"

namespace Zemra::Zarar::Helpers {

/// A paused simulation is silent and still runs; a frozen one stands still as well.
ENUM(PauseState, Play, Pause, Freeze);

} // namespace Zemra::Zarar::Helpers

namespace Zemra::Zarar::Interfaces {

/// Holds whether the simulation is playing, paused or frozen.
class IPauseManager : public virtual IDependencyObject {
public:
    /// Starts the player; the present time scale is the one to return to after a freeze.
    virtual void Initialize() = 0;
    virtual Helpers::PauseState GetState() const = 0;
    virtual void SetState(Helpers::PauseState state) = 0;
};

} // namespace Zemra::Zarar::Interfaces
