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

/// The trackers of one category on one collection.
struct ReactionTrackersCollection {
    std::string Category;
    std::vector<Ref<MixtureCollectionChangeTracker>> Trackers;
};

/// By the serial of the collection, which outlives no engine; at most one entry per category.
struct TrackedCollections : OrderedMap<uint64_t, std::vector<ReactionTrackersCollection>> {
    void Stop(uint64_t collection, const std::string& category) {
        std::vector<ReactionTrackersCollection>* entries = Find(collection);
        if (!entries) {
            return;
        }
        const auto entry = std::ranges::find(*entries, category, &ReactionTrackersCollection::Category);
        if (entry != entries->end()) {
            for (const Ref<MixtureCollectionChangeTracker>& tracker : entry->Trackers) {
                tracker->Dispose();
            }
            entries->erase(entry);
        }
        if (entries->empty()) {
            Remove(collection);
        }
    }
};

} // namespace

void ReactOnCollectionChange(Layers& collection, const std::string& category, const Callback& changeHandler) {
    std::vector<ReactionTrackersCollection>& entries = Global<TrackedCollections>()[collection.GetSerial()];
    auto entry = std::ranges::find(entries, category, &ReactionTrackersCollection::Category);
    if (entry == entries.end()) {
        entry = entries.insert(entries.end(), {category, {}});
    }
    entry->Trackers.push_back(Make<MixtureCollectionChangeTracker>(collection, changeHandler));
}

void ReactOnCollectionChangeAndInvoke(Layers& collection, const std::string& category, const Callback& changeHandler) {
    ReactOnCollectionChange(collection, category, changeHandler);
    changeHandler();
}

void StopTrackingObject(const Layers& collection, const std::string& category) {
    Global<TrackedCollections>().Stop(collection.GetSerial(), category);
}

void ForceDisposeTrackers() {
    TrackedCollections& tracked = Global<TrackedCollections>();
    for (const uint64_t collection : tracked.GetKeys()) {
        std::vector<std::string> categories;
        for (const ReactionTrackersCollection& entry : tracked.At(collection)) {
            categories.push_back(entry.Category);
        }
        for (const std::string& category : categories) {
            tracked.Stop(collection, category);
        }
    }
}

void ValidateNoTrackedObjects() {
    if (!Global<TrackedCollections>().IsEmpty()) {
        throw InvalidOperationException("There are existing tracked objects!");
    }
}

} // namespace Zemra::Zarar::Helpers::ReactionHelper
