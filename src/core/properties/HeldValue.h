#pragma once

#include "kit/Kit.h"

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
        _isWeak = isWeak && value.GetObject();
        if (!_isWeak) [[likely]] {
            _owned = value;
            if (_observed) {
                _observed = nullptr;
            }
            return;
        }
        _owned = Value();
        _observed = value.GetObject();
    }

    /// Stores a value and gives the one held before, without a copy where it was owned.
    [[gnu::always_inline]] Value Exchange(const Value& value, bool isWeak) {
        Value old = _isWeak ? Value(_observed) : std::move(_owned);
        Set(value, isWeak);
        return old;
    }

    /// The value where it is owned, so that it can be compared without a copy; null where it is held weakly.
    const Value* Peek() const { return _isWeak ? nullptr : &_owned; }

    [[gnu::always_inline]] Value Get() const { return _isWeak ? Value(_observed) : _owned; }

    /// True once a weakly held object is gone.
    bool IsLost() const { return _isWeak && !_observed; }

private:
    // Every read tests the flag first, so it lies beside the owned value.
    bool _isWeak = false;
    Value _owned;
    Weak<Object> _observed;
};

} // namespace Zemra::Zarar::Core
