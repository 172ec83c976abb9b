#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Converter {

struct Parameter {
    std::string Key;
    std::string Value;

    bool operator==(const Parameter&) const = default;
};

/// The parameters of an extension text, in the order in which they are written. A new entry takes the
/// most recently freed position, so a parameter that replaces another stands where that one stood.
class ParameterMap {
public:
    ParameterMap() = default;
    ParameterMap(std::initializer_list<Parameter> parameters);

    bool IsEmpty() const { return _slots.size() == _freeSlots.size(); }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    /// The value, or null.
    const std::string* Find(std::string_view key) const;
    /// Fails when the key is missing.
    const std::string& At(std::string_view key) const;
    std::vector<Parameter> GetEntries() const;

    /// Fails when the key is present.
    void Add(std::string key, std::string value);
    void Set(std::string key, std::string value);
    /// Gives the removed value, if there was one.
    std::optional<std::string> Remove(std::string_view key);

private:
    std::optional<size_t> IndexOf(std::string_view key) const;

    std::vector<std::optional<Parameter>> _slots;
    std::vector<size_t> _freeSlots;
};

} // namespace Zemra::Zarar::Converter
