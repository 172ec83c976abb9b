/*
 * Reworks the XML of a document being saved: restores values from the last save or the engine,
 * puts references in place of external view models, and strips attributes, ids and elements that
 * are not kept. The rules are separate functions that edit the tree in place, so the document
 * itself carries the state between them. Many share one walk, children before parents, in which a
 * rule may remove the element it stands on. The last part merges an updated tree into a base tree,
 * using up a copy of the update as it pairs children.
 */
#include "authoring/save/DocumentPostprocessor.h"

#include "authoring/protocol/BuilderException.h"
#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "viewmodels/base/Scopeable.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/GUIBase.h"

#include <unordered_set>

namespace Zemra::Zarar::Builder::Helpers::Serialization {

using Kit::XmlDocument;
using Kit::XmlElement;
using Kit::XmlElementPtr;
using Kit::XmlNode;
using Models::Enums::PlaceholderCleanupDirectives;

namespace {

using ViewModelsById = OrderedMap<std::string, Ref<ViewModels::Base>>;

// The walk of the rules: each element after everything under it. The next sibling is taken before an element
// is entered, so `visit` may remove the element it is given or put new siblings after it; those are not visited.
// Nothing is copied or counted on the way, which keeps the walks of a large document cheap.
template <class Visitor>
void VisitPostOrder(XmlElement& element, Visitor& visit) {
    for (XmlElement* child = element.GetFirstElement(); child;) {
        XmlElement* next = child->GetNextElement();
        VisitPostOrder(*child, visit);
        child = next;
    }
    visit(element);
}

// The walk under a root, the root last; the named direct children are skipped with all they hold.
template <class Visitor>
void VisitElements(XmlElement& root, std::initializer_list<const XmlElement*> elementsToExclude, Visitor&& visit) {
    for (XmlElement* child = root.GetFirstElement(); child;) {
        XmlElement* next = child->GetNextElement();
        // A null in the exclusion list matches nothing, as child is not null here, so a caller may
        // pass a section that the document lacks.
        if (std::ranges::find(elementsToExclude, child) == elementsToExclude.end()) {
            VisitPostOrder(*child, visit);
        }
        child = next;
    }
    visit(root);
}

template <class Visitor>
void VisitElements(XmlElement& root, Visitor&& visit) {
    VisitElements(root, {}, visit);
}

void RemoveFirstChild(XmlElement& element, std::string_view name) {
    if (XmlElement* child = element.FindElement(name)) {
        child->Remove();
    }
}

bool IsUnderItems(const XmlElement& element) {
    for (const XmlElement* parent = element.GetParent(); parent; parent = parent->GetParent()) {
        if (parent->GetLocalName() == "Items") {
            return true;
        }
    }
    return false;
}

bool HasAttributeEqualTo(const XmlElement& element, std::string_view name, std::string_view value) {
    const std::string* found = element.FindAttribute(name);
    return found && Kit::Text::EqualsIgnoreCase(*found, value);
}

// No value and an empty value mean the same: the attribute goes, and an empty string is not
// written.
void UpdateOrRemoveAttribute(XmlElement& element, std::string_view name, const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        element.RemoveAttribute(name);
    } else {
        element.SetAttribute(name, *value);
    }
}

bool IsKeptWhenEmpty(const KeepWhenEmptyElements& keepWhenEmpty, const XmlElement& element) {
    return !keepWhenEmpty.empty() && keepWhenEmpty.contains(std::string(element.GetLocalName()));
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What any GUID-shaped run needs: 32 hex digits in all, eight of them in a row. Most values have neither, and
// telling so is far cheaper than asking the pattern.
bool MayHoldGuid(std::string_view value) {
    if (value.size() < 32) {
        return false;
    }
    int run = 0;
    for (const char c : value) {
        run = IsHexDigit(c) ? run + 1 : 0;
        // True is no proof of a GUID: forty zeros in a row pass too. It only means that the
        // pattern has to be asked.
        if (run == 8) {
            return true;
        }
    }
    return false;
}

// Text does not count: an element that holds text alone and has no attributes is empty by this
// test.
bool ContainsElementsOrAttributes(const XmlElement& element) {
    return element.HasElements() || !element.GetAttributes().empty();
}

// Names are compared without their prefix but removed with it: for "Id", both Id and x:Id go. They
// are gathered first, because removing attributes while the range is being read would disturb the
// loop.
void RemoveAttributesNamed(XmlElement& element, const std::set<std::string>& names) {
    std::vector<std::string> doomed;
    for (const Kit::XmlAttribute& attribute : element.GetAttributes()) {
        if (names.contains(std::string(Kit::XmlLocalName(attribute.Name)))) {
            doomed.push_back(attribute.Name);
        }
    }
    for (const std::string& name : doomed) {
        element.RemoveAttribute(name);
    }
}

bool IsOwnExternal(ViewModels::Base& viewModel) {
    const std::optional<Kit::Value> value =
        Zarar::Core::AttachedProperties::IsExternal.TryGetOwnValueAnyType(viewModel);
    return value && value->Is<bool>() && value->As<bool>();
}

// Two external view models of one id in one group cannot both be written: the save fails as for any duplicate.
void AddExternal(ViewModelsById& map, Ptr<DependencyObject> object) {
    const Ptr<ViewModels::Base> viewModel = Cast<ViewModels::Base>(object);
    if (viewModel && IsOwnExternal(*viewModel)) {
        map.Add(viewModel->GetId(), viewModel);
    }
}

ViewModelsById ExternalsOf(Ptr<Zarar::Core::HierarchicalDictionary> lookup) {
    ViewModelsById map;
    if (lookup) {
        for (const Ptr<DependencyObject>& object : lookup->GetValues()) {
            AddExternal(map, object);
        }
    }
    return map;
}

// Breadth first through the scopes, each level in lookup order.
std::vector<Ptr<DependencyObject>> GetViewModels(Zarar::Interfaces::IEngine& engine,
                                                 std::initializer_list<std::string_view> forbiddenIds) {
    std::vector<Ptr<DependencyObject>> result;
    // Each scope is opened once, which ends the walk even when scopes list each other; the engine
    // counts as opened from the start. This limits opening, not listing: an object found in two
    // lookups is in the result twice.
    std::unordered_set<const Object*> handled{&dynamic_cast<const Object&>(engine)};
    std::vector<Ptr<DependencyObject>> level;
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = engine.GetLookup()) {
        for (const Ptr<DependencyObject>& object : lookup->GetValues()) {
            if (std::ranges::find(forbiddenIds, object->GetId()) == forbiddenIds.end()) {
                level.push_back(object);
            }
        }
    }
    while (!level.empty()) {
        result.insert(result.end(), level.begin(), level.end());
        std::vector<Ptr<DependencyObject>> next;
        for (const Ptr<DependencyObject>& object : level) {
            const Ptr<ViewModels::Scopeable> scope = Cast<ViewModels::Scopeable>(object);
            if (!scope || !scope->IsScope() || !handled.insert(scope.Get()).second) {
                continue;
            }
            if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = scope->GetLookup()) {
                for (const Ptr<DependencyObject>& inner : lookup->GetValues()) {
                    // A scope may be listed in its own lookup; without this test it would be added
                    // again one level down.
                    if (inner != object) {
                        next.push_back(inner);
                    }
                }
            }
        }
        level = std::move(next);
    }
    return result;
}

