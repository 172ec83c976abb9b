/*
 * Actions for a state machine: each does its work when its state is entered and then finishes,
 * stays on to repeat it every frame, or waits for a delay. The tween move turns its fields into a
 * table of named arguments and hands that to the tweening kit. The setters share one pattern, in
 * which OnEnter and OnUpdate both call Apply and `EveryFrame` decides whether the action stays
 * active. Fields are read through Read, whose second argument stands in for an unset value, while
 * IsNone is asked where unset must mean "leave alone". The headset branch rests on a global
 * override that other code can set.
 */
#include "addons/statemachine/CustomActions.h"

#include "platform/headset/Headset.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Light.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenPath.h"

using Kelvo::Vector3;

namespace Ombrelk::Stepvisor::Actions {
namespace {

// An empty value means that nothing has been decided, which differs from an override of false.
struct HeadsetOverride {
    std::optional<bool> Value;
};

/// Where an object lies in the space that a move of `target` is written in.
Vector3 PlaceFor(const Kelvo::GameObject& target, const Kelvo::GameObject& place, Kelvo::Space space) {
    // A local position is relative to the parent, so the place is converted into the space of the
    // target's parent, not of the target. With an unturned, unscaled parent at (10, 0, 0), a place
    // at (12, 0, 0) becomes (2, 0, 0). Without a parent, local and world space are the same.
    const Ptr<Kelvo::Transform> parent = target.GetTransform().GetParent();
    const Vector3 position = place.GetTransform().GetPosition();
    return space == Kelvo::Space::World || !parent ? position : parent->InverseTransformPoint(position);
}

/// A reference that names only an object, as a bundle may give it, means that object's changer of the kind.
Kelvo::Component& FindChanger(Kelvo::Component& given, std::string_view typeName) {
    // The type is compared by its exact name. If the object has no component of that name, the
    // given one is returned, and WriteField then decides whether its fields fit.
    if (given.RuntimeType().GetName() == typeName) {
        return given;
    }
    const Ptr<Kelvo::Component> found = given.GetGameObject().GetComponent(typeName);
    return found ? *found : given;
}

/// The fields of the menu's changers, written through their description by name.
void WriteField(Kelvo::Component& component, std::string_view name, const Kit::Value& value) {
    // The field is looked up at run time, so a wrong name shows up only here; the exception keeps
    // it from passing unnoticed.
    const Ptr<const Kit::Member> member = component.RuntimeType().FindMember(name);
    if (!member) {
        throw ArgumentException("{0} has no field {1}.", component.RuntimeType().GetFullName(), name);
    }
    member->Set(component, value);
}

} // namespace

// The described names are what a lookup by name finds, and they differ from the members' names:
// `Target`, for one, is known as "gameObject".
void SlidexMoveTo_v2::Describe(TypeBuilder<SlidexMoveTo_v2>& type) {
    type.Field("gameObject", &SlidexMoveTo_v2::Target)
        .Field("id", &SlidexMoveTo_v2::Id)
        .Field("transformPosition", &SlidexMoveTo_v2::TransformPosition)
        .Field("vectorPosition", &SlidexMoveTo_v2::VectorPosition)
        .Field("time", &SlidexMoveTo_v2::Time)
        .Field("delay", &SlidexMoveTo_v2::Delay)
        .Field("speed", &SlidexMoveTo_v2::Speed)
        .Field("space", &SlidexMoveTo_v2::Space)
        .Field("easeType", &SlidexMoveTo_v2::EaseType)
        .Field("loopType", &SlidexMoveTo_v2::LoopType)
        .Field("orientToPath", &SlidexMoveTo_v2::OrientToPath)
        .Field("lookAtObject", &SlidexMoveTo_v2::LookAtObject)
        .Field("lookAtVector", &SlidexMoveTo_v2::LookAtVector)
        .Field("lookTime", &SlidexMoveTo_v2::LookTime)
        .Field("axis", &SlidexMoveTo_v2::Axis)
        .Field("moveToPath", &SlidexMoveTo_v2::MoveToPath)
        .Field("pathName", &SlidexMoveTo_v2::PathName)
        .Field("lookAhead", &SlidexMoveTo_v2::LookAhead)
        .Field("transforms", &SlidexMoveTo_v2::Transforms)
        .Field("vectors", &SlidexMoveTo_v2::Vectors)
        .Field("reverse", &SlidexMoveTo_v2::Reverse);
}

void SlidexMoveTo_v2::OnEnter() {
    const Ptr<Kelvo::GameObject> target = EnterTween(Target, Kelvo::TweenKind::Move, LoopType != Kelvo::LoopType::None);
    if (!target) {
        return;
    }
    // BuildArguments resolves the target again and is empty only without one, which the check
    // above has ruled out.
    BuildArguments(GetTweenId())->StartMove(*target);
}

// Only builds the table and starts nothing. The id goes into the parameters of both the start and
// the completion callback, so that they can tell which tween they belong to.
std::optional<Kelvo::TweenArguments> SlidexMoveTo_v2::BuildArguments(int tweenId) const {
    const Ptr<Kelvo::GameObject> target = GetTarget(Target);
    if (!target) {
        return std::nullopt;
    }
    Vector3 destination = Read(VectorPosition, Vector3::Zero);
    if (const Ptr<Kelvo::GameObject> place = Read(TransformPosition).Get()) {
        // With a place object the vector is an offset from it; without one it is the destination
        // itself. An object at (1, 0, 0) and a vector of (0, 2, 0) give (1, 2, 0), or (0, 2, 0) if
        // the object is missing.
        destination = destination + PlaceFor(*target, *place, Space);
    }

    Kelvo::TweenArguments arguments;
    arguments.Add("position", destination);
    // Either a time or a speed is passed, not both; a speed that is set wins over the time.
    if (Speed.IsNone()) {
        arguments.Add("time", Read(Time, 1.0f));
    } else {
        arguments.Add("speed", Read(Speed));
    }
    // The callbacks are given by name, so renaming those methods means changing these strings too.
    // An axis of `none` is sent as empty text, not as the word.
    arguments.Add("delay", Read(Delay, 0.0f))
        .Add("easetype", EaseType)
        .Add("looptype", LoopType)
        .Add("oncomplete", "SlidexOnComplete")
        .Add("oncompleteparams", tweenId)
        .Add("onstart", "SlidexOnStart")
        .Add("onstartparams", tweenId)
        .Add("ignoretimescale", Read(RealTime, false))
        .Add("name", Read(Id, std::string()))
        .Add("islocal", Space == Kelvo::Space::Self)
        .Add("axis", Axis == AxisRestriction::none ? std::string() : ToText(Axis));
    // Unset leaves the key out of the table altogether, which is not the same as passing false.
    if (!OrientToPath.IsNone()) {
        arguments.Add("orienttopath", Read(OrientToPath));
    }
    const Ptr<Kelvo::GameObject> lookAt = Read(LookAtObject).Get();
    if (lookAt || !LookAtVector.IsNone()) {
        const Vector3 offset = Read(LookAtVector, Vector3::Zero);
        // The object's position is read once, when the table is built, so the look target does not
        // follow an object that moves later. Without an object the vector is itself the point to
        // look at.
        arguments.Add("looktarget", lookAt ? lookAt->GetTransform().GetPosition() + offset : offset);
        arguments.Add("looktime", Read(LookTime, 0.0f));
    }
    // A single node makes no path; it is ignored, and a named path may still be used.
    if (Transforms.size() >= 2) {
        AddPath(arguments, GetNodePoints(*target));
    }
    // A node list and a named path would both give the path; the node list, being the more specific, wins.
    if (const std::string pathName = Read(PathName, std::string()); !pathName.empty() && Transforms.size() < 2) {
        // A named path is fetched already reversed, whereas a node list is reversed in
        // GetNodePoints.
        AddPath(arguments, Read(Reverse, false) ? Kelvo::TweenPath::GetPathReversed(pathName)
                                                : Kelvo::TweenPath::GetPath(pathName));
    }
    return arguments;
}

std::vector<Vector3> SlidexMoveTo_v2::GetNodePoints(Kelvo::GameObject& target) const {
    const bool isReversed = Read(Reverse, false);
    const size_t count = Transforms.size();
    std::vector<Vector3> points(count);
    for (size_t node = 0; node < count; ++node) {
        // `Vectors` may be shorter than `Transforms`: a node without an entry has no offset, and
        // surplus entries are not read.
        const Vector3 offset = node < Vectors.size() ? Read(Vectors[node], Vector3::Zero) : Vector3::Zero;
        Vector3 point = offset;
        if (const Ptr<Kelvo::GameObject> object = Read(Transforms[node]).Get()) {
            const bool isSelf = Space == Kelvo::Space::Self;
            // A reversed move in Self space takes the node's own local position; the other cases
            // go through PlaceFor. Both give the same point when node and target share a parent.
            point =
                (isSelf && isReversed ? object->GetTransform().GetLocalPosition() : PlaceFor(target, *object, Space)) +
                offset;
        }
        // Reversing mirrors the index: of three nodes, node 0 goes to place 2 and node 2 to place
        // 0. The offset stays with its node.
        points[isReversed ? count - 1 - node : node] = point;
    }
    return points;
}

// Both kinds of path end here. The "position" entry made earlier stays in the table beside the
// path.
void SlidexMoveTo_v2::AddPath(Kelvo::TweenArguments& arguments, std::vector<Vector3> points) const {
    arguments.Add("path", std::move(points))
        .Add("movetopath", Read(MoveToPath, true))
        .Add("lookahead", Read(LookAhead, 1.0f));
}

void particleEmitterOnOff::Describe(TypeBuilder<particleEmitterOnOff>& type) {
    type.Field("gameObject", &particleEmitterOnOff::Target)
        .Field("emitOnOff", &particleEmitterOnOff::EmitOnOff)
        .Field("delay", &particleEmitterOnOff::Delay)
        .Field("finishEvent", &particleEmitterOnOff::FinishEvent)
        .Field("realTime", &particleEmitterOnOff::RealTime);
}

void particleEmitterOnOff::OnEnter() {
    const Ptr<Kelvo::GameObject> target = GetTarget(Target);
    // A missing target or system does not end the action: the delay still runs and the event is
    // still sent.
    _system = target ? target->GetComponent<Kelvo::ParticleSystem>() : nullptr;
    if (_system) {
        Read(EmitOnOff, false) ? _system->Play() : _system->Stop();
    }
    // Without a delay there is no switch back and `FinishEvent` is not sent; the system stays as
    // it was just set.
    if (Read(Delay, 0.0f) <= 0) {
        Finish();
        return;
    }
    // Both clocks start afresh on each entry, so that time from an earlier visit to the state does
    // not count.
    _startTime = Kelvo::Time::GetRealtimeSinceStartup();
    _timer = 0;
}

void particleEmitterOnOff::OnUpdate() {
    _timer += Kelvo::Time::GetDeltaTime();
    // The timer adds up frame times, which follow the game's time scale; the real-time clock runs
    // on while the game is slowed or paused.
    const float elapsed = RealTime ? Kelvo::Time::GetRealtimeSinceStartup() - _startTime : _timer;
    // The delay has to be exceeded, not just reached. It is read on each update, so a change
    // during the wait takes effect.
    if (elapsed <= Read(Delay, 0.0f)) {
        return;
    }
    if (_system) {
        Read(EmitOnOff, false) ? _system->Stop() : _system->Play();
    }
    // Finishes before sending the event, since the event may take the machine out of this state.
    Finish();
    SendEvent(FinishEvent);
}

void SetBoxColliderValues::Describe(TypeBuilder<SetBoxColliderValues>& type) {
    type.Field("position", &SetBoxColliderValues::Position)
        .Field("size", &SetBoxColliderValues::Size)
        .Field("boxCollider", &SetBoxColliderValues::BoxCollider)
        .Field("everyFrame", &SetBoxColliderValues::EveryFrame);
}

void SetBoxColliderValues::OnEnter() {
    Apply();
    // Finishing ends the updates, so without `EveryFrame` the values are written once.
    if (!EveryFrame) {
        Finish();
    }
}

void SetBoxColliderValues::OnUpdate() {
    Apply();
}

void SetBoxColliderValues::Apply() {
    // Without a collider nothing is written, but the action still finishes as usual. An unset size
    // or position is read as zero and written as such.
    if (BoxCollider) {
        BoxCollider->SetSize(Read(Size, Vector3::Zero));
        BoxCollider->SetCenter(Read(Position, Vector3::Zero));
    }
}

void SetMaterialColorChanger::Describe(TypeBuilder<SetMaterialColorChanger>& type) {
    type.Field("MaterialColorChanger", &SetMaterialColorChanger::MaterialColorChanger)
        .Field("SpecularColor", &SetMaterialColorChanger::SpecularColor)
        .Field("EmissionColor", &SetMaterialColorChanger::EmissionColor)
        .Field("EveryFrame", &SetMaterialColorChanger::EveryFrame);
}

void SetMaterialColorChanger::OnEnter() {
    Apply();
    if (!EveryFrame) {
        Finish();
    }
}

void SetMaterialColorChanger::OnUpdate() {
    Apply();
}

void SetMaterialColorChanger::Apply() {
    // The changer is looked up on every call, so with `EveryFrame` a changer added to the object
    // later is found too. The reference itself must be set.
    Kelvo::Component& changer = FindChanger(*MaterialColorChanger, "MaterialColorChanger");
    // An unset colour leaves the changer's field as it is, so one colour can be written without
    // touching the other.
    if (!SpecularColor.IsNone()) {
        WriteField(changer, "SpecularColor", Read(SpecularColor));
    }
    if (!EmissionColor.IsNone()) {
        WriteField(changer, "EmissionColor", Read(EmissionColor));
    }
}

void SetMaterialHighlightChanger::Describe(TypeBuilder<SetMaterialHighlightChanger>& type) {
    type.Field("MaterialHighlightChanger", &SetMaterialHighlightChanger::MaterialHighlightChanger)
        .Field("HighlightColor", &SetMaterialHighlightChanger::HighlightColor)
        .Field("HighlightAmount", &SetMaterialHighlightChanger::HighlightAmount)
        .Field("EveryFrame", &SetMaterialHighlightChanger::EveryFrame);
}

void SetMaterialHighlightChanger::OnEnter() {
    Apply();
    if (!EveryFrame) {
        Finish();
    }
}

void SetMaterialHighlightChanger::OnUpdate() {
    Apply();
}

void SetMaterialHighlightChanger::Apply() {
    Kelvo::Component& changer = FindChanger(*MaterialHighlightChanger, "MaterialHighlightChanger");
    if (!HighlightColor.IsNone()) {
        WriteField(changer, "HighlightColor", Read(HighlightColor));
    }
    // Colour and amount are checked separately, so an action may fade the amount each frame and
    // keep the colour that is there.
    if (!HighlightAmount.IsNone()) {
        WriteField(changer, "HighlightAmount", Read(HighlightAmount));
    }
}

void SetParticleSystem::Describe(TypeBuilder<SetParticleSystem>& type) {
    type.Field("ParticleSystem", &SetParticleSystem::ParticleSystem)
        .Field("ScalingMode", &SetParticleSystem::ScalingMode)
        .Field("EveryFrame", &SetParticleSystem::EveryFrame);
}

void SetParticleSystem::OnEnter() {
    Apply();
    if (!EveryFrame) {
        Finish();
    }
}

void SetParticleSystem::OnUpdate() {
    Apply();
}

void SetParticleSystem::Apply() {
    // The mode is a plain value with no unset state, so it is written on every call.
    ParticleSystem->ScalingMode = ScalingMode;
}

void SetReflectionProbe::Describe(TypeBuilder<SetReflectionProbe>& type) {
    type.Field("ReflectionProbe", &SetReflectionProbe::ReflectionProbe)
        .Field("Intensity", &SetReflectionProbe::Intensity)
        .Field("EveryFrame", &SetReflectionProbe::EveryFrame);
}

void SetReflectionProbe::OnEnter() {
    Apply();
    if (!EveryFrame) {
        Finish();
    }
}

void SetReflectionProbe::OnUpdate() {
    Apply();
}

void SetReflectionProbe::Apply() {
    // An unset intensity is read as 0 and written, unlike the unset fields of the material
    // changers, which are skipped.
    ReflectionProbe->Intensity = Read(Intensity, 0.0f);
}

void VREnabled::Describe(TypeBuilder<VREnabled>& type) {
    type.Field("IsTrue", &VREnabled::IsTrue)
        .Field("IsFalse", &VREnabled::IsFalse)
        .Field("StoreValue", &VREnabled::StoreValue);
}

// Returns a reference to the shared value, so a caller can set the override or clear it again.
std::optional<bool>& VREnabled::OverrideVREnabled() {
    return Global<HeadsetOverride>().Value;
}

bool VREnabled::IsHeadsetMode() {
    // An override of false wins even while the display is on. The headset is asked in either case,
    // because the argument of `value_or` is evaluated before the call.
    return OverrideVREnabled().value_or(Kelvo::Headset::Current().IsDisplayEnabled());
}

void VREnabled::OnEnter() {
    // Asked once, so the stored value and the event sent cannot disagree.
    const bool isHeadsetMode = IsHeadsetMode();
    // Stored before the event goes out, so that the state it leads to can already read the value.
    Write(StoreValue, isHeadsetMode);
    Finish();
    SendEvent(isHeadsetMode ? IsTrue : IsFalse);
}

} // namespace Ombrelk::Stepvisor::Actions
