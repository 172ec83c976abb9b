/*
 * Holds the migrations for document versions 1 to 20 and the table that assigns them to versions.
 * Most steps query the document for elements or attributes by name and edit them in place; binding
 * texts are either parsed, changed and serialized again or altered as plain strings. A step that
 * returns false has logged its reason and may already have changed earlier elements. Some steps
 * build on others: version 8 repeats the condition wrapping of version 2, and later versions
 * retire attributes that the defaults of version 4 mention.
 */
#include "kit/text/Number.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/helpers/Wrapping.h"
#include "migration/markup/Parameters.h"
#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

using NewDefaultValues = UpdateAttributesValuesAccordingToNewDefaultValuesBase;

// Covers two ways of naming a property. Either the binding's path contains it, and the manager
// goes in front of it, or the path stops at the engine and the element's "Property" attribute
// names it, and the manager goes at the end of the path. A path ending in EngineRoot on a Setter
// with Property="ShownConversations" is the second case.
void InsertManager(Extension& binding, const XmlElement& holder, std::string_view manager, std::string_view property) {
    using namespace ParameterQueries;
    if (PathContainsAdjacentInOrder(binding, "EngineRoot", property) ||
        HasParameterWithValueStarting(binding, "Path", property)) {
        ParameterOperations::EnsurePropertyPreceededBy(binding, property, manager);
    } else if (holder.GetAttribute("Property") == property &&
               (HasParameterWithValueEnding(binding, "Path", "EngineRoot") ||
                ParameterAbsentOrEmpty(binding, "Path"))) {
        ParameterOperations::EnsurePathEndsWith(binding, manager);
    }
}

void MovePropertiesToManager(XmlDocument& document, std::string_view manager, const NameList& properties) {
    Operations::RewriteBindings(document, [&](Extension& binding, const AttributeRef& attribute) {
        // Bindings to anything but the engine are answered with false and left alone, as a
        // property of the same name may exist on other objects.
        if (!ParameterQueries::IsBindingToEngine(binding)) {
            return false;
        }
        for (const std::string_view property : properties) {
            InsertManager(binding, *attribute.Element, manager, property);
        }
        return true;
    });
}

void MovePropertiesOutOfEngine(XmlDocument& document) {
    MovePropertiesToManager(document, "ConversationManager", {"EventConversation", "ShownConversations"});
    MovePropertiesToManager(document, "PopupManager", {"IsAnyFullScreenPopup"});
}

// A document without an engine, or an engine without an "Id", passes unchanged. Both accepted ids
// end as "Engine"; any other is logged and refuses the document.
bool NormalizeEngineId(XmlDocument& document, const std::string& name) {
    const XmlElementPtr engine = Queries::Engine(document);
    std::string* id = engine ? engine->FindAttribute("Id") : nullptr;
    if (!id) {
        return true;
    }
    if (!IsOneOf(*id, {"Quintor", "Engine"})) {
        MigrationScript::Log(name, "Unexpected engine Id: " + *id);
        return false;
    }
    *id = "Engine";
    return true;
}

// Gives the document's name without its extension to the first Asset whose "AssetPath" is present
// but empty: "Cell.v2.xml" gives "Cell.v2". A name without a dot is used whole. Assets lacking the
// attribute are skipped, and at most one is filled in.
void ReferenceLabAsset(XmlDocument& document, const std::string& name) {
    const ElementList assets = Queries::Elements(document, "Asset");
    if (assets.empty()) {
        Print("No Asset elements found in " + name);
    }
    for (const XmlElementPtr& asset : assets) {
        if (std::string* path = asset->FindAttribute("AssetPath"); path && path->empty()) {
            *path = name.substr(0, name.rfind('.'));
            Print("Setting asset path to " + *path);
            return;
        }
    }
}

// Edits no binding itself but answers true for each one, where MovePropertiesToManager answers
// false for those it does not touch.
void ReformatBindings(XmlDocument& document) {
    Operations::RewriteBindings(document, [](Extension&, const AttributeRef&) { return true; });
}

