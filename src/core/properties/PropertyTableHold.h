#pragma once

#include <utility>

namespace Zemra::Zarar::Core {

class PropertyTable;

/// A share of a property table, in one word. Every object holds the table of its class, which lives on after the
/// registry has forgotten it for as long as an object holds it.
class PropertyTableHold {
public:
    PropertyTableHold() = default;
    explicit PropertyTableHold(const PropertyTable* table);
    PropertyTableHold(const PropertyTableHold& other) : PropertyTableHold(other._table) {}
    PropertyTableHold& operator=(PropertyTableHold other) noexcept {
        std::swap(_table, other._table);
        return *this;
    }
    ~PropertyTableHold();

    explicit operator bool() const { return _table != nullptr; }
    const PropertyTable& operator*() const { return *_table; }
    const PropertyTable* operator->() const { return _table; }

private:
    const PropertyTable* _table = nullptr;
};

} // namespace Zemra::Zarar::Core
