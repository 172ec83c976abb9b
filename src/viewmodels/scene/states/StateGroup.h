#pragma once

#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model {
class StateGroupModel;
}

namespace Zemra::Zarar::ViewModels {

class State;

namespace Collections {
class StateCollection;
}

/// States of an element that exclude each other. Only the current one is active and shown.
class StateGroup : public Viewable {
    OBJECT(StateGroup, Viewable)

public:
    static const Property<Ref<Collections::StateCollection>> StatesProperty;
    /// The seconds of the cross-fade between two states.
    static const Property<float> TransitionDurationProperty;
    /// Whether the group's first showing shows its current state.
    static const Property<bool> AutoPlayProperty;
    /// Saved with the game.
    static const Property<std::string> CurrentStateIdProperty;
    static const Property<Weak<State>> CurrentStateProperty;

    void Init(Model::StateGroupModel& model, Ptr<IViewModel> parent);

    Ptr<Collections::StateCollection> GetStates() const { return Get(StatesProperty); }
    /// The states in their order, read without making `States` where it is still to be made.
    int GetStateCount() const;
    Ptr<State> GetStateAt(int index) const;
    /// Whether `States` is still to be made: the group then holds its states itself.
    bool AreStatesStillToBeCollected() const { return !GetIfMade(StatesProperty); }
    /// Off, every group makes `States` as it is made, as it did before the collection waited for its first reader.
    static void SetStatesCollectedWhenNeeded(bool areAllowed);
    float GetTransitionDuration() const { return Get(TransitionDurationProperty); }
    bool GetAutoPlay() const { return Get(AutoPlayProperty); }
    std::string GetCurrentStateId() const { return Get(CurrentStateIdProperty); }
    Ptr<State> GetCurrentState() const { return Get(CurrentStateProperty); }
    void SetCurrentState(Ptr<State> value) { SetProtected(CurrentStateProperty, value); }

    /// The animation layer that its clips play on.
    int GetAnimStateLayer() const { return _animStateLayer; }
    void SetAnimStateLayer(int value) { _animStateLayer = value; }

    void GotoState(Ptr<State> state);
    /// Goes to the next state, and from the last to the first.
    void ToggleCurrentState();

    void Activate() override;
    void Deactivate() override;

    void ReleaseReferences() override;

protected:
    void OnLoad() override;
    void MakeValue(const DependencyProperty& property) override;
    void OnShow() override;
    void OnHide() override;

private:
    /// Whether the states of `model` may wait for the first reader of `States` to be collected.
    bool MayCollectStatesWhenNeeded(const Model::StateGroupModel& model) const;
    int IndexOfState(Ptr<const State> state) const;
    Ptr<State> FindInitialState() const;
    void CurrentStateChangedHandler(Ptr<State> oldState, Ptr<State> newState);
    void Leave(State& state);
    void Enter(State& state);
    void PublishActiveStates();

    /// The states, made with the group, while `States` is still to be made; empty from then on.
    std::vector<Ref<State>> _states;
    int _animStateLayer = 0;
    bool _firstTimeShown = false;
    bool _skipStateAnimation = false;
};

} // namespace Zemra::Zarar::ViewModels
