/*
 * Keeps a group's states and its model's list in the same order, and lets an element address its
 * groups as one. An edit changes the view models first and then places the model by where the
 * state ended up, since handlers may change the collection in between. A search by state id goes
 * through the groups in order and takes the first match, because ids are unique only within a
 * group. Gathering elements or placeholders looks only into states that are already made.
 */
#include "viewmodels/scene/states/StateCollections.h"

#include "foundation/logging/DebugHelper.h"
#include "model/scene/StateModels.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

namespace Zemra::Zarar::ViewModels::Collections {

void StateCollection::Init(Ptr<List<Model::StateModel>> models, StateGroup& group) {
    Super::Init(group, false);
    _parentModel = group.GetModel<Model::StateGroupModel>();
    // The document cannot tell an absent list from an empty one, and either is a group that does nothing.
    if (!models || models->IsEmpty()) {
        const Ptr<Element> element = group.GetParentElement();
        DebugHelper::LogWarning(LogCategory::ContentOrArt, Format("StateGroup: {1} in {0} is empty",
                                                                  element ? element->GetId() : "", group.GetId()));
        if (!models) {
            // Later edits dereference this list, so a group without one gets an empty list to
            // fill.
            _parentModel->States = Make<List<Model::StateModel>>();
        }
        return;
    }
    for (const auto& model : *models) {
        // InsertUnique leaves the model list alone. Insert would remove and re-add each model in
        // the very list that this loop walks.
        InsertUnique(GetCount(), Make<State>(*model, group));
    }
}

void StateCollection::Init(std::vector<Ref<State>> states, StateGroup& group) {
    Super::Init(group, false);
    _parentModel = group.GetModel<Model::StateGroupModel>();
    Reserve(static_cast<int>(states.size()));
    for (const Ref<State>& state : states) {
        // The base insert does without the duplicate check and the model update, as the ids are
        // already checked and the models already listed.
        Super::Insert(GetCount(), state);
    }
}

void StateCollection::Insert(int position, Ptr<State> state) {
    // A duplicate id throws here, before the model list is touched.
    InsertUnique(position, state);
    PlaceModel(*state);
}

void StateCollection::RemoveAt(int index) {
    const Ptr<State> state = GetItem(index);
    Super::RemoveAt(index);
    // A handler may have put the state back during the removal, in which case its model has to
    // stay listed.
    if (state && !Contains(state)) {
        _parentModel->States->Remove(state->GetModel<Model::StateModel>());
    }
}

void StateCollection::Clear() {
    Super::Clear();
    _parentModel->States->Clear();
}

void StateCollection::MoveItem(int from, int to) {
    const Ptr<State> state = GetItem(from);
    Super::MoveItem(from, to);
    // If the same state is still at its old index, nothing moved and the model list is already
    // right.
    if (state && GetItem(from) != state) {
        PlaceModel(*state);
    }
}

// The model goes where the state now stands; one that a handler took out again goes last.
void StateCollection::PlaceModel(State& state) {
    List<Model::StateModel>& models = *_parentModel->States;
    const Ptr<Model::StateModel> model = state.GetModel<Model::StateModel>();
    // The model is taken out before the index is used, so the index fits the shortened list.
    // Moving A from 0 to 2 in A, B, C leaves B, C here; A's index is 2, equal to the count, and
    // the insert appends it.
    models.Remove(model);
    const int index = IndexOf(&state);
    models.Insert(index < 0 || index > models.GetCount() ? models.GetCount() : index, model);
}

void StateCollection::InsertUnique(int position, Ptr<State> state) {
    if (state && GetItem(state->GetId())) {
        throw ElementException(this, "Cannot insert State '{0}', the State already exists in StateGroup '{1}'.",
                               state->GetId(), GetParent()->GetId());
    }
    Super::Insert(position, state);
}

void StateGroupCollection::Init(Ptr<IViewModel> parent) {
    Super::Init(parent, false);
}

void StateGroupCollection::Show() {
    for (const Ptr<StateGroup> group : *this) {
        group->Show();
    }
}

void StateGroupCollection::Hide() {
    for (const Ptr<StateGroup> group : *this) {
        if (group->IsShown()) {
            group->Hide();
        }
    }
}

Ptr<State> StateGroupCollection::GetState(std::string_view stateId) const {
    for (const Ptr<StateGroup> group : *this) {
        if (const Ptr<State> state = group->FindState(stateId)) {
            return state;
        }
    }
    return nullptr;
}

void StateGroupCollection::GoToState(const std::string& stateId) {
    if (const Ptr<State> state = GetState(stateId)) {
        // The state's own group makes the switch, so the element's other groups keep their current
        // states.
        state->GetParent<StateGroup>()->GotoState(state);
    } else {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Can't find state with Id '{0}' in {1}", stateId, GetParent()->GetId()));
    }
}

void StateGroupCollection::ToggleActiveState(const std::string& id) {
    if (const Ptr<StateGroup> group = GetItem(id)) {
        // Unlike an unknown id, a group that is found but has no states makes this throw.
        group->ToggleCurrentState();
    } else {
        DebugHelper::LogError(LogCategory::ContentOrArt, Format("Can't find state group with Id '{0}'", id),
                              Exception("Can't find state group"));
    }
}

std::vector<std::string> StateGroupCollection::GetActiveStates() const {
    return GetActiveStateIds().As<std::vector<std::string>>();
}

Value StateGroupCollection::GetActiveStateIds() const {
    const auto ids = Make<Array<std::string>>();
    for (const Ptr<StateGroup> group : *this) {
        // A group without a current state adds nothing, so three groups may give two ids, and a
        // position in the result is not a group index.
        if (const Ptr<State> state = group->GetCurrentState()) {
            ids->AddValue(state->GetIdValue());
        }
    }
    return ids;
}

std::vector<Ptr<Element>> StateGroupCollection::GetChildElements() const {
    std::vector<Ptr<Element>> descendants;
    for (const Ptr<State> state : GetMadeStates()) {
        // A state's own elements come before their descendants: E1 and E2, with C inside E1, give
        // E1, E2, C.
        descendants.insert(descendants.end(), state->GetElements()->begin(), state->GetElements()->end());
        for (const Ptr<Element> element : *state->GetElements()) {
            std::ranges::copy(element->GetChildElements(), std::back_inserter(descendants));
        }
    }
    return descendants;
}

std::vector<Ptr<Placeholder>> StateGroupCollection::GetChildPlaceholder() const {
    std::vector<Ptr<Placeholder>> placeholders;
    for (const Ptr<State> state : GetMadeStates()) {
        for (const Ptr<Element> element : *state->GetElements()) {
            if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(element)) {
                placeholders.push_back(placeholder);
            }
        }
        // A second pass puts the state's direct placeholders ahead of the nested ones.
        for (const Ptr<Element> element : *state->GetElements()) {
            std::ranges::copy(element->GetChildPlaceholders(), std::back_inserter(placeholders));
        }
    }
    return placeholders;
}

// A state still held as its model holds no element.
std::vector<Ptr<State>> StateGroupCollection::GetMadeStates() const {
    std::vector<Ptr<State>> states;
    for (const Ptr<StateGroup> group : *this) {
        for (int index = 0; index < group->GetStateCount(); ++index) {
            if (const Ptr<State> state = group->GetStateIfMade(index)) {
                states.push_back(state);
            }
        }
    }
    return states;
}

} // namespace Zemra::Zarar::ViewModels::Collections
