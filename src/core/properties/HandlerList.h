#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

/// Counts up whenever any list of handlers changes, or whatever else may change who hears a change of a property: a
/// short cut that depends on who hears it holds while this stays the same. It needs no reset.
inline std::uint64_t listenersVersion = 1;

/// An event for the handlers of one property of one object, or of one expression: most have a single handler,
/// which is kept in place, so that a change running along a chain of bindings reads no separate list. A
/// second handler moves the first into the list. Handlers are called in the order they were added,
/// duplicates included; one added during a call waits for the next call, one removed during a call is still
/// called in it.
template <class... Args>
class HandlerList {
public:
    using Handler = Delegate<void(Args...)>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;

    void operator+=(const Handler& handler) {
        ++listenersVersion;
        if (!_first && !_others.HasHandlers()) {
            _first = handler;
            return;
        }
        if (_first) {
            _others += std::exchange(_first, Handler());
        }
        _others += handler;
    }

    /// Removes the first equal handler, and tells whether there was one.
    bool operator-=(const Handler& handler) {
        ++listenersVersion;
        if (_first && _first == handler) {
            _first = Handler();
            return true;
        }
        return _others -= handler;
    }

    bool Contains(const Handler& handler) const { return (_first && _first == handler) || _others.Contains(handler); }

    /// Removes every handler that `target` owns.
    void RemoveAllOf(const Object& target) {
        ++listenersVersion;
        if (_first && _first.GetTarget().Get() == &target) {
            _first = Handler();
        }
        _others.RemoveAllOf(target);
    }

    /// Takes the handlers of `other`, which is left without any.
    void TakeFrom(HandlerList& other) {
        ++listenersVersion;
        _first = std::exchange(other._first, Handler());
        _others = std::move(other._others);
    }

    void Clear() {
        ++listenersVersion;
        _first = Handler();
        _others.Clear();
    }

    /// The handlers whose target is alive.
    int GetCount() const { return (_first ? 1 : 0) + _others.GetCount(); }
    bool HasHandlers() const { return _first || _others.HasHandlers(); }

    /// The object that the one handler belongs to, while there is only one and it is alive; otherwise null. A list
    /// whose other handlers were removed while it had several may hold one handler and still give null.
    Object* GetLoneTarget() const { return _first.GetTarget().Get(); }

    void operator()(Kit::Detail::Passed<Args>... arguments) const {
        // While the lone handler runs, the list behind it is empty: what it adds waits for the next call.
        if (_first) {
            _first.template Call<void, Kit::Detail::Passed<Args>...>(arguments...);
        } else {
            _others(arguments...);
        }
    }

private:
    /// Set only while the list holds no live handler.
    Handler _first;
    Event<Args...> _others;
};

} // namespace Zemra::Zarar::Core
