/*
 * Brings XML documents through format versions 61 to 69, again with one table entry per version.
 * Several steps are plain renames, while the larger ones link voices to elements, raise the levels
 * of relative sources, turn click handlers into event triggers and wrap mixtures in a list. The
 * steps that build new elements also copy the surrounding whitespace, so that the result stays
 * indented like the rest of the document. Their order matters: the levels are raised while Click
 * still exists as a child of Element, and the next step then dissolves it.
 */
#include "migration/helpers/AncestorLevels.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/steps/ItemTags.h"
#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

constexpr std::string_view AnyExtension;

// The parameter names are replaced only in values that mention the selector, so "Truef" or
// "Falsef" elsewhere is kept. Within such a value the replacement covers the whole text, not just
// the selector's part.
void RenameBooleanSelector(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, AnyExtension)) {
        if (std::string& value = attribute.Value(); Text::Contains(value, "BooleanSelector")) {
            Operations::ReplaceAll(value, "BooleanSelector", "ConditionalSelector");
            Operations::ReplaceAll(value, "Truef", "Trued");
            Operations::ReplaceAll(value, "Falsef", "Falsed");
        }
    }
}

// The key is the complete expression, so this does not list longer paths that merely begin with
// ParentElement.
void ChangeParentElementToParentInBinding(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, AnyExtension)) {
        Operations::MapValue(attribute.Value(),
                             {{"{Binding ParentElement.CurrentElement}", "{Binding Parent.CurrentElement}"}});
    }
}

void RenameGUIScreenIdToGUIScreen(XmlDocument& document) {
    for (const XmlElementPtr& screen : Queries::Elements(document, "Screen")) {
        Operations::MoveAttribute(*screen, "GUIScreenId", "GUIScreen");
    }
}

void RenameParentDialogueToCurrentGUIDialogue(XmlDocument& document) {
    static const std::vector<AttributeRenaming::RenameAttributeInfo> Renames = {
        {"Conversation", "ParentDialogue", "CurrentGUIDialogue"},
        {"Quiz", "ParentDialogue", "CurrentGUIDialogue"},
    };
    AttributeRenaming::AttributeRenamingHelper::RenameAttributes(document, Renames);
}

// Links the voice to the speaker through the speaker's Id. A speaker without one gets a new Id
// first; an existing Id is kept, so several voices of the same speaker end up with the same
// reference.
void PointVoiceAt(XmlElement& voice, XmlElement& speaker) {
    if (speaker.GetAttribute("Id").empty()) {
        speaker.SetAttribute("Id", Operations::NewId("Voice-"));
    }
    voice.RemoveAttribute("GameObjectId");
    Operations::AddAttribute(voice, "Element", speaker.GetAttribute("Id"));
}

// Replaces the object id with an element reference only where exactly one element matches. With no
// match or several, the problem is logged and the voice keeps its GameObjectId, which the step for
// version 73 can still turn into a tag.
void ReworkVoiceGameObjectIdToElement(XmlDocument& document, const std::string& name) {
    ElementsByValue elementsByObjectId = GameObjectIdToElementIdMapCreator::Create(document);
    for (const XmlElementPtr& voice : Queries::Elements(document, "Voice")) {
        const std::string objectId = voice->GetAttribute("GameObjectId");
        if (objectId.empty()) {
            continue;
        }
        // An object id that is not in the map yields an empty list here, which leads to the "can't
        // find" branch.
        const ElementList& speakers = elementsByObjectId[objectId];
        if (speakers.empty()) {
            MigrationScript::Log(name, "Can't find correspond Element by GameObjectId \"" + objectId + "\"");
        } else if (speakers.size() > 1) {
            const auto toText = [](const XmlElementPtr& speaker) { return Queries::BareText(*speaker); };
            MigrationScript::Log(name, "There are more than one Elements for  GameObjectId \"" + objectId + "\":\n\t" +
                                           Text::Join("\n\t", speakers, toText));
        } else {
            PointVoiceAt(*voice, *speakers.front());
        }
    }
}

/// An action list, named by its owner and its own name.
struct SearchItem {
    // Compared with the name of the list's parent element.
    std::string_view ElementName;
    // Compared with the name of the list itself.
    std::string_view SubElementName;
};

