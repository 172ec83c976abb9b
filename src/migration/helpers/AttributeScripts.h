#pragma once

#include "migration/MigrationScript.h"
#include "migration/helpers/Operations.h"

/// The steps that are nothing but a table of names. They keep views, so the names must be literals.
namespace Zemra::Zarar::Converter::Helpers {

/// Renames one attribute per element name, in place. Fails where the new name is taken.
class RenameElementAttribute : public Migrations::MigrationScript {
public:
    using Renames = std::vector<AttributeRenaming::RenameAttributeInfo>;

    explicit RenameElementAttribute(const Renames& renames);

    bool Execute(XmlDocument& document, const std::string& name) override;

private:
    std::unordered_map<std::string_view, AttributeRenaming::RenameAttributeInfo> _renames;
    NameList _localNames;
};

struct AttributeInfo {
    std::string_view Name;
    std::string_view Value;
};

/// Follows a change of the model's defaults: writes out the old default where an element relied on
/// it, and removes attributes whatever their value.
class UpdateAttributesValuesAccordingToNewDefaultValuesBase : public Migrations::MigrationScript {
public:
    struct Addition {
        NameList ElementNames;
        std::vector<AttributeInfo> Attributes;
    };

    struct Removal {
        NameList ElementNames;
        NameList AttributeNames;
    };

    UpdateAttributesValuesAccordingToNewDefaultValuesBase(std::vector<Addition> attributesToAdd,
                                                          std::vector<Removal> attributesToRemove);

    bool Execute(XmlDocument& document, const std::string& name) override;

private:
    void AddAttributes(XmlElement& element) const;
    void RemoveAttributes(XmlElement& element) const;

    std::vector<Addition> _attributesToAdd;
    std::vector<Removal> _attributesToRemove;
    /// The local names of the elements that the additions and removals are for.
    NameList _localNames;
};

/// Removes the named attributes from every element of the named kinds.
class RemoveAttributesFromElementsScript : public Migrations::MigrationScript {
public:
    RemoveAttributesFromElementsScript(NameList elementNames, NameList attributeNames);

    bool Execute(XmlDocument& document, const std::string& name) override;

    /// The kinds of element to clean.
    virtual const NameList& GetElementNames() const { return _elementNames; }
    /// The attributes to remove from an element of the kind; asked for every element.
    virtual const NameList& GetAttributeNames(std::string_view /*elementName*/) const { return _attributeNames; }

private:
    NameList _elementNames;
    NameList _attributeNames;
};

} // namespace Zemra::Zarar::Converter::Helpers
