/*
 * Brings XML documents through format versions 48 to 60, with one step per version, each listed
 * under its number in the table at the end. A step is either a function that edits the document in
 * place, or a factory that returns a ready-made rename or removal script. Steps share no state
 * except the document, so a later step sees the element and attribute names that earlier ones left
 * behind. This matters for the two steps that look for Wait elements, and for the hand and binding
 * rewrites, which expect values in the older form.
 */
#include "kit/text/Number.h"
#include "migration/markup/BindingHelper.h"
#include "migration/markup/Parameters.h"
#include "migration/steps/Steps.h"

#include <unordered_set>

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// Turns one segment of a play history path into its new form. A number becomes an index into
// Elements, so "2" gives "Elements.2", while any other text gives "CurrentElement" and its own
// wording is dropped.
std::string TransformPathSegment(const std::string& pathSegment) {
    const std::optional<int> index = Number::TryParseInt(pathSegment);
    return index ? "Elements." + std::to_string(*index) : "CurrentElement";
}

// Converts the short form "id.path" into a binding: "Slot.Item.Mass" becomes "{Binding Item.Mass,
// ElementId=Slot}". In a play history the path is also rewritten segment by segment, so
// "Table.2.Item" becomes "{Binding Elements.2.CurrentElement, ElementId=Table}".
void RewriteTargetWithoutExtension(XmlDocument& document, const std::string& name) {
    // These names count as valid targets even when the document has no element with such an Id.
    // The Ids found in the document are added to them.
    std::unordered_set<std::string> knownIds = {"LeftHand", "LeftCryoGlove", "RightHand", "RightCryoGlove"};
    for (const AttributeRef& id : Queries::Attributes(document, "Id")) {
        knownIds.insert(id.Value());
    }
    const bool isPlayHistory = name.ends_with("PlayHistory.xml");

    for (const AttributeRef& attribute : Queries::Attributes(document, "Target")) {
        // A reference into the document, so the assignments below change the attribute itself.
        std::string& target = attribute.Value();
        const size_t dot = target.find('.');
        // Any target already closed in braces stays as written: closing it once more would break it.
        if (dot == std::string::npos || Queries::IsInBraces(target)) {
            continue;
        }
        // An opening brace without the closing one marks an expression that was cut short. It only
        // needs its end, and must not be split at the dot as if it were an id and a path.
        if (target.starts_with('{')) {
            target += '}';
            continue;
        }
        // The split is at the first dot only, so further dots stay in the path.
        const std::string elementId = target.substr(0, dot);
        std::string path = target.substr(dot + 1);
        // Play history targets are converted without looking up the id; in other documents an
        // unknown id leaves the target as it was and prints a message.
        if (isPlayHistory) {
            path = Text::Join(".", Text::Split(path, '.'), TransformPathSegment);
        } else if (!knownIds.contains(elementId)) {
            Print("Non-resolvable error: Fix Target=\"" + target + "\" manually!");
            continue;
        }
        target = "{Binding " + path + ", ElementId=" + elementId + "}";
    }
}

MigrationScriptPtr RenameConversationTargetIdToGUIDialogueId() {
    return RenameInPlace({
        {"ChooseOption", "ConversationTargetId", "GUIDialogueId"},
        {"ShowLastConversation", "ConversationTargetId", "GUIDialogueId"},
        {"EndConversation", "ConversationTargetId", "GUIDialogueId"},
        {"StartConversation", "ConversationTargetId", "GUIDialogueId"},
        {"GUI", "DefaultConversationTarget", "DefaultConversationsGUIDialogueId"},
        {"Conversation", "CurrentConvPopupId", "CurrentGUIDialogueId"},
    });
}

// Version 50 changes nothing in the document, but still has its entry in the table.
void EmptyDummyConverter(XmlDocument& /*document*/) {}

// Moves the file name to the new attribute and completes it to a path: "Intro" becomes
// "QuizBlocks/Intro.xml". References without the old attribute are left alone.
void RenameQuizBlockReferenceExternalQuizBlockPath(XmlDocument& document) {
    for (const XmlElementPtr& reference : Queries::Elements(document, "QuizBlockReference")) {
        if (const std::optional<std::string> file = reference->RemoveAttribute("ExternalXML")) {
            Operations::AddAttribute(*reference, "ExternalQuizBlockPath", "QuizBlocks/" + *file + ".xml");
        }
    }
}

MigrationScriptPtr RemoveHandAttributeFromClickAction() {
    return RemoveAttributes({"Click"}, {"Hand"});
}

