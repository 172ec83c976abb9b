#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <utility>

#include "kit/object/ThinRef.h"

namespace Kit {

/// The owners of a few objects in one word: the handles lie in one block with their count, made with the first,
/// where a vector keeps three words in place and an empty one costs as much as a full one. For the lists that few
/// of many objects fill, such as a view model's synchronizers.
template <class T>
class ThinRefList {
public:
    ThinRefList() = default;
    ThinRefList(const ThinRefList&) = delete;
    ThinRefList& operator=(const ThinRefList&) = delete;
    ThinRefList(ThinRefList&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    ThinRefList& operator=(ThinRefList&& other) noexcept {
        ThinRefList taken(std::move(other));
        std::swap(_block, taken._block);
        return *this;
    }
    ~ThinRefList() { Clear(); }

    std::size_t size() const { return _block ? _block->Count : 0; }
    bool empty() const { return size() == 0; }
    const ThinRef<T>* begin() const { return _block ? _block->Items() : nullptr; }
    const ThinRef<T>* end() const { return begin() + size(); }
    std::span<const ThinRef<T>> GetItems() const { return {begin(), size()}; }

    bool Contains(const T* object) const {
        for (const ThinRef<T>& item : *this) {
            if (item.Get() == object) {
                return true;
            }
        }
        return false;
    }

    void Add(T& object) {
        if (size() == Capacity()) {
            Grow();
        }
        new (_block->Items() + _block->Count) ThinRef<T>(object);
        ++_block->Count;
    }

    /// Lets go of the objects, the last first, and of the block.
    void Clear() {
        if (Block* const block = std::exchange(_block, nullptr)) {
            while (block->Count > 0) {
                block->Items()[--block->Count].~ThinRef<T>();
            }
            ::operator delete(block);
        }
    }

private:
    struct Block {
        std::uint32_t Count = 0;
        std::uint32_t Capacity = 0;

        ThinRef<T>* Items() { return reinterpret_cast<ThinRef<T>*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(ThinRef<T>) == 0);

    std::size_t Capacity() const { return _block ? _block->Capacity : 0; }

    void Grow() {
        const std::uint32_t capacity = _block ? _block->Capacity * 2 : 1;
        auto* const grown = new (::operator new(sizeof(Block) + capacity * sizeof(ThinRef<T>))) Block{0, capacity};
        if (_block) {
            for (ThinRef<T>& item : std::span(_block->Items(), _block->Count)) {
                new (grown->Items() + grown->Count++) ThinRef<T>(std::move(item));
                item.~ThinRef<T>();
            }
            ::operator delete(_block);
        }
        _block = grown;
    }

    Block* _block = nullptr;
};

} // namespace Kit
