/*
 * Builds the table that maps versions 31 to 38 to steps that edit an XML document in place, and
 * supplies the version 32 target renames that later steps also read. Several steps replace one way
 * of writing a binding with another: version 34 turns comparison attributes into a binding with a
 * converter, and version 35 then parses and rewrites bindings in general. The largest step,
 * version 38, gathers the time-lapse setters by their parent and replaces them with start and stop
 * actions. Input that a step cannot translate ends in Fail instead of a guess.
 */
#include "migration/steps/DataContextBindings.h"
#include "migration/steps/Steps.h"

#include <unordered_set>

namespace Zemra::Zarar::Converter::Migrations {
namespace {

struct TemplateKind {
    std::string_view RootName;
    std::string_view ChildName;
    /// The child is not the root object itself, but a list that begins with it.
    bool IsChildList;
};

constexpr TemplateKind TemplateKinds[] = {
    {"ElementTemplate", "Elements", true},
    {"GUITemplate", "GUIElements", true},
    {"TaskTemplate", "Task", false},
    {"MissionTemplate", "Mission", false},
};

void AddRootObjectIdToTemplates(XmlDocument& document) {
    XmlElement& root = document.GetRoot();
    // A root with no row in the table is not a template of interest, and the document stays
    // unchanged.
    const auto kind = std::ranges::find(TemplateKinds, root.GetLocalName(), &TemplateKind::RootName);
    if (kind == std::end(TemplateKinds)) {
        return;
    }
    const XmlElement* child = root.FindElement(kind->ChildName);
    // For list kinds the first element of the list is the root object, otherwise the child is. A
    // missing child and an empty list both give null here and fail below. For a GUITemplate whose
    // GUIElements begins with an element with the id "Menu", the root gets RootObjectId="Menu"; if
    // that element has no id, nothing is added.
    const XmlElement* rootObject = child && kind->IsChildList ? child->GetFirstElement() : child;
    if (!rootObject) {
        Fail("The " + root.GetName() + " has no root object.");
    }
    if (const std::optional<std::string> id = Queries::GetId(*rootObject)) {
        Operations::AddAttribute(root, "RootObjectId", *id);
    }
}

MigrationScriptPtr RenameTargetedTargetInDerivedClasses() {
    return RenameInPlace(Version32TargetRenames());
}

/// The documents whose own "IsVisible" binding gives way to the comparison instead of ending the migration.
const NameList IsVisibleExemptions = {};

std::string ToComparingBinding(const std::string& visibility, const std::string& comparisonValue) {
    Extension binding = ExtensionParser::Parse(visibility);
    // The old converter is taken out first, because its place is filled by the comparing one.
    // "Invert" can be expressed through the "Not" prefix; any other converter has no equivalent
    // here and fails.
    const std::optional<std::string> oldConverter = binding.Parameters.Remove("Converter");
    if (oldConverter && oldConverter != "Invert") {
        Fail("Converter exists that is not Invert: " + *oldConverter + ".");
    }
    // These two names mark a binding to a collection, for which the comparison tests membership
    // instead of equality. With the value "Open", "{Binding State}" gets Converter=EqualsTo and
    // ConverterParameter=Open, while an inverted binding to ActiveStates gets
    // Converter=NotContains.
    const bool isList = Text::Contains(visibility, "ActiveStates") || Text::Contains(visibility, "CurrentContentTypes");
    binding.Parameters.Add("Converter", std::string(oldConverter ? "Not" : "") + (isList ? "Contains" : "EqualsTo"));
    binding.Parameters.Add("ConverterParameter", comparisonValue);
    return ExtensionSerializer::Serialize(binding);
}

void ReplaceComparisonVisibilityWithIsVisible(XmlElement& element, const std::string& fileName) {
    // The new binding is built while both comparison attributes are still on the element; they are
    // removed at the end.
    const std::string binding = ToComparingBinding(element.GetAttribute("ComparisonVisibility"),
                                                   Queries::RequireAttribute(element, "ComparisonValue"));
    const std::optional<std::string> isVisible = element.RemoveAttribute("IsVisible");
    // A literal "true" or "false" is dropped in favour of the comparison. Any other value, such as
    // a binding, carries a condition that would be lost, so it fails unless the file is exempt.
    if (isVisible && !IsOneOf(Text::ToLower(*isVisible), {"true", "false"}) &&
        !IsOneOf(fileName, IsVisibleExemptions)) {
        Fail("IsVisible exists: " + *isVisible + ".");
    }
    element.AddAttribute("IsVisible", binding);
    element.RemoveAttribute("ComparisonVisibility");
    element.RemoveAttribute("ComparisonValue");
}

void RemoveComparisonVisibility(XmlDocument& document, const std::string& name) {
    for (const AttributeRef& attribute : Queries::Attributes(document, "ComparisonVisibility")) {
        ReplaceComparisonVisibilityWithIsVisible(*attribute.Element, name);
    }
}

/// A relative source given as an extension becomes the binding's source, in the same place.
void ReplaceRelativeSourceWithSource(Extension& binding) {
    const std::string* source = binding.Parameters.Find("RelativeSource");
    // A plain word such as DropTarget is not an extension and stays under RelativeSource.
    if (source && ExtensionParser::IsExtension(*source)) {
        // The value is taken from what Remove returns, since the pointer found above refers to the
        // entry being removed.
        binding.Parameters.Add("Source", *binding.Parameters.Remove("RelativeSource"));
    }
}

/// Every binding is written back in the serializer's form, changed or not.
void RenameRelativeSource(XmlDocument& document) {
    Operations::RewriteBindings(document, [](Extension& binding, const AttributeRef&) {
        ReplaceRelativeSourceWithSource(binding);
        return true;
    });
}

void ConvertRelativeSource(XmlDocument& document) {
    for (const AttributeRef& target : Queries::Attributes(document, "Target")) {
        Operations::MapValue(target.Value(), {{"{RelativeSource=DropTarget}", "{Binding RelativeSource=DropTarget}"}});
    }
}

void RemoveQuizHasBeenAnswered(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, "Binding")) {
        // The whole attribute goes, not just the binding inside it; its element remains.
        if (Text::Contains(attribute.Value(), "QuizHasBeenAnswered")) {
            attribute.Remove();
        }
    }
}

