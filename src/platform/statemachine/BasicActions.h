#pragma once

#include "platform/statemachine/FsmAction.h"

// The everyday steps of an authored script.
namespace Ombrelk::Stepvisor::Actions {

/// Finishes after a time.
class Wait : public Kelvo::FsmAction {
    OBJECT(Wait, Kelvo::FsmAction)

public:
    Kelvo::FsmFloat Time{1};
    /// Ignores the time scale.
    bool RealTime = false;
    std::string FinishEvent;

    void OnEnter() override;
    void OnUpdate() override;

protected:
    /// From 0 to 1.
    float GetProgress() const;
    /// After each step of time, the last one included.
    virtual void OnProgress() {}

private:
    void Advance(float seconds);

    double _elapsed = 0;
};

/// Sends an event to every state machine on an object.
class SendEventByName : public Kelvo::FsmAction {
    OBJECT(SendEventByName, Kelvo::FsmAction)

public:
    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmString EventName;

    void OnEnter() override;
};

/// Calls a method of an object's components, with a text.
class SendMessage : public Kelvo::FsmAction {
    OBJECT(SendMessage, Kelvo::FsmAction)

public:
    Kelvo::FsmOwnerDefault Target;
    std::string Method;
    Kelvo::FsmString Argument;

    void OnEnter() override;
};

/// Switches an object on or off.
class ActivateGameObject : public Kelvo::FsmAction {
    OBJECT(ActivateGameObject, Kelvo::FsmAction)

public:
    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmBool Activate{true};

    void OnEnter() override;
};

/// Plays a clip of an object's `Animation`, and finishes when the clip has stopped.
class PlayAnimation : public Kelvo::FsmAction {
    OBJECT(PlayAnimation, Kelvo::FsmAction)

public:
    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmString ClipName;
    std::string FinishEvent;

    void OnEnter() override;
    void OnUpdate() override;
};

/// Stores a truth value in a variable.
class SetBoolValue : public Kelvo::FsmAction {
    OBJECT(SetBoolValue, Kelvo::FsmAction)

public:
    Kelvo::FsmBool Variable;
    Kelvo::FsmBool NewValue;

    void OnEnter() override;
};

/// Sends one of two events, by a truth value.
class BoolTest : public Kelvo::FsmAction {
    OBJECT(BoolTest, Kelvo::FsmAction)

public:
    Kelvo::FsmBool Condition;
    std::string IsTrue;
    std::string IsFalse;

    void OnEnter() override;
};

} // namespace Ombrelk::Stepvisor::Actions
