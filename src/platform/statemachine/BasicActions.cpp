/*
 * Steps that a state machine runs on entering a state. Most do their work at once in OnEnter,
 * calling Finish before they send or change something, so that whatever this sets off finds the
 * step already finished. Wait and PlayAnimation stay open and check on each update whether they
 * are done.
 */
#include "platform/statemachine/BasicActions.h"

#include "platform/animation/Animation.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/Time.h"
#include "platform/statemachine/StateMachine.h"

using namespace Kelvo;

namespace Ombrelk::Stepvisor::Actions {

void Wait::Describe(TypeBuilder<Wait>& type) {
    type.Field("Time", &Wait::Time).Field("RealTime", &Wait::RealTime).Field("FinishEvent", &Wait::FinishEvent);
}

void Wait::OnEnter() {
    // Entering again starts the count afresh. The zero step reports progress once and lets a wait
    // of no length finish without an update.
    _elapsed = 0;
    Advance(0);
}

void Wait::OnUpdate() {
    // The qualified name is needed because the field Time hides the class here.
    Advance(RealTime ? Kelvo::Time::GetUnscaledDeltaTime() : Kelvo::Time::GetDeltaTime());
}

float Wait::GetProgress() const {
    // A wait within the tolerance of its end counts as over. A Time of 0 takes the second branch
    // too, so nothing is divided by zero.
    return _elapsed + FrameClock::Tolerance < Read(Time) ? static_cast<float>(_elapsed / Read(Time)) : 1;
}

void Wait::Advance(float seconds) {
    _elapsed += seconds;
    OnProgress();
    // The exact comparison works because a finished wait returns the literal 1. OnProgress has run
    // by then, so an override sees the final 1 as well.
    if (GetProgress() == 1) {
        Finish();
        SendEvent(FinishEvent);
    }
}

void SendEventByName::Describe(TypeBuilder<SendEventByName>& type) {
    type.Field("Target", &SendEventByName::Target).Field("EventName", &SendEventByName::EventName);
}

void SendEventByName::OnEnter() {
    Finish();
    for (Ptr<StateMachine> machine : GetTarget(Target)->GetComponents<StateMachine>()) {
        // The name is read anew for each machine, so a variable changed by one machine's reaction
        // reaches the next.
        machine->SendEvent(Read(EventName));
    }
}

void SendMessage::Describe(TypeBuilder<SendMessage>& type) {
    type.Field("Target", &SendMessage::Target)
        .Field("Method", &SendMessage::Method)
        .Field("Argument", &SendMessage::Argument);
}

void SendMessage::OnEnter() {
    Finish();
    // An argument set to none is passed as an empty Value and is not read.
    GetTarget(Target)->SendMessage(Method, Argument.IsNone() ? Value() : Value(Read(Argument)));
}

void ActivateGameObject::Describe(TypeBuilder<ActivateGameObject>& type) {
    type.Field("Target", &ActivateGameObject::Target).Field("Activate", &ActivateGameObject::Activate);
}

void ActivateGameObject::OnEnter() {
    Finish();
    // The step is finished by now, even if the target is the object that it runs on.
    GetTarget(Target)->SetActive(Read(Activate));
}

void PlayAnimation::Describe(TypeBuilder<PlayAnimation>& type) {
    type.Field("Target", &PlayAnimation::Target)
        .Field("ClipName", &PlayAnimation::ClipName)
        .Field("FinishEvent", &PlayAnimation::FinishEvent);
}

void PlayAnimation::OnEnter() {
    GetTarget(Target)->GetComponent<Animation>()->Play(Read(ClipName));
}

void PlayAnimation::OnUpdate() {
    // Asks by name on each update, so a clip that keeps playing holds the step open.
    if (!GetTarget(Target)->GetComponent<Animation>()->IsPlaying(Read(ClipName))) {
        Finish();
        SendEvent(FinishEvent);
    }
}

void SetBoolValue::Describe(TypeBuilder<SetBoolValue>& type) {
    type.Field("Variable", &SetBoolValue::Variable).Field("NewValue", &SetBoolValue::NewValue);
}

void SetBoolValue::OnEnter() {
    Finish();
    Write(Variable, Read(NewValue));
}

void BoolTest::Describe(TypeBuilder<BoolTest>& type) {
    type.Field("Condition", &BoolTest::Condition)
        .Field("IsTrue", &BoolTest::IsTrue)
        .Field("IsFalse", &BoolTest::IsFalse);
}

void BoolTest::OnEnter() {
    Finish();
    SendEvent(Read(Condition) ? IsTrue : IsFalse);
}

} // namespace Ombrelk::Stepvisor::Actions
