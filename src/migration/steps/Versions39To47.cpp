/*
 * Builds the table that maps versions 39 to 47 to steps that edit an XML document in place.
 * Version 39 wraps interface documents in templates and turns embedded interfaces into references
 * to external files, and version 42 moves the score settings from the player to a separate
 * element. Versions 43 to 45 form a chain: Target attributes get specific names, dotted values
 * under those names become bindings, and then item ids do. The chain depends on its order, because
 * each link looks attributes up by the names the previous one left.
 */
#include "migration/helpers/OffsetHelper.h"
#include "migration/markup/ParameterMap.h"
#include "migration/steps/CompositeActions.h"
#include "migration/steps/Steps.h"

#include <unordered_set>

namespace Zemra::Zarar::Converter::Migrations {
namespace {

/// The root names of interface documents and the names those roots take inside a template.
const std::unordered_map<std::string_view, std::string_view> GuiTagNames = {
    {"Panel", "GUIPanel"},         {"Dialogue", "GUIDialogue"},
    {"Popup", "GUIPopup"},         {"MessageDialog", "GUIMessageDialog"},
    {"HelpPanel", "GUIHelpPanel"}, {"GUITooltip", "GUITooltip3D"},
};

/// The root stays the same node of the document and takes the element's name, attributes and elements.
void ReplaceRootWith(XmlElement& root, const XmlElement& element) {
    // The root is emptied before anything is copied in, so the element must not be part of the
    // root's own tree. Child elements are cloned and the source stays intact.
    root.RemoveAttributes();
    root.RemoveNodes();
    root.SetName(element.GetName());
    for (const XmlAttribute& attribute : element.GetAttributes()) {
        root.AddAttribute(attribute.Name, attribute.Value);
    }
    for (const XmlElementPtr& child : element.GetElements()) {
        root.Append(child->Clone());
    }
}

// Wraps the content in a template element and lets the root take that element's place. The version
// moves from the root to the template, and the root's id, if it has one, becomes RootObjectId.
void ConvertToTemplate(XmlElement& root, std::string_view tagName, std::string name, const XmlElementPtr& content) {
    const std::string version = Queries::RequireAttribute(root, "XmlVersion");
    root.RemoveAttribute("XmlVersion");
    // This is a copy because ReplaceRootWith clears the root's attributes before the id is used.
    const std::string id = root.GetAttribute("Id");
    const XmlElementPtr templateElement =
        XmlElement::Create(tagName, {{"Name", std::move(name)}, {"XmlVersion", version}});
    templateElement->Append(content->Clone());
    ReplaceRootWith(root, *templateElement);
    if (!id.empty()) {
        root.AddAttribute("RootObjectId", id);
    }
}

void ConvertInterfacesToTemplates(XmlDocument& document, const std::string& name) {
    XmlElement& root = document.GetRoot();
    if (name.starts_with("GUI_")) {
        // "GUI_Main_Menu.xml" becomes "Main_Menu.xml", then "Main Menu.xml" and finally "Main
        // Menu", which is the template's name.
        std::string templateName = Text::Replace(name, "GUI_", "");
        Operations::ReplaceAll(templateName, "_", " ");
        Operations::ReplaceAll(templateName, ".xml", "");
        // The root is renamed before it is cloned, so the copy inside GUIElements bears the
        // in-template name: a Panel becomes a GUIPanel. Names that are not in the map are kept.
        if (const auto guiTagName = GuiTagNames.find(root.GetName()); guiTagName != GuiTagNames.end()) {
            root.SetName(guiTagName->second);
        }
        const XmlElementPtr content = XmlElement::Create("GUIElements");
        // This copy is made while the root still has its XmlVersion. The inner attribute is
        // removed in version 41 by RemoveXmlVersionAttributeInsideTemplate.
        content->Append(root.Clone());
        ConvertToTemplate(root, "GUITemplate", templateName, content);
    } else if (name == "AudioList.xml") {
        // The root itself is the content, copied once its version has been taken from it.
        ConvertToTemplate(root, "AudioCenterTemplate", "Audio Center", root.Share());
    }
}

// The path is given without folder or extension: "Menu" becomes
// ExternalXmlPath="Interface/Menu.xml".
XmlElementPtr CreateInterfaceReference(std::string_view elementName, const std::string& path) {
    return XmlElement::Create(elementName, {{"ExternalXmlPath", "Interface/" + path + ".xml"}});
}

bool ReplaceGui(XmlElement& guiExternal) {
    // Both attributes are needed before anything is replaced: Type becomes the name of the new
    // element and XmlPath its file. If either is blank, the element is left as it was and the
    // caller is told.
    for (const std::string attributeName : {"Type", "XmlPath"}) {
        if (Text::IsBlank(guiExternal.GetAttribute(attributeName))) {
            Print(attributeName + " attribute is missed or empty");
            return false;
        }
    }
    guiExternal.ReplaceWith(
        CreateInterfaceReference(guiExternal.GetAttribute("Type"), guiExternal.GetAttribute("XmlPath")));
    return true;
}

void ReplaceAudioCenter(XmlElement& audioCenter) {
    const std::string& path = audioCenter.GetAttribute("ExternalPath");
    // An audio center without an external path is defined in place and is not turned into a
    // reference.
    if (Text::IsBlank(path)) {
        return;
    }
    const XmlElementPtr reference = CreateInterfaceReference("AudioCenter", path);
    if (const std::string& id = audioCenter.GetAttribute("Id"); !Text::IsBlank(id)) {
        reference->AddAttribute("Id", id);
    }
    audioCenter.ReplaceWith(reference);
}

bool ReplaceInterfaceToExternalXml(XmlDocument& document, const std::string& /*name*/) {
    for (const XmlElementPtr& guiExternal : Queries::Elements(document, "GUIExternal")) {
        // The first incomplete element stops the step. Elements before it have already been
        // replaced, and the audio centers are not reached.
        if (!ReplaceGui(*guiExternal)) {
            return false;
        }
    }
    // A reference created above may itself be named AudioCenter if that was its Type. It has
    // ExternalXmlPath but no ExternalPath, so ReplaceAudioCenter leaves it alone.
    for (const XmlElementPtr& audioCenter : Queries::Elements(document, "AudioCenter")) {
        ReplaceAudioCenter(*audioCenter);
    }
    return true;
}

void ChangePlayerXmlPathToInterface(XmlDocument& document) {
    for (const XmlElementPtr& player : Queries::Elements(document, "Player")) {
        // The prefix test limits the change to paths that begin in the templates folder:
        // "Templates/Hero.xml" becomes "Interface/Hero.xml", while "Other/Hero.xml" stays.
        if (std::string* path = player->FindAttribute("ExternalXmlPath"); path && path->starts_with("Templates/")) {
            Operations::ReplaceAll(*path, "Templates/", "Interface/");
        }
    }
}

void RemoveOptionBulletAndDefaultBulletAttributes(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesNamed(document, {"OptionBullet", "DefaultBullet"})) {
        attribute.Remove();
    }
}

MigrationScriptPtr RemoveUnusedAttributesInPlayer() {
    return RemoveAttributes({"Player"}, {"FirstName", "LastName", "Xp", "Email"});
}

bool IsInsideTemplate(const XmlElement& element) {
    // The search starts at the parent, so a template at the root does not count as inside itself
    // and keeps its XmlVersion. Any depth below a listed ancestor counts.
    for (const XmlElement* ancestor = element.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (IsOneOf(ancestor->GetName(),
                    {"PlayerTemplate", "AudioCenterTemplate", "Template", "ElementTemplate", "GUITemplate",
                     "TaskTemplate", "MultipleChoiceQuizTemplate", "MissionTemplate"})) {
            return true;
        }
    }
    return false;
}

void RemoveXmlVersionAttributeInsideTemplate(XmlDocument& document) {
    for (const AttributeRef& version : Queries::Attributes(document, "XmlVersion")) {
        if (IsInsideTemplate(*version.Element)) {
            version.Remove();
        }
    }
}

/// Takes the score settings with a value off the player, in the order of the score manager's properties.
ParameterMap GetScoreProperties(XmlElement& player) {
    ParameterMap scoreProperties;
    for (const char* name : {"Score", "DefaultQuizMaxPoint", "DefaultQuizMinPoint", "DefaultQuizPointReduction"}) {
        // An empty setting is not moved and stays on the player. If no setting has a value, the
        // result is empty and MoveScoreAttributes creates no score manager.
        if (!player.GetAttribute(name).empty()) {
            scoreProperties.Add(name, *player.RemoveAttribute(name));
        }
    }
    return scoreProperties;
}

XmlElementPtr CreateScoreManagerElement(const ParameterMap& scoreProperties) {
    const XmlElementPtr scoreManager = XmlElement::Create("ScoreManager", {{"Id", "ScoreManager"}});
    for (const Parameter& property : scoreProperties.GetEntries()) {
        scoreManager->AddAttribute(property.Key, property.Value);
    }
    return scoreManager;
}

void MoveScoreAttributes(XmlDocument& document) {
    // The player is looked for directly under the root; a document without one is left alone.
    XmlElement* player = document.GetRoot().FindElement("Player");
    if (!player) {
        return;
    }
    const ParameterMap scoreProperties = GetScoreProperties(*player);
    if (scoreProperties.IsEmpty()) {
        return;
    }
    const XmlElementPtr scoreManager = CreateScoreManagerElement(scoreProperties);
    player->AddAfterSelf(scoreManager);
    // The text nodes directly before the player, such as its line break and indentation, are
    // repeated between the player and the score manager so that the new element is laid out like
    // its neighbour. The walk ends at the first node that is not text.
    for (const XmlNode* node = player->GetPrevious(); FindText(node); node = node->GetPrevious()) {
        scoreManager->AddBeforeSelf(XmlText::Create(*FindText(node)));
    }
}

void UpdateBindingToScoreProperties(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesContaining(document, "{Binding Player.")) {
        // Both the element and the attribute must match, so the Text of a Label is updated but the
        // same binding under another attribute is not.
        if (!IsOneOf(attribute.Element->GetName(), {"Label", "Setter"}) ||
            !IsOneOf(attribute.Name, {"Text", "Value"})) {
            continue;
        }
        for (const std::string property : {"ScoreStatus", "MaxScore", "Score"}) {
            // The match ends at the property name without its closing brace, so bindings with
            // further parameters are covered too: "{Binding Player.MaxScore, Converter=X}" becomes
            // "{Binding ScoreManager.MaxScore, Converter=X}". Other player properties, such as
            // "{Binding Player.Name}", are unchanged.
            Operations::ReplaceAll(attribute.Value(), "{Binding Player." + property,
                                   "{Binding ScoreManager." + property);
        }
    }
}