// Target is matched by substring, so a setter of "TimeLapse.Multiplier" is found both by
// "TimeLapse" and by "Multiplier".
bool IsSetterOf(const XmlElement& element, std::string_view target) {
    return element.GetName() == "Setter" && Text::Contains(element.GetAttribute("Target"), target);
}

ElementList FindSettersOf(const XmlElement& scope, std::string_view target) {
    ElementList setters = scope.GetDescendants("Setter");
    std::erase_if(setters, [target](const XmlElementPtr& setter) { return !IsSetterOf(*setter, target); });
    return setters;
}

// Returns each parent once, in the order of its first time-lapse setter. The set detects repeats
// and the list keeps the order.
ElementList GetActionCollectionOfSetters(const XmlDocument& document) {
    ElementList collections;
    std::unordered_set<const XmlElement*> seen;
    for (const XmlElementPtr& setter : FindSettersOf(document.GetRoot(), "TimeLapse")) {
        if (seen.insert(setter->GetParent()).second) {
            collections.push_back(setter->GetParent()->Share());
        }
    }
    return collections;
}

// A multiplier of 1 means normal speed, hence a stop. The value is compared as text.
bool IsTimeLapseStopper(const XmlElement& multiplierSetter) {
    return multiplierSetter.GetAttribute("Value") == "1";
}

void CopyValueUnlessEmpty(const XmlElement& setter, XmlElement& action, std::string_view attributeName) {
    if (const std::string& value = setter.GetAttribute("Value"); !value.empty()) {
        action.AddAttribute(attributeName, value);
    }
}

XmlElementPtr CreateNewStartTimeLapseAction(const XmlElement& multiplierSetter, const XmlElement* minutesSetter) {
    XmlElementPtr action = XmlElement::Create("StartTimeLapse");
    CopyValueUnlessEmpty(multiplierSetter, *action, "Multiplier");
    if (minutesSetter) {
        CopyValueUnlessEmpty(*minutesSetter, *action, "Minutes");
        // The child elements are cloned because the same minutes setter may contribute to several
        // actions.
        for (const XmlElementPtr& conditions : minutesSetter->GetElements()) {
            action->Append(conditions->Clone());
        }
    }
    action->AddAttribute("DataContext", multiplierSetter.GetAttribute("DataContext"));
    return action;
}