// Replaces an element whose Id is in the map with a short reference of the same name, or just
// drops it when the view model has no external path. An Element with Id "e1" and path
// "parts/e1.xml" becomes an Element with those two attributes. Entries are used up, so the first
// element met with an id takes it, and the caller's map is changed.
void ApplyExternals(ViewModelsById& map, XmlElement& root,
                    std::initializer_list<const XmlElement*> elementsToExclude = {}) {
    VisitElements(root, elementsToExclude, [&](XmlElement& visited) {
        if (map.IsEmpty()) {
            return;
        }
        XmlElement* element = &visited;
        const std::string* id = element->FindAttribute("Id");
        const Ref<ViewModels::Base>* found = id ? map.Find(*id) : nullptr;
        if (!found) {
            return;
        }
        const Ref<ViewModels::Base> viewModel = *found;
        const std::string path = viewModel->GetExternalXmlPath();
        if (!path.empty() && element->GetParent()) {
            const XmlElementPtr reference = XmlElement::Create(element->GetName());
            reference->AddAttribute("Id", *id);
            reference->AddAttribute("ExternalXmlPath", path);
            if (const Ptr<ViewModels::Player> player = Cast<ViewModels::Player>(viewModel)) {
                // A player without a tablet tag is referenced without one; the attribute needs a value.
                if (!player->GetKivtabTag().empty()) {
                    reference->AddAttribute("KivtabTag", player->GetKivtabTag());
                }
                reference->AddAttribute("IsFreeLook", player->IsFreeLook() ? "true" : "false");
            }
            // Has to come before the removal: once the element is out of the tree, there is no
            // place beside it for the reference.
            element->AddAfterSelf(reference);
        }
        // The id points into the element's own attribute, so it is copied before the element is
        // let go.
        const std::string key = *id;
        element->Remove();
        map.Remove(key);
    });
}

} // namespace

