/*
 * Puts the content of known action lists into one "CompositeAction", and takes single asynchronous
 * actions out of such composites again. Both directions shift the ancestor levels of the moved
 * actions, by +1 when wrapping and by -1 when unwrapping, and both repair the indentation by the
 * document's own unit. The wrapping passes differ only in the names they treat as waiting, which
 * decide whether a list with a single action is wrapped.
 */
#include "migration/steps/CompositeActions.h"

#include "migration/helpers/AncestorLevels.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/helpers/Wrapping.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

const NameList ProgressionLists = {"StartActions",    "CompletedActions", "FailedActions",
                                   "AutoPlayActions", "SkippedActions",   "UnlockedActions"};
const NameList TriggerLists = {"Actions", "FailActions"};

// Only these pairs of owner and list are wrapped. The table copies the two lists above, which must
// stay defined before it, since variables of one file are initialised in order.
const std::pair<std::string_view, NameList> ActionListsByOwner[] = {
    {"Task", ProgressionLists},
    {"Mission", ProgressionLists},
    {"Quest", ProgressionLists},
    {"Trigger", TriggerLists},
    {"EventTrigger", TriggerLists},
    {"NotificationTrigger", TriggerLists},
    {"Element", {"Click"}},
    {"Placeholder", {"Click"}},
    {"Container", {"Click"}},
    {"Simulation", {"Actions"}},
    {"QuizBlockReference", {"CompletedActions"}},
    {"Option", {"Actions"}},
};

// Serves twice: these names force the wrapping of a lone action, and they are the only ones that
// are unwrapped later.
const NameList AsyncActionNames = {"AnimateHandTo",
                                   "CancelHandAnimation",
                                   "ClickStepvisorObject",
                                   "MoveTo",
                                   "PlaySound",
                                   "ShowScene",
                                   "WaitForSimulationIteration",
                                   "Click",
                                   "ControlMusic",
                                   "StreakElement",
                                   "ZoomOut"};

bool IsWaitAction(const XmlElement& action, const NameList& waitActionNames) {
    return IsOneOf(action.GetName(), waitActionNames);
}

void ProcessActionCollection(XmlElement& list, std::string_view offsetUnit, const NameList& waitActionNames) {
    const ElementList actions = list.GetElements();
    // A lone "PlaySound" is wrapped in the first pass, a lone action of an unlisted name is not. A
    // list that is already wrapped holds a single "CompositeAction", which is in neither set of
    // waiting names, so a further pass does not wrap it twice.
    if (actions.empty() || (actions.size() == 1 && !IsWaitAction(*actions.front(), waitActionNames))) {
        return;
    }
    for (const XmlElementPtr& action : actions) {
        // The new composite will stand between the action and its ancestors, so bindings that
        // count ancestors must reach one level further.
        AncestorLevels::ProcessDataContextAncestorLevel(*action, +1);
        if (action->GetName() == "CompositeAction") {
            Wrapping::Deepen(*action, offsetUnit);
        } else if (action->GetName() == "Actions") {
            // An "Actions" element inside a list is itself a group, and takes the name of the
            // composite.
            action->SetName("CompositeAction");
        }
        AddOffsetToChildren(*action, offsetUnit);
    }
    // Comes last, as the loop treats the actions while they are still direct children of the list.
    Wrapping::WrapContent(list, "CompositeAction", offsetUnit);
}

void WrapActionLists(XmlDocument& document, const NameList& waitActionNames) {
    try {
        const std::string offsetUnit = OffsetHelper::GetOffsetUnit(document);
        for (const auto& [ownerName, listNames] : ActionListsByOwner) {
            for (const XmlElementPtr& list : Queries::Collections(document, ownerName, listNames)) {
                ProcessActionCollection(*list, offsetUnit, waitActionNames);
            }
        }
    } catch (const std::exception& failure) {
        // The failure is printed and passed on; lists handled before it stay wrapped in the
        // document.
        Print(failure.what());
        throw;
    }
}

bool ShouldBeUnwrapped(const XmlElement& action) {
    const XmlElement* parent = action.GetParent();
    // The action must be the only element of a composite without attributes, because unwrapping
    // discards the composite and whatever it carries.
    return parent && parent->GetName() == "CompositeAction" && parent->GetAttributes().empty() &&
           !action.GetNextElement() && parent->GetFirstElement() == &action;
}

/// Reuses the white space before the list's end tag as the action's indentation, and that before the
/// composite's end tag, one unit shorter, as the list's.
void UnwrapAtEnd(XmlElement& list, XmlElement& composite, const XmlElementPtr& action, const std::string& offsetUnit) {
    // Looked up before the action moves, since its next node is another one afterwards.
    const std::string* closing = FindText(action->GetNext());
    if (closing && closing->size() < offsetUnit.size()) {
        Fail("The text after " + Queries::BareText(*action) + " is shorter than the document's indentation.");
    }
    if (FindText(composite.GetPrevious())) {
        composite.GetPrevious()->Remove();
    }
    // With a tab as the unit, the list ends in a line break and one tab. One more tab indents the
    // action to the composite's old depth, and the closing text, two tabs deep, loses one to fit
    // the list's end tag.
    list.AppendText(offsetUnit);
    list.Append(action);
    if (closing) {
        list.AppendText(closing->substr(0, closing->size() - offsetUnit.size()));
    }
    composite.Remove();
}

void Unwrap(const XmlElementPtr& action, const std::string& offsetUnit) {
    XmlElement& composite = *action->GetParent();
    AncestorLevels::ProcessDataContextAncestorLevel(*action, -1);
    if (composite.GetParent() && !composite.GetNextElement()) {
        UnwrapAtEnd(*composite.GetParent(), composite, action, offsetUnit);
    } else {
        // Moving the action behind the ones that follow the composite would change the order they run in.
        composite.ReplaceWith(action);
    }
}

void RemoveWrappingForActionName(XmlDocument& document, std::string_view actionName, const std::string& offsetUnit) {
    ElementList actions = Queries::Elements(document, actionName);
    // The choice is made before anything moves, so an action lifted from one composite into
    // another is not lifted again in this pass.
    std::erase_if(actions, [](const XmlElementPtr& action) { return !ShouldBeUnwrapped(*action); });
    for (const XmlElementPtr& action : actions) {
        Unwrap(action, offsetUnit);
    }
}

} // namespace

void SwitchActionsToCompositeActions(XmlDocument& document) {
    static const NameList WaitActionNames = [] {
        NameList names = AsyncActionNames;
        // These three also force wrapping, but stay out of the shared list so that
        // RemoveRedundantCompositeActions leaves their composites alone.
        names.insert(names.end(), {"Wait", "StartConversation", "StartQuizBlock"});
        return names;
    }();
    WrapActionLists(document, WaitActionNames);
}

void RemoveRedundantCompositeActions(XmlDocument& document) {
    const std::string offsetUnit = OffsetHelper::GetOffsetUnit(document);
    for (const std::string_view actionName : AsyncActionNames) {
        RemoveWrappingForActionName(document, actionName, offsetUnit);
    }
}

void SwitchEndConversationToCompositeActions(XmlDocument& document) {
    WrapActionLists(document, {"EndConversation"});
}

} // namespace Zemra::Zarar::Converter::Migrations
