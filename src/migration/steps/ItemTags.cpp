/*
 * Moves documents from identifying items by "ItemId" to identifying them by "Tags". ReworkItemId
 * first settles the actions that need the old ids, then turns the remaining ids into tags, and
 * finally rewrites the bindings that compared or selected by id. The helpers share no state except
 * through the document, so each relies on what earlier ones left there. A binding that cannot be
 * translated ends the step through Fail, while a "CreateItem" reference that cannot be resolved is
 * only logged.
 */
#include "migration/steps/ItemTags.h"

#include "kit/text/Format.h"
#include "kit/xml/XmlWriter.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// MoveItemIdToTag passes over these elements. For "CreateItem" the attribute by then holds the
// item's "Id", written by FixCreateItemItemIdReferences.
const NameList TagsToKeepItemId = {"Hand", "Placeholder", "CreateItem"};

// Appends the tag to the semicolon-separated list unless it is there: "a;b" with "c" gives
// "a;b;c". When the tag is already present the attribute is not written at all, so its original
// spelling survives.
void AddMissedTag(XmlElement& element, const std::string& tag) {
    std::vector<std::string> tags = Text::Split(element.GetAttribute("Tags"), ';', Text::SplitOptions::RemoveEmpty);
    if (std::ranges::find(tags, tag) == tags.end()) {
        tags.push_back(tag);
        element.SetAttribute("Tags", Text::Join(";", tags));
    }
}

// Has to run before MoveItemIdToTag, which would otherwise turn the action's "ItemId" into a tag
// of the action itself. "{Any}" is dropped without a "TargetTag".
void ReworkDestroyPlaceholderItemItemId(XmlDocument& document) {
    for (const XmlElementPtr& action : Queries::Elements(document, "DestroyPlaceholderItem")) {
        if (const std::optional<std::string> itemId = action->RemoveAttribute("ItemId"); itemId && itemId != "{Any}") {
            Operations::AddAttribute(*action, "TargetTag", *itemId);
        }
    }
}

// Removes nothing: it refuses a document in which a Table's "ItemSource" binding selects by
// "ItemId=". It must look before ReplaceItemIdBasedBindingToTagBased, which rewrites that
// parameter to "Tag=".
void RemoveGUITableItemSource(XmlDocument& document, const std::string& name) {
    for (const XmlElementPtr& table : Queries::Elements(document, "Table")) {
        const std::string& itemSource = table->GetAttribute("ItemSource");
        if (Queries::IsInBraces(itemSource) && Text::Contains(itemSource, "ItemId=")) {
            Fail(name + ": Invalid binding for Table.ItemSource: " + Queries::BareText(*table) +
                 " (should contain ItemId)");
        }
    }
}

/// False when the attribute is missing.
bool IsAttributeEqualsTo(const XmlElement& element, std::string_view attributeName, const std::string& value) {
    const std::string* attribute = element.FindAttribute(attributeName);
    return attribute && *attribute == value;
}

/// Gives the items ids that "CreateItem" actions can refer to.
class ItemResolver {
public:
    // Files each item under both of its identifiers, in document order. An item whose two values
    // are equal appears twice in one list, which does no harm because Find stops at the first
    // match.
    explicit ItemResolver(const XmlElement& items) {
        for (const XmlElementPtr& item : items.GetElements()) {
            _candidates[item->GetAttribute("Id")].push_back(item);
            _candidates[item->GetAttribute("ItemId")].push_back(item);
        }
    }

    /// The id of the first item whose "Id" or "ItemId" is the reference.
    std::optional<std::string> Resolve(const std::string& reference) {
        // A reference met again keeps the id made for it: giving the item its old reference back as its id
        // would leave the earlier action pointing at no item.
        if (const auto generated = _generatedIds.find(reference); generated != _generatedIds.end()) {
            // For an item with ItemId="cup" and no "Id", the first "cup" produces a new id, and
            // later "cup" references get that same id from here.
            return generated->second;
        }
        XmlElement* item = Find(reference);
        if (!item) {
            return std::nullopt;
        }
        // An item that already has an "Id" takes the reference as its new one: Id="a" with
        // ItemId="cup", asked for as "cup", becomes Id="cup". Only an item without an "Id" gets a
        // generated one.
        std::string id = reference;
        if (!item->HasAttribute("Id")) {
            id = Operations::NewId("ItemId_");
            _generatedIds.emplace(reference, id);
        }
        item->SetAttribute("Id", id);
        return id;
    }

private:
    XmlElement* Find(const std::string& reference) {
        // An earlier reference may have overwritten a candidate's id.
        for (const XmlElementPtr& item : _candidates[reference]) {
            if (IsAttributeEqualsTo(*item, "Id", reference) || IsAttributeEqualsTo(*item, "ItemId", reference)) {
                return item.get();
            }
        }
        return nullptr;
    }

    // Reflects the attributes as they were at construction and is not refiled when Resolve changes
    // an "Id", so Find compares the live attributes again.
    ElementsByValue _candidates;
    std::unordered_map<std::string, std::string> _generatedIds;
};

