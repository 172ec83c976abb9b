#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/Exception.h"

namespace Kit {

/// A bounded pool of reusable collections that any thread may take from and return to.
template <class T>
class ThreadSafeCollectionPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit ThreadSafeCollectionPool(
        int maxCount, Factory collectionCtor = [] { return std::make_unique<T>(); })
        : _maxCount(maxCount), _collectionCtor(std::move(collectionCtor)) {
        if (maxCount < 1) {
            throw ArgumentException("Count needs to be a positive integer greater than 0.");
        }
        if (!_collectionCtor) {
            throw ArgumentNullException("collectionCtor");
        }
    }

    /// An empty collection: a pooled one, or a new one.
    std::unique_ptr<T> Get() {
        std::unique_lock lock(_mutex);
        if (_items.empty()) {
            lock.unlock();
            return _collectionCtor();
        }
        std::unique_ptr<T> collection = std::move(_items.back());
        _items.pop_back();
        return collection;
    }

    /// Clears the collection and keeps it if there is room.
    void Return(std::unique_ptr<T> collection) {
        collection->clear();
        std::lock_guard lock(_mutex);
        if (std::ssize(_items) < _maxCount) {
            _items.push_back(std::move(collection));
        }
    }

    int GetPooledItemsCount() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_items.size());
    }

private:
    int _maxCount;
    Factory _collectionCtor;
    std::vector<std::unique_ptr<T>> _items;
    mutable std::mutex _mutex;
};

template <class T>
class ThreadSafeListPool : public ThreadSafeCollectionPool<std::vector<T>> {
public:
    using ThreadSafeCollectionPool<std::vector<T>>::ThreadSafeCollectionPool;

    std::unique_ptr<std::vector<T>> GetAndCopyInto(const std::vector<T>& copyFrom) {
        auto list = this->Get();
        list->assign(copyFrom.begin(), copyFrom.end());
        return list;
    }
};

/// An unbounded pool of counted objects; the one returned last is handed out first.
template <class T>
class ObjectPool {
public:
    Ref<T> Get() {
        if (_objects.empty()) {
            return Make<T>();
        }
        Ref<T> object = std::move(_objects.back());
        _objects.pop_back();
        return object;
    }

    void Return(T& object) { _objects.emplace_back(object); }

private:
    std::vector<Ref<T>> _objects;
};

} // namespace Kit