// The new names are also the search list of version 44, so a row added here widens that step as
// well. DataKey is an intermediate name that version 45 changes to DataId.
RenameElementAttribute::Renames Version43TargetRenames() {
    return {
        {"ChooseOption", "Target", "ConversationTargetId"},
        {"ShowLastConversation", "Target", "ConversationTargetId"},
        {"EndConversation", "Target", "ConversationTargetId"},
        {"ClosePopup", "Target", "PopupId"},
        {"OpenPopup", "Target", "PopupId"},
        {"MoveTo", "Target", "TargetCharacter"},
        {"ZoomOut", "Target", "TargetCharacter"},
        {"CompleteTask", "Target", "TargetTask"},
        {"ResetChart", "Target", "TargetChart"},
        {"StartQuizBlock", "Target", "TargetQuizBlock"},
        {"ResetMission", "Target", "TargetMission"},
        {"CreateItem", "Target", "TargetElement"},
        {"DestroyPlaceholderItem", "Target", "TargetElement"},
        {"DestroyItem", "Target", "TargetElement"},
        {"CopyContent", "Target", "To"},
        {"GotoState", "Target", "TargetElement"},
        {"ModifyContent", "Target", "TargetElement"},
        {"AnimateHandTo", "Target", "TargetElement"},
        {"Explode", "Target", "TargetElement"},
        {"PlaySound", "Target", "TargetElement"},
        {"ControlMusic", "Target", "TargetElement"},
        {"ClickStepvisorObject", "Target", "GameObjectName"},
        {"RemoveData", "Target", "DataKey"},
    };
}

