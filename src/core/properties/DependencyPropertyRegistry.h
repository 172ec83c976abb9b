#pragma once

#include "core/properties/DependencyProperty.h"
#include "core/properties/PropertyTableHold.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace Zemra::Zarar::Core {

/// The properties that core reads by name on view models; each class looks them up once.
enum class NamedProperty { Parent, IsScope, Attached };

/// For one model class, the member behind each persistent property that has been linked so far.
struct PropertyModelLinks {
    std::vector<const Member*> Members;
    /// Beside them, for each linked member that is a plain text kept where the model has it, that text; null
    /// for the others. Attaching reads these for every object of the class, and a member itself only where
    /// it holds something else.
    std::vector<OptionalText Object::*> Texts;
    /// For a property of another type linked to a plain text, a text seen to read as the property's default.
    /// An object whose property has no value yet and no coercion stores nothing for it, so the objects after
    /// the first need not read it again.
    std::vector<std::optional<std::string>> DefaultTexts;
    bool AreNonPersistentPropertiesChecked = false;
};

/// The registered properties of one class, numbered on from those of its base, with what has been
/// found out about them once for all objects of the class.
class PropertyTable {
public:
    using ModelLinks = PropertyModelLinks;

    explicit PropertyTable(const Type& type);

    /// In index order.
    std::span<const DependencyProperty* const> GetProperties() const {
        return std::span(_entries).subspan(PropertiesStart);
    }
    std::span<const DependencyProperty* const> GetInheritableProperties() const { return _inheritableProperties; }

    /// Where a class reuses the name of a base class's property, the inherited one keeps it.
    const DependencyProperty* Find(std::string_view name) const;
    const DependencyProperty* Find(NamedProperty name) const { return _named[static_cast<std::size_t>(name)]; }
    bool HasDuplicateNames() const { return _byName.size() != GetProperties().size(); }

    ModelLinks& GetModelLinks(const Type& modelType) const;

    /// How many slots an object of the class takes room for at once: as many as any of them has come to use.
    std::size_t GetSlotsToReserve() const { return _slotsToReserve; }
    void NoteSlotsUsed(std::size_t count) const { _slotsToReserve = std::max(_slotsToReserve, count); }

private:
    /// The table itself, for a hold that keeps only the place of the properties, and then the properties.
    static constexpr std::size_t PropertiesStart = 1;
    std::vector<const DependencyProperty*> _entries;
    std::vector<const DependencyProperty*> _inheritableProperties;
    std::unordered_map<std::string_view, const DependencyProperty*> _byName;
    std::array<const DependencyProperty*, 3> _named{};
    mutable std::unordered_map<const Type*, ModelLinks> _modelLinks;
    /// The first objects of a class take room for one: their scopes, id and parent lie in cells, and most of them
    /// hold nothing besides and store one value at a time.
    mutable std::size_t _slotsToReserve = 1;
    friend class PropertyTableHold;
    /// The registry and the objects of the class.
    mutable std::size_t _holders = 0;
};

/// Finds registered properties by class and name. Its tables are filled on demand.
namespace DependencyPropertyRegistry {

/// Both forget the tables. Living objects keep theirs, and the numbering comes out the same every time.
void Initiate();
void Destroy();

const PropertyTableHold& GetTable(const Type& type);

/// Inherited properties included; null when the class has none of that name.
const DependencyProperty* GetProperty(const Type& type, std::string_view propertyName);
int PropertyCount(const Type& type);

} // namespace DependencyPropertyRegistry

} // namespace Zemra::Zarar::Core
