#pragma once

#include <memory>
#include <vector>

#include "kit/object/Delegate.h"

namespace Kit {

namespace Detail {

/// The untyped handler list of an event. A raise shares the list instead of copying it; whoever changes a
/// shared list copies it first.
class EventCore {
public:
    EventCore() = default;
    /// A copy of an object has no subscribers.
    EventCore(const EventCore&) {}
    EventCore(EventCore&& other) noexcept : _handlers(std::exchange(other._handlers, nullptr)) {}
    EventCore& operator=(EventCore other) noexcept {
        std::swap(_handlers, other._handlers);
        return *this;
    }
    ~EventCore() { Release(_handlers); }

    /// The number of handlers whose target is alive.
    int GetCount() const;
    bool HasHandlers() const;
    void Clear() { Release(std::exchange(_handlers, nullptr)); }
    /// Removes every handler that `target` owns.
    void RemoveAllOf(const Object& target);

protected:
    void Add(const DelegateCore& handler);
    bool Remove(const DelegateCore& handler);
    bool Contains(const DelegateCore& handler) const;

    /// The event may be destroyed by the handlers it calls.
    /// Small, so that raising an event without handlers costs no call.
    template <class Visitor>
    void ForEach(Visitor visit) const {
        if (_handlers) {
            Visit(visit);
        }
    }

private:
    template <class Visitor>
    void Visit(Visitor& visit) const {
        // A delegate is not read again once its call has begun, so a lone one needs no snapshot.
        if (const std::vector<DelegateCore>& items = _handlers->Items; items.size() == 1) {
            if (items.front()) {
                visit(items.front());
            }
            return;
        }
        const Snapshot snapshot(_handlers);
        for (const DelegateCore& handler : snapshot.List->Items) {
            if (handler) {
                visit(handler);
            }
        }
    }

    struct PositionIndex;

    struct Handlers {
        uint32_t Shares = 1;
        /// A removed handler leaves an empty delegate until the next compaction.
        std::vector<DelegateCore> Items;
        size_t RemovedCount = 0;
        size_t CompactionSize = 8;
        /// Positions by hash, kept only for long lists so that removal stays cheap.
        std::unique_ptr<PositionIndex> Index;
    };

    struct Snapshot {
        explicit Snapshot(Handlers* list) : List(list) { ++List->Shares; }
        ~Snapshot() { Release(List); }
        Handlers* List;
    };

    static void Release(Handlers* handlers) {
        if (handlers && --handlers->Shares == 0) {
            Delete(handlers);
        }
    }
    static void Delete(Handlers* handlers);

    Handlers& Unshared();
    void Compact();
    size_t Find(const DelegateCore& handler) const;

    Handlers* _handlers = nullptr;
};

} // namespace Detail

template <class Signature>
class Query;

/// An event whose handlers give a result.
template <class R, class... Args>
class Query<R(Args...)> : public Detail::EventCore {
public:
    using Handler = Delegate<R(Args...)>;

    void operator+=(const Handler& handler) { Add(handler); }
    /// Removes the first equal handler, and tells whether there was one.
    bool operator-=(const Handler& handler) { return Remove(handler); }
    bool Contains(const Handler& handler) const { return EventCore::Contains(handler); }

    /// Asks every handler and gives the last answer, or `fallback` without handlers.
    R AskLast(R fallback, Detail::Passed<Args>... arguments) const {
        ForEach(
            [&](const auto& handler) { fallback = handler.template Call<R, Detail::Passed<Args>...>(arguments...); });
        return fallback;
    }

    std::vector<R> AskAll(Detail::Passed<Args>... arguments) const {
        std::vector<R> answers;
        ForEach([&](const auto& handler) {
            answers.push_back(handler.template Call<R, Detail::Passed<Args>...>(arguments...));
        });
        return answers;
    }
};

/// A list of delegates that are called in the order they were added, duplicates included. A raise calls the
/// handlers that were there when it began, and passes over those whose target is gone.
template <class... Args>
class Event : public Detail::EventCore {
public:
    using Handler = Delegate<void(Args...)>;

    void operator+=(const Handler& handler) { Add(handler); }
    /// Removes the first equal handler, and tells whether there was one.
    bool operator-=(const Handler& handler) { return Remove(handler); }
    bool Contains(const Handler& handler) const { return EventCore::Contains(handler); }

    void operator()(Detail::Passed<Args>... arguments) const {
        ForEach(
            [&](const Detail::DelegateCore& handler) { handler.Call<void, Detail::Passed<Args>...>(arguments...); });
    }

    /// Raises the event once and forgets its handlers first, so that they may subscribe anew.
    void RaiseAndClear(Detail::Passed<Args>... arguments) {
        const Event taken(std::move(*this));
        taken(arguments...);
    }
};

} // namespace Kit
