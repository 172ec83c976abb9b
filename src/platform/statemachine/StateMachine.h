#pragma once

#include "platform/scene/Component.h"
#include "platform/statemachine/FsmAction.h"

namespace Kelvo {

struct FsmTransition {
    VALUE_TYPE(FsmTransition)
    static void Describe(TypeBuilder<FsmTransition>& type);

    std::string Event;
    std::string To;
};

/// Actions that run in order, and the events that lead to other states.
class FsmState : public AuthoredData {
    OBJECT(FsmState, AuthoredData)

public:
    std::string Name;
    std::vector<Ref<FsmAction>> Actions;
    std::vector<FsmTransition> Transitions;
};

/// A script that content authors as states. It enters its start state before its first frame, and starts over
/// when it is enabled again. An event that an action sends takes effect when that action returns, and the
/// state's remaining actions are skipped.
class StateMachine : public Component {
    OBJECT(StateMachine, Component)

public:
    static constexpr std::string_view FinishedEvent = "FINISHED";

    std::string FsmName;
    /// The first state unless given.
    std::string StartState;
    /// These lead out of every state.
    std::vector<FsmTransition> GlobalTransitions;
    FsmVariables Variables;

    const std::vector<Ref<FsmState>>& GetStates() const { return _states; }
    void SetStates(std::vector<Ref<FsmState>> states);
    /// Empty while it is not running.
    std::string GetActiveStateName() const { return _active ? _active->Name : std::string(); }
    /// Each event that some transition waits for, once.
    std::vector<std::string> GetEventNames() const;

    /// The actions of a class, state by state.
    template <class T>
    std::vector<Ptr<T>> GetActions() const {
        std::vector<Ptr<T>> found;
        for (const Ref<FsmState>& state : _states) {
            for (const Ref<FsmAction>& action : state->Actions) {
                if (const Ptr<T> match = Cast<T>(action)) {
                    found.push_back(match);
                }
            }
        }
        return found;
    }

    /// An event that nothing waits for is dropped, as is any while the component is disabled.
    void SendEvent(std::string_view name);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnOverlay() override;
    void OnDisable() override;

private:
    Ptr<FsmState> FindState(std::string_view name) const;
    void QueueTransition(std::string_view event);
    void Begin();
    /// Runs `work`, then follows the transitions that it and the states entered after it ask for.
    void Process(const std::function<void()>& work);
    void FollowTransitions();
    void RunActions(bool isEntering);
    void ExitState();

    std::vector<Ref<FsmState>> _states;
    Ref<FsmState> _active;
    Ref<FsmState> _next;
    bool _hasStarted = false;
    bool _isProcessing = false;
    bool _hasSentFinished = false;
};

} // namespace Kelvo