namespace DocumentPostprocessor {

// Gives shared handles in walk order, root last, so a caller may remove elements while going
// through the list without losing later ones.
std::vector<XmlElementPtr> GetElements(XmlElement& root, std::initializer_list<const XmlElement*> elementsToExclude) {
    std::vector<XmlElementPtr> result;
    VisitElements(root, elementsToExclude, [&](XmlElement& element) { result.push_back(element.Share()); });
    return result;
}

// Takes the text in front along with the element, so that its old indentation is not left behind.
// At most one such node goes, and a comment or element in front stays.
void RemoveElementAndPrecedingWhitespace(XmlElement& element) {
    XmlNode* previous = element.GetPrevious();
    if (previous && !previous->IsElement() && previous->GetKind() != Kit::XmlNodeKind::Comment) {
        previous->Remove();
    }
    element.Remove();
}

// Returns to the hands of the last save when it had none inline: takes over its ExternalHandsPath,
// or the lack of one, and drops the inline Hands. Nothing changes if the last save had no Player,
// or had Hands with elements inside.
void UpdateHands(XmlDocument& document, const XmlDocument& lastSavedDocument) {
    const XmlElement* lastPlayer = lastSavedDocument.GetRoot().FindElement("Player");
    if (!lastPlayer) {
        return;
    }
    const XmlElement* lastHands = lastPlayer->FindElement("Hands");
    if (lastHands && lastHands->HasElements()) {
        return;
    }
    XmlElement* player = document.GetRoot().FindElement("Player");
    if (!player) {
        return;
    }
    if (const std::string* path = lastPlayer->FindAttribute("ExternalHandsPath")) {
        player->SetAttribute("ExternalHandsPath", *path);
    } else {
        player->RemoveAttribute("ExternalHandsPath");
    }
    RemoveFirstChild(*player, "Hands");
}

// Puts back the switches of the last save. If the document has IsSoundEnabled="false" and the last
// save had no such attribute, it is removed, which means on; if the last save had "false", that is
// written again.
void RestoreAudioCenterSwitches(XmlDocument& document, const XmlDocument& lastSavedDocument) {
    XmlElement* audio = document.GetRoot().FindElement("AudioCenter");
    if (!audio) {
        return;
    }
    const XmlElement* lastAudio = lastSavedDocument.GetRoot().FindElement("AudioCenter");
    for (const std::string_view name : {"IsSoundEnabled", "IsMusicEnabled"}) {
        // A switch that is on is not written at all.
        if (!audio->HasAttribute(name)) {
            continue;
        }
        const std::string* last = lastAudio ? lastAudio->FindAttribute(name) : nullptr;
        UpdateOrRemoveAttribute(*audio, name, last ? std::optional<std::string>(*last) : std::nullopt);
    }
}

void UpdatePlaceholders(XmlDocument& document, const PlaceholderDirectivesSource& placeholderService) {
    // Gathered before any is changed: removing a CurrentElement can take nested placeholders out
    // of the tree, and the shared handles keep those valid until the loop reaches them.
    std::vector<XmlElementPtr> placeholders;
    document.GetRoot().ForEachElement([&](XmlElement& element) {
        if (element.GetLocalName() == "Placeholder" && !IsUnderItems(element)) {
            placeholders.push_back(element.Share());
        }
    });
    for (const XmlElementPtr& placeholder : placeholders) {
        const std::string& id = placeholder->GetAttribute("Id");
        if (id.empty() || !placeholderService) {
            continue;
        }
        // The directives are a set of bits tested one by one, so a placeholder can get several
        // clean-ups at once.
        const int directives = static_cast<int>(placeholderService(id));
        if (directives & static_cast<int>(PlaceholderCleanupDirectives::RemoveCurrentElement)) {
            RemoveFirstChild(*placeholder, "CurrentElement");
        }
        if (directives & static_cast<int>(PlaceholderCleanupDirectives::CleanHasOwnChangesAttribute)) {
            placeholder->RemoveAttribute("HasOwnChanges");
        }
        if (directives & static_cast<int>(PlaceholderCleanupDirectives::CleanItemIdWasUsedAttribute)) {
            placeholder->RemoveAttribute("ItemIdWasUsed");
        }
    }
}

void RemoveClonedGUIScreens(XmlDocument& document) {
    for (const XmlElementPtr& screen : document.GetRoot().GetDescendants("Screen")) {
        if (screen->HasAttribute("GUIScreenItem")) {
            RemoveFirstChild(*screen, "GUIScreen");
        }
    }
}

// The empty key holds names to remove from every element; the other keys are element names without
// prefix. Each kind has its own walk, left out when it has nothing to remove. With "" giving A and
// "Scene" giving B, a Scene loses A and B, a Screen only A.
void RemoveAttributes(XmlDocument& document, const AttributesToRemove& attributesToRemove) {
    if (const std::set<std::string>* everywhere = attributesToRemove.Find(""); everywhere && !everywhere->empty()) {
        VisitElements(document.GetRoot(), [&](XmlElement& element) { RemoveAttributesNamed(element, *everywhere); });
    }
    const bool hasElementNames = std::ranges::any_of(
        attributesToRemove, [](const auto& entry) { return !entry.first.empty() && !entry.second.empty(); });
    if (!hasElementNames) {
        return;
    }
    std::string name;
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        name.assign(element.GetLocalName());
        const std::set<std::string>* names = attributesToRemove.Find(name);
        if (names && !names->empty()) {
            RemoveAttributesNamed(element, *names);
        }
    });
}

