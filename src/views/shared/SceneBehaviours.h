#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Shared::Components {

/// Switches the sky of an exploration scene between a light and a dark tint.
class ExplorationSceneElement : public Kelvo::Component {
    OBJECT(ExplorationSceneElement, Kelvo::Component)

public:
    void SetBackgroundToLight() { SetBackground(LightBackgroundTintColor); }
    void SetBackgroundToDark() { SetBackground(DarkBackgroundTintColor); }
    static void SetBackground(Kelvo::Color tint);

    /// These read the sky's present tint, as an aid to authors.
    void GrabLightBackgroundColor() { GrabBackgroundColor(LightBackgroundTintColor); }
    void GrabDarkBackgroundColor() { GrabBackgroundColor(DarkBackgroundTintColor); }
    static void GrabBackgroundColor(Kelvo::Color& tint);

    Kelvo::Color LightBackgroundTintColor{0.8f, 0.8f, 0.8f, 1};
    Kelvo::Color DarkBackgroundTintColor{0.2f, 0.2f, 0.2f, 1};
};

/// Turns its object towards a target each time that it is enabled.
class LookAt : public Kelvo::Component {
    OBJECT(LookAt, Kelvo::Component)

public:
    Weak<Kelvo::Transform> Target;
    /// Euler angles, applied afterwards in the object's own space.
    Kelvo::Vector3 RotationOffset;

protected:
    void OnEnable() override;
};

/// Keeps its object when its scene is unloaded.
class DontDestroyOnLoad : public Kelvo::Component {
    PLAIN_OBJECT(DontDestroyOnLoad, Kelvo::Component)

protected:
    void OnCreate() override { GetGameObject().KeepAcrossSceneLoads(); }
};

} // namespace Zemra::Zarar::Shared::Components
