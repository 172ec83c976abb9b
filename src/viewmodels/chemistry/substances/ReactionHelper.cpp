#include "viewmodels/chemistry/substances/ReactionHelper.h"

#include "viewmodels/chemistry/substances/Mixture.h"

namespace Zemra::Zarar::Helpers::ReactionHelper {
namespace {

using ViewModels::Substances::Mixture;

class MixtureCollectionChangeTracker : public Object {
public:
    void Init(Layers& collection, const Callback& changeHandler) {
        _changeHandler = changeHandler;
        collection.OnChanged += {this, &MixtureCollectionChangeTracker::OnCollectionChanged};
        for (const Ptr<Mixture> layer : collection) {
            SetWatching(*layer, true);
        }
    }

    /// An expired object's handlers are never called again.
    void Dispose() { Expire(); }

private:
    void SetWatching(DependencyObject& layer, bool isWatching) {
        const DependencyProperty* const watched[] = {&Mixture::MassProperty, &Mixture::VolumeProperty,
                                                     &Mixture::ColorProperty, &Mixture::DensityProperty};
        for (const DependencyProperty* property : watched) {
            if (isWatching) {
                layer.AddHandler(*property, {this, &MixtureCollectionChangeTracker::Report});
            } else {
                layer.RemoveHandler(*property, {this, &MixtureCollectionChangeTracker::Report});
            }
        }
    }

    void OnCollectionChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
        for (const Ptr<DependencyObject> layer : removed) {
            SetWatching(*layer, false);
        }
        for (const Ptr<DependencyObject> layer : added) {
            SetWatching(*layer, true);
        }
        Report();
    }

    void Report() { _changeHandler(); }

    Callback _changeHandler;
};

/// By the serial of the collection and the category.
struct TrackedCollections : std::multimap<std::pair<uint64_t, std::string>, Ref<MixtureCollectionChangeTracker>> {
    void Stop(iterator first, iterator last) {
        std::for_each(first, last, [](const auto& entry) { entry.second->Dispose(); });
        erase(first, last);
    }
};

} // namespace

void ReactOnCollectionChange(Layers& collection, const std::string& category, const Callback& changeHandler) {
    Global<TrackedCollections>().emplace(std::pair(collection.GetSerial(), category),
                                         Make<MixtureCollectionChangeTracker>(collection, changeHandler));
}

void ReactOnCollectionChangeAndInvoke(Layers& collection, const std::string& category, const Callback& changeHandler) {
    ReactOnCollectionChange(collection, category, changeHandler);
    changeHandler();
}

void StopTrackingObject(const Layers& collection, const std::string& category) {
    const auto [first, last] = Global<TrackedCollections>().equal_range({collection.GetSerial(), category});
    Global<TrackedCollections>().Stop(first, last);
}

void ForceDisposeTrackers() {
    TrackedCollections& tracked = Global<TrackedCollections>();
    tracked.Stop(tracked.begin(), tracked.end());
}

void ValidateNoTrackedObjects() {
    if (!Global<TrackedCollections>().empty()) {
        throw InvalidOperationException("There are existing tracked objects!");
    }
}

} // namespace Zemra::Zarar::Helpers::ReactionHelper
