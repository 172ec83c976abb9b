/*
 * Finds repeated ids in a template document and renames those that clash, along with the
 * references to them. Both entry points group the elements by id first. FixIds then settles the
 * new ids, collects the changes in an AttributeUpdater and only afterwards rewrites the
 * attributes, since one may name an element that comes later. All owners of a repeated id get the
 * same new value, so renaming does not tell duplicates apart.
 */
#include "content/templates/TemplateIds.h"

#include <unordered_set>

#include "content/templates/BuilderIdValidator.h"
#include "core/bindings/BindingHelper.h"
#include "core/scopes/LookupHelper.h"
#include "foundation/Exceptions.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Services::TemplateIds {

namespace {

using Owners = std::vector<const XmlElement*>;

/// These name objects of a bundle, or tags.
constexpr std::string_view IgnoredWhenIdUpdatingAttributes[] = {"SourceId", "GameObjectId", "AcceptsTags", "Tags"};
/// What may stand on either side of an id in a binding.
constexpr std::string_view BeforeReference = "{ .=";
constexpr std::string_view AfterReference = " .,}";

/// In document order.
OrderedMap<std::string, Owners> GetIdOwners(XmlElement& root) {
    OrderedMap<std::string, Owners> owners;
    root.ForEachElement([&](const XmlElement& element) {
        // An empty Id counts as none, so no change is recorded for the empty string and empty
        // attributes stay as they are.
        if (const std::string& id = element.GetAttribute("Id"); !id.empty()) {
            owners[id].push_back(&element);
        }
    });
    return owners;
}

// Needs at least one owner. Apart from the quiz block pair, the owners must share one tag that is
// not registered and have a parent each: three owners under two parents are refused.
bool IsAllowedDuplicate(const Owners& owners) {
    OrderedSet<std::string> names;
    std::unordered_set<const XmlElement*> parents;
    for (const XmlElement* owner : owners) {
        names.Add(owner->GetLocalName());
        parents.insert(owner->GetParent());
    }
    if (owners.size() == 2 && names.Contains("QuizBlock") && names.Contains("QuizBlockReference")) {
        return true;
    }
    return names.GetCount() == 1 && parents.size() == owners.size() &&
           !Helpers::LookupHelper::ShouldBeRegistered(owners.front()->GetLocalName());
}

// Recurses up to the element without a parent, so the path reads from the root down, as in
// [A].[B].[C].
std::string GetPathOf(const XmlElement* element) {
    const std::string own = Format("[{0}]", element->GetLocalName());
    return element->GetParent() ? GetPathOf(element->GetParent()) + "." + own : own;
}

bool AnyLiesIn(const Owners& owners, std::string_view section) {
    return std::ranges::any_of(owners, [&](const XmlElement* owner) {
        return owner->GetParent() && owner->GetParent()->GetLocalName() == section;
    });
}

/// Rewrites the references to the ids that have changed.
class AttributeUpdater {
public:
    void Add(const std::string& oldId, std::string newId, const Owners& owners) {
        // A repeated id may have owners in several sections; one directly under a section is
        // enough to set its flag.
        _changes.Add(oldId, {std::move(newId), AnyLiesIn(owners, "Items"), AnyLiesIn(owners, "GUIScreenItems")});
        _longestId = std::max(_longestId, oldId.size());
    }

    void Update(XmlElement& element) const {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            if (std::ranges::count(IgnoredWhenIdUpdatingAttributes, attribute.Name) > 0) {
                continue;
            }
            // The whole value is tried first, which also renames the Id attribute itself.
            if (const std::string* newId = FindNewId(attribute.Value, attribute.Name)) {
                element.SetAttribute(attribute.Name, *newId);
            } else if (Helpers::Ploma::BindingHelper::IsBindingExpression(attribute.Value)) {
                element.SetAttribute(attribute.Name, UpdateBindingValue(attribute.Value, attribute.Name));
            }
        }
    }

private:
    struct Change {
        std::string NewId;
        bool IsItem;
        bool IsGUIScreenItem;
    };

