/*
 * Implements small, largely independent components for sound volume, animator states, timed
 * events, mesh swaps and vertex colours, with helpers for copying objects and writing logs. Most
 * of the components are driven from outside: a lifecycle hook such as OnCreate or OnStart runs
 * them, or a method made known in Describe is called by name. The two swap components share one
 * static Swap, and the copying helpers rely on runtime type data instead of code for each class.
 */
#include "addons/utilities/SceneUtilities.h"

#include "foundation/random/Random.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/meshes/Mesh.h"

#include "kit/object/DeepCopy.h"
#include "kit/object/Member.h"
#include "platform/system/Debug.h"

void AudioSourceDefaultVolume::Describe(TypeBuilder<AudioSourceDefaultVolume>& type) {
    type.Field("Volume", &AudioSourceDefaultVolume::Volume).Field("AutoDetect", &AudioSourceDefaultVolume::AutoDetect);
}

// An existing component is returned untouched and currentVolume is then ignored. The first volume
// remembered therefore survives: after a call with 0.8, a later call with 0.2 still yields 0.8.
AudioSourceDefaultVolume& AudioSourceDefaultVolume::Ensure(Kelvo::GameObject& object, float currentVolume) {
    if (const auto existing = object.GetComponent<AudioSourceDefaultVolume>()) {
        return *existing;
    }
    const auto added = Make<AudioSourceDefaultVolume>();
    // Both fields are set before the component is attached. OnCreate reads AutoDetect, and if it
    // were still true there, the source's volume would replace the one passed in.
    added->AutoDetect = false;
    added->Volume = currentVolume;
    object.Attach(*added);
    return *added;
}

void AudioSourceDefaultVolume::OnCreate() {
    if (AutoDetect) {
        if (const auto source = GetComponent<Kelvo::AudioSource>()) {
            Volume = source->GetVolume();
        }
    }
}

void RandomIntSMB::Describe(TypeBuilder<RandomIntSMB>& type) {
    type.Field("MinValue", &RandomIntSMB::MinValue)
        .Field("MaxValue", &RandomIntSMB::MaxValue)
        .Field("IntegerID", &RandomIntSMB::IntegerID);
}

void RandomIntSMB::OnStateEnter(Kelvo::Animator& animator, int /*layer*/) {
    auto& random = Global<Zemra::Zarar::Helpers::Random>();
    // With MinValue 2 and MaxValue 5 the parameter becomes 2, 3 or 4. An equal or reversed pair
    // draws nothing and gives MinValue, so Range is not asked for an empty span.
    animator.SetInteger(IntegerID, MaxValue > MinValue ? random.Range(MinValue, MaxValue) : MinValue);
}

namespace Zemra::Zarar::Components {

void TimeEvent::Describe(TypeBuilder<TimeEvent>& type) {
    type.Field("dur", &TimeEvent::dur);
}

void TimeEvent::OnStart() {
    StartRoutine(Wait());
}

Routine TimeEvent::Wait() {
    // Even with no time to wait, the event comes in a later frame than the start.
    co_yield WaitForSeconds{dur};
    // The event is a member of this component, so it is raised before the removal, and nothing of
    // the component is used after that.
    isFinished();
    DestroyImmediate();
}

void EndAnimationTrigger::Describe(TypeBuilder<EndAnimationTrigger>& type) {
    type.Field("root", &EndAnimationTrigger::root).Method("EndAnim", &EndAnimationTrigger::EndAnim);
}

void EndAnimationTrigger::EndAnim() {
    GetGameObject().SendMessage("EndAnimation");
}

void EndAnimationTriggerSwap::Describe(TypeBuilder<EndAnimationTriggerSwap>& type) {
    // Swap names two functions here, one static with two arguments and one member with none. The
    // cast picks the member; without it the address would be ambiguous.
    type.Field("target1", &EndAnimationTriggerSwap::target1)
        .Field("target2", &EndAnimationTriggerSwap::target2)
        .Method("Swap", static_cast<void (EndAnimationTriggerSwap::*)()>(&EndAnimationTriggerSwap::Swap));
}

void EndAnimationTriggerSwap::Swap(Ptr<Kelvo::GameObject> hidden, Ptr<Kelvo::GameObject> shown) {
    const auto enable = [](Ptr<Kelvo::GameObject> root, bool isEnabled) {
        if (root) {
            for (const auto renderer : root->GetComponentsInChildren<Kelvo::SkinnedMeshRenderer>(true)) {
                renderer->SetEnabled(isEnabled);
            }
        }
    };
    // A renderer that lies under both objects ends up enabled, because showing comes second. Only
    // the renderers' enabled flags change, and an unset object is skipped, so one side may be left
    // empty.
    enable(hidden, false);
    enable(shown, true);
}

void AnimationTriggerSwapObject::Describe(TypeBuilder<AnimationTriggerSwapObject>& type) {
    type.Field("target1", &AnimationTriggerSwapObject::target1)
        .Field("target2", &AnimationTriggerSwapObject::target2)
        .Method("Swap", &AnimationTriggerSwapObject::Swap);
}

void VertexColorEditor::Describe(TypeBuilder<VertexColorEditor>& type) {
    type.Method("Execute", &VertexColorEditor::Execute);
}

void VertexColorEditor::Execute() {
    const auto filter = GetComponent<Kelvo::MeshFilter>();
    if (!filter || !filter->GetSharedMesh()) {
        return;
    }
    Kelvo::Mesh& mesh = *filter->GetSharedMesh();
    // The colours go into the shared mesh itself, so other objects that use the same mesh change
    // with it. The list needs one entry for each vertex: a mesh of 24 vertices gets 24 equal
    // colours.
    mesh.SetColors(std::vector<Kelvo::Color>(mesh.GetVertexCount(), m_VertexColor.ToColor()));
}

void TriggerGizmo::Describe(TypeBuilder<TriggerGizmo>& type) {
    type.Field("Helper_Color", &TriggerGizmo::Helper_Color);
}

} // namespace Zemra::Zarar::Components

namespace ObjectCloneHelper {

Ref<Object> Clone(Ptr<const Object> source) {
    if (!source) {
        return nullptr;
    }
    try {
        return Kit::DeepCopy(*source);
    } catch (const Exception&) {
        // Callers see one exception type for a failed copy, and the original exception travels
        // inside it as the cause.
        throw ArgumentException("The type must be serializable.\nParameter name: source", std::current_exception());
    }
}

Ptr<Kelvo::Component> CopyComponent(Kelvo::GameObject& destination, const Kelvo::Component& original) {
    // The runtime type chooses both the class added and the members walked below, so a component
    // passed as its base class is still copied as what it is.
    Kelvo::Component& copy = destination.AddComponent(original.RuntimeType());
    for (const Kit::Member* member : original.RuntimeType().GetMembers()) {
        // Methods and read-only members are passed over. State that a class does not describe
        // keeps the value that the new component was made with.
        if (member->Kind == Kit::MemberKind::Field && member->CanWrite()) {
            member->Set(copy, member->Get(Value(original)));
        }
    }
    return copy;
}

} // namespace ObjectCloneHelper

namespace Assets::Scripts::DebugHelper {

void Log(const std::string& message) {
    // Written as it stands: a message is no format, and braces in it are text.
    Kelvo::Debug::Log(message);
}

void LogFormat(const std::string& format, std::span<const Kit::Value> args) {
    Kelvo::Debug::Log(Kit::FormatValues(format, args));
}

} // namespace Assets::Scripts::DebugHelper
