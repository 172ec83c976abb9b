#pragma once

#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model {
class StateGroupModel;
class StateModel;
} // namespace Zemra::Zarar::Model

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
    /// The states in their order, read without making `States` where it is still to be made. A state that is held as
    /// its model is made by `GetStateAt`, and only by it.
    int GetStateCount() const;
    Ptr<State> GetStateAt(int index) const;
    /// Null for a state that is still held as its model.
    Ptr<State> GetStateIfMade(int index) const;
    /// The first state of that id, made if it was held as its model; no other state is made.
    Ptr<State> FindState(std::string_view stateId) const;
    /// Whether `States` is still to be made: the group then holds its states itself.
    bool AreStatesStillToBeCollected() const { return !GetIfMade(StatesProperty); }
    /// How many of its states the group still holds as their models.
    int CountStatesHeldAsModels() const;
    /// Off, every group makes `States` as it is made, as it did before the collection waited for its first reader.
    static void SetStatesCollectedWhenNeeded(bool areAllowed);
    /// Off, every group makes all its states as it is made, as it did before a state waited for its first reader.
    static void SetStatesHeldAsModelsWhenNeeded(bool areAllowed);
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
    /// The model of the state at `index`, which the group holds until the state is made.
    Model::StateModel& GetStateModelAt(int index) const;
    Ptr<State> FindInitialState() const;
    void CurrentStateChangedHandler(Ptr<State> oldState, Ptr<State> newState);
    void Leave(State& state);
    void Enter(State& state);
    void PublishActiveStates();

    /// The states while `States` is still to be made; empty from then on. Those made with the group are there from
    /// the start; a null one is held as its model, the group's at the same place, until it is first read.
    mutable std::vector<Ref<State>> _states;
    int _animStateLayer = 0;
    bool _firstTimeShown = false;
    bool _skipStateAnimation = false;
};

} // namespace Zemra::Zarar::ViewModels
