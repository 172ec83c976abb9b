#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "kit/object/Event.h"

namespace Kit {

namespace Detail {

/// The handler lists of every side event of the process, whatever its signature, by the address of the event that
/// each belongs to. It is one open table of address and list side by side, so that the first subscription of an event
/// costs no allocation of its own and a raise of one that is followed reads one line of it. A list moves within the
/// table as it grows, shrinks or loses an entry; that is safe because a list is never read again once a raise has
/// begun to call its handlers, and nothing that changes the table is called while a list's own operation runs.
/// Main thread only, as the objects whose events these are.
class SideLists {
public:
    /// The list of `event`, or null where it has none.
    static EventCore* Find(const void* event);
    /// The list of `event`, made empty where it has none.
    static EventCore& Made(const void* event);
    /// Takes the list of `event` out of the table, and gives it back.
    static EventCore Take(const void* event);
    /// How many lists the table holds.
    static std::size_t GetCount();
};

/// What `SideEvent` and `SideQuery` share: a byte that says whether a list in the side table belongs to this event.
/// The list is made at the first subscription and goes with the event; a cleared event keeps its empty list.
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
    const EventCore* Find() const { return _isListed ? &Listed() : nullptr; }
    EventCore* Find() { return _isListed ? &Listed() : nullptr; }

    /// The list, made where this is the first subscription.
    EventCore& Made() {
        if (!_isListed) {
            _isListed = true;
            return SideLists::Made(this);
        }
        return Listed();
    }

    /// The list taken out of the table, which this event no longer has.
    EventCore Taken() { return std::exchange(_isListed, false) ? SideLists::Take(this) : EventCore(); }

private:
    EventCore& Listed() const { return *SideLists::Find(this); }

    void Forget() {
        if (_isListed) {
            Taken();
        }
    }

    void TakeFrom(SideListCore& other) {
        if (other._isListed) {
            EventCore taken = other.Taken();
            Made() = std::move(taken);
        }
    }

    bool _isListed = false;
};

/// The calls of a list that lies in the side table, which is kept without the class of its signature: those of every
/// signature are the core's own, and the handler's call is typed where it is made.
struct SideCalls : EventCore {
    using EventCore::Add;
    using EventCore::Contains;
    using EventCore::ForEach;
    using EventCore::Remove;

    static void AddTo(EventCore& list, const DelegateCore& handler) { (list.*&SideCalls::Add)(handler); }
    static bool RemoveFrom(EventCore& list, const DelegateCore& handler) { return (list.*&SideCalls::Remove)(handler); }
    static bool Holds(const EventCore& list, const DelegateCore& handler) {
        return (list.*&SideCalls::Contains)(handler);
    }
    template <class Visitor>
    static void Visit(const EventCore& list, Visitor visit) {
        (list.*&SideCalls::template ForEach<Visitor>)(visit);
    }
};

} // namespace Detail

/// An event that an object has many of and that few of its objects follow, such as the pointer, focus and life
/// events of every element: it takes a byte in its object, and the list of its handlers lies in a table beside the
/// objects from its first subscription on. It is heard, raised and changed as an `Event` is, with the same order,
/// duplicates, snapshot at each raise and dead targets passed over.
template <class... Args>
class SideEvent : public Detail::SideListCore {
    using Calls = Detail::SideCalls;

public:
    using Handler = typename Event<Args...>::Handler;

    void operator+=(const Handler& handler) { Calls::AddTo(Made(), handler); }
    /// Removes the first equal handler, and tells whether there was one.
    bool operator-=(const Handler& handler) {
        Detail::EventCore* const list = Find();
        return list && Calls::RemoveFrom(*list, handler);
    }
    bool Contains(const Handler& handler) const {
        const Detail::EventCore* const list = Find();
        return list && Calls::Holds(*list, handler);
    }

    /// Without a subscriber ever, a raise reads nothing but the object's own byte.
    void operator()(Detail::Passed<Args>... arguments) const {
        if (const Detail::EventCore* const list = Find()) {
            Raise(*list, arguments...);
        }
    }

    /// Raises the event once and forgets its handlers first, so that they may subscribe anew.
    void RaiseAndClear(Detail::Passed<Args>... arguments) {
        if (Detail::EventCore* const list = Find()) {
            const Detail::EventCore taken(std::move(*list));
            Raise(taken, arguments...);
        }
    }

private:
    static void Raise(const Detail::EventCore& list, Detail::Passed<Args>... arguments) {
        Calls::Visit(list, [&](const Detail::BoundHandler& handler) {
            handler.Call<void, Detail::Passed<Args>...>(arguments...);
        });
    }
};

template <class Signature>
class SideQuery;

/// A query kept as a `SideEvent` keeps its list.
template <class R, class... Args>
class SideQuery<R(Args...)> : public Detail::SideListCore {
    using Calls = Detail::SideCalls;

public:
    using Handler = typename Query<R(Args...)>::Handler;

    void operator+=(const Handler& handler) { Calls::AddTo(Made(), handler); }
    bool operator-=(const Handler& handler) {
        Detail::EventCore* const list = Find();
        return list && Calls::RemoveFrom(*list, handler);
    }
    bool Contains(const Handler& handler) const {
        const Detail::EventCore* const list = Find();
        return list && Calls::Holds(*list, handler);
    }

    R AskLast(R fallback, Detail::Passed<Args>... arguments) const {
        if (const Detail::EventCore* const list = Find()) {
            Calls::Visit(*list, [&](const Detail::BoundHandler& handler) {
                fallback = handler.Call<R, Detail::Passed<Args>...>(arguments...);
            });
        }
        return fallback;
    }
    std::vector<R> AskAll(Detail::Passed<Args>... arguments) const {
        std::vector<R> answers;
        if (const Detail::EventCore* const list = Find()) {
            Calls::Visit(*list, [&](const Detail::BoundHandler& handler) {
                answers.push_back(handler.Call<R, Detail::Passed<Args>...>(arguments...));
            });
        }
        return answers;
    }
};

} // namespace Kit
