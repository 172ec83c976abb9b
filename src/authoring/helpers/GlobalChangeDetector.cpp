/*
 * Turns three process-wide hooks, two for property changes and one for collection changes, into
 * detectors that handlers can join and leave. A Detector wraps a handler in one or two adapters
 * that filter and reshape the raw event, and stores the keys under which the shared Managers
 * object holds them. When a hook fires, Managers runs the adapters of the matching list through
 * Dispatch, which logs a failure and goes on. Removal takes the way back: the detector looks up
 * the handler, gives its keys to Managers, and the hook is released when its list becomes empty.
 */
#include "authoring/helpers/GlobalChangeDetector.h"

#include "authoring/protocol/BuilderException.h"
#include "foundation/logging/DebugHelper.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::Builder::Helpers::GlobalChangeDetectors {

namespace {

using PropertyAdapter = std::function<void(DependencyObject&, const DependencyPropertyChangedEventArgs&)>;
using CollectionAdapter = std::function<void(Tirnel::CollectionBase&)>;

// These two texts tell the log which kind of hook a failing handler was called from.
constexpr std::string_view PropertyLocation =
    "GlobalPropertyChangedHandlerManager.DependencyObjectGlobalPropertyChangedHandler";
constexpr std::string_view CollectionLocation = "GlobalCollectionChangeHandlerManager.CollectionGlobalChangedHandler";

template <class Adapter, class... Args>
void Dispatch(const std::vector<std::pair<int, Adapter>>& adapters, std::string_view location, Args&... arguments) {
    // Iterates over a copy, because a handler may add or remove handlers while it runs and that
    // would invalidate iterators into the live list. A handler removed during a round can
    // therefore still be called in that round, and one added during it first runs on the next
    // change.
    for (const auto& [key, adapter] : std::vector(adapters)) {
        // The try block sits inside the loop, so one exception costs only the rest of its own
        // adapter and the following ones still run.
        try {
            adapter(arguments...);
        } catch (const std::exception& failure) {
            DebugHelper::LogHandlerError(LogCategory::PlatformBuilder, location, failure);
        }
    }
}

/// The dispatchers on the three hooks. Each is installed with the first adapter of its list and removed with
/// the last.
class Managers : public Object {
    PLAIN_OBJECT(Managers, Object)

public:
    // Returns the key that Remove needs later. An adapter is a std::function, which cannot be
    // compared with another, so it is identified by number.
    int Add(bool persistentOnly, PropertyAdapter adapter) {
        auto& list = persistentOnly ? _persistentChanges : _allChanges;
        // Tested before the insertion: the hook is installed when the list goes from empty to one
        // entry, and later entries share it. Installing it per adapter would run the whole list
        // several times for one change.
        if (list.empty()) {
            const DependencyPropertyChangedEventHandler dispatcher =
                persistentOnly ? DependencyPropertyChangedEventHandler{this, &Managers::OnPersistentChange}
                               : DependencyPropertyChangedEventHandler{this, &Managers::OnAnyChange};
            (persistentOnly ? DependencyObject::AddPersistentPropertyGlobalHandler
                            : DependencyObject::AddGlobalHandler)(dispatcher);
        }
        // One counter serves all three lists, so a key is not reused within the object. A handler
        // that needs two adapters might get 1 for its property adapter and 2 for its collection
        // adapter.
        list.emplace_back(++_lastKey, std::move(adapter));
        return _lastKey;
    }

    // The flag must be the one given to Add, since it selects both the list and the hook. The key
    // must still be in that list, because an empty list after the erase is taken to mean that the
    // last adapter has just gone.
    void Remove(bool persistentOnly, int key) {
        auto& list = persistentOnly ? _persistentChanges : _allChanges;
        std::erase_if(list, [key](const auto& entry) { return entry.first == key; });
        if (list.empty()) {
            // A dispatcher is equal to another with the same owner and method, so it can be built
            // again here instead of being stored.
            const DependencyPropertyChangedEventHandler dispatcher =
                persistentOnly ? DependencyPropertyChangedEventHandler{this, &Managers::OnPersistentChange}
                               : DependencyPropertyChangedEventHandler{this, &Managers::OnAnyChange};
            (persistentOnly ? DependencyObject::RemovePersistentPropertyGlobalHandler
                            : DependencyObject::RemoveGlobalHandler)(dispatcher);
        }
    }

