#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlElement.h"

/// Keeps the ids of a template document apart from each other, and from those of the engine.
namespace Zemra::Zarar::Services::TemplateIds {

/// Throws, listing every repeated id, unless all of them may be repeated.
void CheckForDuplicates(XmlElement& root);

/// Gives each id that is mapped, invalid or taken a new value: "Bottle" becomes "Bottle_1". Every attribute whose
/// whole value is the old id follows, and so does every mention of it in a binding.
void FixIds(XmlElement& root, const OrderedMap<std::string, std::string>& mappedIds,
            const std::function<bool(const std::string& id)>& isTakenInEngine);

} // namespace Zemra::Zarar::Services::TemplateIds