// Pairs each multiplier with each minutes setter, so two multipliers and two minutes setters give
// four actions, grouped by multiplier. Without minutes setters, each multiplier still gives one
// action, with no Minutes attribute.
ElementList CombineTimeLapseSetters(const ElementList& multiplierSetters, const ElementList& minutesSetters) {
    ElementList actions;
    for (const XmlElementPtr& multiplierSetter : multiplierSetters) {
        if (minutesSetters.empty()) {
            actions.push_back(CreateNewStartTimeLapseAction(*multiplierSetter, nullptr));
        }
        for (const XmlElementPtr& minutesSetter : minutesSetters) {
            actions.push_back(CreateNewStartTimeLapseAction(*multiplierSetter, minutesSetter.get()));
        }
    }
    return actions;
}

// Walks the direct children backwards, passing over text and other elements. Setters nested deeper
// are not considered, and finding none is an error because the new actions would have no anchor.
XmlElement& GetLastTimeLapseSetter(const XmlElement& collection) {
    for (XmlNode* node = collection.GetLastNode(); node; node = node->GetPrevious()) {
        if (XmlElement* element = node->AsElement(); element && IsSetterOf(*element, "TimeLapse")) {
            return *element;
        }
    }
    Fail("No time-lapse setter is left in " + Queries::BareText(collection) + " to put the new actions after.");
}

void ConvertTimeLapseSetters(XmlElement& collection) {
    const ElementList minutesSetters = FindSettersOf(collection, "Minutes");
    ElementList multiplierSetters;
    for (const XmlElementPtr& setter : FindSettersOf(collection, "Multiplier")) {
        // A stopper is converted where it stands. Its new name also means that IsSetterOf no
        // longer matches it, which keeps it out of the removal at the end of this method.
        if (IsTimeLapseStopper(*setter)) {
            setter->RemoveAttribute("Target");
            setter->RemoveAttribute("Value");
            setter->SetName("StopTimeLapse");
        } else {
            multiplierSetters.push_back(setter);
        }
    }
    // With no starting multiplier there is nothing to build an action from, so the remaining
    // setters stay.
    if (multiplierSetters.empty()) {
        return;
    }
    // The old setters must still be in the tree here, as the last one is the anchor. Moving the
    // anchor to each inserted action keeps the actions in order; inserting after the same setter
    // every time would reverse them.
    XmlElement* previous = &GetLastTimeLapseSetter(collection);
    for (const XmlElementPtr& action : CombineTimeLapseSetters(multiplierSetters, minutesSetters)) {
        previous->AddAfterSelf(action);
        previous = action.get();
    }
    // The actions now hold the values, so the old setters can go. Setters with Multiplier 10 and
    // Minutes 30 end as one StartTimeLapse with Multiplier="10" and Minutes="30".
    for (const XmlElementPtr& setter : FindSettersOf(collection, "TimeLapse")) {
        setter->Remove();
    }
}

void ConvertSetterToStartTimeLapse(XmlDocument& document) {
    // The collections are all gathered before the first is converted, so the edits do not disturb
    // the search.
    for (const XmlElementPtr& collection : GetActionCollectionOfSetters(document)) {
        ConvertTimeLapseSetters(*collection);
    }
}

} // namespace

// Each row gives an element, its old attribute and its new one. It is visible outside this file
// because version 44 needs the new names to find the attributes again, so a change here also
// affects that step.
RenameElementAttribute::Renames Version32TargetRenames() {
    return {
        {"StartConversation", "Target", "ConversationTargetId"},
        {"OpenURL", "Target", "BrowserTarget"},
        {"SkipMission", "Target", "TargetMission"},
    };
}

MigrationTable Versions31To38() {
    return {
        {31, Steps(AddRootObjectIdToTemplates)},   {32, Steps(RenameTargetedTargetInDerivedClasses)},
        {33, Steps(V033::AddDataContextBindings)}, {34, Steps(RemoveComparisonVisibility)},
        {35, Steps(RenameRelativeSource)},         {36, Steps(ConvertRelativeSource)},
        {37, Steps(RemoveQuizHasBeenAnswered)},    {38, Steps(ConvertSetterToStartTimeLapse)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