// Turns a leading "!" in a path into a converter: "!IsOpen" becomes the path "IsOpen" with
// Converter=Invert.
bool ReplaceExclamationWithInverter(XmlDocument& document, const std::string& name) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, "Binding")) {
        Extension binding = ExtensionParser::Parse(attribute.Value());
        if (ParameterQueries::HasParameterWithValueStarting(binding, "Path", "!")) {
            binding.Parameters.Set("Path", binding.Parameters.At("Path").substr(1));
            // The converter is taken out before it is examined. An existing "Invert" therefore
            // stays removed, because the exclamation mark and the converter cancel each other out.
            const std::optional<std::string> converter = binding.Parameters.Remove("Converter");
            if (!converter) {
                binding.Parameters.Add("Converter", "Invert");
            } else if (converter != "Invert") {
                // One binding holds a single converter, so a different one cannot be combined with
                // the inversion and the document is refused.
                MigrationScript::Log(name, "Another converter present, cannot invert: " + attribute.Value());
                return false;
            }
        }
        // Runs for bindings without an exclamation mark too, so they also end up in the
        // serializer's form.
        attribute.Value() = ExtensionSerializer::Serialize(binding);
    }
    return true;
}

// Puts two or more sibling conditions into one CompositeCondition. A wrapped collection has a
// single child, so a later visit returns early; this is what allows overlapping passes and the
// repeat in version 8.
void WrapConditions(XmlElement& collection, std::string_view offsetUnit) {
    const ElementList conditions = collection.GetElements();
    if (conditions.size() < 2) {
        return;
    }
    for (const XmlElementPtr& condition : conditions) {
        if (condition->GetName() == "CompositeCondition") {
            // The content of an existing composite is about to sit one level deeper, so its layout
            // is adjusted by one offset unit first.
            Wrapping::Deepen(*condition, offsetUnit);
        } else if (condition->GetName() == "Conditions") {
            condition->SetName("CompositeCondition");
        }
    }
    Wrapping::WrapContent(collection, "CompositeCondition", offsetUnit);
}

void SwitchConditionsToCompositeCondition(XmlDocument& document) {
    static const std::pair<std::string_view, NameList> Collections[] = {
        {"Task", {"CompletedWhen", "FailedWhen", "UnlockedWhen", "SkippedWhen", "StartRequirements"}},
        {"Simulation", {"Conditions"}},
    };
    const std::string offsetUnit = OffsetHelper::GetOffsetUnit(document);
    for (const XmlElementPtr& conditions : Queries::Elements(document, "Conditions")) {
        // Both parent names are tested because an outer "Conditions" may have been renamed earlier
        // in this same loop.
        if (IsOneOf(Queries::ParentName(*conditions), {"Conditions", "CompositeCondition"})) {
            conditions->SetName("CompositeCondition");
        }
    }
    for (const auto& [ownerName, collectionNames] : Collections) {
        for (const XmlElementPtr& collection : Queries::Collections(document, ownerName, collectionNames)) {
            WrapConditions(*collection, offsetUnit);
        }
    }
    // Queries again, since the renamed elements no longer answer to "Conditions". Those already
    // wrapped by the loop above now hold one child and are skipped.
    for (const XmlElementPtr& conditions : Queries::Elements(document, "Conditions")) {
        WrapConditions(*conditions, offsetUnit);
    }
}

void RepeatSwitchConditionsToCompositeCondition(XmlDocument& document) {
    SwitchConditionsToCompositeCondition(document);
}

// Splits "1,2,3" into a position of "1,3" and a second Setter for "SurfaceOffset" with "2". Values
// without exactly three parts stay as they are. The middle part is compared as text, so "0" yields
// no second Setter but "0.0" does.
void SplitOffSurfaceOffset(XmlElement& setter, std::string_view attributeName) {
    const std::vector<std::string> coordinates = Text::Split(setter.GetAttribute(attributeName), ',');
    if (coordinates.size() != 3) {
        return;
    }
    setter.SetAttribute(attributeName, coordinates[0] + "," + coordinates[2]);
    if (coordinates[1] != "0") {
        // The copy repeats "Id" and "HashedPath": stored play histories name that hash.
        const XmlElementPtr offsetSetter = setter.Clone();
        offsetSetter->SetAttribute("Property", "SurfaceOffset");
        offsetSetter->SetAttribute(attributeName, coordinates[1]);
        setter.AddAfterSelf(offsetSetter);
    }
}

