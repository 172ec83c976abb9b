#pragma once

#include "engine/Forward.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components {

/// On a camera's object: the mouse swings the camera around its sibling "Target".
class MouseOrbit : public Kelvo::Component {
    OBJECT(MouseOrbit, Kelvo::Component)

public:
    /// Orbits the sibling "Target" of `transform` from now on, beginning at the present pose.
    void RecalculateDistance(Kelvo::Transform& transform);
    void DisableOrbit();

    /// Rests while a popup covers the screen; without an engine, works on "MainCamera" only.
    bool CheckEnabled = true;
    float Distance = 0;
    Weak<Kelvo::Transform> Target;
    /// Only while the left button is held.
    bool UseDragging = false;
    /// X is the yaw and Y the pitch.
    float XMaxLimit = 360;
    float XMinLimit = 0;
    float XSpeed = 0.5f;
    float YMaxLimit = 80;
    float YMinLimit = -20;
    float YSpeed = 0;

    Event<> OnUpdateTransform;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyPopupRule();
    void FollowMouse();
    Kelvo::Quaternion GetOrbitRotation() const { return Kelvo::Quaternion::Euler(_y, _x, 0); }
    Kelvo::Vector3 GetOrbitPosition() const;

    Weak<Interfaces::IPopupManager> _popupManager;
    Kelvo::Vector3 _delta;
    float _x = 0;
    float _y = 0;
    bool _mouseDown = false;
};

} // namespace Zemra::Zarar::Components
