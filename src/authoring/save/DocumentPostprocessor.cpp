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

namespace Zemra::Zarar::Builder::Helpers::Serialization {

using Kit::XmlDocument;
using Kit::XmlElement;
using Kit::XmlElementPtr;
using Kit::XmlNode;
using Models::Enums::PlaceholderCleanupDirectives;

namespace {

using ViewModelsById = OrderedMap<std::string, Ref<ViewModels::Base>>;

void CollectPostOrder(XmlElement& element, std::vector<XmlElementPtr>& result) {
    for (const XmlElementPtr& child : element.GetElements()) {
        CollectPostOrder(*child, result);
    }
    result.push_back(element.Share());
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

void UpdateOrRemoveAttribute(XmlElement& element, std::string_view name, const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        element.RemoveAttribute(name);
    } else {
        element.SetAttribute(name, *value);
    }
}

bool ContainsElementsOrAttributes(const XmlElement& element) {
    return element.HasElements() || !element.GetAttributes().empty();
}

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
    std::vector<const Object*> handled{&dynamic_cast<const Object&>(engine)};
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
            if (!scope || !scope->IsScope() || std::ranges::find(handled, scope.Get()) != handled.end()) {
                continue;
            }
            handled.push_back(scope.Get());
            if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = scope->GetLookup()) {
                for (const Ptr<DependencyObject>& inner : lookup->GetValues()) {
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

void ApplyExternals(ViewModelsById& map, const std::vector<XmlElementPtr>& walk) {
    for (const XmlElementPtr& element : walk) {
        if (map.IsEmpty()) {
            return;
        }
        const std::string* id = element->FindAttribute("Id");
        const Ref<ViewModels::Base>* found = id ? map.Find(*id) : nullptr;
        if (!found) {
            continue;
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
            element->AddAfterSelf(reference);
        }
        const std::string key = *id;
        element->Remove();
        map.Remove(key);
    }
}

} // namespace

namespace DocumentPostprocessor {

std::vector<XmlElementPtr> GetElements(XmlElement& root, std::initializer_list<const XmlElement*> elementsToExclude) {
    std::vector<XmlElementPtr> result;
    for (const XmlElementPtr& child : root.GetElements()) {
        if (std::ranges::find(elementsToExclude, child.get()) == elementsToExclude.end()) {
            CollectPostOrder(*child, result);
        }
    }
    result.push_back(root.Share());
    return result;
}

void RemoveElementAndPrecedingWhitespace(XmlElement& element) {
    XmlNode* previous = element.GetPrevious();
    if (previous && !previous->IsElement() && previous->GetKind() != Kit::XmlNodeKind::Comment) {
        previous->Remove();
    }
    element.Remove();
}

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

void RemoveAttributes(XmlDocument& document, const AttributesToRemove& attributesToRemove) {
    if (const std::set<std::string>* everywhere = attributesToRemove.Find(""); everywhere && !everywhere->empty()) {
        for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
            RemoveAttributesNamed(*element, *everywhere);
        }
    }
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        const std::set<std::string>* names = attributesToRemove.Find(std::string(element->GetLocalName()));
        if (names && !names->empty()) {
            RemoveAttributesNamed(*element, *names);
        }
    }
}

void RemoveEmptyElements(XmlDocument& document, const KeepWhenEmptyElements& keepWhenEmpty) {
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        if (!ContainsElementsOrAttributes(*element) && !keepWhenEmpty.contains(std::string(element->GetLocalName())) &&
            element->GetParent()) {
            RemoveElementAndPrecedingWhitespace(*element);
        }
    }
}

void ConvertEmptyElementsToSelfClosing(XmlDocument& document, const KeepWhenEmptyElements& keepWhenEmpty) {
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        if (element->HasElements() || keepWhenEmpty.contains(std::string(element->GetLocalName()))) {
            continue;
        }
        std::vector<Kit::XmlAttribute> attributes = element->RemoveAttributes();
        element->RemoveNodes();
        for (Kit::XmlAttribute& attribute : attributes) {
            element->AddAttribute(attribute.Name, std::move(attribute.Value));
        }
    }
}

void RestoreExternalXmlReferences(XmlDocument& document, Zarar::Interfaces::IEngine& engine) {
    XmlElement& root = document.GetRoot();
    XmlElement* items = root.FindElement("Items");
    XmlElement* guiScreenItems = root.FindElement("GUIScreenItems");

    ViewModelsById groupA;
    for (const Ptr<DependencyObject>& object : GetViewModels(engine, {"ItemsRoot", "GUIScreenItemsRoot"})) {
        AddExternal(groupA, object);
    }
    const Ptr<ViewModels::Element> itemsRoot = engine.GetItemsRoot();
    ViewModelsById groupB = ExternalsOf(itemsRoot ? itemsRoot->GetLookup() : nullptr);
    const Ptr<ViewModels::GUIBase> guiScreenItemsRoot = engine.GetGUIScreenItemsRoot();
    ViewModelsById groupC = ExternalsOf(guiScreenItemsRoot ? guiScreenItemsRoot->GetLookup() : nullptr);

    if (!groupA.IsEmpty()) {
        ApplyExternals(groupA, GetElements(root, {items, guiScreenItems}));
    }
    if (!groupB.IsEmpty()) {
        ApplyExternals(groupB, GetElements(Require(Ptr<XmlElement>(items), "Items")));
    }
    if (!groupC.IsEmpty()) {
        ApplyExternals(groupC, GetElements(Require(Ptr<XmlElement>(guiScreenItems), "GUIScreenItems")));
    }
}