// Stops at the first position Setter that has neither attribute; Setters before it have already
// been split.
bool ConvertElementPositionToVector2(XmlDocument& document, const std::string& name) {
    for (const XmlElementPtr& setter : Queries::Elements(document, "Setter")) {
        if (setter->GetAttribute("Property") != "Position") {
            continue;
        }
        const std::string_view attributeName = setter->HasAttribute("Value") ? "Value" : "Adjustment";
        if (!setter->HasAttribute(attributeName)) {
            MigrationScript::Log(name,
                                 "Found unexpected Setter. Setter should have either Value or Adjustment attribute.");
            return false;
        }
        SplitOffSurfaceOffset(*setter, attributeName);
    }
    return true;
}

// Some of these values are short-lived: version 11 removes "Property" and "Value" from the task
// conditions again, and version 20 removes a "Visibility" of "{Binding IsVisible}".
MigrationScriptPtr UpdateAttributesValuesAccordingToNewDefaultValues1() {
    const std::vector<NewDefaultValues::Addition> additions = {
        {{"GUITooltip3D"}, {{"Align", "Top"}, {"Depth", "1000"}}},
        {{"Series"}, {{"TileMode", "Simple"}}},
        {{"GUIPopup", "GUIHelpPanel", "HelpPanel", "GUIMessageDialog", "MessageDialog", "GUIDialogue", "Dialogue",
          "GUIImageViewer", "ImageViewer"},
         {{"Source", "{This}"}, {"Visibility", "{Binding IsVisible}"}}},
        {{"Chart"}, {{"TileMode", "TiledOffset"}}},
        {{"Axis"}, {{"Align", "BottomLeft"}}},
        {{"TaskNotCompleted"}, {{"Property", "IsCompleted"}, {"Value", "false"}}},
        {{"TaskCompleted"}, {{"Property", "IsCompleted"}, {"Value", "true"}}},
    };
    const std::vector<NewDefaultValues::Removal> removals = {
        {{"Conversation"}, {"RandomizeOptionOrder", "TrackUsage"}},
        {{"Quiz", "FillTheBlanksQuiz"}, {"IsContinue"}},
        {{"Option"}, {"TrackUsage"}},
        {{"NotificationTrigger"}, {"Event"}},
    };
    return std::make_shared<NewDefaultValues>(additions, removals);
}

MigrationScriptPtr RemoveChartIsYAxisReversed() {
    return RemoveAttributes({"Chart"}, {"IsYAxisReversed"});
}

// Removes one "RequestData" child per OpenURL and leaves the action itself in place.
void RemoveOpenURLRequestData(XmlDocument& document) {
    for (const XmlElementPtr& openUrl : Queries::Elements(document, "OpenURL")) {
        if (XmlElement* requestData = openUrl->FindElement("RequestData")) {
            requestData->Remove();
        }
    }
}

void RenameGuiScreenIsClickableToIsClickableBinding(XmlDocument& document) {
    for (const XmlElementPtr& screen : Queries::Elements(document, "GUIScreen")) {
        Operations::MoveAttribute(*screen, "IsClickable", "IsClickableBinding");
    }
}

/// "{0}" changes nothing, so it counts as no pattern.
std::optional<std::string> TakePattern(XmlElement& label, std::string_view attributeName) {
    // The attribute leaves the label in either case, even when its pattern then counts as none.
    std::optional<std::string> pattern = label.RemoveAttribute(attributeName);
    return pattern == "{0}" ? std::nullopt : pattern;
}

// Appends a parameter inside the binding: "{Binding Mass}" with the pattern "{0:F1} g" gives
// "{Binding Mass, StringFormat={0:F1} g}".
void AddPatternToBinding(std::string& binding, std::string_view prefix, std::string_view pattern) {
    std::string value = Text::Replace(Text::TrimView(pattern), "'", "\\'");
    // A comma or an equals sign would be read as parameter syntax, so such a pattern is quoted:
    // {0:0,0} becomes '{0:0,0}'. Quotes inside the pattern were escaped above, before these outer
    // ones are added.
    if (value.find_first_of(",=") != std::string::npos) {
        value = "'" + value + "'";
    }
    // The last brace is the binding's own. Searching from the front could hit a brace inside the
    // path's parameters or a pattern inserted just before.
    const size_t end = binding.rfind('}');
    if (end == std::string::npos) {
        Fail("The binding has no closing brace: " + binding);
    }
    binding.insert(end, std::string(prefix) + value);
}

