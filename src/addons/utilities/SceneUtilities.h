#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

// Small components that content places on the objects of scenes and templates, and the helpers beside them.

/// Keeps the volume that an author gave a sound, so that the switches scale from it and not from what they set.
class AudioSourceDefaultVolume : public Kelvo::Component {
    OBJECT(AudioSourceDefaultVolume, Kelvo::Component)

public:
    /// The component of the source's object, made from the source's present volume when missing.
    static AudioSourceDefaultVolume& Ensure(Kelvo::GameObject& object, float currentVolume);

    float Volume = 1;
    /// Take `Volume` from the source on the same object when the component is made.
    bool AutoDetect = true;

protected:
    void OnCreate() override;
};

/// Plays a random integer into an animator parameter when its state is entered.
class RandomIntSMB : public Kelvo::StateMachineBehaviour {
    OBJECT(RandomIntSMB, Kelvo::StateMachineBehaviour)

public:
    void OnStateEnter(Kelvo::Animator& animator, int layer) override;

    int MinValue = 0;
    /// Not reached.
    int MaxValue = 0;
    std::string IntegerID;
};

class QuickStartFinalizer : public Kelvo::Component {
    PLAIN_OBJECT(QuickStartFinalizer, Kelvo::Component)
};

/// The hooks of an automated run; the bootstrapper finds them on "SimulationIndex".
class IAutomatedTestRunner {
public:
    virtual ~IAutomatedTestRunner() = default;

    virtual void EndTestRunner() = 0;
    virtual void LogHandler(const std::string& condition, const std::string& stackTrace, int logType) = 0;
    virtual void RunSimulationTest() = 0;
    virtual void StopPlaying() = 0;
};

class AutomatedTestRunner : public Kelvo::Component, public IAutomatedTestRunner {
    PLAIN_OBJECT(AutomatedTestRunner, Kelvo::Component)

public:
    void EndTestRunner() override {}
    void LogHandler(const std::string&, const std::string&, int) override {}
    void RunSimulationTest() override {}
    void StopPlaying() override {}
};

namespace Zemra::Zarar::Components {

/// Raises `isFinished` once `dur` seconds of game time have passed, and then removes itself.
class TimeEvent : public Kelvo::Component {
    OBJECT(TimeEvent, Kelvo::Component)

public:
    float dur = 0;
    Event<> isFinished;

protected:
    void OnStart() override;

private:
    Routine Wait();
};

/// Tells its own object's components that the animation has ended.
class EndAnimationTrigger : public Kelvo::Component {
    OBJECT(EndAnimationTrigger, Kelvo::Component)

public:
    void EndAnim();

    Weak<Kelvo::GameObject> root;
};

/// Hides the skinned meshes under one object and shows those under another.
class EndAnimationTriggerSwap : public Kelvo::Component {
    OBJECT(EndAnimationTriggerSwap, Kelvo::Component)

public:
    static void Swap(Ptr<Kelvo::GameObject> hidden, Ptr<Kelvo::GameObject> shown);
    void Swap() { Swap(target1, target2); }

    Weak<Kelvo::GameObject> target1;
    Weak<Kelvo::GameObject> target2;
};

class AnimationTriggerSwapObject : public Kelvo::Component {
    OBJECT(AnimationTriggerSwapObject, Kelvo::Component)

public:
    void Swap() { EndAnimationTriggerSwap::Swap(target1, target2); }

    Weak<Kelvo::GameObject> target1;
    Weak<Kelvo::GameObject> target2;
};

/// Paints every vertex of its object's shared mesh in one colour.
class VertexColorEditor : public Kelvo::Component {
    OBJECT(VertexColorEditor, Kelvo::Component)

public:
    void Execute();

    Kelvo::Color32 m_VertexColor{255, 255, 255, 255};

protected:
    void OnStart() override { Execute(); }
};

/// Shows a trigger's box while a lab is authored; nothing in a running player.
class TriggerGizmo : public Kelvo::Component {
    OBJECT(TriggerGizmo, Kelvo::Component)

public:
    Kelvo::Color Helper_Color{0, 1, 0, 0.3f};
};

/// A held container's object, and where its closure sits.
struct ContainerObject {
    Weak<Kelvo::GameObject> GameObject;
    Kelvo::Vector3 ClosureOffset{};
};

class CodeStrippingSupport : public Kelvo::Component {
    PLAIN_OBJECT(CodeStrippingSupport, Kelvo::Component)
};

} // namespace Zemra::Zarar::Components

namespace ObjectCloneHelper {

/// A copy of all that the object owns; null for null. The class must be copyable.
Ref<Object> Clone(Ptr<const Object> source);
template <class T>
Ref<T> Clone(Ptr<const T> source) {
    return Cast<T>(Clone(Ptr<const Object>(source)));
}
/// A component of the same class on the destination, with the same described fields; null when it is not a T.
Ptr<Kelvo::Component> CopyComponent(Kelvo::GameObject& destination, const Kelvo::Component& original);

} // namespace ObjectCloneHelper

namespace Assets::Scripts::DebugHelper {

/// Writes the message as it is.
void Log(const std::string& message);
void LogFormat(const std::string& format, std::span<const Kit::Value> args);

} // namespace Assets::Scripts::DebugHelper