void RestoreGUIPageIsVisibleAndIsDefault(XmlDocument& document, const GUIPageVisibilityBackups& backups) {
    if (backups.IsEmpty()) {
        return;
    }
    GUIPageVisibilityBackups remaining = backups;
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        if (element->GetLocalName() != "GUIPage") {
            continue;
        }
        const std::string id = element->GetAttribute("Id");
        const GUIPageVisibilityBackup* backup = id.empty() ? nullptr : remaining.Find(id);
        if (!backup) {
            continue;
        }
        UpdateOrRemoveAttribute(*element, "IsVisible", backup->IsVisible);
        UpdateOrRemoveAttribute(*element, "IsDefault", backup->IsDefault);
        remaining.Remove(id);
        if (remaining.IsEmpty()) {
            return;
        }
    }
}

void RestoreScenesInitialIsFocusable(XmlDocument& document, Zarar::Interfaces::IEngine& engine) {
    OrderedMap<std::string, bool> focusable;
    if (const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes()) {
        for (const Ptr<ViewModels::Scene>& scene : *scenes) {
            focusable.Add(scene->GetId(), scene->IsInitiallyFocusable());
        }
    }
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        const std::string& id = element->GetAttribute("Id");
        if (element->GetLocalName() != "Scene" || id.empty()) {
            continue;
        }
        if (const bool* value = focusable.Find(id)) {
            element->SetAttribute("IsFocusable", *value ? "true" : "false");
        }
    }
}

void RemoveAutogeneratedIds(XmlDocument& document) {
    static const Regex guidRegex(Format("^{0}$", Guid));
    static const Regex guidRun{std::string(Guid)};
    std::vector<std::pair<XmlElementPtr, std::string>> candidates;
    std::set<std::string> referenced;
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        for (const Kit::XmlAttribute& attribute : element->GetAttributes()) {
            if (attribute.Value.empty()) {
                continue;
            }
            if (attribute.Name == "Id") {
                if (guidRegex.IsMatch(attribute.Value)) {
                    candidates.emplace_back(element, attribute.Value);
                }
                continue;
            }
            // Every generated id that a value names is a reference, however many it names.
            for (const Kit::RegexMatch& match : guidRun.Matches(attribute.Value)) {
                referenced.insert(match.Value);
            }
        }
    }
    for (const auto& [element, id] : candidates) {
        if (!referenced.contains(id)) {
            element->RemoveAttribute("Id");
        }
    }
}

void RemoveStateGroupCurrentStateIds(XmlDocument& document) {
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        if (element->GetLocalName() == "StateGroup") {
            element->RemoveAttribute("CurrentStateId");
        }
    }
}

void RemoveWikiSection(XmlDocument& document) {
    for (const XmlElementPtr& element : GetElements(document.GetRoot())) {
        if (element->GetLocalName() == "Wikis" && element->GetParent()) {
            element->Remove();
        }
    }
}

void SyncStartupSceneAndCurrentScene(XmlDocument& document) {
    XmlElement* scenes = document.GetRoot().FindElement("Scenes");
    if (!scenes) {
        return;
    }
    for (const XmlElementPtr& scene : scenes->GetElements("Scene")) {
        if (!HasAttributeEqualTo(*scene, "IsStartupScene", "true")) {
            continue;
        }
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

void RemoveWithPrecedingFiller(XmlElement& element) {
    XmlNode* previous = element.GetPrevious();
    if (previous && !previous->IsElement() && !IsCommentNode(previous)) {
        previous->Remove();
    }
    element.Remove();
}

} // namespace

void MergeIntoBase(XmlDocument& baseDocument, const XmlDocument& updatedDocument) {
    const XmlElementPtr copy = updatedDocument.GetRoot().Clone();
    MergeIntoBase(baseDocument.GetRoot(), *copy);
}

void MergeIntoBase(XmlElement& baseElement, XmlElement& updatedElement) {
    std::vector<std::string> doomed;
    for (const Kit::XmlAttribute& attribute :
         std::vector(baseElement.GetAttributes().begin(), baseElement.GetAttributes().end())) {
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

    if (baseElement.HasElements() && baseElement.GetLastNode() && !baseElement.GetLastNode()->IsElement()) {
        baseElement.GetLastNode()->Remove();
    }

    for (const XmlElementPtr& baseChild : baseElement.GetElements()) {
        XmlElement* updatedChild = updatedElement.FindElement(baseChild->GetName());
        if (updatedChild && Match(*baseChild, *updatedChild)) {
            MergeIntoBase(*baseChild, *updatedChild);
            RemoveWithPrecedingFiller(*updatedChild);
        } else {
            RemoveWithPrecedingFiller(*baseChild);
        }
    }
    for (const Kit::XmlNodePtr& node : updatedElement.GetNodes()) {
        baseElement.Append(node);
    }
}

} // namespace DocumentUpdateMerger

} // namespace Zemra::Zarar::Builder::Helpers::Serialization
