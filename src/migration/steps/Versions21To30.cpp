/*
 * Builds the table that maps versions 21 to 30 to steps that edit an XML document in place. The
 * steps find elements or attributes through Queries, then rename them or rewrite their text, with
 * binding strings either edited as plain text or parsed into parameters. Versions 23 and 25 go
 * through ConvertProperty in opposite directions, so 25 turns the FocusMode written by 23 back
 * into IsFocusable. Version 30 folds the Property attribute, which ConvertProperty matches on,
 * into Target.
 */
#include "migration/markup/BindingHelper.h"
#include "migration/markup/Parameters.h"
#include "migration/steps/DataContextBindings.h"
#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// The prefix includes the space, so a bare "{Binding}" does not match. The text may occur anywhere
// in the value, also inside a longer name.
bool IsBindingContaining(std::string_view value, std::string_view text) {
    return value.starts_with("{Binding ") && Text::Contains(value, text);
}

void RenameDestroyCursorElementToDiscardItemInHand(XmlDocument& document) {
    Operations::RenameElements(document, "DestroyCursorElement", "DiscardItemInHand");
}

void ConvertLeftRightHandToPrimarySecondaryHand(XmlDocument& document) {
    for (const AttributeRef& attribute :
         Queries::AttributesNamed(document, {"Target", "Text", "From", "ComparisonVisibility"})) {
        std::string& value = attribute.Value();
        // Without a RelativeSource of one of the hands the value is left alone, so a plain
        // "RightHand" in a label survives. Once the test passes, both names are replaced
        // throughout the value: "{Binding Item, RelativeSource=LeftHand}" becomes "{Binding Item,
        // RelativeSource=SecondaryHand}".
        if (Text::Contains(value, "RelativeSource=RightHand") || Text::Contains(value, "RelativeSource=LeftHand")) {
            Operations::ReplaceAll(value, "RightHand", "PrimaryHand");
            Operations::ReplaceAll(value, "LeftHand", "SecondaryHand");
        }
    }
}

/// Renames a property and converts its values, both where it is an attribute and where it is set or compared.
void ConvertProperty(XmlDocument& document, std::string_view oldName, std::string_view newName,
                     std::string (*convert)(std::string_view)) {
    for (const AttributeRef& attribute : Queries::AttributesNamed(document, {oldName, "Property", "Target"})) {
        std::string& value = attribute.Value();
        // The value is converted before the move because the reference belongs to the attribute
        // under its old name.
        if (attribute.Name == oldName) {
            value = convert(value);
            // Property must equal the old name exactly, while Target must be a binding that
            // mentions it. In both cases the operand to convert sits in the Value attribute of the
            // same element, which is therefore required.
            Operations::MoveAttribute(*attribute.Element, oldName, newName);
        } else if (attribute.Name == "Property" ? value == oldName : IsBindingContaining(value, oldName)) {
            Operations::ReplaceAll(value, oldName, newName);
            std::string& operand = Queries::RequireAttribute(*attribute.Element, "Value");
            operand = convert(operand);
        }
    }
}

// The comparison ignores case. Whatever is not "true", including an empty value, becomes "None".
std::string IsFocusableToFocusMode(std::string_view value) {
    return Text::ToLower(value) == "true" ? "Focusable" : "None";
}

void ConvertIsFocusableToFocusMode(XmlDocument& document) {
    ConvertProperty(document, "IsFocusable", "FocusMode", IsFocusableToFocusMode);
}

bool IsConversationOptionsTable(const XmlElement& table) {
    return IsBindingContaining(table.GetAttribute("ItemSource"), "Options");
}

void BindToSentenceDisplay(XmlElement& element) {
    for (const auto& [name, value] : element.GetAttributes()) {
        // The second test keeps a binding that already uses SentenceDisplay from turning into
        // "SentenceDisplayDisplay".
        if (IsBindingContaining(value, "Sentence") && !Text::Contains(value, "SentenceDisplay")) {
            element.SetAttribute(name, Text::Replace(value, "Sentence", "SentenceDisplay"));
        }
    }
}

void ConvertBindingToConversationOptionSentenceDisplay(XmlDocument& document) {
    for (const XmlElementPtr& table : Queries::Elements(document, "Table")) {
        // Sentence is renamed just inside the item templates of tables whose ItemSource binding
        // mentions Options; the same binding elsewhere keeps its path.
        if (!IsConversationOptionsTable(*table)) {
            continue;
        }
        for (const XmlElementPtr& itemTemplate : table->GetDescendants("ItemTemplate")) {
            for (const XmlElementPtr& element : itemTemplate->GetDescendants()) {
                BindToSentenceDisplay(*element);
            }
        }
    }
}

// Two modes collapse into "true", so the difference between "Focusable" and "Examinable" is lost
// here.
std::string FocusModeToIsFocusable(std::string_view value) {
    return IsOneOf(Text::ToLower(value), {"focusable", "examinable"}) ? "true" : "false";
}

void ConvertFocusModeToIsFocusable(XmlDocument& document) {
    ConvertProperty(document, "FocusMode", "IsFocusable", FocusModeToIsFocusable);
}