MigrationScriptPtr RenameRemainingTargetedTargets() {
    return RenameInPlace(Version43TargetRenames());
}

// Collects the new names from both rename lists. Many rows share a name, such as TargetElement,
// and the check keeps it from being listed twice.
NameList GetAllDerivedTargetAttributeNames() {
    NameList names;
    for (const auto& renames : {Version32TargetRenames(), Version43TargetRenames()}) {
        for (const auto& rename : renames) {
            if (!IsOneOf(rename.NewAttributeName, names)) {
                names.push_back(rename.NewAttributeName);
            }
        }
    }
    return names;
}

void FixDerivedTargetBindings(XmlDocument& document) {
    static const NameList DerivedTargetAttributeNames = GetAllDerivedTargetAttributeNames();
    for (const AttributeRef& attribute : Queries::AttributesNamed(document, DerivedTargetAttributeNames)) {
        std::string& value = attribute.Value();
        // The last dot separates the property from the element, so "Room.Door.IsOpen" becomes
        // "{Binding IsOpen, ElementId=Room.Door}". Values in braces are already extensions and are
        // skipped, and a value without a dot names no property.
        const size_t dot = value.rfind('.');
        if (dot != std::string::npos && !Queries::IsInBraces(value)) {
            value = "{Binding " + value.substr(dot + 1) + ", ElementId=" + value.substr(0, dot) + "}";
        }
    }
}