// Moves both patterns of a Label into its binding, the format first. Labels without "Text" are
// skipped before TakePattern runs, so they keep their attributes.
void ConvertToBindingTextAndRemoveGuiLabelFormatAdjustment(XmlDocument& document, const std::string& name) {
    for (const XmlElementPtr& label : Queries::Elements(document, "Label")) {
        if (!label->HasAttribute("Text")) {
            continue;
        }
        const std::optional<std::string> format = TakePattern(*label, "Format");
        const std::optional<std::string> adjustment = TakePattern(*label, "Adjustment");
        std::string& text = Queries::RequireAttribute(*label, "Text");
        if (text.starts_with("{Binding")) {
            if (format) {
                AddPatternToBinding(text, ", StringFormat=", *format);
            }
            if (adjustment) {
                AddPatternToBinding(text, ", Converter=Evaluate, ConverterParameter=", *adjustment);
            }
        } else if (format || adjustment) {
            // Both attributes are gone by now, so a Label with fixed text loses its pattern. The
            // message names what was dropped, and the migration goes on.
            const char* dropped = !adjustment ? "Format" : (format ? "Format and Adjustment" : "Adjustment");
            MigrationScript::Log(name, "Found Label with non-binding Text (Text=\"" + text +
                                           "\") but it has attribute " + dropped + ".");
        }
    }
}

// Cuts a path down to its file name: "Labs/Cell/intro" becomes "intro". Without a slash, rfind
// gives npos, and adding 1 wraps to 0, so nothing is erased.
void KeepLastPathSegment(XmlDocument& document, std::string_view elementName, std::string_view attributeName) {
    for (const XmlElementPtr& element : Queries::Elements(document, elementName)) {
        if (std::string* path = element->FindAttribute(attributeName)) {
            path->erase(0, path->rfind('/') + 1);
        }
    }
}

void NormalizeAssetPathValue(XmlDocument& document) {
    KeepLastPathSegment(document, "Asset", "AssetPath");
    KeepLastPathSegment(document, "ShowMedia", "Source");
}

MigrationScriptPtr RemovePropertyAndValueAttributesFromTaskConditions() {
    return RemoveAttributes({"TaskCompleted", "TaskNotCompleted", "TaskSkipped"}, {"Property", "Value"});
}

// Uses an addition for the elements that state "false" explicitly and a removal for those whose
// "IsVisible" is listed for dropping. No element name appears in both groups.
MigrationScriptPtr ChangeGUIPanelIsVisibleDefaultValueToTrue() {
    const NewDefaultValues::Addition hidden = {
        {"Page", "GUIPopup", "Popup", "GUIHelpPanel", "HelpPanel", "GUIMessageDialog", "MessageDialog", "GUIDialogue",
         "Dialogue", "GUIImageViewer", "ImageViewer"},
        {{"IsVisible", "false"}},
    };
    const NewDefaultValues::Removal shown = {
        {"Table", "ItemTemplate", "TabControl", "GUIPanel", "Panel", "GUIScreen", "GUITooltip3D"},
        {"IsVisible"},
    };
    return std::make_shared<NewDefaultValues>(std::vector{hidden}, std::vector{shown});
}

// The dots on both sides restrict this to a middle segment of a path; a value that ends in
// ".GameSettings" is not matched.
void RenameGameSettingsToSetup(XmlDocument& document) {
    Operations::ReplaceInAllValues(document, ".GameSettings.", ".Setup.");
}

