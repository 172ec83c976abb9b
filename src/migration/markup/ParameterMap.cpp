/*
 * Keeps parameters in a vector of slots, some of which may be empty, and finds keys by walking it.
 * Removing empties a slot and pushes its index on a stack of free ones, from which Add takes the
 * latest. IsEmpty compares the two sizes, so each empty slot must be on that stack exactly once.
 */
#include "migration/markup/ParameterMap.h"

#include "kit/Exception.h"

namespace Zemra::Zarar::Converter {

ParameterMap::ParameterMap(std::initializer_list<Parameter> parameters) {
    for (const Parameter& parameter : parameters) {
        Add(parameter.Key, parameter.Value);
    }
}

const std::string* ParameterMap::Find(std::string_view key) const {
    const std::optional<size_t> index = IndexOf(key);
    // Points into the slot, so it must not be kept across a change to the map.
    return index ? &_slots[*index]->Value : nullptr;
}

const std::string& ParameterMap::At(std::string_view key) const {
    const std::string* value = Find(key);
    if (!value) {
        throw Kit::KeyNotFoundException("The extension has no parameter '{0}'.", std::string(key));
    }
    return *value;
}

std::vector<Parameter> ParameterMap::GetEntries() const {
    std::vector<Parameter> entries;
    entries.reserve(_slots.size());
    for (const std::optional<Parameter>& slot : _slots) {
        if (slot) {
            entries.push_back(*slot);
        }
    }
    return entries;
}

void ParameterMap::Add(std::string key, std::string value) {
    // Keeps keys unique, which IndexOf relies on when it stops at the first match.
    if (ContainsKey(key)) {
        throw Kit::ArgumentException("The extension already has the parameter '{0}'.", key);
    }
    Parameter parameter{std::move(key), std::move(value)};
    if (_freeSlots.empty()) {
        _slots.emplace_back(std::move(parameter));
    } else {
        // After A, B, C, removing B and adding D gives A, D, C.
        _slots[_freeSlots.back()] = std::move(parameter);
        _freeSlots.pop_back();
    }
}

void ParameterMap::Set(std::string key, std::string value) {
    if (const std::optional<size_t> index = IndexOf(key)) {
        // An existing key keeps its position; only a new one goes through the choice of slot in
        // Add.
        _slots[*index]->Value = std::move(value);
    } else {
        Add(std::move(key), std::move(value));
    }
}

std::optional<std::string> ParameterMap::Remove(std::string_view key) {
    const std::optional<size_t> index = IndexOf(key);
    if (!index) {
        return std::nullopt;
    }
    // The value must be moved out before the reset destroys it. The slot itself stays, since
    // erasing it would shift the indexes held in _freeSlots.
    std::string value = std::move(_slots[*index]->Value);
    _slots[*index].reset();
    _freeSlots.push_back(*index);
    return value;
}

std::optional<size_t> ParameterMap::IndexOf(std::string_view key) const {
    for (size_t index = 0; index < _slots.size(); ++index) {
        if (_slots[index] && _slots[index]->Key == key) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace Zemra::Zarar::Converter
