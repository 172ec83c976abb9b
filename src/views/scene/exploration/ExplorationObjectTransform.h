#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Turns the pointer and the scroll wheel into requests to move, turn and scale an explored object. It only asks:
/// its owner decides what the object may do.
class ExplorationObjectTransform : public Kelvo::Component {
    OBJECT(ExplorationObjectTransform, Kelvo::Component)

public:
    float TranslateSpeedFactor = 0.5f;
    float TranslateSpeedFactorVR = 2;
    float RotateSpeedFactor = 10;
    float RotateSpeedFactorVR = 200;
    Kelvo::Vector3 TranslateSpeed = Kelvo::Vector3::One;
    Kelvo::Vector3 RotateSpeed = Kelvo::Vector3::One;
    float ScaleRate = 3;
    /// Scroll amounts outside these are ignored.
    float MinScale = 0;
    float MaxScale = 1;

    void OnStarted() { Started(); }

    Event<> Started;
    Event<Kelvo::Vector3> PositionChanging;
    Event<Kelvo::Vector3> RotationChanging;
    Event<float> ScaleChanging;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Translate(float deltaTime);
    void Rotate(float deltaTime);
    void Scale(float deltaTime);
    static bool IsHeadset();

    Kelvo::Vector3 _lastPosition;
};

} // namespace Zemra::Zarar::Components
