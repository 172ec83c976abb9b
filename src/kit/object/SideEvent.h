#pragma once

#include <unordered_map>
#include <utility>

#include "kit/object/Event.h"

namespace Kit {

namespace Detail {

/// The lists of the side events of one signature, by the address of the event that each belongs to. It is never
/// destroyed, so that an object that outlives the program's statics can still take its events out of it.
template <class List>
std::unordered_map<const void*, List>& SideListsOf() {
    static auto* const lists = new std::unordered_map<const void*, List>();
    return *lists;
}

/// What `SideEvent` and `SideQuery` share: a byte that says whether a list in the side table belongs to this event.
/// The list is made at the first subscription and goes with the event; a cleared event keeps its empty list.
template <class List>
class SideListCore {
public:
    SideListCore() = default;
    /// A copy of an object has no subscribers.
    SideListCore(const SideListCore& /*other*/) {}
    SideListCore(SideListCore&& other) noexcept { TakeFrom(other); }
    SideListCore& operator=(const SideListCore& other) {
        if (this != &other) {
            Clear();
        }
        return *this;
    }
    SideListCore& operator=(SideListCore&& other) noexcept {
        if (this != &other) {
            Forget();
            TakeFrom(other);
        }
        return *this;
    }
    ~SideListCore() { Forget(); }

    /// The number of handlers whose target is alive.
    int GetCount() const { return _isListed ? Listed().GetCount() : 0; }
    bool HasHandlers() const { return _isListed && Listed().HasHandlers(); }
    void Clear() {
        if (_isListed) {
            Listed().Clear();
        }
    }
    /// Removes every handler that `target` owns.
    void RemoveAllOf(const Object& target) {
        if (_isListed) {
            Listed().RemoveAllOf(target);
        }
    }

protected:
    /// The list, or null where nothing ever subscribed.
    const List* Find() const { return _isListed ? &Listed() : nullptr; }
    List* Find() { return _isListed ? &Listed() : nullptr; }

    /// The list, made where this is the first subscription.
    List& Made() {
        if (!_isListed) {
            _isListed = true;
            return SideListsOf<List>()[this];
        }
        return Listed();
    }

private:
    List& Listed() const { return SideListsOf<List>().find(this)->second; }

    void Forget() {
        if (std::exchange(_isListed, false)) {
            SideListsOf<List>().erase(this);
        }
    }

    void TakeFrom(SideListCore& other) {
        if (other._isListed) {
            List taken(std::move(other.Listed()));
            other.Forget();
            Made() = std::move(taken);
        }
    }

    bool _isListed = false;
};

} // namespace Detail

/// An event that an object has many of and that few of its objects follow, such as the pointer, focus and life
/// events of every element: it takes a byte in its object, and the list of its handlers lies in a table beside the
/// objects from its first subscription on. It is heard, raised and changed as an `Event` is, with the same order,
/// duplicates, snapshot at each raise and dead targets passed over.
template <class... Args>
class SideEvent : public Detail::SideListCore<Event<Args...>> {
public:
    using Handler = typename Event<Args...>::Handler;

    void operator+=(const Handler& handler) { this->Made() += handler; }
    /// Removes the first equal handler, and tells whether there was one.
    bool operator-=(const Handler& handler) {
        Event<Args...>* const list = this->Find();
        return list && (*list -= handler);
    }
    bool Contains(const Handler& handler) const {
        const Event<Args...>* const list = this->Find();
        return list && list->Contains(handler);
    }

    /// Without a subscriber ever, a raise reads nothing but the object's own byte.
    void operator()(Detail::Passed<Args>... arguments) const {
        if (const Event<Args...>* const list = this->Find()) {
            (*list)(arguments...);
        }
    }

    /// Raises the event once and forgets its handlers first, so that they may subscribe anew.
    void RaiseAndClear(Detail::Passed<Args>... arguments) {
        if (Event<Args...>* const list = this->Find()) {
            list->RaiseAndClear(arguments...);
        }
    }
};

template <class Signature>
class SideQuery;

/// A query kept as a `SideEvent` keeps its list.
template <class R, class... Args>
class SideQuery<R(Args...)> : public Detail::SideListCore<Query<R(Args...)>> {
public:
    using Handler = typename Query<R(Args...)>::Handler;

    void operator+=(const Handler& handler) { this->Made() += handler; }
    bool operator-=(const Handler& handler) {
        Query<R(Args...)>* const list = this->Find();
        return list && (*list -= handler);
    }
    bool Contains(const Handler& handler) const {
        const Query<R(Args...)>* const list = this->Find();
        return list && list->Contains(handler);
    }

    R AskLast(R fallback, Detail::Passed<Args>... arguments) const {
        const Query<R(Args...)>* const list = this->Find();
        return list ? list->AskLast(fallback, arguments...) : fallback;
    }
    std::vector<R> AskAll(Detail::Passed<Args>... arguments) const {
        const Query<R(Args...)>* const list = this->Find();
        return list ? list->AskAll(arguments...) : std::vector<R>();
    }
};

} // namespace Kit