    int AddCollection(CollectionAdapter adapter) {
        if (_collections.empty()) {
            Tirnel::CollectionBase::OnChangedGlobal() += {this, &Managers::OnCollectionChanged};
        }
        _collections.emplace_back(++_lastKey, std::move(adapter));
        return _lastKey;
    }

    void RemoveCollection(int key) {
        std::erase_if(_collections, [key](const auto& entry) { return entry.first == key; });
        if (_collections.empty()) {
            Tirnel::CollectionBase::OnChangedGlobal() -= {this, &Managers::OnCollectionChanged};
        }
    }

private:
    void OnAnyChange(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
        Dispatch(_allChanges, PropertyLocation, sender, change);
    }
    void OnPersistentChange(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
        Dispatch(_persistentChanges, PropertyLocation, sender, change);
    }
    // The added and removed items are dropped; adapters learn which collection changed, not what
    // changed in it.
    void OnCollectionChanged(Tirnel::CollectionBase& collection, Tirnel::ChangedItems, Tirnel::ChangedItems) {
        Dispatch(_collections, CollectionLocation, collection);
    }

    // Shared by the detectors that do not ask for persistent properties, Deactivation and
    // AnyChanges, so the hook stays installed while either has a handler.
    std::vector<std::pair<int, PropertyAdapter>> _allChanges;
    std::vector<std::pair<int, PropertyAdapter>> _persistentChanges;
    std::vector<std::pair<int, CollectionAdapter>> _collections;
    int _lastKey = 0;
};

struct ManagersState {
    Ref<Managers> Instance = Make<Managers>();
};

// The detectors all reach the same instance through here, which is what limits each hook to one
// dispatcher.
Managers& GetManagers() {
    return *Global<ManagersState>().Instance;
}

bool IsActivePersistent(const ViewModels::Base& viewModel) {
    return viewModel.IsActive() && !viewModel.GetForceTreatAsNonPersistent();
}

/// One detector: how it adapts a handler to the hooks, and the adapters it made for each handler.
template <class Handler>
class Detector final : public IGlobalChangeDetector<Handler> {
public:
    using PropertyCreator = std::function<PropertyAdapter(const Handler&)>;
    using CollectionCreator = std::function<CollectionAdapter(const Handler&)>;

    // Either creator may be empty, and the detector then leaves that kind of hook unused.
    Detector(bool persistentPropertyOnly, PropertyCreator propertyCreator, CollectionCreator collectionCreator)
        : _persistentPropertyOnly(persistentPropertyOnly),
          _propertyCreator(std::move(propertyCreator)),
          _collectionCreator(std::move(collectionCreator)) {}

    void Add(const Handler& handler) override {
        // The duplicate test comes first, so a rejected handler leaves the hooks and the list
        // untouched.
        if (Find(handler) != _handlers.end()) {
            throw Core::Exceptions::BuilderException(
                "GlobalChangeDetector already contains corresponding handler to track.");
        }
        Entry entry{handler};
        if (_propertyCreator) {
            entry.PropertyKey = GetManagers().Add(_persistentPropertyOnly, _propertyCreator(handler));
        }
        if (_collectionCreator) {
            entry.CollectionKey = GetManagers().AddCollection(_collectionCreator(handler));
        }
        _handlers.push_back(std::move(entry));
    }