std::unordered_set<std::string> GetItemIds(const XmlDocument& document) {
    std::unordered_set<std::string> ids;
    if (const XmlElementPtr items = Queries::SingleElement(document, "Items")) {
        for (const XmlElementPtr& item : items->GetDescendants()) {
            ids.insert(item->GetAttribute("Id"));
        }
    }
    // Descendants without an id add an empty string. Removing it keeps empty target attributes
    // from matching an item in FixIdBindings, and lets a document without item ids end up with an
    // empty set.
    ids.erase("");
    return ids;
}

void FixIdBindings(XmlDocument& document) {
    static const NameList IdTargetAttrbutes = {"TargetCharacter", "TargetChart", "TargetElement", "From", "To"};
    const std::unordered_set<std::string> itemIds = GetItemIds(document);
    if (itemIds.empty()) {
        return;
    }
    for (const AttributeRef& attribute : Queries::AttributesNamed(document, IdTargetAttrbutes)) {
        // The whole value must equal an item id. With an item "Key", TargetElement="Key" becomes
        // "{Binding ElementId=Key}", which has no path and so refers to the element itself. Ids of
        // things outside Items stay plain text.
        if (std::string& value = attribute.Value(); itemIds.contains(value)) {
            value = "{Binding ElementId=" + value + "}";
        }
    }
}

// Relies on version 43 having turned the Target of RemoveData into DataKey. It comes after version
// 44, which still looks for the attribute as DataKey.
MigrationScriptPtr RenameDataKeyToDataId() {
    return RenameInPlace({{"RemoveData", "DataKey", "DataId"}});
}

} // namespace

// Steps listed under one version build on each other in places: in version 42 the score manager is
// created first and the bindings are then pointed at it.
MigrationTable Versions39To47() {
    return {
        {39, Steps(ConvertInterfacesToTemplates, ReplaceInterfaceToExternalXml)},
        {40, Steps(SwitchActionsToCompositeActions)},
        {41, Steps(ChangePlayerXmlPathToInterface, RemoveOptionBulletAndDefaultBulletAttributes,
                   RemoveUnusedAttributesInPlayer, RemoveXmlVersionAttributeInsideTemplate)},
        {42, Steps(MoveScoreAttributes, UpdateBindingToScoreProperties)},
        {43, Steps(RenameRemainingTargetedTargets)},
        {44, Steps(FixDerivedTargetBindings)},
        {45, Steps(FixIdBindings, RenameDataKeyToDataId)},
        {46, Steps(RemoveRedundantCompositeActions)},
        {47, Steps(SwitchEndConversationToCompositeActions)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