// One walk is enough because children come before parents: if A holds only B, B holds only C, and
// none has attributes, C goes first, then B is found empty, then A. The root has no parent and
// stays.
void RemoveEmptyElements(XmlDocument& document, const KeepWhenEmptyElements& keepWhenEmpty) {
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        if (!ContainsElementsOrAttributes(element) && !IsKeptWhenEmpty(keepWhenEmpty, element) && element.GetParent()) {
            RemoveElementAndPrecedingWhitespace(element);
        }
    });
}

// Unlike in RemoveEmptyElements, the element itself stays, and having attributes does not exempt
// it from losing its text.
void ConvertEmptyElementsToSelfClosing(XmlDocument& document, const KeepWhenEmptyElements& keepWhenEmpty) {
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        // Taking the attributes off and putting them back in their order leaves them as they were: only the
        // content goes, and the element is written closed.
        if (!element.HasElements() && !IsKeptWhenEmpty(keepWhenEmpty, element)) {
            element.RemoveNodes();
        }
    });
}

// Works on three groups, each with its own map: the items, the GUI screen items and the rest. An
// id is thus looked for only in its group's part of the document, and the same id may occur in
// more than one group.
void RestoreExternalXmlReferences(XmlDocument& document, Zarar::Interfaces::IEngine& engine) {
    XmlElement& root = document.GetRoot();
    XmlElement* items = root.FindElement("Items");
    XmlElement* guiScreenItems = root.FindElement("GUIScreenItems");

    ViewModelsById groupA;
    // Both roots are left out because their contents are gathered as the other two groups below.
    for (const Ptr<DependencyObject>& object : GetViewModels(engine, {"ItemsRoot", "GUIScreenItemsRoot"})) {
        AddExternal(groupA, object);
    }
    const Ptr<ViewModels::Element> itemsRoot = engine.GetItemsRoot();
    ViewModelsById groupB = ExternalsOf(itemsRoot ? itemsRoot->GetLookup() : nullptr);
    const Ptr<ViewModels::GUIBase> guiScreenItemsRoot = engine.GetGUIScreenItemsRoot();
    ViewModelsById groupC = ExternalsOf(guiScreenItemsRoot ? guiScreenItemsRoot->GetLookup() : nullptr);

    if (!groupA.IsEmpty()) {
        ApplyExternals(groupA, root, {items, guiScreenItems});
    }
    if (!groupB.IsEmpty()) {
        // The section is demanded only when its group has something external to write; otherwise
        // the document may lack it.
        ApplyExternals(groupB, Require(Ptr<XmlElement>(items), "Items"));
    }
    if (!groupC.IsEmpty()) {
        ApplyExternals(groupC, Require(Ptr<XmlElement>(guiScreenItems), "GUIScreenItems"));
    }
}