// An owner may appear in several rows, as Task does, and a list counts only under the owner in its
// row: "Action" matches below ReactionRule but not below Task.
constexpr SearchItem ActionListsOfRelativeSources[] = {
    {"Element", "Click"},
    {"Trigger", "Actions"},
    {"Trigger", "FailActions"},
    {"ConversationOption", "Actions"},
    {"Field", "ChangedHandler"},
    {"MessageHandler", "Actions"},
    {"QuizBlockReference", "CompletedActions"},
    {"ElementRule", "ApplyAction"},
    {"ElementRule", "RevertAction"},
    {"ReactionRule", "Action"},
    {"Task", "StartActions"},
    {"Task", "CompletedActions"},
    {"Task", "FailedActions"},
    {"Task", "AutoPlayActions"},
    {"Task", "SkippedActions"},
    {"SubstanceRule", "Action"},
    {"Simulation", "Actions"},
};

/// A list that lies inside another of these is raised once for each. Each raise adds one, so the lists
/// can be visited in document order rather than list by list.
void IncreaseRelativeSourceLevel(XmlDocument& document) {
    // Built on the first call and then reused. Rows with the same owner are merged, so Task maps
    // to its five list names. The views point to string literals and therefore remain valid.
    static const std::unordered_map<std::string_view, NameList> ListsByOwner = [] {
        std::unordered_map<std::string_view, NameList> lists;
        for (const auto& [elementName, subElementName] : ActionListsOfRelativeSources) {
            lists[elementName].push_back(subElementName);
        }
        return lists;
    }();
    document.GetRoot().ForEachElement([](XmlElement& element) {
        const auto lists = ListsByOwner.find(Queries::ParentName(element));
        if (lists != ListsByOwner.end() && IsOneOf(element.GetName(), lists->second)) {
            AncestorLevels::UpgradeElement(element);
        }
    });
}

// Drops every line break before the last one and keeps all other characters. "\n\n\t" becomes
// "\n\t", so a blank line is not copied along with the indentation. Text without a line break is
// returned unchanged.
std::string TrimExcessNewLines(std::string text) {
    if (const size_t last = text.rfind('\n'); last != std::string::npos) {
        const auto end = text.begin() + static_cast<std::ptrdiff_t>(last);
        text.erase(std::remove(text.begin(), end, '\n'), end);
    }
    return text;
}

// Adds whitespace at the end of the parent, one unit deeper than the neighbour's text. With "\n\t"
// as neighbour and "\t" as unit, it appends "\n\t\t". If the neighbour is not text, a bare line
// break takes its place.
void AppendOffsetLike(XmlElement& parent, const XmlNode* neighbour, const std::string& offsetUnit) {
    const std::string* text = FindText(neighbour);
    parent.AppendText((text ? TrimExcessNewLines(*text) : "\n") + offsetUnit);
}

// The text before the parent holds the parent's own indentation, so one more unit gives the
// indentation of a child.
void AddOffsetPrefix(XmlElement& parent, const std::string& offsetUnit) {
    AppendOffsetLike(parent, parent.GetPrevious(), offsetUnit);
}

// When the parent is the last child, the text after it is the indentation of the enclosing closing
// tag. One more unit then puts the parent's own closing tag in line with its opening tag.
void AddOffsetSuffix(XmlElement& parent, const std::string& offsetUnit) {
    AppendOffsetLike(parent, parent.GetNext(), offsetUnit);
}

// All three calls append to the end of the parent, so their order is the order in the document:
// indentation, child, indentation of the closing tag.
XmlElement& AppendOnOwnLine(XmlElement& parent, std::string_view name, const std::string& offsetUnit) {
    AddOffsetPrefix(parent, offsetUnit);
    XmlElement& child = parent.AppendElement(name);
    AddOffsetSuffix(parent, offsetUnit);
    return child;
}

XmlElement& GetOrCreateTriggers(XmlElement& element, const std::string& offsetUnit) {
    if (XmlElement* triggers = element.FindElement("Triggers")) {
        return *triggers;
    }
    AddOffsetPrefix(element, offsetUnit);
    XmlElement& triggers = element.AppendElement("Triggers");
    // The text after the element is cloned because the original must stay where it is, behind the
    // element. The copy places the element's closing tag on its own line, and gives later calls on
    // the new Triggers a following text to measure from.
    element.Append(FindText(element.GetNext()) ? element.GetNext()->CloneNode() : XmlText::Create(offsetUnit));
    return triggers;
}

