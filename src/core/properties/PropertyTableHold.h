#pragma once

#include <utility>

namespace Zemra::Zarar::Core {

class DependencyProperty;
class PropertyTable;

/// A share of a property table, in one word. Every object holds the table of its class, which lives on after the
/// registry has forgotten it for as long as an object holds it.
///
/// The word is the place of the table's properties, in index order, so that an object finds a property by its index
/// in one step; the table lies in the entry just before them.
class PropertyTableHold {
public:
    PropertyTableHold() = default;
    explicit PropertyTableHold(const PropertyTable* table);
    PropertyTableHold(const PropertyTableHold& other) : PropertyTableHold(other.GetTable()) {}
    PropertyTableHold& operator=(PropertyTableHold other) noexcept {
        std::swap(_properties, other._properties);
        return *this;
    }
    ~PropertyTableHold();

    explicit operator bool() const { return _properties != nullptr; }
    const PropertyTable& operator*() const { return *GetTable(); }
    const PropertyTable* operator->() const { return GetTable(); }

    /// The table's properties, in index order; null without a table.
    const DependencyProperty* const* GetProperties() const { return _properties; }

private:
    const PropertyTable* GetTable() const {
        return _properties ? reinterpret_cast<const PropertyTable*>(_properties[-1]) : nullptr;
    }

    const DependencyProperty* const* _properties = nullptr;
};

} // namespace Zemra::Zarar::Core
