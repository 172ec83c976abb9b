#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "platform/math/Vector.h"

namespace Zemra::Zarar::Views {

/// What the engine asks of the player's view.
class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    virtual Ptr<Kelvo::Camera> GetCamera() const = 0;
    virtual Kelvo::Vector3 GetEyeWorldPosition() const = 0;
    /// The angles that the camera rests at, or zero where none are set.
    virtual Kelvo::Vector3 GetDefaultCameraAngle() const = 0;
};

} // namespace Zemra::Zarar::Views
