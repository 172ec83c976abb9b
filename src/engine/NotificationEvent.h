#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/object/Event.h"
#include "model/Enums.h"
#include "viewmodels/actions/flow/NotificationFilter.h"

namespace Zemra::Zarar::Interfaces {

/// The engine's notifications. Handlers are called in the order they were added, as those of an event are, and a
/// notification calls those that were there when it began, also any that it removes on the way. A handler may be
/// added with a filter: a notification calls it only while its filter accepts the notification, and passes over
/// the others without reading them, so that the many triggers of a lab that each listen for one notification
/// cost a notification nothing unless it is theirs.
class NotificationEvent {
public:
    using Notification = Model::Enums::Notification;
    using Handler = Kit::Event<Notification, std::string>::Handler;
    using Filter = std::optional<ViewModels::NotificationFilter>;

    /// A handler added with a filter, and its place among the others, which it keeps whatever its filter becomes.
    class Subscription {
    public:
        const Filter& GetFilter() const { return _filter; }

    private:
        friend class NotificationEvent;
        Subscription(std::uint64_t order, Filter filter) : _order(order), _filter(std::move(filter)) {}

        std::uint64_t _order;
        Filter _filter;
    };

    NotificationEvent() = default;
    NotificationEvent(const NotificationEvent&) = delete;
    NotificationEvent& operator=(const NotificationEvent&) = delete;

    /// A handler that hears every notification.
    void operator+=(const Handler& handler);
    /// Removes the first equal handler of those added without a filter, and tells whether there was one.
    bool operator-=(const Handler& handler);
    bool Contains(const Handler& handler) const;
    /// Removes every handler that `target` owns.
    void RemoveAllOf(const Kit::Object& target);

    /// A handler that hears what `filter` accepts, or every notification without one.
    Subscription Add(const Handler& handler, Filter filter);
    /// The handler hears what `filter` accepts from now on, in its place: also later in a notification that has
    /// yet to reach it.
    void SetFilter(Subscription& subscription, Filter filter);
    void Remove(const Subscription& subscription);

    void operator()(Notification notification, const std::string& parameter) const;

private:
    struct Entry {
        Handler Handler;
        std::uint64_t Order;
    };
    /// In the order the handlers were added. A removed handler leaves an empty entry until the next compaction.
    struct Chain {
        std::vector<Entry> Entries;
        std::size_t RemovedCount = 0;
    };
    /// A notification shares the chains it walks; whoever changes a shared chain copies it first.
    using ChainRef = std::shared_ptr<Chain>;
    using Key = std::pair<Notification, std::string>;
    struct Raise;

    ChainRef& ChainOf(const Filter& filter);
    ChainRef* FindChain(const Filter& filter);
    ChainRef Find(Notification notification, const std::string& parameter) const;
    static Chain& Unshared(ChainRef& chain);
    static void NoteRemoved(Chain& chain);
    static Entry* FindEntry(Chain& chain, std::uint64_t order);
    void Append(ChainRef& chain, const Handler& handler);

    ChainRef _unfiltered;
    std::map<Key, ChainRef> _filtered;
    std::uint64_t _nextOrder = 0;
    /// The notifications under way, the innermost last.
    mutable std::vector<Raise*> _raises;
};

} // namespace Zemra::Zarar::Interfaces