// Reuses the first event trigger for "Click", so that its existing content and the moved actions
// share one trigger. Triggers for other events are passed over.
XmlElement& GetOrCreateClickTrigger(XmlElement& triggers, const std::string& offsetUnit) {
    for (const XmlElementPtr& trigger : triggers.GetElements("EventTrigger")) {
        if (trigger->GetAttribute("Event") == "Click") {
            return *trigger;
        }
    }
    XmlElement& trigger = AppendOnOwnLine(triggers, "EventTrigger", offsetUnit);
    trigger.AddAttribute("Event", "Click");
    return trigger;
}

/// Takes the element out together with the text on either side, and gives its child elements.
ElementList TakeActions(XmlElement& click) {
    // Both neighbours are looked up before either is removed, so removing the first cannot change
    // which node is taken as the second.
    for (XmlNode* neighbour : {click.GetPrevious(), click.GetNext()}) {
        if (FindText(neighbour)) {
            neighbour->Remove();
        }
    }
    // The children must be collected before the element leaves the document.
    ElementList actions = click.GetElements();
    click.Remove();
    return actions;
}

// Moves the children of an element's Click into Triggers, EventTrigger and Actions, creating
// whichever of these levels is absent. Elements without a Click are not touched.
void RemoveElementClickAndReplaceWithEventTrigger(XmlDocument& document) {
    const std::string offsetUnit = OffsetHelper::GetOffsetUnit(document);
    for (const XmlElementPtr& element : Queries::Elements(document, "Element")) {
        XmlElement* click = element->FindElement("Click");
        if (!click) {
            continue;
        }
        // Click and its surrounding whitespace go first, so that new nodes are appended to what
        // remains of the element.
        const ElementList actions = TakeActions(*click);
        XmlElement& trigger = GetOrCreateClickTrigger(GetOrCreateTriggers(*element, offsetUnit), offsetUnit);
        trigger.SetAttribute("IsUsingDropTarget", "true");

        // Actions that the trigger already has are kept, and the moved ones are added after them.
        XmlElement* existingList = trigger.FindElement("Actions");
        XmlElement& list = existingList ? *existingList : AppendOnOwnLine(trigger, "Actions", offsetUnit);
        AddOffsetPrefix(list, offsetUnit);
        for (const XmlElementPtr& action : actions) {
            // The list receives a copy, whose children are indented further to suit the deeper
            // position.
            const XmlElementPtr copy = action->Clone();
            AddOffsetToChildren(*copy, offsetUnit);
            list.Append(copy);
        }
        AddOffsetSuffix(list, offsetUnit);
    }
}

// Wraps the container's Mixture in a new Mixtures list, where it becomes the first entry. Step 71
// relies on this position when it rewrites paths to "Mixtures.0.". Containers without a Mixture
// get no list.
void UpgradeContainerElement(const OffsetHelper& offsetHelper, XmlElement& container) {
    if (XmlElement* mixture = container.FindElement("Mixture")) {
        XmlElement& mixtures = container.AppendElement("Mixtures");
        mixtures.Append(mixture->Remove()->CloneNode());
        // The offset is applied once the mixture is inside, so that the list is handled together
        // with its content.
        offsetHelper.Offset(mixtures);
    }
}

void IntroduceMultiMixtures(XmlDocument& document) {
    const OffsetHelper offsetHelper(document);
    for (const XmlElementPtr& container : Queries::Elements(document, "Container")) {
        UpgradeContainerElement(offsetHelper, *container);
    }
    // CurrentElement is a general name, so these are upgraded only when they stand for a
    // container.
    for (const XmlElementPtr& element : Queries::Elements(document, "CurrentElement")) {
        if (Queries::IsCurrentElementContainer(*element)) {
            UpgradeContainerElement(offsetHelper, *element);
        }
    }
}

} // namespace

// Version 67 must stay ahead of 68: its list of owners includes Click below Element, which 68
// removes.
MigrationTable Versions61To69() {
    return {
        {61, Steps(RenameBooleanSelector)},
        {62, Steps(ChangeParentElementToParentInBinding)},
        {63, Steps(RenameGUIScreenIdToGUIScreen)},
        {64, Steps(ReworkItemId)},
        {65, Steps(RenameParentDialogueToCurrentGUIDialogue)},
        {66, Steps(ReworkVoiceGameObjectIdToElement)},
        {67, Steps(IncreaseRelativeSourceLevel)},
        {68, Steps(RemoveElementClickAndReplaceWithEventTrigger)},
        {69, Steps(IntroduceMultiMixtures)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
