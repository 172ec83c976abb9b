/*
 * Brings XML documents through format versions 70 to 77, with one table entry per version. Most
 * steps finish changes begun earlier: paths follow the mixture list introduced in version 69, and
 * voices move from element references to tags. The GUI elements get their prefix in version 74,
 * and the last step relies on it, because it looks those elements up by their prefixed names.
 * Helpers that need to find speakers share maps built once per document and passed by reference.
 */
#include "migration/helpers/AncestorLevels.h"
#include "migration/steps/DisplayedTexts.h"
#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// Points old single-mixture paths at the first entry of the list: "{Binding Mixture.Mass}" becomes
// "{Binding Mixtures.0.Mass}".
void ReworkSingleMixtureInBindingForMultiMixtures(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesContaining(document, "Mixture.")) {
        std::string& value = attribute.Value();
        const auto isMentioned = [&](std::string_view extensionName) { return Text::Contains(value, extensionName); };
        // Without this check, ordinary text with a sentence that ends in "Mixture." would be
        // changed too. Naming one of the extensions anywhere in the value is enough to pass.
        if (std::ranges::any_of(Constants::ExtensionNames::All, isMentioned)) {
            Operations::ReplaceAll(value, "Mixture.", "Mixtures.0.");
        }
    }
}

void RenameVoiceManagerToVoiceManagerData(XmlDocument& document) {
    Operations::RenameElements(document, "VoiceManager", "VoiceManagerData");
}

/// The elements other than voices by their non-empty "Id", in document order.
ElementsByValue CreateIdToElementsMap(const XmlDocument& document) {
    return Queries::NonVoiceElementsBy(document, "Id");
}

/// Gives the old reference to the named elements as one more tag, even where they have it already, and
/// makes it the voice's "ElementTag". A voice that names no element keeps its reference all the same.
void UpdateRelatedElementTagsAndRenameOldVoiceAttribute(const ElementList& elements, XmlElement& voice,
                                                        std::string_view oldVoiceAttribute, const std::string& tag) {
    for (const XmlElementPtr& element : elements) {
        const std::string& tags = element->GetAttribute("Tags");
        // Tags are separated by semicolons: "Cup" with the new tag "Npc" becomes "Cup;Npc", while
        // an empty list becomes just "Npc", without a leading separator.
        element->SetAttribute("Tags", tags.empty() ? tag : tags + ";" + tag);
    }
    voice.RemoveAttribute(oldVoiceAttribute);
    Operations::AddAttribute(voice, "ElementTag", tag);
}

/// Turns a voice's reference into an "ElementTag"; an empty reference is dropped.
void ReferToSpeakersByTag(XmlElement& voice, std::string_view attributeName, ElementsByValue& speakersByReference) {
    // This has to be a copy, because the attribute it comes from is removed before the tag is
    // written to the voice.
    const std::string tag = voice.GetAttribute(attributeName);
    if (tag.empty()) {
        voice.RemoveAttribute(attributeName);
        return;
    }
    // A reference that is not in the map yields an empty list, so no element is tagged but the
    // voice still gets its ElementTag.
    UpdateRelatedElementTagsAndRenameOldVoiceAttribute(speakersByReference[tag], voice, attributeName, tag);
}

// Handles both kinds of reference a voice can carry. After version 66, a voice may still have a
// GameObjectId because several elements share it; a tag can express that, since each of those
// elements receives it.
void ReworkVoiceElementToElementTag(XmlDocument& document) {
    ElementsByValue elementsById = CreateIdToElementsMap(document);
    ElementsByValue elementsByObjectId = GameObjectIdToElementIdMapCreator::Create(document);
    for (const XmlElementPtr& voice : Queries::Elements(document, "Voice")) {
        // Must be read before the next call, which removes an empty Element attribute and with it
        // the difference between an empty and an absent one. A voice with an empty Element does
        // not have its GameObjectId converted; a voice without the attribute does.
        const bool namesNoElement = voice->HasAttribute("Element") && voice->GetAttribute("Element").empty();
        ReferToSpeakersByTag(*voice, "Element", elementsById);
        if (!namesNoElement) {
            ReferToSpeakersByTag(*voice, "GameObjectId", elementsByObjectId);
        }
    }
}

