/*
 * Makes data contexts explicit by writing "DataContext" attributes, in two variants, V026 and
 * V033. Both first turn "Source" attributes into data contexts and treat elements picked by file
 * name and id, then walk the tree and bind elements to the owner found above their list wrappers.
 * A false result from the explicit part stops the run before that walk. V033 keeps a data context
 * that is already there, treats "Click" as a wrapper and accepts more kinds of owners.
 */
#include "migration/steps/DataContextBindings.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

using AddAttributeFunction = void (*)(XmlElement&, std::string_view, std::string);

constexpr const char* ParentBinding = "{Binding RelativeSource={RelativeSource AncestorLevel=1}}";
constexpr const char* GrandparentBinding = "{Binding RelativeSource={RelativeSource AncestorLevel=2}}";
constexpr const char* EngineBinding = "{Binding ElementId=Engine}";

constexpr std::string_view NewDesignScreenFile = "GUI_KivtabScreen_NewDesign.xml";
constexpr std::string_view ScreenWithLogFile = "GUI_KivtabScreen_TBF_WithLog.xml";

// One row names a single element in a single file; all three texts must match exactly.
struct HandpickedElement {
    std::string_view FileName;
    std::string_view ElementName;
    std::string_view Id;
    const char* DataContext;
};

constexpr HandpickedElement HandpickedElementsToAddDataContextTo[] = {
    {"GUI_PopupSave.xml", "GUIPanel", "PopUp_Save", EngineBinding},
    {"GUI_Navigation.xml", "GUIPanel", "Navigation", EngineBinding},
    {NewDesignScreenFile, "GUIScreen", "GUI_KivtabScreen", ParentBinding},
    {NewDesignScreenFile, "Label", "TaskDescriptionDisplay", ParentBinding},
    {ScreenWithLogFile, "GUIScreen", "GUI_KivtabScreen", ParentBinding},
    {ScreenWithLogFile, "Label", "TaskDescriptionDisplay", ParentBinding},
    {"GUI_FullScreenImage.xml", "GUIPanel", "GUI_FullScreenImage", EngineBinding},
    {"GUI_PopupSfx.xml", "GUIPanel", "PopUp_SFX", EngineBinding},
};

/// Elements that are the data context of what they own.
bool IsContextElement(std::string_view name) {
    return IsOneOf(name, {"Audio",
                          "Content",
                          "ConversationOption",
                          "Decal",
                          "Element",
                          "Image",
                          "MessageDialogButton",
                          "Script",
                          "Simulation",
                          "Unlockable",
                          "Wiki",
                          "Assistant",
                          "Container",
                          "FlatContainer",
                          "Hand",
                          "MediaScript",
                          "Mission",
                          "Placeholder",
                          "Quest",
                          "Scene",
                          "Surface",
                          "SurfaceContent",
                          "Task"});
}

/// Elements that only list the children of their owner.
bool IsPropertyWrapper(std::string_view name) {
    return IsOneOf(name, {"Triggers", "StateGroups", "Screens", "Missions", "Tasks", "CompletedWhen", "StartActions",
                          "CompletedActions", "SkippedWhen", "Conditions", "Elements", "Actions", "States"});
}

// Used by V033 alone. In V026 "Click" is an ordinary element, so it is bound to its owner itself,
// while its actions have "Click" as owner and get nothing.
bool IsPropertyWrapperOrClick(std::string_view name) {
    return IsPropertyWrapper(name) || name == "Click";
}

// Looks at the direct parent only, not at the owner. Something in "StartActions" is left out,
// while something in "Elements" or "Tasks" is not, although those are wrappers too.
bool NeedsDataContext(const XmlElement& element) {
    return !IsOneOf(Queries::ParentName(element),
                    {"Actions", "StartActions", "CompletedActions", "Conditions", "Triggers", "StateGroups"});
}

/// Null for the root and for a wrapper, which belong to nobody.
const XmlElement* FindOwner(const XmlElement& element, bool (*isWrapper)(std::string_view)) {
    if (isWrapper(element.GetName())) {
        return nullptr;
    }
    const XmlElement* owner = element.GetParent();
    // Climbs over any number of nested wrappers. For a "PlaySound" in the "StartActions" of a
    // "Task" the owner is the task. For the root the parent is null and the loop does not start.
    while (owner && isWrapper(owner->GetName())) {
        owner = owner->GetParent();
    }
    return owner;
}

// Two source texts are special and the rest are element ids: "Intro" becomes "{Binding
// ElementId=Intro}".
std::string DataContextForSource(const std::string& source) {
    if (source == "{This}") {
        return "{Binding RelativeSource={RelativeSource Self}}";
    }
    return source == "{EngineRoot}" ? EngineBinding : "{Binding ElementId=" + source + "}";
}

bool ReplaceSourceWithDataContext(XmlDocument& document, const std::string& name) {
    for (const AttributeRef& source : Queries::Attributes(document, "Source")) {
        XmlElement& element = *source.Element;
        // This element keeps its "Source" and gets no data context from it.
        if (element.GetName() == "ShowMedia") {
            continue;
        }
        const std::string dataContext = DataContextForSource(source.Value());
        // An equal data context is no conflict, only a different one is. On a conflict the
        // function stops at once, and the elements before this one have already been converted.
        if (const std::string* existing = element.FindAttribute("DataContext"); existing && *existing != dataContext) {
            Print("Different DataContext attribute exists for element '" + Queries::GetId(element).value_or("null") +
                  "' in file '" + name + "'");
            Print("Attribute value: " + *existing);
            return false;
        }
        // The old value was read above, before the attribute goes.
        source.Remove();
        element.SetAttribute("DataContext", dataContext);
    }
    return true;
}

