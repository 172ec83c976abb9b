/*
 * Brings an XML document through the format changes numbered 78 to 85. The steps find elements or
 * attributes through Queries and change them in place, and the table at the end pairs each number
 * with its steps. They share no state but the document itself, so a later step meets the names and
 * places that an earlier one left. The move of the GUI screens needs a helper that lasts through
 * its loop, because ids and references change as screens leave.
 */
#include "kit/text/Regex.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/markup/ParameterText.h"
#include "migration/steps/Conversations.h"
#include "migration/steps/Steps.h"

#include <unordered_set>

namespace Zemra::Zarar::Converter::Migrations {
namespace {

std::unordered_set<std::string> GetQuizBlockIds(const XmlDocument& document) {
    std::unordered_set<std::string> ids;
    for (const XmlElementPtr& reference : Queries::Elements(document, "QuizBlockReference")) {
        ids.insert(reference->GetAttribute("Id"));
    }
    return ids;
}

void QuizBlockCompletedIntegration(XmlDocument& document) {
    // Both ends are anchored, so a binding with a further parameter or other spacing does not
    // match and its condition stays as it is. In {Binding IsCompleted, ElementId=Quiz1} group 1
    // takes Quiz1, without the closing brace.
    static const Regex TargetRegex(R"(^\{Binding IsCompleted, ElementId=(\S+)\}$)");
    const std::unordered_set<std::string> quizBlockIds = GetQuizBlockIds(document);
    for (const XmlElementPtr& condition : Queries::Elements(document, "DataCondition")) {
        const RegexMatch target = TargetRegex.Match(condition->GetAttribute("Target"));
        // The same binding text can point at an element that is no quiz block, so the id must also
        // be that of a QuizBlockReference.
        if (!target || !quizBlockIds.contains(target[1])) {
            continue;
        }
        const XmlElementPtr completed = XmlElement::Create("QuizBlockCompleted", {{"QuizBlock", target[1]}});
        const bool comparesWithFalse = Text::ToLower(condition->GetAttribute("Value")) == "false";
        // "NotEquals" turns the comparison round; dropping it would make the condition mean the opposite.
        const bool isNegated = condition->GetAttribute("Comparison") == "NotEquals";
        // The two flags cancel each other out. Value False with NotEquals asks for a completed
        // block and gets no Invert; Value False alone, or True with NotEquals, asks for one that
        // is not completed and gets it.
        if (comparesWithFalse != isNegated) {
            completed->AddAttribute("Invert", "true");
        }
        condition->ReplaceWith(completed);
    }
}

void SwapBeginItemPickupWithPreviewItemPickup(XmlDocument& document) {
    for (const XmlElementPtr& trigger : Queries::Elements(document, "EventTrigger")) {
        if (std::string* event = trigger->FindAttribute("Event")) {
            // Both directions go into one call. Two renames one after the other would turn
            // BeginItemPickup into PreviewItemPickup and back again, and leave both kinds with one
            // name.
            Operations::MapValue(*event,
                                 {{"BeginItemPickup", "PreviewItemPickup"}, {"PreviewItemPickup", "BeginItemPickup"}});
        }
    }
}

/// The ids and the screen references of a document from which GUI screens are being taken out.
/// What has been taken out neither clashes with an id nor follows a rename.
class GUIScreenIndex {
public:
    explicit GUIScreenIndex(const XmlDocument& document) : _idCounts(Queries::CountIds(document)) {
        for (const XmlElementPtr& screen : Queries::Elements(document, "Screen")) {
            _references[screen->GetAttribute("GUIScreen")].push_back(screen);
        }
    }

    // Gives the screen a new id while another element still in the document bears the same one.
    // With two screens named Tablet the count is 2, so the first is renamed and the count drops to
    // 1; the second then finds 1 and keeps Tablet.
    void MakeIdUnique(XmlElement& guiScreen) {
        const std::string id = guiScreen.GetAttribute("Id");
        if (id.empty() || _idCounts[id] < 2) {
            return;
        }
        const std::string newId = Operations::NewId(id + "_");
        guiScreen.SetAttribute("Id", newId);
        // TakeOut lowers the count of the new id soon after this, so that count has to be raised
        // here first.
        --_idCounts[id];
        ++_idCounts[newId];
        for (const XmlElementPtr& screen : std::exchange(_references[id], {})) {
            if (!_takenOut.contains(screen.get())) {
                screen->SetAttribute("GUIScreen", newId);
            }
        }
    }

