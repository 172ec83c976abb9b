#pragma once

#include "kit/Kit.h"

#include <algorithm>
#include <deque>

namespace Zemra::Zarar::Core {

/// A stack that makes room by dropping its oldest item, as an undo history does.
template <class T>
class LimitedSizeStack {
public:
    explicit LimitedSizeStack(int capacity) : _capacity(capacity) {
        if (capacity < 1) {
            throw ArgumentOutOfRangeException("The capacity must be at least 1.");
        }
    }

    int GetCount() const { return static_cast<int>(_items.size()); }
    int GetCapacity() const { return _capacity; }
    bool Contains(const T& item) const { return std::ranges::find(_items, item) != _items.end(); }

    /// The newest item, or the empty value when there is none.
    T Peek() const { return _items.empty() ? T{} : _items.back(); }

    void Push(T item) {
        if (GetCount() >= _capacity) {
            RemoveFromStack(T(_items.front()));
        }
        // A handler may have made room itself.
        if (GetCount() >= _capacity) {
            _items.pop_front();
        }
        _items.push_back(std::move(item));
    }

    T Pop() {
        T item = Peek();
        if (!_items.empty()) {
            _items.pop_back();
        }
        return item;
    }

    void Clear() {
        for (const T& item : std::deque<T>(_items)) {
            RemoveFromStack(item);
        }
        _items.clear();
    }

    /// Announces each item that is dropped rather than popped.
    Event<const T&> RemoveFromStack;

private:
    std::deque<T> _items;
    int _capacity;
};

} // namespace Zemra::Zarar::Core