    /// Items and screen items have scopes of their own, so an attribute that names one follows no other id.
    const std::string* FindNewId(std::string_view oldId, std::string_view attributeName) const {
        // If a changed id is owned only under GUIScreenItems, GUIScreenItem follows it and ItemId
        // does not; attributes of other names follow it in either case.
        const Change* change = _changes.Find(oldId);
        if (!change || (attributeName == "ItemId" && !change->IsItem) ||
            (attributeName == "GUIScreenItem" && !change->IsGUIScreenItem)) {
            return nullptr;
        }
        return &change->NewId;
    }

    /// In a single pass, because the new id of one object may be the old id of another.
    std::string UpdateBindingValue(std::string_view binding, std::string_view attributeName) const {
        // With Bottle changed to Bottle_1, "{Bottle.Cap}" copies the brace, replaces six
        // characters and goes on at the dot, where Cap is looked up in turn. If Cap has not
        // changed, the result is "{Bottle_1.Cap}".
        std::string result;
        while (!binding.empty()) {
            result += binding.front();
            binding.remove_prefix(1);
            if (!Text::Contains(BeforeReference, result.back())) {
                continue;
            }
            if (const size_t length = MeasureReference(binding, attributeName); length > 0) {
                result += *FindNewId(binding.substr(0, length), attributeName);
                binding.remove_prefix(length);
            }
        }
        return result;
    }

    /// The length of the longest changed id with which the text begins, or 0.
    size_t MeasureReference(std::string_view text, std::string_view attributeName) const {
        // An old id may hold a space or a dot, so the search goes on after a match: with Red and
        // Red Cup changed, "Red Cup.Size}" matches at 3 and at 7, and 7 wins. No end beyond the
        // longest changed id is tried, and npos stops the loop in the same way.
        size_t length = 0;
        for (size_t end = text.find_first_of(AfterReference); end <= _longestId;
             end = text.find_first_of(AfterReference, end + 1)) {
            length = FindNewId(text.substr(0, end), attributeName) ? end : length;
        }
        return length;
    }

    OrderedMap<std::string, Change> _changes;
    size_t _longestId = 0;
};

} // namespace

void CheckForDuplicates(XmlElement& root) {
    std::string report = "Id duplication found:";
    bool areAllAllowed = true;
    for (const auto& [id, owners] : GetIdOwners(root)) {
        if (owners.size() > 1) {
            report += "\n" + id + ": " + Text::Join(", ", owners, GetPathOf);
            areAllAllowed = areAllAllowed && IsAllowedDuplicate(owners);
        }
    }
    if (!areAllAllowed) {
        throw PlatformException(report);
    }
}

void FixIds(XmlElement& root, const OrderedMap<std::string, std::string>& mappedIds,
            const std::function<bool(const std::string& id)>& isTakenInEngine) {
    const OrderedMap<std::string, Owners> idOwners = GetIdOwners(root);
    OrderedSet<std::string> newIds;
    const auto uniqueize = [&](const std::string& oldId) {
        const std::string valid = Builder::Helpers::BuilderIdValidator::RemoveInvalidSymbols(oldId);
        std::string id = valid;
        // With Bottle in the engine and Bottle_1 in the document, Bottle becomes Bottle_2. The old
        // id itself is exempt from the document check, where it would find its own entry.
        for (int number = 1; isTakenInEngine(id) || (id != oldId && (idOwners.Contains(id) || newIds.Contains(id)));
             ++number) {
            id = Format("{0}_{1}", valid, number);
        }
        return id;
    };

    AttributeUpdater updater;
    for (const auto& [oldId, owners] : idOwners) {
        // A mapped id skips the search, so it may equal one that the engine still holds.
        const std::string newId = mappedIds.Contains(oldId) ? mappedIds.At(oldId) : uniqueize(oldId);
        if (newId != oldId) {
            newIds.Add(newId);
            updater.Add(oldId, newId, owners);
        }
    }
    root.ForEachElement([&](XmlElement& element) { updater.Update(element); });
}

} // namespace Zemra::Zarar::Services::TemplateIds