// Maps sides to roles in one attribute of the named elements: "Left" becomes "Secondary" and
// "Right" becomes "Primary". The value is edited through the pointer, and elements without the
// attribute are skipped.
void ChangeHandNames(XmlDocument& document, std::string_view elementName, std::string_view attributeName) {
    for (const XmlElementPtr& element : Queries::Elements(document, elementName)) {
        if (std::string* hand = element->FindAttribute(attributeName)) {
            Operations::MapValue(*hand, {{"Left", "Secondary"}, {"Right", "Primary"}});
        }
    }
}

void ChangeHandTypeToPrimaryAndSecondary(XmlDocument& document) {
    ChangeHandNames(document, "Hand", "HandType");
    ChangeHandNames(document, "StreakElement", "Hand");
}

MigrationScriptPtr RemoveClickBehaviour() {
    return RemoveAttributes({"Assistant"}, {"ClickBehaviour"});
}

// The presence of the attribute decides, not its value. Elements renamed here are no longer found
// as Wait by the step for version 57, so one that has both a notification and child elements ends
// as WaitForNotification.
void RewriteWaitActionWithNotification(XmlDocument& document) {
    for (const XmlElementPtr& wait : Queries::Elements(document, "Wait")) {
        if (wait->HasAttribute("Notification")) {
            wait->SetName("WaitForNotification");
        }
    }
}

// Wraps a plain element id in a binding whose ElementId is that id. Empty targets and those that
// are already bindings are kept, so an expression is never nested in another one.
void FixClickActionTargetBinding(XmlDocument& document) {
    for (const XmlElementPtr& click : Queries::Elements(document, "Click")) {
        const std::string& target = click->GetAttribute("Target");
        if (!target.empty() && !BindingHelper::IsBindingExpression(target)) {
            click->SetAttribute("Target", BindingHelper::ToBindingString({{"ElementId", target}}, false));
        }
    }
}

// A child element is what marks a wait as conditional. Waits without children keep their name.
void RewriteWaitActionWithCondition(XmlDocument& document) {
    for (const XmlElementPtr& wait : Queries::Elements(document, "Wait")) {
        if (wait->HasElements()) {
            wait->SetName("WaitForCondition");
        }
    }
}

void RemoveItemsCount(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, "Binding")) {
        Operations::ReplaceAll(attribute.Value(), "ItemsCount", "Count");
    }
}

// Replaces a binding that has both an ItemId and a non-empty Path. The ItemId moves into a nested
// binding stored as Source, the other parameters stay, and the extension becomes MultiBinding.
// With ItemId "Cup" and Path "Mass", Source is a binding to item "Cup" and Path is still "Mass".
void UseMultiBinding(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, "Binding")) {
        Extension binding = ExtensionParser::Parse(attribute.Value());
        if (!ParameterQueries::HasParameter(binding, "ItemId") ||
            ParameterQueries::ParameterAbsentOrEmpty(binding, "Path")) {
            continue;
        }
        // The check above guarantees that the parameter exists, so the result can be dereferenced.
        const std::string itemId = *binding.Parameters.Remove("ItemId");
        binding.Parameters.Add("Source", BindingHelper::ToBindingString({{"ItemId", itemId}}, false));
        attribute.Value() = BindingHelper::ToMarkupExtensionString("MultiBinding", binding.Parameters, false);
    }
}

MigrationScriptPtr RenameTargetScopeable() {
    return RenameInPlace({{"SendMessage", "TargetScopeable", "Target"}});
}

} // namespace

// The keys follow the order in which the steps build on each other; 55 has to come before 57,
// since both select Wait elements.
MigrationTable Versions48To60() {
    return {
        {48, Steps(RewriteTargetWithoutExtension)},
        {49, Steps(RenameConversationTargetIdToGUIDialogueId)},
        {50, Steps(EmptyDummyConverter)},
        {51, Steps(RenameQuizBlockReferenceExternalQuizBlockPath)},
        {52, Steps(RemoveHandAttributeFromClickAction)},
        {53, Steps(ChangeHandTypeToPrimaryAndSecondary)},
        {54, Steps(RemoveClickBehaviour)},
        {55, Steps(RewriteWaitActionWithNotification)},
        {56, Steps(FixClickActionTargetBinding)},
        {57, Steps(RewriteWaitActionWithCondition)},
        {58, Steps(RemoveItemsCount)},
        {59, Steps(UseMultiBinding)},
        {60, Steps(RenameTargetScopeable)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