    void Remove(const Handler& handler) override {
        const auto found = Find(handler);
        if (found == _handlers.end()) {
            throw Core::Exceptions::BuilderException(
                "GlobalChangeDetector cannot find corresponding handler to remove.");
        }
        // A key is present only if the matching creator existed when the handler was added. The
        // entry is erased last because its keys are read through the iterator until then.
        if (found->PropertyKey) {
            GetManagers().Remove(_persistentPropertyOnly, *found->PropertyKey);
        }
        if (found->CollectionKey) {
            GetManagers().RemoveCollection(*found->CollectionKey);
        }
        _handlers.erase(found);
    }

private:
    struct Entry {
        Handler Registered;
        std::optional<int> PropertyKey;
        std::optional<int> CollectionKey;
    };

    auto Find(const Handler& handler) {
        return std::ranges::find_if(_handlers, [&](const Entry& entry) { return entry.Registered == handler; });
    }

    bool _persistentPropertyOnly;
    PropertyCreator _propertyCreator;
    CollectionCreator _collectionCreator;
    std::vector<Entry> _handlers;
};

// The adapters capture their handler by value, so they do not depend on the reference passed to
// Add or on the detector's own entry.
struct DetectorsState {
    Detector<PersistentChangeHandler> Persistent{
        true,
        [](const PersistentChangeHandler& handler) -> PropertyAdapter {
            return [handler](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                const Ptr<ViewModels::Base> viewModel = Cast<ViewModels::Base>(sender);
                // The activity flag itself is left out here; its change from true to false is
                // reported by the Deactivation detector.
                if (viewModel && IsActivePersistent(*viewModel) &&
                    &change.Property != &ViewModels::Base::IsActiveProperty) {
                    handler(*viewModel, &change.Property);
                }
            };
        },
        [](const PersistentChangeHandler& handler) -> CollectionAdapter {
            return [handler](Tirnel::CollectionBase& collection) {
                // A collection is reported through its parent. If the parent is not a view model,
                // or is inactive or treated as non-persistent, the change is ignored.
                const Ptr<ViewModels::Base> owner = Cast<ViewModels::Base>(collection.GetParent());
                if (owner && IsActivePersistent(*owner)) {
                    handler(*owner, nullptr);
                }
            };
        }};
    Detector<DeactivationHandler> Deactivation{
        false,
        [](const DeactivationHandler& handler) -> PropertyAdapter {
            return [handler](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                const Ptr<ViewModels::Base> viewModel = Cast<ViewModels::Base>(sender);
                // The type is tested before the value is read, so an unset or non-boolean value
                // counts as false. A change from true to false is reported; one from an unset
                // value to false is not.
                const bool wasActive = change.OldValue.Is<bool>() && change.OldValue.As<bool>();
                const bool isActive = change.NewValue.Is<bool>() && change.NewValue.As<bool>();
                if (viewModel && &change.Property == &ViewModels::Base::IsActiveProperty && wasActive && !isActive) {
                    handler(*viewModel);
                }
            };
        },
        nullptr};
    // Passes each change on unfiltered, so a handler has to compare the property itself and return
    // quickly for those it does not need.
    Detector<AnyChangeHandler> AnyChanges{false,
                                          [](const AnyChangeHandler& handler) -> PropertyAdapter {
                                              return [handler](DependencyObject& sender,
                                                               const DependencyPropertyChangedEventArgs& change) {
                                                  handler(sender, change);
                                              };
                                          },
                                          nullptr};
};

} // namespace

namespace GlobalChangeDetector {

IGlobalChangeDetector<PersistentChangeHandler>& ActiveViewModelPersistentChanges() {
    return Global<DetectorsState>().Persistent;
}

IGlobalChangeDetector<DeactivationHandler>& Deactivation() {
    return Global<DetectorsState>().Deactivation;
}

IGlobalChangeDetector<AnyChangeHandler>& AnyPropertyChanges() {
    return Global<DetectorsState>().AnyChanges;
}

} // namespace GlobalChangeDetector

} // namespace Zemra::Zarar::Builder::Helpers::GlobalChangeDetectors
