#pragma once

#include "platform/widgets/events/UICamera.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// An event camera whose pointer is the gaze crosshair. Resting on a button starts the crosshair's dwell click.
class CrosshairUICamera : public Kelvo::UICamera {
    OBJECT(CrosshairUICamera, Kelvo::UICamera)

public:
    Kelvo::Vector2 GetLastInputPosition() override;
    /// With the dwell click, looking at a button for a while is how the learner presses it.
    bool IsAimedByResting() const override;

    Weak<Dependencies::OVR::Scripts::CrosshairComponent> Crosshair;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Weak<Kelvo::GameObject> _lastHoveredObject;
};

} // namespace Zemra::Zarar::Components