void RestoreGUIPageIsVisibleAndIsDefault(XmlDocument& document, const GUIPageVisibilityBackups& backups) {
    if (backups.IsEmpty()) {
        return;
    }
    // A copy, so that the caller's backups stay whole while each entry is used up by the first
    // page with its id.
    GUIPageVisibilityBackups remaining = backups;
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        if (remaining.IsEmpty() || element.GetLocalName() != "GUIPage") {
            return;
        }
        const std::string id = element.GetAttribute("Id");
        const GUIPageVisibilityBackup* backup = id.empty() ? nullptr : remaining.Find(id);
        if (!backup) {
            return;
        }
        UpdateOrRemoveAttribute(element, "IsVisible", backup->IsVisible);
        UpdateOrRemoveAttribute(element, "IsDefault", backup->IsDefault);
        // Has to be last: backup points into this map and is not valid after the removal.
        remaining.Remove(id);
    });
}

// Overwrites IsFocusable with the state the scene started with. Scene elements without an Id, or
// with one the engine does not have, are left as they are.
void RestoreScenesInitialIsFocusable(XmlDocument& document, Zarar::Interfaces::IEngine& engine) {
    OrderedMap<std::string, bool> focusable;
    if (const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes()) {
        for (const Ptr<ViewModels::Scene>& scene : *scenes) {
            focusable.Add(scene->GetId(), scene->IsInitiallyFocusable());
        }
    }
    if (focusable.IsEmpty()) {
        return;
    }
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        if (element.GetLocalName() != "Scene") {
            return;
        }
        const std::string& id = element.GetAttribute("Id");
        if (const bool* value = id.empty() ? nullptr : focusable.Find(id)) {
            element.SetAttribute("IsFocusable", *value ? "true" : "false");
        }
    });
}

// Drops a generated Id that no other attribute names. If G1 and G2 are such ids and some attribute
// holds "G1;x", G1 stays and G2 goes. It takes two steps, since a reference may come later in the
// walk than the element it names. Ids are compared exactly as written.
void RemoveAutogeneratedIds(XmlDocument& document) {
    // This one must match the whole value, so an Id with a GUID inside a longer name is not taken
    // as generated. Both patterns are built once, on the first call.
    static const Regex guidRegex(Format("^{0}$", Guid));
    static const Regex guidRun{std::string(Guid)};
    std::vector<std::pair<XmlElement*, std::string>> candidates;
    std::set<std::string> referenced;
    VisitElements(document.GetRoot(), [&](XmlElement& element) {
        for (const Kit::XmlAttribute& attribute : element.GetAttributes()) {
            if (!MayHoldGuid(attribute.Value)) {
                continue;
            }
            if (attribute.Name == "Id") {
                if (guidRegex.IsMatch(attribute.Value)) {
                    candidates.emplace_back(&element, attribute.Value);
                }
                // An Id is not counted as a reference; otherwise each candidate would keep itself.
                continue;
            }
            // Every generated id that a value names is a reference, however many it names.
            for (const Kit::RegexMatch& match : guidRun.Matches(attribute.Value)) {
                referenced.insert(match.Value);
            }
        }
    });
    // The walk removed nothing, so every candidate is still in the document.
    for (const auto& [element, id] : candidates) {
        if (!referenced.contains(id)) {
            element->RemoveAttribute("Id");
        }
    }
}

void RemoveStateGroupCurrentStateIds(XmlDocument& document) {
    VisitElements(document.GetRoot(), [](XmlElement& element) {
        if (element.GetLocalName() == "StateGroup") {
            element.RemoveAttribute("CurrentStateId");
        }
    });
}

// Finds the element at any depth. A root of that name stays, as it has no parent to be taken from.
void RemoveWikiSection(XmlDocument& document) {
    VisitElements(document.GetRoot(), [](XmlElement& element) {
        if (element.GetLocalName() == "Wikis" && element.GetParent()) {
            element.Remove();
        }
    });
}

