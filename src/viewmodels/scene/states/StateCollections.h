#pragma once

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// The states of one group, no two with the same id.
class StateCollection : public BaseCollection<State> {
    PLAIN_OBJECT(StateCollection, BaseCollection<State>)

public:
    void Init(Ptr<List<Model::StateModel>> models, StateGroup& group);
    /// Over states that the group made from its model's list and checked already, when something first reads them.
    void Init(std::vector<Ref<State>> states, StateGroup& group);
    /// The group's model lists the states as the collection holds them, so that what is saved is what is shown.
    void Insert(int position, Ptr<State> state) override;
    void RemoveAt(int index) override;
    void Clear() override;
    void MoveItem(int from, int to) override;

private:
    void InsertUnique(int position, Ptr<State> state);
    void PlaceModel(State& state);

    Weak<Model::StateGroupModel> _parentModel;
};

/// The state groups of one element.
class StateGroupCollection : public BaseCollection<StateGroup> {
    PLAIN_OBJECT(StateGroupCollection, BaseCollection<StateGroup>)

public:
    void Init(Ptr<IViewModel> parent);

    void Show();
    void Hide();
    /// The first state with that id in any group, or null.
    Ptr<State> GetState(std::string_view stateId) const;
    /// These two log an unknown id and change nothing.
    void GoToState(const std::string& stateId);
    void ToggleActiveState(const std::string& id);
    std::vector<std::string> GetActiveStates() const;
    /// The same as the element's `ActiveStates` holds them, each sharing the text of its state's id.
    Value GetActiveStateIds() const;
    std::vector<Ptr<Element>> GetChildElements() const;
    std::vector<Ptr<Placeholder>> GetChildPlaceholder() const;

private:
    std::vector<Ptr<State>> GetMadeStates() const;
};

} // namespace Zemra::Zarar::ViewModels::Collections
