/*
 * Gives a collection its life as a view model: loading, activation, deactivation, destruction, and
 * following a list of models. The owner drives activation, which loads the collection the first
 * time and then passes on to the items, while the typed collection calls PrepareInsertion and
 * PrepareRemoval just before it changes its list, so that items can follow the active state.
 * Synchronize chooses between two ways to follow the models, and StopKeepingOwnModels ends
 * whichever is in force.
 */
#include "viewmodels/base/collections/BaseCollection.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::ViewModels::Collections {

void CollectionViewModel::Describe(TypeBuilder<CollectionViewModel>& type) {
    type.Implements<IViewModel, IBaseCollection>()
        .Member("IsLoaded", &CollectionViewModel::IsLoaded)
        .Member("IsActive", &CollectionViewModel::IsActive);
}

std::string CollectionViewModel::GetFullId() const {
    return GetParent()->GetFullId() + "/" + GetId();
}

// Null once Destroy has made the collection leave its parent.
Ptr<IEngine> CollectionViewModel::GetEngineRoot() const {
    return GetParent() ? GetParent()->GetEngineRoot() : nullptr;
}

void CollectionViewModel::Activate(bool activateChildren) {
    if (_isActive) {
        const Ptr<IViewModel> ancestor = GetParent()->GetParent<Base>();
        const DependencyObject& named = (ancestor ? ancestor : GetParent())->AsDependencyObject();
        throw ElementException(this, "Tried to activate collection on {0}: \"{1}\", which is already active",
                               named.RuntimeType().GetName(), named.GetId());
    }
    // Only the first activation loads, since a second OnLoad throws; activating again after
    // Deactivate skips this.
    if (!_isLoaded) {
        OnLoad();
    }
    // Set before the items are activated, so that a script they run sees an active collection and
    // may deactivate it, which the loop below checks for.
    _isActive = true;
    if (!activateChildren) {
        return;
    }
    // An item's activation runs scripts, which may remove later items or deactivate the whole collection.
    for (const Ptr<Base> item : GetViewModels()) {
        if (!_isActive) {
            return;
        }
        // The loop walks a snapshot, which still lists an item that an earlier one's script has
        // removed.
        if (!AsCollection().ContainsBaseItem(item)) {
            continue;
        }
        try {
            item->Activate();
        } catch (const std::exception&) {
            throw DebugHelper::LogAndWrapActivationIssue(LogCategory::Platform, item, std::current_exception());
        }
    }
}

void CollectionViewModel::Deactivate(bool deactivateChildren) {
    if (!_isActive) {
        throw ElementException(
            this,
            "Tried to de-activate collection, which was not activated first. Collection type '{0}' of {1}: \"{2}\"",
            AsCollection().RuntimeType().GetName(), GetParent()->AsDependencyObject().RuntimeType().GetName(),
            GetParent()->GetFullId());
    }
    if (deactivateChildren) {
        for (const Ptr<Base> item : GetViewModels()) {
            // Asked item by item: an earlier item's deactivation may already have deactivated a later one.
            if (item->IsActive()) {
                item->Deactivate();
            }
        }
    }
    _isActive = false;
}

void CollectionViewModel::Destroy() {
    // The items go first, while the collection still has the parent through which its full id and
    // engine are found.
    for (const Ptr<Base> item : GetViewModels()) {
        item->Destroy();
    }
    StopKeepingOwnModels();
    LeaveParent();
}

void CollectionViewModel::OnLoad() {
    if (_isLoaded) {
        throw ElementException(this, "ViewModel.Loaded was called even though the ViewModel has already loaded");
    }
    _isLoaded = true;
    Loaded(*this);
}

void CollectionViewModel::CheckParent(Ptr<IViewModel> parent) const {
    if (!parent) {
        throw ElementException(this, "Base Collection {0}: '{1}' parent cannot be null.",
                               AsCollection().RuntimeType().GetFullName(), GetId());
    }
}

void CollectionViewModel::PrepareInsertion(Ptr<Base> item) const {
    if (!item) {
        throw ElementException(
            this, "Cannot add null to BaseCollection. Please check object you are adding has been initialized.");
    }
    // The item is activated before it is stored, so an activation that throws leaves the list as
    // it was.
    if (_manageChildrenActivation && _isActive && !item->IsActive()) {
        item->Activate();
    }
}

void CollectionViewModel::PrepareRemoval(int index) const {
    const Ptr<Base> item = Cast<Base>(AsCollection().GetBaseItem(index));
    if (_manageChildrenActivation && _isActive && item && item->IsActive()) {
        item->Deactivate();
    }
}

void CollectionViewModel::Synchronize(Object& models, const ModelRemoval::ItemCreator& itemCreator,
                                      bool useParentFromCollection) {
    StopKeepingOwnModels();
    Tirnel::CollectionBase& collection = AsCollection();
    // Still occupied after the call above when someone else attached a list through
    // KeepModelsInStep; a separate synchronizer then does the work.
    if (collection.GetModelsKeptInStep()) {
        _modelSynchronizer = Make<ModelRemoval::BaseCollectionModelSynchronizer>(collection, models, itemCreator,
                                                                                 useParentFromCollection);
        return;
    }
    ListBase& list = ModelRemoval::ListOf(models);
    // Filling comes before keeping in step, as StoreItem would otherwise insert each model again
    // into the list it came from.
    ModelRemoval::FillFromModels(collection, list, itemCreator, useParentFromCollection);
    _keepsOwnModels = collection.KeepModelsInStep(list);
}

void CollectionViewModel::StopKeepingOwnModels() {
    if (const auto synchronizer = std::exchange(_modelSynchronizer, nullptr)) {
        synchronizer->Dispose();
    }
    // True only where Synchronize filled the collection's slot itself, so a list that another
    // caller keeps in step is left alone.
    if (std::exchange(_keepsOwnModels, false)) {
        Tirnel::CollectionBase& collection = AsCollection();
        collection.StopKeepingModelsInStep(*collection.GetModelsKeptInStep());
    }
}

std::vector<Ptr<Base>> CollectionViewModel::GetViewModels() const {
    return Value(AsCollection()).As<std::vector<Ptr<Base>>>();
}

} // namespace Zemra::Zarar::ViewModels::Collections
