/*
 * Stores attached values beside the view models, works out the effective ones and reports changes.
 * A set or removal alters the view model's `AttachedValues`, then the persistent text, and last
 * calls `Notify`, which tells the global handlers and then raises `Changed` on that view model. A
 * `Subscription` listens to `Changed` on its view model and, for an inheritable storage, on the
 * ancestors too, and compares effective values before it calls its handlers. The global handlers
 * of a storage lie in a process-wide map keyed by its address, so a storage must keep its address.
 */
#include "core/attached/AttachedPropertyStorage.h"

#include "core/ViewModelTypes.h"
#include "core/attached/AttachedValues.h"
#include "core/attached/PersistentAttachedProperties.h"

#include <unordered_map>

namespace Zemra::Zarar::Core::AttachedPropertyStorages {

namespace {

using ChangeEvent = Event<DependencyObject&, const Value&, const Value&>;

struct StorageState {
    ChangeEvent GlobalChangeHandlers;
    // Set by the first stored value and not reset by a removal. While it is false there is nothing
    // to inherit, so `GetValueAnyType` skips the climb.
    bool HasEverStored = false;
};

StorageState& StateOf(const AttachedPropertyStorageBase& storage) {
    struct States {
        std::unordered_map<const AttachedPropertyStorageBase*, StorageState> ByStorage;
    };
    return Global<States>().ByStorage[&storage];
}

/// Follows the effective value of one storage on one view model, and for that each view model that the
/// value could come from.
class Subscription : public Object {
    PLAIN_OBJECT(Subscription, Object)

public:
    void Init(const AttachedPropertyStorageBase& storage, DependencyObject& viewModel) {
        _storage = &storage;
        _viewModel = viewModel;
        _previousValue = storage.GetValueAnyType(viewModel);
        Follow();
    }

    void Unfollow() {
        // Goes through the recorded sources, not the current parents: after a move the old
        // ancestors can no longer be reached from the view model. Sources that have died meanwhile
        // are skipped.
        for (const Weak<DependencyObject>& source : std::exchange(_parents, {})) {
            if (!source) {
                continue;
            }
            AttachedValues::Of(*source).Changed -= {this, &Subscription::OnValueChanged};
            if (const DependencyProperty* parent = ViewModelTypes::FindParentProperty(*source)) {
                source->RemoveHandler(*parent, {this, &Subscription::ParentChangedHandler});
            }
        }
    }

    ChangeEvent ChangeHandlers;

private:
    void Follow() {
        // For a button in a panel in a window, an inheritable storage follows all three. The
        // topmost one gets a parent handler too, if it has the property, so that placing it under
        // a parent later is noticed.
        for (Ptr<DependencyObject> source = _viewModel; source; source = ViewModelTypes::GetParent(*source)) {
            _parents.emplace_back(source);
            AttachedValues::Of(*source).Changed += {this, &Subscription::OnValueChanged};
            if (!_storage->IsInheritable()) {
                return;
            }
            if (const DependencyProperty* parent = ViewModelTypes::FindParentProperty(*source)) {
                source->AddHandler(*parent, {this, &Subscription::ParentChangedHandler});
            }
        }
    }

    void ParentChangedHandler() {
        if (ChangeHandlers.HasHandlers()) {
            // The old ancestors must be left before the new ones are recorded. The value is then
            // compared because the move alone can change it: from under an ancestor with true to
            // under one with false, the handlers get true and false.
            Unfollow();
            Follow();
            OnValueChanged(*_storage);
        }
    }

    void OnValueChanged(const AttachedPropertyStorageBase& storage) {
        if (&storage != _storage || !_viewModel) {
            return;
        }
        const Value value = storage.GetValueAnyType(*_viewModel);
        // A change hidden by a nearer value stops here: if the view model has its own 1 and an
        // ancestor goes from 2 to 3, it still reads 1. `_previousValue` is replaced before the
        // handlers run, so a set made inside a handler is compared with the new value.
        if (value != _previousValue) {
            ChangeHandlers(*_viewModel, std::exchange(_previousValue, value), value);
        }
    }