// Makes "CreateItem" refer to an item's "Id". It must run while the items still carry "ItemId",
// hence before MoveItemIdToTag.
void FixCreateItemItemIdReferences(XmlDocument& document, const std::string& name) {
    ElementList actions = Queries::Elements(document, "CreateItem");
    std::erase_if(actions, [](const XmlElementPtr& action) { return action->GetAttribute("ItemId").empty(); });
    if (actions.empty()) {
        return;
    }
    const XmlElementPtr items = Queries::SingleElement(document, "Items");
    if (!items) {
        MigrationScript::Log(name, "Can't FixCreateItemItemIdReferences because there is no Items");
        return;
    }
    ItemResolver resolver(*items);
    for (const XmlElementPtr& action : actions) {
        const std::optional<std::string> id = resolver.Resolve(action->GetAttribute("ItemId"));
        if (!id) {
            MigrationScript::Log(name, Format("Can't check ItemId refernce for {0} because there is no correspond Item",
                                              Queries::BareText(*action)));
            // The first unresolved reference ends the work: actions handled before it keep their
            // new ids, and later ones keep their old references.
            return;
        }
        action->SetAttribute("ItemId", *id);
    }
}

// Empty ids stay in place, since there is no tag to make of them.
void MoveItemIdToTag(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::Attributes(document, "ItemId")) {
        const std::string itemId = attribute.Value();
        if (!itemId.empty() && !IsOneOf(attribute.Element->GetName(), TagsToKeepItemId)) {
            AddMissedTag(*attribute.Element, itemId);
            attribute.Remove();
        }
    }
}

// Lets an item be found by its "Id" as a tag too. Coming after MoveItemIdToTag, it puts the "Id"
// behind the old item id: ItemId="cup" with Id="x" ends as Tags="cup;x".
void CopyIdToTagForItems(XmlDocument& document) {
    const XmlElementPtr items = Queries::SingleElement(document, "Items");
    if (!items) {
        return;
    }
    for (const XmlElementPtr& item : items->GetElements()) {
        if (const std::string id = item->GetAttribute("Id"); !id.empty()) {
            AddMissedTag(*item, id);
        }
    }
}

[[noreturn]] void FailToReplaceBinding(const XmlElement& element, const std::string& name, const std::string& reason) {
    Fail(name + ": Can't ReplaceItemIdBasedBindingToTagBased for '" + Queries::BareText(element) + "'" + reason);
}

// "Tags" holds a list where "ItemId" held one value, so equality becomes membership. A missing
// "Comparison" is treated as "Equals"; anything but the two known values refuses the document.
void CompareWithTags(XmlElement& condition, const std::string& name) {
    const std::string* comparison = condition.FindAttribute("Comparison");
    if (!comparison || *comparison == "Equals") {
        condition.SetAttribute("Comparison", "Contains");
    } else if (*comparison == "NotEquals") {
        condition.SetAttribute("Comparison", "NullOrNotContains");
    } else {
        FailToReplaceBinding(condition, name, ". Unexpected Comparison attribute: " + *comparison);
    }
}

// Rewrites paths only in the places listed here. Elsewhere the value keeps its "ItemId", which the
// caller then reports as an unexpected case.
void BindPathToTags(const AttributeRef& attribute, const std::string& name) {
    std::string& value = attribute.Value();
    const std::string place = attribute.Element->GetName() + "." + attribute.Name;
    const bool isCompared = IsOneOf(place, {"DataCondition.Target", "Assert.Target"});
    if (isCompared || place == "Setter.Target") {
        Operations::ReplaceAll(value, ".ItemId", ".Tags");
        Operations::ReplaceAll(value, " ItemId", " Tags");
    } else if (IsOneOf(place, {"Label.Text", "Debug.Message"})) {
        Operations::ReplaceAll(value, "CurrentElement.ItemId", "CurrentElement.Tags");
    }
    if (isCompared) {
        CompareWithTags(*attribute.Element, name);
    }
}

// Works through braced values only; that also spares plain ids built with the prefix "ItemId_",
// which contain the searched word without being bindings.
void ReplaceItemIdBasedBindingToTagBased(XmlDocument& document, const std::string& name) {
    for (const AttributeRef& attribute : Queries::AttributesContaining(document, "ItemId")) {
        if (!Queries::IsInBraces(attribute.Value())) {
            continue;
        }
        // The parameter form goes first. Otherwise the path replacement of " ItemId" would turn
        // "ItemId=cup" into "Tags=cup" instead of "Tag=cup".
        Operations::ReplaceAll(attribute.Value(), " ItemId=", " Tag=");
        if (Text::Contains(attribute.Value(), ".ItemId") || Text::Contains(attribute.Value(), " ItemId")) {
            BindPathToTags(attribute, name);
        }
        // Whatever still mentions "ItemId" has matched no known form, so the document is refused
        // rather than left half converted.
        if (Text::Contains(attribute.Value(), "ItemId")) {
            const std::string written = attribute.Name + "=\"" + EscapeXmlAttribute(attribute.Value()) + "\"";
            FailToReplaceBinding(*attribute.Element, name, " (attribute " + written + "). Unexpected case.");
        }
    }
}

} // namespace

void ReworkItemId(XmlDocument& document, const std::string& name) {
    static const std::vector<AttributeRenaming::RenameAttributeInfo> Renames = {
        {"Placeholder", "AcceptsItems", "AcceptsTags"},
        {"Hand", "AcceptsItems", "AcceptsTags"},
        {"Player", "KivtabItemId", "KivtabTag"},
    };
    // The order matters: the first three calls read "ItemId" where it originally stood, the move
    // then clears most of those attributes, and the bindings come last.
    ReworkDestroyPlaceholderItemItemId(document);
    RemoveGUITableItemSource(document, name);
    FixCreateItemItemIdReferences(document, name);
    MoveItemIdToTag(document);
    CopyIdToTagForItems(document);
    AttributeRenaming::AttributeRenamingHelper::RenameAttributes(document, Renames);
    ReplaceItemIdBasedBindingToTagBased(document, name);
}

} // namespace Zemra::Zarar::Converter::Migrations
