#pragma once

#include "platform/scene/AuthoredData.h"
#include "platform/statemachine/FsmVariables.h"

namespace Kelvo {

class StateMachine;

/// One thing that a state does. It is entered with its state and updated in each frame until it finishes.
/// Its parameters are its described fields, and their initializers are the defaults.
class FsmAction : public AuthoredData {
    OBJECT(FsmAction, AuthoredData)

public:
    bool IsEnabled = true;

    /// Puts the parameters back to their defaults.
    void Reset();
    /// From its entry until it finishes or its state is left.
    bool IsActive() const { return _hasEntered && !_isFinished; }

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    /// Runs for as long as the state lasts, also after finishing.
    virtual void OnOverlay() {}
    virtual void OnExit() {}

    /// When all actions of a state have finished, the state machine gets "FINISHED".
    void Finish() { _isFinished = true; }
    /// To its own state machine. The empty name is no event.
    void SendEvent(std::string_view name);

    // The state machine is known once it has been given its states.
    StateMachine& GetStateMachine() const { return *_machine; }
    GameObject& GetOwner() const;
    Ptr<GameObject> GetTarget(const FsmOwnerDefault& target) const;

    template <class T>
    T Read(const FsmValue<T>& parameter, T whenNone = {}) const {
        return parameter.Variable.empty() ? parameter.Constant.value_or(whenNone)
                                          : GetVariables().Get<T>(parameter.Variable);
    }

    /// Does nothing for a parameter that is none.
    template <class T>
    void Write(FsmValue<T>& parameter, std::type_identity_t<T> value) {
        if (!parameter.Variable.empty()) {
            GetVariables().Get<T>(parameter.Variable) = value;
        } else if (parameter.Constant) {
            parameter.Constant = value;
        }
    }

private:
    friend class StateMachine;

    FsmVariables& GetVariables() const;

    Weak<StateMachine> _machine;
    bool _hasEntered = false;
    bool _isFinished = false;
};

} // namespace Kelvo