// The first child scene marked as startup decides, and later ones are not looked at. With none
// marked, CurrentSceneId stays as it was.
void SyncStartupSceneAndCurrentScene(XmlDocument& document) {
    XmlElement* scenes = document.GetRoot().FindElement("Scenes");
    if (!scenes) {
        return;
    }
    for (const XmlElementPtr& scene : scenes->GetElements("Scene")) {
        if (!HasAttributeEqualTo(*scene, "IsStartupScene", "true")) {
            continue;
        }
        // The Id is the value to be written, so a missing one ends the call before anything is
        // changed.
        const std::string* id = scene->FindAttribute("Id");
        if (!id) {
            throw Core::Exceptions::BuilderException(
                "Scene is marked as startup but does not have Id specified. This is not supported.");
        }
        scenes->SetAttribute("CurrentSceneId", *id);
        return;
    }
}

} // namespace DocumentPostprocessor

namespace DocumentUpdateMerger {

namespace {

bool IsCommentNode(const XmlNode* node) {
    return node && node->GetKind() == Kit::XmlNodeKind::Comment;
}

// Decides whether two elements of one name have like surroundings, going by the node right after
// each: both are last, both are followed by elements of one name, or the base one is followed by a
// comment. For base A, B and update A, C, the two A do not match, since B and C differ.
bool Match(const XmlElement& baseElement, const XmlElement& updatedElement) {
    const XmlNode* baseNext = baseElement.GetNext();
    const XmlNode* updatedNext = updatedElement.GetNext();
    if (!baseNext && !updatedNext) {
        return true;
    }
    if (baseNext && updatedNext && baseNext->IsElement() && updatedNext->IsElement() &&
        baseNext->AsElement()->GetName() == updatedNext->AsElement()->GetName()) {
        return true;
    }
    return IsCommentNode(baseNext);
}

// A comment in front of the element is kept, so notes in the base outlive the element they
// precede.
void RemoveWithPrecedingFiller(XmlElement& element) {
    XmlNode* previous = element.GetPrevious();
    if (previous && !previous->IsElement() && !IsCommentNode(previous)) {
        previous->Remove();
    }
    element.Remove();
}

} // namespace

// The element form takes its second tree apart, so it is given a clone and updatedDocument stays
// whole.
void MergeIntoBase(XmlDocument& baseDocument, const XmlDocument& updatedDocument) {
    const XmlElementPtr copy = updatedDocument.GetRoot().Clone();
    MergeIntoBase(baseDocument.GetRoot(), *copy);
}

// Works in three steps: attributes, paired children, then what is left of the update. Whatever has
// been paired is removed from updatedElement, so the remainder is what still has to be added to
// the base. Callers must not count on updatedElement afterwards.
void MergeIntoBase(XmlElement& baseElement, XmlElement& updatedElement) {
    std::vector<std::string> doomed;
    for (const Kit::XmlAttribute& attribute :
         std::vector(baseElement.GetAttributes().begin(), baseElement.GetAttributes().end())) {
        // With base a=1, b=2 and update b=3, c=4: b becomes 3, a is dropped, and c, left over in
        // the update, is added further down.
        if (const std::optional<std::string> value = updatedElement.RemoveAttribute(attribute.Name)) {
            baseElement.SetAttribute(attribute.Name, *value);
        } else {
            doomed.push_back(attribute.Name);
        }
    }
    for (const std::string& name : doomed) {
        baseElement.RemoveAttribute(name);
    }
    for (const Kit::XmlAttribute& attribute : updatedElement.RemoveAttributes()) {
        baseElement.AddAttribute(attribute.Name, attribute.Value);
    }

    // Trailing text would give the last child a next node, and Match would then not see that child
    // as the last.
    if (baseElement.HasElements() && baseElement.GetLastNode() && !baseElement.GetLastNode()->IsElement()) {
        baseElement.GetLastNode()->Remove();
    }

    for (const XmlElementPtr& baseChild : baseElement.GetElements()) {
        // Gives the first child of that name still in the update. Once the first pair of Scene
        // elements is merged and removed, the second Scene of the base meets the second one of the
        // update.
        XmlElement* updatedChild = updatedElement.FindElement(baseChild->GetName());
        if (updatedChild && Match(*baseChild, *updatedChild)) {
            MergeIntoBase(*baseChild, *updatedChild);
            RemoveWithPrecedingFiller(*updatedChild);
        } else {
            // Its updated counterpart, if there is one, stays in the update and is appended whole
            // below.
            RemoveWithPrecedingFiller(*baseChild);
        }
    }
    for (const Kit::XmlNodePtr& node : updatedElement.GetNodes()) {
        baseElement.Append(node);
    }
}

} // namespace DocumentUpdateMerger

} // namespace Zemra::Zarar::Builder::Helpers::Serialization