bool IsBindingToEngineRoot(const Extension& binding) {
    const std::string* path = binding.Parameters.Find("Path");
    if (!path || !Text::Contains(*path, "EngineRoot")) {
        return false;
    }
    // A path such as "Player.EngineRoot" cannot be shortened by cutting its beginning, so it ends
    // the migration instead of being skipped.
    if (!path->starts_with("EngineRoot") && !path->starts_with("!EngineRoot")) {
        Fail("Path contains EngineRoot but doesn't start with it: " + *path);
    }
    return true;
}

std::string RemoveEngineRootFromPathBeginning(const std::string& path) {
    // The bare name has no dot after it and would fail the test below, so it is handled first and
    // yields an empty path.
    if (path == "EngineRoot") {
        return "";
    }
    const std::string negation = path.starts_with('!') ? "!" : "";
    const std::string rest = path.substr(negation.size());
    if (!rest.starts_with("EngineRoot.")) {
        Fail("Unsupported case: " + rest);
    }
    // Cutting at the first dot keeps the rest of the path and the negation:
    // "!EngineRoot.Door.IsOpen" becomes "!Door.IsOpen". A bare "!EngineRoot" or a longer name such
    // as "EngineRoots.Door" has already failed above.
    return negation + rest.substr(rest.find('.') + 1);
}

void RemoveEngineRoot(XmlDocument& document) {
    std::optional<std::string> engineId;
    Operations::RewriteBindings(document, [&](Extension& binding, const AttributeRef&) {
        if (!IsBindingToEngineRoot(binding)) {
            return false;
        }
        binding.Parameters.Set("Path", RemoveEngineRootFromPathBeginning(binding.Parameters.At("Path")));
        // The id is looked up at the first matching binding and reused for the later ones, so a
        // document without such bindings is never asked for an engine id.
        if (!engineId) {
            engineId = Queries::EngineId(document);
        }
        binding.Parameters.Add("ElementId", *engineId);
        return true;
    });
}

void ConvertEventItemPickedUpToPreviewItemPickup(XmlDocument& document) {
    for (const AttributeRef& event : Queries::Attributes(document, "Event")) {
        Operations::MapValue(event.Value(), {{"ItemPickedUp", "PreviewItemPickup"}});
    }
}

void RenameQuizBlockToQuizBlockReferenceInEngine(XmlDocument& document) {
    const std::string& rootName = document.GetRoot().GetName();
    // Elements are renamed just under roots whose name contains one of these words, but the
    // binding paths below are updated whatever the root is.
    if (Text::Contains(rootName, "Engine") || Text::Contains(rootName, "Template")) {
        Operations::RenameElements(document, "QuizBlocks", "QuizBlockReferences");
        Operations::RenameElements(document, "QuizBlock", "QuizBlockReference");
    }
    Operations::RewriteBindings(document, [](Extension& binding, const AttributeRef&) {
        if (!ParameterQueries::HasParameterWithValueStarting(binding, "Path", "QuizBlocks")) {
            return false;
        }
        binding.Parameters.Set("Path",
                               Text::Replace(binding.Parameters.At("Path"), "QuizBlocks", "QuizBlockReferences"));
        return true;
    });
}

// Handles three forms of target. With the property "IsOpen", the id "Door" gives "{Binding IsOpen,
// ElementId=Door}" and an empty target gives "{Binding IsOpen}". A target that is itself a binding
// with the path "Owner" keeps its other parameters and gets the path "Owner.IsOpen".
std::string BindTargetToProperty(const std::string& target, const std::string& property) {
    if (ParameterMap parameters; BindingHelper::TryGetBindingInfo(target, parameters)) {
        const std::string& path = parameters.At("Path");
        parameters.Set("Path", path.empty() ? property : path + "." + property);
        return BindingHelper::ToBindingString(parameters, false);
    }
    return "{Binding " + property + (target.empty() ? "" : ", ElementId=" + target) + "}";
}

void ConvertTargetedPropertyToBinding(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::Attributes(document, "Property")) {
        const std::string property = attribute.Value();
        if (property.empty()) {
            continue;
        }
        // Target may list several targets, and each gets its own binding: "A;B" with the property
        // "X" becomes "{Binding X, ElementId=A};{Binding X, ElementId=B}". Property is removed
        // last, once its name is part of these bindings.
        const std::vector<std::string> targets = Text::Split(attribute.Element->GetAttribute("Target"), ';');
        const auto bind = [&](const std::string& target) { return BindTargetToProperty(target, property); };
        attribute.Element->SetAttribute("Target", Text::Join(";", targets, bind));
        attribute.Remove();
    }
}

} // namespace

MigrationTable Versions21To30() {
    return {
        {21, Steps(RenameDestroyCursorElementToDiscardItemInHand)},
        {22, Steps(ConvertLeftRightHandToPrimarySecondaryHand)},
        {23, Steps(ConvertIsFocusableToFocusMode)},
        {24, Steps(ConvertBindingToConversationOptionSentenceDisplay)},
        {25, Steps(ConvertFocusModeToIsFocusable)},
        {26, Steps(V026::AddDataContextBindings)},
        {27, Steps(RemoveEngineRoot)},
        {28, Steps(ConvertEventItemPickedUpToPreviewItemPickup)},
        {29, Steps(RenameQuizBlockToQuizBlockReferenceInEngine)},
        {30, Steps(ConvertTargetedPropertyToBinding)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