// Puts "GUI" in front of the listed names in everything below the parent, but not on the parent
// itself. "Button" becomes "GUIButton", which is no longer in the list, so a second pass over the
// same elements does not add the prefix again.
void RenameXElementTags(XmlElement& parent) {
    static const NameList GUIRelatedElements = {
        "Axes",         "Axis",        "Button",    "Chart",         "Checkbox", "Data",        "Dialogue",
        "DropDownList", "GraphAxes",   "GraphAxis", "Graph",         "GraphPie", "GraphSeries", "HelpPanel",
        "Image",        "ImageViewer", "Input",     "ItemTemplate",  "Label",    "Markdown",    "MessageDialog",
        "Page",         "Panel",       "Popup",     "RelativeImage", "Screen",   "ScrollBar",   "Series",
        "Slider",       "TabControl",  "Table",     "Tooltip3D",     "Video",    "Viewport"};
    for (const XmlElementPtr& element : parent.GetDescendants()) {
        if (IsOneOf(element->GetName(), GUIRelatedElements)) {
            element->SetName("GUI" + element->GetName());
        }
    }
}

// Only the parts of the document below these parents are renamed, because names such as "Data" or
// "Image" are too general to be changed everywhere. For each parent name, the first element found
// is used. If one parent lies inside another, the shared elements are still renamed only once.
void EnsureAllGUIRelatedXElementsHaveGUISuffix(XmlDocument& document) {
    for (const std::string_view parentName : {"GUI", "GUIElements", "Setup"}) {
        if (const ElementList parents = Queries::Elements(document, parentName); !parents.empty()) {
            RenameXElementTags(*parents.front());
        }
    }
}

/// A condition that lies below several of these lists is raised once for each.
void ReworkDataContextForCompositeCondition(XmlDocument& document) {
    static const NameList SearchTags = {"CompletedWhen", "FailedWhen",      "SkippedWhen",
                                        "Conditions",    "ClickConditions", "RecordDataConditions"};
    for (const std::string_view listName : SearchTags) {
        for (const XmlElementPtr& list : Queries::Elements(document, listName)) {
            // An empty list is removed from the document. The loop below then has nothing to
            // visit.
            if (!list->HasElements()) {
                list->Remove();
            }
            // The conditions are raised one by one rather than through the list that holds them.
            for (const XmlElementPtr& condition : list->GetElements()) {
                AncestorLevels::UpgradeElement(*condition);
            }
        }
    }
}

// Renames IsShown only on the listed elements; on others the attribute keeps its name. The GUI
// entries carry the prefix added in version 74, so an element that is shown must be listed here
// under its prefixed name to be found.
MigrationScriptPtr RenameIsShownToWasShown() {
    static const NameList Viewables = {"Assistant",
                                       "Configuration",
                                       "Container",
                                       "Decal",
                                       "Element",
                                       "FlatContainer",
                                       "Hand",
                                       "Placeholder",
                                       "Player",
                                       "Viewable",
                                       "Scene",
                                       "Slot",
                                       "Surface",
                                       "State",
                                       "StateGroup",
                                       "GUIAxes",
                                       "GUIAxis",
                                       "GUIButton",
                                       "GUIChart",
                                       "GUICheckbox",
                                       "GUIData",
                                       "GUIDialogue",
                                       "GUIDropDownList",
                                       "GUIGraphAxes",
                                       "GUIGraphAxis",
                                       "GUIGraph",
                                       "GUIGraphPie",
                                       "GUIGraphSeries",
                                       "GUIHelpPanel",
                                       "GUIImage",
                                       "GUIImageViewer",
                                       "GUIInput",
                                       "GUIItemTemplate",
                                       "GUILabel",
                                       "GUIMarkdown",
                                       "GUIMessageDialog",
                                       "GUIPage",
                                       "GUIPanel",
                                       "GUIPopup",
                                       "GUIRelativeImage",
                                       "GUIScreen",
                                       "GUIScrollBar",
                                       "GUISeries",
                                       "GUISlider",
                                       "GUITabControl",
                                       "GUITable",
                                       "GUITooltip3D",
                                       "GUIVideo",
                                       "GUIViewport"};
    RenameElementAttribute::Renames renames;
    // Each name gives one rename entry with the same pair of attributes, so supporting a further
    // element takes only one more name in the list.
    for (const std::string_view elementName : Viewables) {
        renames.push_back({elementName, "IsShown", "WasShown"});
    }
    return RenameInPlace(renames);
}

} // namespace

// Version 71 depends on the Mixtures list from version 69, and 77 on the names given in 74, so
// these numbers cannot be exchanged freely.
MigrationTable Versions70To77() {
    return {
        {70, Steps(ReplaceBbCodesByHtmlTags)},
        {71, Steps(ReworkSingleMixtureInBindingForMultiMixtures)},
        {72, Steps(RenameVoiceManagerToVoiceManagerData)},
        {73, Steps(ReworkVoiceElementToElementTag)},
        {74, Steps(EnsureAllGUIRelatedXElementsHaveGUISuffix)},
        {75, Steps(FixWrongHtmlInAttributes)},
        {76, Steps(ReworkDataContextForCompositeCondition)},
        {77, Steps(RenameIsShownToWasShown)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
