#include "authoring/services/SelectionServices.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::Builder::Managers {

namespace {

void GoTo(std::vector<Weak<ViewModels::StateGroup>>& affected, ViewModels::State& state) {
    const Ptr<ViewModels::StateGroup> group = state.GetParent<ViewModels::StateGroup>();
    if (!group) {
        return;
    }
    group->GotoState(&state);
    affected.emplace_back(group);
}

Ptr<ViewModels::State> DefaultStateOf(const ViewModels::StateGroup& group) {
    if (const Ptr<ViewModels::Collections::StateCollection> states = group.GetStates()) {
        for (const Ptr<DependencyObject>& item : states->GetBaseItems()) {
            const Ptr<ViewModels::State> state = Cast<ViewModels::State>(item);
            if (state && state->IsDefault()) {
                return state;
            }
        }
    }
    return nullptr;
}

} // namespace

void StateManager::UpdateStatesFor(Ptr<IViewModel> viewModel) {
    std::vector<Weak<ViewModels::StateGroup>> affected;
    if (viewModel) {
        if (const Ptr<ViewModels::State> state = Cast<ViewModels::State>(viewModel)) {
            GoTo(affected, *state);
        }
        for (Ptr<ViewModels::State> enclosing = viewModel->GetParent<ViewModels::State>(); enclosing;
             enclosing = enclosing->GetParent<ViewModels::State>()) {
            GoTo(affected, *enclosing);
        }
    }
    for (const Weak<ViewModels::StateGroup>& previous : _affectedStateGroups) {
        const Ptr<ViewModels::StateGroup> group = previous;
        if (group && std::find(affected.begin(), affected.end(), previous) == affected.end()) {
            group->GotoState(DefaultStateOf(*group));
        }
    }
    _affectedStateGroups = std::move(affected);
}

} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::Services {

void TagService::Describe(TypeBuilder<TagService>& /*type*/) {}

void TagService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void TagService::Initialize() {
    CollectTags();
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild += {this, &TagService::LookupOnItemAdd};
    }
    DependencyObject::AddGlobalHandler({this, &TagService::DependencyObjectGlobalPropertyChangedHandler});
    _isSubscribed = true;
}

void TagService::Destroy() {
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild -= {this, &TagService::LookupOnItemAdd};
    }
    DependencyObject::RemoveGlobalHandler({this, &TagService::DependencyObjectGlobalPropertyChangedHandler});
}

void TagService::Refresh() {
    _tags.Clear();
    CollectTags();
}

void TagService::AddTags(const std::optional<std::vector<std::string>>& tags) {
    if (!tags) {
        return;
    }
    for (const std::string& tag : *tags) {
        _tags.Add(tag);
    }
}

void TagService::CollectTags() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (!lookup) {
        return;
    }
    for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
        if (value) {
            AddTagsOf(*value);
        }
    }
}

void TagService::AddTagsOf(DependencyObject& value) {
    if (const Ptr<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(&value)) {
        AddTags(viewable->GetTags());
    }
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&value)) {
        AddTags(placeholder->GetAcceptsTags());
    }
}

void TagService::LookupOnItemAdd(const std::string& /*key*/, DependencyObject& value) {
    AddTagsOf(value);
}

void TagService::DependencyObjectGlobalPropertyChangedHandler(DependencyObject& /*sender*/,
                                                              const DependencyPropertyChangedEventArgs& change) {
    if (&change.Property != &ViewModels::Viewable::TagsProperty &&
        &change.Property != &ViewModels::Placeholder::AcceptsTagsProperty) {
        return;
    }
    AddTags(change.NewValue.As<std::vector<std::string>>());
}

} // namespace Zemra::Zarar::Builder::Services