// Binds the button to the nearest enclosing element of the given name, addressed by "ElementId".
// An ancestor without an "Id" gets a generated one, which later buttons below it then reuse.
// Without such an ancestor the button stays unchanged and false is returned.
bool BindCommandToAncestor(XmlElement& button, const std::string& path, const std::string& ancestorName,
                           const std::string& name) {
    XmlElement* ancestor = button.GetParent();
    while (ancestor && ancestor->GetName() != ancestorName) {
        ancestor = ancestor->GetParent();
    }
    if (!ancestor) {
        MigrationScript::Log(name, "Can't find \"" + ancestorName + "\" parent for " + button.GetName() + ": ");
        return false;
    }
    if (!ancestor->HasAttribute("Id")) {
        ancestor->AddAttribute("Id", Operations::NewId(ancestorName + "_"));
    }
    button.SetAttribute("Command", "{Binding " + path + ", ElementId=" + ancestor->GetAttribute("Id") + "}");
    return true;
}

// Must run only once per document: the general case appends a suffix, so "OpenLab" becomes
// "OpenLabCommand", and a second run would append it again.
bool ReworkCommand(XmlElement& button, const std::string& name) {
    const std::string command = button.GetAttribute("Command");
    // A leading "#" marks a command to be reached through an ancestor. Only the two endings below
    // are known; any other refuses the document.
    if (command.starts_with('#')) {
        if (command.ends_with("ViewSingleItem")) {
            return BindCommandToAncestor(button, "ViewSingleItemCommand", "ImageViewer", name);
        }
        if (command.ends_with("ShrinkKivtab")) {
            return BindCommandToAncestor(button, "Parent.Parent.Parent.ShrinkKivtabCommand", "GUIScreen", name);
        }
        MigrationScript::Log(name, "Unexpected command value: " + command);
        return false;
    }
    if (command == "MediaCenter.CancelAnimation") {
        // Gets its new name without the "Command" suffix of the general case, so it has to be
        // tested first.
        button.SetAttribute("Command", "MediaCenter.StopAnimation");
    } else if (IsOneOf(command, {"OnMouseClick", "Select"})) {
        // The parameter goes too, as it has no use without its command. These buttons end up with
        // neither attribute.
        button.RemoveAttribute("Command");
        button.RemoveAttribute("CommandParameter");
    } else if (!command.empty()) {
        button.SetAttribute("Command", command + "Command");
    }
    return true;
}

// all_of stops at the first button that cannot be converted, so those after it are not touched.
bool ReworkButtonCommands(XmlDocument& document, const std::string& name) {
    return std::ranges::all_of(Queries::Elements(document, "Button"),
                               [&](const XmlElementPtr& button) { return ReworkCommand(*button, name); });
}

// Maps the old switch to a duration: true gives "-1" and false gives "0". Values of
// "EmphasizeForSeconds" are already durations and pass through.
std::string ToEmphasisDuration(std::string_view oldProperty, const std::string& value) {
    if (oldProperty == "IsEmphasized") {
        return Number::ParseBool(value) ? "-1" : "0";
    }
    return value;
}

// Handles the old properties both as attributes of their own and as names mentioned in "Property"
// or "Target". A Setter with Property="IsEmphasized" and Value="true" becomes
// Property="EmphasisDuration" with Value="-1".
void ReworkEmphasisProperties(XmlDocument& document) {
    const NameList names = {"Property", "Target", "IsEmphasized", "EmphasizeForSeconds"};
    for (const AttributeRef& attribute : Queries::AttributesNamed(document, names)) {
        const bool isReference = IsOneOf(attribute.Name, {"Property", "Target"});
        for (const std::string_view oldProperty : {"IsEmphasized", "EmphasizeForSeconds"}) {
            if (attribute.Name == oldProperty) {
                attribute.Value() = ToEmphasisDuration(oldProperty, attribute.Value());
                Operations::MoveAttribute(*attribute.Element, oldProperty, "EmphasisDuration");
            } else if (isReference && Text::Contains(attribute.Value(), oldProperty)) {
                Operations::ReplaceAll(attribute.Value(), oldProperty, "EmphasisDuration");
                // The value has to follow the renamed property, or a boolean would be assigned to
                // a duration. Once renamed, the text matches neither old name, so the next pass of
                // the inner loop does not convert it again.
                if (std::string* value = attribute.Element->FindAttribute("Value")) {
                    *value = ToEmphasisDuration(oldProperty, *value);
                }
            }
        }
    }
}

