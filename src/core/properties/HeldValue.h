#pragma once

#include "kit/Kit.h"

#include <variant>

namespace Zemra::Zarar::Core {

/// A stored value that need not own its object. Dependency objects belong to the view-model tree, so
/// by default they are held weakly and read as null once they are gone; anything else is owned.
class HeldValue {
public:
    HeldValue() = default;
    explicit HeldValue(const Value& value);

    HeldValue& operator=(const Value& value) { return *this = HeldValue(value); }

    /// Decides about ownership whatever the class of the object.
    [[gnu::always_inline]] void Set(const Value& value, bool isWeak) {
        if (!isWeak || !value.GetObject()) [[likely]] {
            if (Value* const owned = std::get_if<Value>(&_held)) [[likely]] {
                *owned = value;
            } else {
                _held.emplace<Value>(value);
            }
            return;
        }
        _held.emplace<Weak<Object>>(value.GetObject());
    }

    /// Stores a value and gives the one held before, without a copy where it was owned.
    [[gnu::always_inline]] Value Exchange(const Value& value, bool isWeak) {
        Value* const owned = std::get_if<Value>(&_held);
        Value old = owned ? std::move(*owned) : Value(*std::get_if<Weak<Object>>(&_held));
        Set(value, isWeak);
        return old;
    }

    /// The value where it is owned, so that it can be compared without a copy; null where it is held weakly.
    const Value* Peek() const { return std::get_if<Value>(&_held); }

    [[gnu::always_inline]] Value Get() const {
        const Value* const owned = std::get_if<Value>(&_held);
        return owned ? *owned : Value(*std::get_if<Weak<Object>>(&_held));
    }

    /// True once a weakly held object is gone.
    bool IsLost() const {
        const Weak<Object>* const observed = std::get_if<Weak<Object>>(&_held);
        return observed && !*observed;
    }

private:
    // Either the value that it owns or the object that it observes: one room for both.
    std::variant<Value, Weak<Object>> _held;
};

} // namespace Zemra::Zarar::Core
