#include "core/properties/DependencyPropertyRegistry.h"

namespace Zemra::Zarar::Core {

namespace {

struct Tables {
    std::unordered_map<const Type*, PropertyTableHold> ByType;
};

} // namespace

PropertyTable::PropertyTable(const Type& type) {
    for (const Member* member : type.GetMembers()) {
        const auto* property = dynamic_cast<const DependencyProperty*>(member->Property);
        if (!property) {
            continue;
        }
        property->_index = static_cast<int>(_properties.size());
        _properties.push_back(property);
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
    links.Members.resize(_properties.size());
    links.Texts.resize(_properties.size());
    links.DefaultTexts.resize(_properties.size());
    return links;
}

PropertyTableHold::PropertyTableHold(const PropertyTable* table) : _table(table) {
    if (_table) {
        ++_table->_holders;
    }
}

PropertyTableHold::~PropertyTableHold() {
    if (_table && --_table->_holders == 0) {
        delete _table;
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