// Matches only the bare binding up to its closing brace; "{Binding Name, ElementId=x}" is not
// changed.
void RenameBindingNameToTitle(XmlDocument& document) {
    Operations::ReplaceInAllValues(document, "{Binding Name}", "{Binding Title}");
    Operations::ReplaceInAllValues(document, "{Binding ImageName}", "{Binding ImageTitle}");
    Operations::ReplaceInAllValues(document, "{Binding CurrentItemName}", "{Binding CurrentItemTitle}");
}

MigrationScriptPtr RenameImageAttributeNameToTitle() {
    return RenameInPlace({{"Image", "Name", "Title"}});
}

// Templates that already have an "Id" keep it, so references to them stay valid.
void AddItemTemplateIds(XmlDocument& document) {
    for (const XmlElementPtr& itemTemplate : Queries::Elements(document, "ItemTemplate")) {
        Operations::AddAttributeIfMissing(*itemTemplate, "Id", Operations::NewId("ItemTemplate_"));
    }
}

// Only a template with an "Elements" child is renamed; other uses of "Template" keep their name.
void ConvertTemplatesToElementTemplates(XmlDocument& document) {
    const XmlElementPtr element = Queries::SingleElement(document, "Template");
    if (element && element->FindElement("Elements")) {
        element->SetName("ElementTemplate");
    }
}

// Drops one of two opening braces, so "{{Binding Title}" becomes "{Binding Title}". Targets that
// do not begin this way are ignored.
void FixBindingTypos(XmlDocument& document) {
    for (const XmlElementPtr& setter : Queries::Elements(document, "Setter")) {
        if (std::string* target = setter->FindAttribute("Target"); target && target->starts_with("{{Binding")) {
            Operations::ReplaceAll(*target, "{{Binding", "{Binding");
        }
    }
}

// Folds "Visibility" into "IsVisible". A "Visibility" that merely binds to IsVisible adds nothing
// and is dropped; any other value replaces the existing "IsVisible".
void RemoveVisibility(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::Attributes(document, "Visibility")) {
        // Copied because the attribute is removed next, while its text is still needed for the
        // comparison, the messages and the new value.
        const std::string visibility = attribute.Value();
        attribute.Remove();
        if (visibility == "{Binding IsVisible}") {
            Print("Remove Visibility: " + visibility);
            continue;
        }
        const std::string* isVisible = attribute.Element->FindAttribute("IsVisible");
        Print(isVisible ? "Replacing IsVisible value " + *isVisible + " with " + visibility
                        : "Visibility to IsVisible: " + visibility);
        attribute.Element->SetAttribute("IsVisible", visibility);
    }
}

} // namespace

// The order within a row is kept in the list of scripts. In version 1 the exclamation marks are
// replaced last, after the engine paths have been moved. A function may stand here only if its
// signature fits one of the ToScript overloads.
MigrationTable Versions01To20() {
    return {
        {1, Steps(MovePropertiesOutOfEngine, NormalizeEngineId, ReferenceLabAsset, ReformatBindings,
                  ReplaceExclamationWithInverter)},
        {2, Steps(SwitchConditionsToCompositeCondition)},
        {3, Steps(ConvertElementPositionToVector2)},
        {4, Steps(UpdateAttributesValuesAccordingToNewDefaultValues1)},
        {5, Steps(RemoveChartIsYAxisReversed)},
        {6, Steps(RemoveOpenURLRequestData)},
        {7, Steps(RenameGuiScreenIsClickableToIsClickableBinding)},
        {8, Steps(RepeatSwitchConditionsToCompositeCondition)},
        {9, Steps(ConvertToBindingTextAndRemoveGuiLabelFormatAdjustment)},
        {10, Steps(NormalizeAssetPathValue)},
        {11, Steps(RemovePropertyAndValueAttributesFromTaskConditions)},
        {12, Steps(ChangeGUIPanelIsVisibleDefaultValueToTrue)},
        {13, Steps(RenameGameSettingsToSetup)},
        {14, Steps(ReworkButtonCommands)},
        {15, Steps(ReworkEmphasisProperties)},
        {16, Steps(RenameBindingNameToTitle, RenameImageAttributeNameToTitle)},
        {17, Steps(AddItemTemplateIds)},
        {18, Steps(ConvertTemplatesToElementTemplates)},
        {19, Steps(FixBindingTypos)},
        {20, Steps(RemoveVisibility)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