    void TakeOut(XmlElement& guiScreen) {
        guiScreen.ForEachElement([this](XmlElement& element) {
            _takenOut.insert(&element);
            if (const std::string* id = element.FindAttribute("Id")) {
                --_idCounts[*id];
            }
        });
    }

private:
    IdCounts _idCounts;
    ElementsByValue _references;
    std::unordered_set<const XmlElement*> _takenOut;
};

void MoveGUIScreensToSeparateGroup(XmlDocument& document) {
    const XmlElementPtr gui = Queries::SingleElement(document, "GUI");
    if (!gui || !gui->FindElement("GUIScreen")) {
        return;
    }
    GUIScreenIndex index(document);
    const XmlElementPtr group = XmlElement::Create("GUIScreenItems");
    for (const XmlElementPtr& guiScreen : gui->GetElements("GUIScreen")) {
        // The order matters: once TakeOut has lowered the counts, a clash with a single remaining
        // element would no longer reach 2 and would go unnoticed.
        index.MakeIdUnique(*guiScreen);
        index.TakeOut(*guiScreen);
        group->Append(guiScreen);
    }
    gui->AddAfterSelf(group);
    OffsetHelper(document).Offset(*group);
}

// Has to follow the move of the screens, for GUIScreenIndex still looks up the references by the
// old attribute name GUIScreen.
MigrationScriptPtr RenameGUIScreenToGUIScreenItem() {
    return RenameInPlace({{"Screen", "GUIScreen", "GUIScreenItem"}});
}

/// The place for repairs that concern the screens of one particular simulation; none is known.
void FixScreensOfParticularSimulations(XmlDocument& /*document*/) {}

void AddDisabledColorToGUIButtonsWithNormalColor(XmlDocument& document) {
    for (const XmlElementPtr& button : Queries::Elements(document, "GUIButton")) {
        if (const std::string* normal = button->FindAttribute("Normal")) {
            Operations::AddAttributeIfMissing(*button, "Disabled", *normal);
        }
    }
}

void RenameDirectionAttribute(XmlDocument& document) {
    for (const AttributeRef& direction : Queries::Attributes(document, "Direction")) {
        Operations::MapValue(direction.Value(), {
                                                    {"Horizontal", "LeftToRight"},
                                                    {"HorizontalReverse", "RightToLeft"},
                                                    {"Vertical", "BottomToTop"},
                                                    {"VerticalReverse", "TopToBottom"},
                                                });
    }
}

// Expects a text that begins with {Binding and a space, which its caller has checked. {Binding
// Mass, RelativeSource=DropTarget} becomes {Binding DropTarget.Mass, Source={RelativeSource
// AncestorType=EventTrigger}}. Where there is no path, the source name becomes the path and goes
// to the front.
void BindThroughEventTrigger(std::string& binding, const std::string& sourceName) {
    std::string_view parameters = std::string_view(binding).substr(binding.find(' ') + 1);
    // Just one brace goes, so the closing brace of a nested expression at the very end is kept.
    parameters.remove_suffix(parameters.ends_with('}') ? 1 : 0);
    const ParameterText::Pieces pieces = ParameterText::Split(
        parameters, {.CountedBraces = ParameterText::Braces::Unquoted, .LeadingApostropheQuotes = true});

    std::vector<std::string> parts;
    std::optional<size_t> pathIndex;
    bool hasOwnRelativeSource = false;
    for (const std::string_view piece : pieces.Texts) {
        std::string part = Text::Trim(piece);
        if (part.starts_with("RelativeSource=")) {
            part = "Source={RelativeSource AncestorType=EventTrigger}";
            hasOwnRelativeSource = true;
        } else if (!Text::Contains(part, '=')) {
            pathIndex = parts.size();
        }
        parts.push_back(std::move(part));
    }
    // A relative source in a nested expression or a quoted text says nothing about this binding's path.
    if (!hasOwnRelativeSource) {
        return;
    }
    if (pathIndex) {
        parts[*pathIndex].insert(0, sourceName + ".");
    } else {
        parts.insert(parts.begin(), sourceName);
    }
    binding = "{Binding " + Text::Join(", ", parts) + "}";
}

void RenameDropTargetAndCurrentHand(XmlDocument& document) {
    for (const AttributeRef& attribute : Queries::AttributesContaining(document, "RelativeSource=")) {
        std::string& value = attribute.Value();
        if (!value.starts_with("{Binding ")) {
            continue;
        }
        // The search only picks the name. A match inside a nested expression is sorted out by
        // BindThroughEventTrigger, which then leaves the value as it was.
        if (Text::Contains(value, "RelativeSource=DropTarget")) {
            BindThroughEventTrigger(value, "DropTarget");
        } else if (Text::Contains(value, "RelativeSource=CurrentHand")) {
            BindThroughEventTrigger(value, "CurrentHand");
        }
    }
}

void AddDefaultOverflowForGuiLabel(XmlDocument& document) {
    for (const XmlElementPtr& label : Queries::Elements(document, "GUILabel")) {
        Operations::AddAttributeIfMissing(*label, "Overflow", "ShrinkContent");
    }
}

} // namespace

// Entry 81 mixes two kinds of step: functions that edit the document themselves, and one that
// returns a ready-made script.
MigrationTable Versions78To85() {
    return {
        {78, Steps(StartConversationRework)},
        {79, Steps(ConversationShownIntegration, QuizBlockCompletedIntegration)},
        {80, Steps(SwapBeginItemPickupWithPreviewItemPickup)},
        {81, Steps(MoveGUIScreensToSeparateGroup, RenameGUIScreenToGUIScreenItem, FixScreensOfParticularSimulations)},
        {82, Steps(AddDisabledColorToGUIButtonsWithNormalColor)},
        {83, Steps(RenameDirectionAttribute)},
        {84, Steps(RenameDropTargetAndCurrentHand)},
        {85, Steps(AddDefaultOverflowForGuiLabel)},
    };
}

} // namespace Zemra::Zarar::Converter::Migrations
