#pragma once

#include "platform/render/effects/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/statemachine/SlidexFsmAction.h"
#include "platform/tween/TweenArguments.h"

namespace Kelvo {
class BoxCollider;
class ReflectionProbe;
} // namespace Kelvo

// The actions that this system adds to the state-machine kit's catalogue.
namespace Ombrelk::Stepvisor::Actions {

/// Moves its target by a tween to a place, along a list of nodes, or along a named path of the scene.
class SlidexMoveTo_v2 : public SlidexFsmAction {
    OBJECT(SlidexMoveTo_v2, SlidexFsmAction)

public:
    NESTED_ENUM(AxisRestriction, none, x, y, z, xy, xz, yz);

    /// Where the editor lists it.
    static constexpr std::string_view Category = "Slidex";

    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmString Id;
    Kelvo::FsmGameObject TransformPosition;
    Kelvo::FsmVector3 VectorPosition;
    Kelvo::FsmFloat Time{1};
    Kelvo::FsmFloat Delay{0};
    Kelvo::FsmFloat Speed;
    Kelvo::Space Space = Kelvo::Space::World;
    Kelvo::EaseType EaseType = Kelvo::EaseType::Linear;
    Kelvo::LoopType LoopType = Kelvo::LoopType::None;
    Kelvo::FsmBool OrientToPath{true};
    Kelvo::FsmGameObject LookAtObject;
    Kelvo::FsmVector3 LookAtVector;
    Kelvo::FsmFloat LookTime;
    AxisRestriction Axis = AxisRestriction::none;
    Kelvo::FsmBool MoveToPath{true};
    Kelvo::FsmString PathName{""};
    Kelvo::FsmFloat LookAhead;
    /// The path's nodes; `Vectors` has one entry for each, an offset or, without an object, the place itself.
    std::vector<Kelvo::FsmGameObject> Transforms;
    std::vector<Kelvo::FsmVector3> Vectors;
    Kelvo::FsmBool Reverse{false};

    void OnEnter() override;

    /// The table that entering the state hands to the tweening kit; empty without a target.
    std::optional<Kelvo::TweenArguments> BuildArguments(int tweenId) const;

private:
    std::vector<Kelvo::Vector3> GetNodePoints(Kelvo::GameObject& target) const;
    void AddPath(Kelvo::TweenArguments& arguments, std::vector<Kelvo::Vector3> points) const;
};

/// Starts or stops a particle system, and after a delay switches it the other way.
class particleEmitterOnOff : public Kelvo::FsmAction {
    OBJECT(particleEmitterOnOff, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "GameObject";

    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmBool EmitOnOff{false};
    Kelvo::FsmFloat Delay{0};
    std::string FinishEvent;
    bool RealTime = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    Weak<Kelvo::ParticleSystem> _system;
    float _startTime = 0;
    float _timer = 0;
};

/// Gives a box collider a size and a centre.
class SetBoxColliderValues : public Kelvo::FsmAction {
    OBJECT(SetBoxColliderValues, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "GameObject";

    Kelvo::FsmVector3 Position{Kelvo::Vector3::Zero};
    Kelvo::FsmVector3 Size{Kelvo::Vector3::Zero};
    Weak<Kelvo::BoxCollider> BoxCollider;
    bool EveryFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void Apply();
};

/// Writes colours into a material colour changer, which passes them on to its renderer. The changer is named
/// by its fields, so that any component with fields of these names will do.
class SetMaterialColorChanger : public Kelvo::FsmAction {
    OBJECT(SetMaterialColorChanger, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "Material";

    Weak<Kelvo::Component> MaterialColorChanger;
    Kelvo::FsmColor SpecularColor;
    Kelvo::FsmColor EmissionColor;
    bool EveryFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void Apply();
};

/// Writes a highlight colour and amount into a material highlight changer.
class SetMaterialHighlightChanger : public Kelvo::FsmAction {
    OBJECT(SetMaterialHighlightChanger, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "Material";

    Weak<Kelvo::Component> MaterialHighlightChanger;
    Kelvo::FsmColor HighlightColor;
    Kelvo::FsmFloat HighlightAmount;
    bool EveryFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void Apply();
};

/// Sets how a particle system follows the scale of its objects.
class SetParticleSystem : public Kelvo::FsmAction {
    OBJECT(SetParticleSystem, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "Physics";

    Weak<Kelvo::ParticleSystem> ParticleSystem;
    Kelvo::ParticleScalingMode ScalingMode = Kelvo::ParticleScalingMode::Hierarchy;
    bool EveryFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void Apply();
};

/// Sets a reflection probe's intensity.
class SetReflectionProbe : public Kelvo::FsmAction {
    OBJECT(SetReflectionProbe, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "Lights";

    Weak<Kelvo::ReflectionProbe> ReflectionProbe;
    Kelvo::FsmFloat Intensity;
    bool EveryFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void Apply();
};

/// Branches on whether the run is in headset mode.
class VREnabled : public Kelvo::FsmAction {
    OBJECT(VREnabled, Kelvo::FsmAction)

public:
    /// Where the editor lists it.
    static constexpr std::string_view Category = "Logic";

    std::string IsTrue;
    std::string IsFalse;
    Kelvo::FsmBool StoreValue;

    /// Set by the start-up from the settings; until then the headset's display decides.
    static std::optional<bool>& OverrideVREnabled();
    static bool IsHeadsetMode();

    void OnEnter() override;
};

} // namespace Ombrelk::Stepvisor::Actions
