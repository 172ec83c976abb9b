#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "kit/object/Delegate.h"

namespace Kit {

namespace Detail {

/// A handler as a list calls it: the call, and the target that it is made on.
struct BoundHandler {
    const DelegateCore& Code;
    Object* Target;

    template <class R, class... Args>
    R Call(Args... arguments) const {
        return Code.CallOn<R, Args...>(Target, static_cast<Args>(arguments)...);
    }
};

/// The untyped handler list of an event. A raise shares the list instead of copying it; whoever changes a
/// shared list copies it first.
///
/// A short list keeps its delegates as they are. A long one, such as those that every element of a lab joins,
/// keeps each handler as its target and the number of its call (the method, function or lambda) in a table of
/// the calls that its handlers make: a handler then costs two words, where a delegate costs seven.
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

    /// Calls `visit` with a BoundHandler for each live handler. The event may be destroyed by the handlers it calls.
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
        if (_handlers->Long) {
            VisitLong(visit);
            return;
        }
        // A delegate is not read again once its call has begun, so a lone one needs no snapshot.
        if (const std::vector<DelegateCore>& items = _handlers->Items; items.size() == 1) {
            if (items.front()) {
                visit(BoundHandler{items.front(), items.front()._raw});
            }
            return;
        }
        const Snapshot snapshot(_handlers);
        for (const DelegateCore& handler : snapshot.List->Items) {
            if (handler) {
                visit(BoundHandler{handler, handler._raw});
            }
        }
    }

    template <class Visitor>
    void VisitLong(Visitor& visit) const {
        const Snapshot snapshot(_handlers);
        const LongList& list = *snapshot.List->Long;
        for (const Entry& entry : list.Entries) {
            if (entry.IsRemoved()) {
                continue;
            }
            Object* const target = entry.GetTarget();
            if (target || !entry.GetIdentity()) {
                visit(BoundHandler{list.Calls[entry.GetCall()].Call, target});
            }
        }
    }

    struct PositionIndex;

    static constexpr uint32_t NoCall = UINT32_MAX;

    /// A handler of a long list in one word: its target's weak link, with the number of its call in the low bits
    /// that the link's alignment leaves free. A handler whose call has a larger number keeps both in a block of its
    /// own. A removed handler is zero, and keeps no call until the next compaction.
    class Entry {
    public:
        Entry() = default;
        Entry(const WeakShare& target, uint32_t call);
        Entry(const Entry& other);
        Entry(Entry&& other) noexcept : _bits(std::exchange(other._bits, 0)) {}
        Entry& operator=(Entry other) noexcept {
            std::swap(_bits, other._bits);
            return *this;
        }
        ~Entry() { Release(); }

        bool IsRemoved() const { return _bits == 0; }
        uint32_t GetCall() const {
            const uintptr_t tag = _bits & TagMask;
            return tag != 0 ? static_cast<uint32_t>(tag - 1) : (_bits != 0 ? GetApart().Call : NoCall);
        }
        /// The target's link, which tells handlers apart; null for a handler without a target.
        const void* GetIdentity() const {
            if ((_bits & TagMask) != 0) {
                return reinterpret_cast<const void*>(_bits & ~TagMask);
            }
            return _bits != 0 ? GetApart().Target.GetIdentity() : nullptr;
        }
        /// The target, or null where it is gone or there is none.
        Object* GetTarget() const {
            const void* const link = GetIdentity();
            return link ? static_cast<const WeakLink*>(link)->Target : nullptr;
        }

    private:
        /// The low bits hold the call's number plus one, so that the calls below 15 fit beside a link that lies on
        /// 16 bytes, as the blocks of links and the heap place them.
        static constexpr uintptr_t TagMask = 15;

        struct alignas(TagMask + 1) Apart {
            WeakShare Target;
            uint32_t Call = NoCall;
        };

        const Apart& GetApart() const { return *reinterpret_cast<const Apart*>(_bits); }
        void Release();

        uintptr_t _bits = 0;
    };

    /// A call that handlers of a long list make, with the number of those that make it; one that none makes is
    /// free for the next new call.
    struct CallSlot {
        DelegateCore Call;
        uint32_t Users = 0;
        uint32_t NextFree = NoCall;
    };

    struct LongList {
        std::vector<Entry> Entries;
        std::vector<CallSlot> Calls;
        /// The calls without a closure, which new handlers share: few, one for each method that follows the list.
        std::vector<uint32_t> SharedCalls;
        uint32_t FirstFree = NoCall;
    };

    /// The counts share the first word, so that a list takes 56 bytes, a block of 64 from the heap.
    struct Handlers {
        uint32_t Shares = 1;
        /// A removed handler leaves an empty delegate or entry until the next compaction.
        uint32_t RemovedCount = 0;
        /// The handlers of a short list.
        std::vector<DelegateCore> Items;
        /// The handlers of a list that grew long, which keeps its Items empty from then on.
        std::unique_ptr<LongList> Long;
        /// The size at which the next handler added compacts the list first.
        std::size_t CompactionSize = 8;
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
    static void MakeLong(Handlers& handlers);
    /// The number of the call that `handler` makes in `list`, made for it where no handler makes it yet.
    static uint32_t CallFor(LongList& list, const DelegateCore& handler);
    static void ReleaseCall(LongList& list, uint32_t call);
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
        ForEach([&](const Detail::BoundHandler& handler) {
            fallback = handler.Call<R, Detail::Passed<Args>...>(arguments...);
        });
        return fallback;
    }

    std::vector<R> AskAll(Detail::Passed<Args>... arguments) const {
        std::vector<R> answers;
        ForEach([&](const Detail::BoundHandler& handler) {
            answers.push_back(handler.Call<R, Detail::Passed<Args>...>(arguments...));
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
            [&](const Detail::BoundHandler& handler) { handler.Call<void, Detail::Passed<Args>...>(arguments...); });
    }

    /// Raises the event to every handler, also past one that throws: `failed` takes each failure as it comes, and
    /// may throw it on to end the raise there.
    template <class Failed>
    void RaiseToEach(Failed failed, Detail::Passed<Args>... arguments) const {
        ForEach([&](const Detail::BoundHandler& handler) {
            try {
                handler.Call<void, Detail::Passed<Args>...>(arguments...);
            } catch (...) {
                failed(std::current_exception());
            }
        });
    }

    /// Raises the event once and forgets its handlers first, so that they may subscribe anew.
    void RaiseAndClear(Detail::Passed<Args>... arguments) {
        const Event taken(std::move(*this));
        taken(arguments...);
    }
};

} // namespace Kit
