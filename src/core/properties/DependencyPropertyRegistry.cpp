#include "core/properties/DependencyPropertyRegistry.h"

namespace Zemra::Zarar::Core {

namespace {

struct Tables {
    std::unordered_map<const Type*, PropertyTableHold> ByType;
};

} // namespace

PropertyTable::PropertyTable(const Type& type) {
    // Read back only as the table, by a hold.
    _entries.push_back(reinterpret_cast<const DependencyProperty*>(this));
    for (const Member* member : type.GetMembers()) {
        const auto* property = dynamic_cast<const DependencyProperty*>(member->Property);
        if (!property) {
            continue;
        }
        property->_index = static_cast<int>(_entries.size() - PropertiesStart);
        _entries.push_back(property);
        _byName.emplace(property->GetName(), property);
        if (property->IsInheritable()) {
            _inheritableProperties.push_back(property);
        }
    }
    _named = {Find("Parent"), Find("IsScope"), Find("Attached")};
}

const DependencyProperty* PropertyTable::Find(std::string_view name) const {
    const auto entry = _byName.find(name);
    return entry == _byName.end() ? nullptr : entry->second;
}

PropertyTable::ModelLinks& PropertyTable::GetModelLinks(const Type& modelType) const {
    ModelLinks& links = _modelLinks[&modelType];
    const std::size_t count = GetProperties().size();
    links.Members.resize(count);
    links.Texts.resize(count);
    links.DefaultTexts.resize(count);
    return links;
}

PropertyTableHold::PropertyTableHold(const PropertyTable* table)
    : _properties(table ? table->_entries.data() + PropertyTable::PropertiesStart : nullptr) {
    if (table) {
        ++table->_holders;
    }
}

PropertyTableHold::~PropertyTableHold() {
    if (const PropertyTable* table = GetTable(); table && --table->_holders == 0) {
        delete table;
    }
}

namespace DependencyPropertyRegistry {

void Initiate() {
    Destroy();
}

void Destroy() {
    Global<Tables>().ByType.clear();
}

const PropertyTableHold& GetTable(const Type& type) {
    PropertyTableHold& table = Global<Tables>().ByType[&type];
    if (!table) {
        table = PropertyTableHold(new PropertyTable(type));
    }
    return table;
}

const DependencyProperty* GetProperty(const Type& type, std::string_view propertyName) {
    return GetTable(type)->Find(propertyName);
}

int PropertyCount(const Type& type) {
    return static_cast<int>(GetTable(type)->GetProperties().size());
}

} // namespace DependencyPropertyRegistry

} // namespace Zemra::Zarar::Core