// Two matches are an error because the callers change exactly one element. No match gives null,
// and each caller decides what that means.
XmlElementPtr FindById(XmlDocument& document, std::string_view elementName, std::string_view id) {
    ElementList found = Queries::Elements(document, elementName);
    std::erase_if(found, [id](const XmlElementPtr& element) { return element->GetAttribute("Id") != id; });
    if (found.size() > 1) {
        Fail("More than one " + std::string(elementName) + " has the id '" + std::string(id) + "'.");
    }
    return found.empty() ? nullptr : found.front();
}

bool AddDataContextToHandpickedElements(XmlDocument& document, const std::string& name, AddAttributeFunction add) {
    for (const HandpickedElement& handpicked : HandpickedElementsToAddDataContextTo) {
        // A file that is not in the table skips every row and succeeds.
        if (handpicked.FileName != name) {
            continue;
        }
        const XmlElementPtr element = FindById(document, handpicked.ElementName, handpicked.Id);
        // A listed file without its element counts as a failed run, reported by the false result
        // and not by Fail.
        if (!element) {
            Print("Element '" + std::string(handpicked.Id) + "' is missing in file '" + name + "'");
            return false;
        }
        // The caller's function decides what happens to an existing data context: V033 passes the
        // one that leaves it alone.
        add(*element, "DataContext", handpicked.DataContext);
    }
    return true;
}

void FixShrinkerButtons(XmlDocument& document, const std::string& name) {
    // The four buttons are expected in these two files only, and there a missing one ends in Fail.
    if (!IsOneOf(name, {NewDesignScreenFile, ScreenWithLogFile})) {
        return;
    }
    for (const std::string id : {"TopShrinker", "LeftShrinker", "RightShrinker", "BottomShrinker"}) {
        const XmlElementPtr button = FindById(document, "Button", id);
        if (!button) {
            Fail("No Button has the id '" + id + "'.");
        }
        // These values are set outright, so they replace whatever the button had, including a data
        // context derived from its "Source" just before.
        button->SetAttribute("DataContext", "{Binding RelativeSource=SecondaryHand}");
        button->SetAttribute("Command", "ShrinkKivtabCommand");
        button->SetAttribute("IsVisible", "{Binding CurrentElement.IsClickable, Converter=Invert}");
    }
}

void FixTooltip(XmlDocument& document) {
    for (const XmlElementPtr& tooltip : Queries::Elements(document, "GUITooltip3D")) {
        tooltip->SetAttribute("DataContext", "{Binding Parent.Parent, RelativeSource={RelativeSource Self}}");
    }
}

bool AddExplicitDataContexts(XmlDocument& document, const std::string& name, AddAttributeFunction add) {
    // The order matters: contexts made from "Source" must exist before the table is applied, so
    // that an add function which respects existing attributes sees them. If the first call fails,
    // the second does not run.
    if (!ReplaceSourceWithDataContext(document, name) || !AddDataContextToHandpickedElements(document, name, add)) {
        return false;
    }
    FixShrinkerButtons(document, name);
    FixTooltip(document);
    return true;
}

} // namespace

namespace V026 {
namespace {

/// Elements owned by a data context get a binding to it, unless they sit directly in a list of
/// actions, conditions, triggers or state groups.
void AddDataContextBindingsToParent(XmlDocument& document) {
    document.GetRoot().ForEachElement([](XmlElement& element) {
        const XmlElement* owner = FindOwner(element, IsPropertyWrapper);
        // The owner test and the list test are both needed: an action in a task's "StartActions"
        // has a context element as owner, yet is left out because of its direct parent.
        if (owner && IsContextElement(owner->GetName()) && NeedsDataContext(element)) {
            Operations::AddAttribute(element, "DataContext", ParentBinding);
        }
    });
}

} // namespace

bool AddDataContextBindings(XmlDocument& document, const std::string& name) {
    if (!AddExplicitDataContexts(document, name, Operations::AddAttribute)) {
        return false;
    }
    // Runs after the explicit contexts are in place.
    AddDataContextBindingsToParent(document);
    return true;
}

} // namespace V026

namespace V033 {
namespace {

/// Every element owned by a data context, in whatever list, gets a binding to it unless it has one;
/// the actions of a click list reach over that list too.
void AddDataContextBindingsToParent(XmlDocument& document) {
    document.GetRoot().ForEachElement([](XmlElement& element) {
        const XmlElement* owner = FindOwner(element, IsPropertyWrapperOrClick);
        // The null test must stay first, as the root and the wrappers have no owner. The list test
        // of V026 is absent, so actions, conditions and triggers are bound here too.
        if (owner && (IsContextElement(owner->GetName()) || owner->GetName() == "Option" ||
                      Queries::IsCurrentElementContainer(*owner))) {
            // Asks for the direct parent, since the owner has already skipped the list. An action
            // in the "Click" of an "Element" gets level 2, one in the "StartActions" of a "Task"
            // level 1.
            const bool isClickAction = Queries::ParentName(element) == "Click";
            Operations::AddAttributeIfMissing(element, "DataContext",
                                              isClickAction ? GrandparentBinding : ParentBinding);
        }
    });
}

} // namespace

bool AddDataContextBindings(XmlDocument& document, const std::string& name) {
    // Attributes are added only where missing, here and in the walk below, so the explicit
    // contexts written first take precedence over the general binding to the parent.
    if (!AddExplicitDataContexts(document, name, Operations::AddAttributeIfMissing)) {
        return false;
    }
    AddDataContextBindingsToParent(document);
    return true;
}

} // namespace V033

} // namespace Zemra::Zarar::Converter::Migrations
