#include "viewmodels/chemistry/substances/ReactionHelper.h"

#include "viewmodels/chemistry/substances/Mixture.h"

namespace Zemra::Zarar::Helpers::ReactionHelper {
namespace {

using ViewModels::Substances::Mixture;

class MixtureCollectionChangeTracker : public Object {
public:
    void Init(Layers& collection, const Callback& changeHandler) {
        _collection = &collection;
        _changeHandler = changeHandler;
        collection.OnChanged += {this, &MixtureCollectionChangeTracker::OnCollectionChanged};
        for (const Ptr<Mixture> layer : collection) {
            SetWatching(*layer, true);
        }
    }

    /// Stops watching the collection and its layers; an expired object's handlers are never called again, even
    /// those of a change under way.
    void Dispose() {
        StopBeingKept();
        if (const Ptr<Layers> collection = _collection) {
            collection->OnChanged -= {this, &MixtureCollectionChangeTracker::OnCollectionChanged};
            for (const Ptr<Mixture> layer : *collection) {
                if (layer) {
                    SetWatching(*layer, false);
                }
            }
        }
        Expire();
    }

    ~MixtureCollectionChangeTracker() override { StopBeingKept(); }

    /// Among the watches that their owners keep, which the end of an engine stops as it stops the trackers.
    void BeKept();

    /// Reports what it heard of while a layer was publishing its totals, if it has not since.
    void ReportIfDue() {
        if (_isReportDue) {
            Report();
        }
    }

private:
    /// The items of a collection of layers are layers.
    void SetWatching(DependencyObject& layer, bool isWatching) {
        const DependencyObject::Handler watcher{this, &MixtureCollectionChangeTracker::OnTotalChanged};
        if (isWatching) {
            static_cast<Mixture&>(layer).WatchTotals(watcher);
        } else {
            static_cast<Mixture&>(layer).UnwatchTotals(watcher);
        }
    }

    /// A layer that publishes several totals in a row is reported once they are all in, so that the handler, which
    /// looks at the whole layer, looks once.
    void OnTotalChanged(DependencyObject& layer, const Core::DependencyPropertyChangedEventArgs&);

    void OnCollectionChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
        for (const Ptr<DependencyObject> layer : removed) {
            SetWatching(*layer, false);
        }
        for (const Ptr<DependencyObject> layer : added) {
            SetWatching(*layer, true);
        }
        Report();
    }

    void Report() {
        _isReportDue = false;
        _changeHandler();
    }

    void StopBeingKept();

    Weak<Layers> _collection;
    Callback _changeHandler;
    /// Its place among the kept watches, where it is one.
    std::uint32_t _keptAt = NotKept;
    bool _isReportDue = false;

    static constexpr std::uint32_t NotKept = std::numeric_limits<std::uint32_t>::max();
};

/// The watches that their owners keep, in no order: a watch that ends gives its place to the last.
struct KeptWatches {
    std::vector<MixtureCollectionChangeTracker*> Watches;
};

void MixtureCollectionChangeTracker::BeKept() {
    std::vector<MixtureCollectionChangeTracker*>& watches = Global<KeptWatches>().Watches;
    _keptAt = static_cast<std::uint32_t>(watches.size());
    watches.push_back(this);
}

void MixtureCollectionChangeTracker::StopBeingKept() {
    if (_keptAt == NotKept) {
        return;
    }
    // The list may have been started afresh since, as each test starts the process's state afresh.
    std::vector<MixtureCollectionChangeTracker*>& watches = Global<KeptWatches>().Watches;
    if (_keptAt < watches.size() && watches[_keptAt] == this) {
        watches[_keptAt] = watches.back();
        watches[_keptAt]->_keptAt = _keptAt;
        watches.pop_back();
    }
    _keptAt = NotKept;
}

/// The trackers that heard of a total while its layer was publishing them, in the order in which they heard.
struct DueReports {
    std::vector<Weak<MixtureCollectionChangeTracker>> Trackers;
};

void MixtureCollectionChangeTracker::OnTotalChanged(DependencyObject& layer,
                                                    const Core::DependencyPropertyChangedEventArgs&) {
    if (const Ptr<Mixture> mixture = Cast<Mixture>(layer); mixture && mixture->IsPublishingTotals()) {
        if (!std::exchange(_isReportDue, true)) {
            Global<DueReports>().Trackers.push_back(this);
        }
        return;
    }
    Report();
}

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

void ReportTotalsPublished() {
    DueReports& due = Global<DueReports>();
    if (due.Trackers.empty()) {
        return;
    }
    // A report may make a layer publish its totals again, and trackers become due anew.
    for (const Weak<MixtureCollectionChangeTracker>& tracker : std::exchange(due.Trackers, {})) {
        if (const Ptr<MixtureCollectionChangeTracker> alive = tracker) {
            alive->ReportIfDue();
        }
    }
}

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

Ref<Object> WatchLayers(Layers& collection, const Callback& changeHandler) {
    Ref<MixtureCollectionChangeTracker> watch = Make<MixtureCollectionChangeTracker>(collection, changeHandler);
    watch->BeKept();
    return watch;
}

void StopWatching(Object& watch) {
    CastOrThrow<MixtureCollectionChangeTracker>(watch).Dispose();
}

void ForceDisposeTrackers() {
    std::vector<MixtureCollectionChangeTracker*>& watches = Global<KeptWatches>().Watches;
    while (!watches.empty()) {
        watches.back()->Dispose();
    }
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
    if (!Global<TrackedCollections>().IsEmpty() || !Global<KeptWatches>().Watches.empty()) {
        throw InvalidOperationException("There are existing tracked objects!");
    }
}

} // namespace Zemra::Zarar::Helpers::ReactionHelper
