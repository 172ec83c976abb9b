/*
 * Delivers notifications to handlers in the order they were added, whichever filter each one has.
 * Handlers lie in chains, one for the unfiltered and one for each pair of notification and
 * parameter, and their order numbers come from one shared counter; a call merges the chains that
 * fit by that number. Every chain stays sorted by order, which the binary searches and the merge
 * rely on. A call holds its chains shared, so a change first goes through Unshared, which copies a
 * chain in use, and _raises lets SetFilter reach calls still under way.
 */
#include "engine/NotificationEvent.h"

#include <algorithm>

#include "kit/Exception.h"

namespace Zemra::Zarar::Interfaces {

/// A notification under way.
struct NotificationEvent::Raise {
    Notification Kind;
    const std::string& Parameter;
    /// Handlers of this order and later were added after it began.
    std::uint64_t End;
    /// The first order it has yet to reach.
    std::uint64_t Next = 0;
    /// Handlers whose filter came to accept it after it began, before it reached them, by order.
    std::vector<Entry> Late;
};

void NotificationEvent::operator+=(const Handler& handler) {
    if (handler) {
        Append(_unfiltered, handler);
    }
}

// Searches the unfiltered chain alone and clears the first match, so a handler added twice has to
// be removed twice. False means that nothing was found.
bool NotificationEvent::operator-=(const Handler& handler) {
    if (!_unfiltered || !handler) {
        return false;
    }
    const auto equal = [&](const Entry& entry) { return entry.Handler == handler; };
    const auto& entries = _unfiltered->Entries;
    const auto found = std::ranges::find_if(entries, equal);
    if (found == entries.end()) {
        return false;
    }
    // An index, not the iterator, because Unshared may replace the chain with a copy.
    const auto position = found - entries.begin();
    Chain& chain = Unshared(_unfiltered);
    chain.Entries[position].Handler = {};
    NoteRemoved(chain);
    return true;
}

bool NotificationEvent::Contains(const Handler& handler) const {
    const auto holds = [&](const ChainRef& chain) {
        return chain && std::ranges::any_of(chain->Entries, [&](const Entry& entry) {
                   return entry.Handler && entry.Handler == handler;
               });
    };
    return holds(_unfiltered) || std::ranges::any_of(_filtered, [&](const auto& pair) { return holds(pair.second); });
}

void NotificationEvent::RemoveAllOf(const Kit::Object& target) {
    const auto clear = [&](ChainRef& shared) {
        const auto owned = [&](const Entry& entry) { return entry.Handler.GetTarget() == &target; };
        if (!shared || std::ranges::none_of(shared->Entries, owned)) {
            return;
        }
        Chain& chain = Unshared(shared);
        for (Entry& entry : chain.Entries) {
            if (owned(entry)) {
                entry.Handler = {};
                ++chain.RemovedCount;
            }
        }
        NoteRemoved(chain);
    };
    clear(_unfiltered);
    for (auto& [key, chain] : _filtered) {
        clear(chain);
    }
}

NotificationEvent::Subscription NotificationEvent::Add(const Handler& handler, Filter filter) {
    const Subscription subscription{_nextOrder, filter};
    if (handler) {
        Append(ChainOf(filter), handler);
    }
    return subscription;
}

// Moves the handler to the chain of the new filter under its old order, so it keeps its place
// among the others.
void NotificationEvent::SetFilter(Subscription& subscription, Filter filter) {
    if (filter == subscription._filter) {
        return;
    }
    const Filter old = std::exchange(subscription._filter, filter);
    ChainRef* from = FindChain(old);
    if (!from || !*from || !FindEntry(**from, subscription._order)) {
        return;
    }
    Chain& source = Unshared(*from);
    Entry& found = *FindEntry(source, subscription._order);
    if (!found.Handler) {
        return;
    }
    // The emptied entry keeps its order so that the chain stays sorted. The handler is taken out
    // first because NoteRemoved may erase the entry.
    Entry moved = std::exchange(found, {{}, found.Order});
    NoteRemoved(source);

    const auto later = [](std::vector<Entry>& entries, std::uint64_t order) {
        return std::ranges::upper_bound(entries, order, std::less{}, &Entry::Order);
    };
    for (Raise* raise : _raises) {
        // With Next 3 and End 5, orders 3 and 4 are still to come; 2 has been passed and 5 was
        // added after the call began.
        const bool isAhead = moved.Order >= raise->Next && moved.Order < raise->End;
        if (isAhead && (!filter || filter->Accepts(raise->Kind, raise->Parameter))) {
            raise->Late.insert(later(raise->Late, moved.Order), moved);
        }
    }
    std::vector<Entry>& entries = Unshared(ChainOf(filter)).Entries;
    entries.insert(later(entries, moved.Order), std::move(moved));
}

void NotificationEvent::Remove(const Subscription& subscription) {
    ChainRef* shared = FindChain(subscription._filter);
    if (!shared || !*shared || !FindEntry(**shared, subscription._order)) {
        return;
    }
    Chain& chain = Unshared(*shared);
    if (Entry& entry = *FindEntry(chain, subscription._order); entry.Handler) {
        entry.Handler = {};
        NoteRemoved(chain);
    }
}

void NotificationEvent::operator()(Notification notification, const std::string& parameter) const {
    // Shared, so that what handlers add or remove on the way leaves them as they were when it began.
    const ChainRef chains[] = {_unfiltered, Find(notification, {}),
                               parameter.empty() ? nullptr : Find(notification, parameter)};
    Raise raise{.Kind = notification, .Parameter = parameter, .End = _nextOrder};
    _raises.push_back(&raise);
    // The raise lives in this stack frame, so its pointer must leave the list even when a handler
    // throws.
    const Kit::Finally done{[&] { std::erase(_raises, &raise); }};

    std::size_t positions[std::size(chains)] = {};
    std::size_t latePosition = 0;
    const auto call = [&](const Handler& handler) {
        if (handler) {
            handler.Call<void, Kit::Detail::Passed<Notification>, Kit::Detail::Passed<std::string>>(notification,
                                                                                                    parameter);
        }
    };
    for (;;) {
        // The next handler in the order they were added, of those that the notification is for.
        const Entry* next = nullptr;
        std::size_t* advance = nullptr;
        const auto consider = [&](const std::vector<Entry>& entries, std::size_t& position) {
            // Passes over entries already dealt with, so a handler found both in a chain and in
            // Late is called once.
            while (position < entries.size() && entries[position].Order < raise.Next) {
                ++position;
            }
            if (position < entries.size() && (!next || entries[position].Order < next->Order)) {
                next = &entries[position];
                advance = &position;
            }
        };
        // With orders 0 and 3 in one chain and 1 in another, the rounds pick 0, 1 and 3.
        for (std::size_t chain = 0; chain < std::size(chains); ++chain) {
            if (chains[chain]) {
                consider(chains[chain]->Entries, positions[chain]);
            }
        }
        const Entry* chained = next;
        consider(raise.Late, latePosition);
        if (!next) {
            return;
        }
        ++*advance;
        // Set before the call, so a handler that changes its own filter while it runs is not
        // queued again in this raise.
        raise.Next = next->Order + 1;
        if (next == chained) {
            call(next->Handler);
        } else {
            // A late handler's list may grow during the call.
            call(Handler(next->Handler));
        }
    }
}

NotificationEvent::ChainRef& NotificationEvent::ChainOf(const Filter& filter) {
    // Indexing the map creates an empty pointer for a new filter, which Unshared then fills;
    // FindChain looks up without adding.
    return filter ? _filtered[{filter->Notification, filter->Parameter}] : _unfiltered;
}

NotificationEvent::ChainRef* NotificationEvent::FindChain(const Filter& filter) {
    if (!filter) {
        return &_unfiltered;
    }
    const auto found = _filtered.find({filter->Notification, filter->Parameter});
    return found == _filtered.end() ? nullptr : &found->second;
}

NotificationEvent::ChainRef NotificationEvent::Find(Notification notification, const std::string& parameter) const {
    const auto found = _filtered.find({notification, parameter});
    return found == _filtered.end() ? nullptr : found->second;
}

// A use count above one means that a call under way holds the chain, so the change goes to a copy.
// References taken before this may point into the old chain.
NotificationEvent::Chain& NotificationEvent::Unshared(ChainRef& chain) {
    if (!chain) {
        chain = std::make_shared<Chain>();
    } else if (chain.use_count() > 1) {
        chain = std::make_shared<Chain>(*chain);
    }
    return *chain;
}

void NotificationEvent::NoteRemoved(Chain& chain) {
    // Of 4 entries, the third single removal gives 6 > 4 and erases the emptied ones; until then
    // they stay, and calls skip them.
    if (++chain.RemovedCount * 2 > chain.Entries.size()) {
        std::erase_if(chain.Entries, [](const Entry& entry) { return !entry.Handler; });
        chain.RemovedCount = 0;
    }
}

// Also finds an emptied entry, so callers check its handler. Null when no entry in this chain has
// that order.
NotificationEvent::Entry* NotificationEvent::FindEntry(Chain& chain, std::uint64_t order) {
    const auto found = std::ranges::lower_bound(chain.Entries, order, std::less{}, &Entry::Order);
    return found != chain.Entries.end() && found->Order == order ? &*found : nullptr;
}

void NotificationEvent::Append(ChainRef& chain, const Handler& handler) {
    Unshared(chain).Entries.push_back({handler, _nextOrder++});
}

} // namespace Zemra::Zarar::Interfaces
