#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

namespace Zemra::Zarar::Model {

/// Members of a model that few documents give, in a block of their own: the block is made when one of them is first
/// given a value other than the one that it starts with, so that the many models that leave all of them out keep a
/// pointer in place of the members. A copy of the model has a copy of the block.
template <class Members>
class RareMembers {
public:
    RareMembers() = default;
    RareMembers(const RareMembers& other)
        : _members(other._members ? std::make_unique<Members>(*other._members) : nullptr) {}
    RareMembers& operator=(const RareMembers& other) {
        _members = other._members ? std::make_unique<Members>(*other._members) : nullptr;
        return *this;
    }

    /// The members, or those that every model starts with while none is given.
    const Members& Get() const { return _members ? *_members : Starting(); }
    /// Whether every member still has the value that it starts with, as none was ever given another.
    bool AreAllStarting() const { return !_members; }

    /// Gives the member a value; a value that the member starts with makes no block. A number is compared bit for
    /// bit, so that -0 and a NaN are kept as they came.
    template <class T, class V>
    void Set(T Members::* member, V&& value) {
        if (!_members && IsStartingValue(member, value)) {
            return;
        }
        if (!_members) {
            _members = std::make_unique<Members>();
        }
        (*_members).*member = std::forward<V>(value);
    }

private:
    template <class T, class V>
    static bool IsStartingValue(T Members::* member, const V& value) {
        const T& starting = Starting().*member;
        // The members compared so are numbers, truth values and vectors or colours of floats, without padding.
        if constexpr (std::is_trivially_copyable_v<T> && std::is_same_v<std::remove_cvref_t<V>, T>) {
            return std::memcmp(&starting, &value, sizeof(T)) == 0;
        } else {
            return starting == value;
        }
    }

    static const Members& Starting() {
        static const Members none;
        return none;
    }

    std::unique_ptr<Members> _members;
};

} // namespace Zemra::Zarar::Model