    const AttachedPropertyStorageBase* _storage = nullptr;
    // Weak, because the view model owns this subscription through its `AttachedValues`; a strong
    // reference would close a cycle.
    Weak<DependencyObject> _viewModel;
    std::vector<Weak<DependencyObject>> _parents;
    Value _previousValue;
};

} // namespace

AttachedPropertyStorageBase::AttachedPropertyStorageBase(std::string name, const Type& (*getValueType)(),
                                                         Value defaultValue, bool isInheritable, bool isPersistent)
    : _name(std::move(name)),
      _getValueType(getValueType),
      _defaultValue(std::move(defaultValue)),
      _isInheritable(isInheritable),
      _isPersistent(isPersistent) {}

std::optional<Value> AttachedPropertyStorageBase::TryGetOwnValueAnyType(const ViewModel& viewModel) const {
    const Ptr<AttachedValues> attached = AttachedValues::Find(viewModel.AsDependencyObject());
    std::optional<Value> own;
    if (const Value* value = attached ? attached->Values.Find(this) : nullptr) {
        own.emplace(*value);
    }
    return own;
}

Value AttachedPropertyStorageBase::GetValueAnyType(const ViewModel& viewModel) const {
    const bool asksAncestors = _isInheritable && StateOf(*this).HasEverStored;
    for (const DependencyObject* current = &viewModel.AsDependencyObject(); current;) {
        if (const std::optional<Value> value = TryGetOwnValueAnyType(*current); value.has_value()) {
            return *value;
        }
        current = asksAncestors ? ViewModelTypes::GetParent(*current).Get() : nullptr;
    }
    return _defaultValue;
}

void AttachedPropertyStorageBase::SetValueAnyType(ViewModel& viewModel, const Value& value) const {
    DependencyObject& object = viewModel.AsDependencyObject();
    auto& values = AttachedValues::Of(object).Values;
    const Value oldValue = values.GetOr(this, GetValueType().GetDefaultValue());
    // The value must be stored before the next steps, as both the persistent text and `Notify`
    // read it back through `GetValueAnyType`.
    values[this] = value;
    StateOf(*this).HasEverStored = true;
    if (_isPersistent) {
        PersistentAttachedProperties::AddOrUpdateAttachedProperty(_name, object);
    }
    Notify(object, oldValue);
}

void AttachedPropertyStorageBase::RemoveValue(ViewModel& viewModel) const {
    const std::optional<Value> oldValue = TryGetOwnValueAnyType(viewModel);
    if (!oldValue.has_value()) {
        return;
    }
    DependencyObject& object = viewModel.AsDependencyObject();
    AttachedValues::Of(object).Values.Remove(this);
    if (_isPersistent) {
        PersistentAttachedProperties::RemoveAttachedProperty(_name, object);
    }
    // The new value reported is what is read after the removal: an own false removed under an
    // ancestor with true is told as false to true.
    Notify(object, *oldValue);
}

void AttachedPropertyStorageBase::Notify(DependencyObject& viewModel, const Value& oldValue) const {
    StateOf(*this).GlobalChangeHandlers(viewModel, oldValue, GetValueAnyType(viewModel));
    AttachedValues::Of(viewModel).Changed(*this);
}

void AttachedPropertyStorageBase::Subscribe(ViewModel& viewModel, const ChangeHandler& changeHandler) const {
    DependencyObject& object = viewModel.AsDependencyObject();
    Ref<Object>& subscription = AttachedValues::Of(object).Subscriptions[this];
    if (!subscription) {
        subscription = Make<Subscription>(*this, object);
    }
    CastOrThrow<Subscription>(subscription).ChangeHandlers += changeHandler;
}

void AttachedPropertyStorageBase::Unsubscribe(ViewModel& viewModel, const ChangeHandler& changeHandler) const {
    auto& subscriptions = AttachedValues::Of(viewModel.AsDependencyObject()).Subscriptions;
    const Ptr<Subscription> subscription = Cast<Subscription>(subscriptions.GetOr(this));
    if (!subscription) {
        return;
    }
    subscription->ChangeHandlers -= changeHandler;
    if (!subscription->ChangeHandlers.HasHandlers()) {
        // Must come before the removal, or the events of the view model and its ancestors would
        // keep delegates to a dropped subscription.
        subscription->Unfollow();
        subscriptions.Remove(this);
    }
}

void AttachedPropertyStorageBase::SubscribeGlobally(const ChangeHandler& changeHandler, bool ignoreInheritance) const {
    // The flag does not change what is delivered. It makes the caller of an inheritable storage
    // accept that heirs are not reported.
    if (_isInheritable && !ignoreInheritance) {
        throw PlatformException(
            "Global subscription for attached property change without ignoring inheritance is forbidden");
    }
    ChangeEvent& handlers = StateOf(*this).GlobalChangeHandlers;
    if (handlers.Contains(changeHandler)) {
        throw PlatformException("Global change handlers duplication");
    }
    handlers += changeHandler;
}

void AttachedPropertyStorageBase::UnsubscribeGlobally(const ChangeHandler& changeHandler) const {
    StateOf(*this).GlobalChangeHandlers -= changeHandler;
}

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages
