#include "accessibility/KeyboardNavigationController.h"

#include "accessibility/SpokenPhrase.h"
#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/extensions/ViewModelExtensions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "kit/text/Text.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/actions/lab/ItemActions.h"
#include "viewmodels/actions/lab/MoveTo.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/actions/values/Setter.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/elements/ElementView.h"

#include <cmath>
#include <unordered_set>

namespace Zemra::Zarar::Accessibility {

using Helpers::Logging::DebugHelper::LogWarning;
using Kelvo::Vector3;
using ViewModels::Placeholder;
using ViewModels::Surface;

namespace {

using Behaviour = Model::Enums::Behaviour;

template <class T>
bool ContainsItem(const std::vector<Weak<T>>& list, const void* item) {
    return std::ranges::any_of(list, [item](const Weak<T>& entry) { return entry.Get() == item; });
}

/// The first occurrence of each element, nulls dropped. The set only answers membership; the order is the list's.
std::vector<Ptr<ViewModels::Element>> Distinct(const std::vector<Ptr<ViewModels::Element>>& elements) {
    std::vector<Ptr<ViewModels::Element>> result;
    std::unordered_set<const ViewModels::Element*> seen;
    for (const auto& element : elements) {
        if (element && seen.insert(element.Get()).second) {
            result.push_back(element);
        }
    }
    return result;
}

Ptr<Views::ElementView> ElementViewOf(const ViewModels::Viewable& viewable) {
    return Cast<Views::ElementView>(viewable.GetView());
}

Ptr<Kelvo::GameObject> ObjectOf(const ViewModels::Viewable& viewable) {
    const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(viewable.GetView());
    return view ? view->GetGameObject() : nullptr;
}

/// The mesh's bounds centre, or that of the object when it has no mesh.
std::optional<Vector3> CentreOf(const ViewModels::Element& element) {
    const Ptr<Views::ElementView> view = ElementViewOf(element);
    if (!view) {
        return std::nullopt;
    }
    Ptr<Kelvo::GameObject> object = view->GetMeshGameObject();
    if (!object) {
        object = view->GetGameObject();
    }
    if (!object) {
        return std::nullopt;
    }
    return Helpers::Extensions::KelvoExtensions::GetBoundsCenter(object);
}

/// The angle in degrees between the view direction and the way to the point.
float AngleFromView(const Kelvo::Camera& camera, Vector3 point) {
    const Kelvo::Transform& eye = camera.GetTransform();
    return Vector3::Angle(point - eye.GetPosition(), eye.GetForward());
}

/// How far to the right of the view direction the point lies, in degrees, as the screen shows it: its height does not
/// count, so that a thing low on the bench and one at eye height are ordered by where they stand across the view.
float AngleAcross(const Kelvo::Camera& camera, Vector3 point) {
    const Kelvo::Transform& eye = camera.GetTransform();
    const Vector3 toPoint = point - eye.GetPosition();
    const float across = Vector3::Dot(toPoint, eye.GetRight());
    const float ahead = Vector3::Dot(toPoint, eye.GetForward());
    return std::atan2(across, ahead) * Kelvo::Mathf::Rad2Deg;
}

std::vector<Ptr<ViewModels::Element>> ToList(Ptr<BaseCollection<ViewModels::Element>> collection) {
    std::vector<Ptr<ViewModels::Element>> list;
    if (collection) {
        for (const auto& element : *collection) {
            list.emplace_back(element);
        }
    }
    return list;
}

} // namespace

// The rebuild

void KeyboardNavigationController::UpdateNavigatables() {
    const Ptr<Interfaces::IFocusManager> focus = GetFocusManager();
    if (!focus) {
        return;
    }
    const Ptr<Element> focused = Cast<Element>(focus->GetFocusedObject());
    if (!focused) {
        if (!_navigatableElements.empty() && !_navigatableGUIButtons.empty()) {
            _selectedIndex = 0;
            _navigatableElements.clear();
            ClearGUIButtons();
        }
        return;
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const auto scenes = engine ? engine->GetScenes() : nullptr;
    const auto scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (!scene || !scene->IsShown()) {
        return;
    }
    ClearWatchedGUIButtons();
    ClearWatchedTables();
    if (CalculateIsPopupShown(nullptr)) {
        return;
    }
    if (UpdateFocusableButtons(focused, false)) {
        // A machine that Return focused keeps the list of the room that it was chosen from, so that an arrow past its
        // last button goes on in the room; a lab resumed inside the machine lists that room as its focus did then.
        const Ptr<Element> room = Cast<Element>(focused->GetFocusableParent());
        if (_navigatableElements.empty() && room) {
            ListElementsAround(room, false);
        }
        return;
    }
    ListElementsAround(focused, true);
}

void KeyboardNavigationController::ListElementsAround(const Ptr<Element>& focused, bool isButtonListAllowed) {
    ClearWatchedPlaceholders();
    std::vector<Ptr<Element>> taskElements;
    for (const Ptr<Element> element : _currentTaskRelatedElements) {
        taskElements.push_back(element);
    }
    if (_isNavigatablesSpecifiedFromTask && !taskElements.empty()) {
        const auto children = GetFocusableChildren(taskElements);
        if (!children.empty()) {
            UpdateNavigatableElements(children);
            return;
        }
    }
    auto candidates = GetFocusableChildren(ToList(focused->GetElements()));
    if (!candidates.empty() || !_manuallyAddedNavigatables.empty()) {
        for (const auto& neighbour : GetClosestNeighbours(*focused)) {
            candidates.push_back(neighbour);
        }
        candidates.insert(candidates.end(), taskElements.begin(), taskElements.end());
        for (const auto& held : GetHeldElements()) {
            candidates.push_back(held);
        }
        UpdateNavigatableElements(Distinct(candidates));
        return;
    }
    if (isButtonListAllowed) {
        UpdateFocusableButtons(focused, !Is<ViewModels::Scene>(*focused));
    }
}

void KeyboardNavigationController::UpdateNavigatableElements(const std::vector<Ptr<Element>>& candidates) {
    _navigatableElements.clear();
    for (const auto& candidate : Distinct(candidates)) {
        if (VerifyElement(candidate)) {
            CalculatePlaceholderTooltip(*candidate);
            _navigatableElements.emplace_back(candidate);
        }
    }
    const bool isAvailable = Helpers::KelvoHelper::IsKelvoAvailable();
    // A list that the task names is never filtered by what the camera sees.
    if (isAvailable && !_isNavigatablesSpecifiedFromTask) {
        CheckIfElementsAreBlocked();
    }
    ApplyManualNavigatables();
    if (isAvailable) {
        SortNavigateablesLeftToRight();
    }
    UpdateSelectedElement();
    RaiseNavigatablesChanged();
}

void KeyboardNavigationController::RaiseNavigatablesChanged() {
    if (!_navigatablesChanged.HasHandlers()) {
        return;
    }
    Viewables list;
    for (const Ptr<Element> element : _navigatableElements) {
        if (element) {
            list.emplace_back(element);
        }
    }
    std::vector<Ptr<GUIButton>> buttons;
    for (const Ptr<Element> element : _navigatableElements) {
        if (!element) {
            continue;
        }
        for (const auto& screen : element->GetUIScreens()) {
            const auto gui = screen ? screen->GetGUIScreen() : nullptr;
            if (!gui) {
                continue;
            }
            for (const auto& button : gui->FindChildrenRecursively<GUIButton>()) {
                if (std::ranges::find(buttons, button) == buttons.end()) {
                    buttons.push_back(button);
                }
            }
        }
    }
    list.insert(list.end(), buttons.begin(), buttons.end());
    _navigatablesChanged(list);
}

std::vector<Ptr<ViewModels::Element>> KeyboardNavigationController::GetFocusableChildren(
    const std::vector<Ptr<Element>>& elements) {
    std::vector<Ptr<Element>> result;
    std::unordered_set<const Element*> listed;
    const auto add = [&](const std::vector<Ptr<Element>>& more) {
        for (const auto& element : more) {
            if (listed.insert(element.Get()).second) {
                result.push_back(element);
            }
        }
    };
    for (const auto& element : elements) {
        if (!element) {
            continue;
        }
        if (IsElementNavigatable(*element)) {
            add({element});
        }
        if (Is<Surface>(*element) || !element->IsFocusableAdjusted()) {
            add(GetFocusableChildren(ToList(element->GetElements())));
        }
        if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(*element);
            placeholder && placeholder->HasElement()) {
            add(GetFocusableChildren({placeholder->GetCurrentElement()}));
        }
        if (const auto groups = element->GetStateGroups()) {
            for (const auto& group : *groups) {
                const auto states = group->GetStates();
                if (!states || states->GetCount() == 0) {
                    continue;
                }
                for (const auto& state : *states) {
                    add(GetFocusableChildren(ToList(state->GetElements())));
                }
            }
        }
    }
    std::vector<Ptr<Element>> unlisted;
    for (const auto& element : elements) {
        if (element && !listed.contains(element.Get())) {
            unlisted.push_back(element);
        }
    }
    CheckForElementsToWatch(unlisted);
    return result;
}

bool KeyboardNavigationController::IsElementNavigatable(Element& element) {
    if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(element)) {
        if (placeholder->GetPlaceholderBehaviour() == Behaviour::Normal && !_watchedElementKeys.contains(&element)) {
            placeholder->AddHandler(Placeholder::IsHologramVisibleProperty,
                                    {this, &KeyboardNavigationController::OnWatchedPlaceholderChanged});
            _watchedElements.emplace_back(placeholder);
            _watchedElementKeys.insert(&element);
        }
        return placeholder->IsHologramVisible() || placeholder->GetPlaceholderBehaviour() == Behaviour::Trash;
    }
    const bool wasClickable = element.IsClickable();
    const int buttons = CountFocusableButtons(element);
    if (!element.IsClickable()) {
        bool hasAltText = false;
        if (const auto decals = element.GetDecals()) {
            for (const auto& decal : *decals) {
                hasAltText = hasAltText || !decal->GetAltText().empty();
            }
        }
        element.SetIsClickable(buttons > 0 || hasAltText);
    }
    if (buttons == 0 && !HasTooltip(element)) {
        element.SetIsClickable(wasClickable);
        return false;
    }
    return !Is<Surface>(element) && (element.IsClickable() || element.IsFocusableAdjusted()) &&
           element.IsVisibleInHierarchy();
}

bool KeyboardNavigationController::HasTooltip(const Element& element) const {
    if (element.GetAccessibilityTooltip().empty() && element.GetTooltip().empty() &&
        element.GetExtendedTooltip().empty()) {
        return false;
    }
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        return true;
    }
    const Ptr<Kelvo::GameObject> object = ObjectOf(element);
    return object && object->GetComponent<Components::TooltipVisibilityBinding>();
}

std::vector<Ptr<ViewModels::Element>> KeyboardNavigationController::GetClosestNeighbours(Element& focused) {
    const Ptr<Element> parent = focused.GetParentElement();
    const std::optional<Vector3> origin = CentreOf(focused);
    if (!parent || !origin) {
        return {};
    }
    std::vector<Ptr<Element>> siblings;
    for (const auto& sibling : ToList(parent->GetElements())) {
        if (sibling && sibling != &focused && IsElementNavigatable(*sibling)) {
            siblings.push_back(sibling);
        }
    }
    if (siblings.size() <= 2) {
        return siblings;
    }
    const auto distance = [&origin](const Ptr<Element>& element) {
        const std::optional<Vector3> centre = CentreOf(*element);
        return centre ? Vector3::Distance(*origin, *centre) : std::numeric_limits<float>::max();
    };
    std::ranges::stable_sort(siblings, {}, distance);
    siblings.resize(2);
    return siblings;
}

// Watches

void KeyboardNavigationController::CheckForElementsToWatch(const std::vector<Ptr<Element>>& elements) {
    for (const auto& element : elements) {
        if (!element || Is<Surface>(*element) || _watchedElementKeys.contains(element.Get())) {
            continue;
        }
        if ((element->IsVisibleInHierarchy() && element->IsFocusable()) && element->IsClickable()) {
            continue;
        }
        for (const auto* property :
             {&Element::IsClickableProperty, &Element::IsVisibleInHierarchyProperty, &Element::IsFocusableProperty}) {
            element->AddHandler(*property, {this, &KeyboardNavigationController::OnWatchedElementChanged});
        }
        _watchedElements.emplace_back(element);
        _watchedElementKeys.insert(element.Get());
    }
}

void KeyboardNavigationController::ClearWatchedPlaceholders() {
    std::erase_if(_watchedElements, [this](const Weak<Element>& entry) {
        const Ptr<Placeholder> placeholder = Cast<Placeholder>(entry.Get());
        if (placeholder) {
            placeholder->RemoveHandler(Placeholder::IsHologramVisibleProperty,
                                       {this, &KeyboardNavigationController::OnWatchedPlaceholderChanged});
            _watchedElementKeys.erase(placeholder.Get());
        }
        return !entry || placeholder;
    });
}

void KeyboardNavigationController::OnWatchedElementChanged() {
    RequestRebuildIn(1);
}

void KeyboardNavigationController::OnWatchedPlaceholderChanged(Core::DependencyObject& sender,
                                                               const Core::DependencyPropertyChangedEventArgs&) {
    // A place that now shows where the held thing goes joins the list a second later; it says so already, so that
    // its words can be fetched before the learner reaches it.
    if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(&sender);
        placeholder && placeholder->IsHologramVisible()) {
        CalculatePlaceholderTooltip(*placeholder);
    }
    OnWatchedElementChanged();
}

// Content's additions and removals

void KeyboardNavigationController::AddNavigatable(Ptr<Viewable> viewable) {
    Helpers::Logging::DebugHelper::Log(LogCategory::General, viewable ? "viewable : True" : "viewable : False");
    if (!viewable) {
        LogWarning(LogCategory::ContentOrArt, "Adding navigatable that is null");
        return;
    }
    if (ContainsItem(_manuallyAddedNavigatables, viewable.Get())) {
        LogWarning(LogCategory::ContentOrArt, "Add navigatable -> " + viewable->GetId() + " has already being added");
        return;
    }
    Request(true, *viewable);
}

void KeyboardNavigationController::Request(bool isAddition, Viewable& viewable) {
    // Behind the requests that a resumed lab holds from its save, in their order.
    if (!_heldRequests.empty()) {
        _heldRequests.push_back({isAddition, &viewable});
    } else if (isAddition) {
        TakeAddition(viewable);
    } else {
        TakeRemoval(viewable);
    }
    RequestRebuildIn(0.5);
}

void KeyboardNavigationController::TakeAddition(Viewable& viewable) {
    if (const Ptr<GUIButton> button = Cast<GUIButton>(&viewable)) {
        const auto gui = button->GetParent<ViewModels::GUI::GUIScreen>();
        const auto screen = gui ? gui->GetScreen() : nullptr;
        const auto owner = screen ? screen->GetParentElement() : nullptr;
        if (owner && !ContainsItem(_manuallyAddedNavigatables, owner.Get())) {
            _manuallyAddedNavigatables.emplace_back(owner);
        }
    }
    _manuallyAddedNavigatables.emplace_back(&viewable);
    // Adding back what was taken out lets it return at once, not only at the next mission.
    std::erase_if(_manuallyRemovedNavigatables, [&](const Weak<Viewable>& entry) { return entry == &viewable; });
    _requestsSinceRebuild.push_back({true, &viewable});
}

void KeyboardNavigationController::TakeRemoval(Viewable& viewable) {
    _manuallyRemovedNavigatables.emplace_back(&viewable);
    _requestsSinceRebuild.push_back({false, &viewable});
}

void KeyboardNavigationController::ForgetManualNavigatables() {
    _manuallyAddedNavigatables.clear();
    _manuallyRemovedNavigatables.clear();
    _appliedAdditions.clear();
    _appliedRemovals.clear();
    _requestsSinceRebuild.clear();
    _heldRequests.clear();
}

void KeyboardNavigationController::TakeUpHeldRequests() {
    for (const NavigatableRequest& request : std::exchange(_heldRequests, {})) {
        if (const Ptr<Viewable> target = request.Target; target && request.IsAddition) {
            TakeAddition(*target);
        } else if (target) {
            TakeRemoval(*target);
        }
    }
}

void KeyboardNavigationController::RemoveNavigatable(Ptr<Viewable> viewable) {
    if (!viewable) {
        LogWarning(LogCategory::ContentOrArt, "Removing navigatable that is null");
        return;
    }
    if (ContainsItem(_manuallyRemovedNavigatables, viewable.Get())) {
        LogWarning(LogCategory::ContentOrArt,
                   "Remove navigatable -> " + viewable->GetId() + " has already being added for removal");
        return;
    }
    Request(false, *viewable);
}

void KeyboardNavigationController::ApplyManualNavigatables() {
    if (std::ranges::none_of(_pendingRebuilds, &PendingRebuild::IsFromSave)) {
        TakeUpHeldRequests();
    }
    std::erase_if(_manuallyAddedNavigatables, [this](const Weak<Viewable>& entry) {
        if (!entry || !entry->GetView()) {
            return true;
        }
        const Ptr<Element> element = Cast<Element>(entry.Get());
        if (!element || ContainsItem(_navigatableElements, element.Get())) {
            return false;
        }
        if (!IsElementNavigatable(*element)) {
            return true;
        }
        _navigatableElements.emplace_back(element);
        return false;
    });
    std::erase_if(_manuallyRemovedNavigatables, [this](const Weak<Viewable>& entry) {
        if (!entry || !entry->GetView()) {
            return true;
        }
        std::erase_if(_navigatableElements, [&](const Weak<Element>& listed) { return listed.Get() == entry.Get(); });
        return false;
    });
    _appliedAdditions = _manuallyAddedNavigatables;
    _appliedRemovals = _manuallyRemovedNavigatables;
    _requestsSinceRebuild.clear();
}

void KeyboardNavigationController::CalculatePlaceholderTooltip(Element& element) const {
    const Ptr<Placeholder> placeholder = Cast<Placeholder>(element);
    if (!placeholder || placeholder->IsAccessibilityTooltipAssigned()) {
        return;
    }
    const std::vector<std::string> tags = placeholder->GetAcceptsTags();
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const Ptr<Element> held = engine ? engine->GetPlayerHoldingElement(Model::HandType::Primary) : nullptr;
    std::string text;
    if (!tags.empty() && held && Helpers::Extensions::ViewableTagExtensions::ContainsAnyTag(*held, tags)) {
        text = SpokenPhrase::Translated(TagsPlacementFormat, held->GetDefaultTooltip());
    } else if (!tags.empty()) {
        text = Format(TagsPlacementFormat, Text::Join(" or ", tags));
    }
    if (!text.empty() && text != placeholder->GetAccessibilityTooltip()) {
        placeholder->SetAccessibilityTooltip(text);
    }
}

// The current task

void KeyboardNavigationController::CheckCurrentTask() {
    if (_isCurrentTaskNeedsUpdate) {
        return;
    }
    _isCurrentTaskNeedsUpdate = true;
    Finally done{[this] { _isCurrentTaskNeedsUpdate = false; }};
    ClearWatchedGUIButtons();
    ClearWatchedTables();
    const Ptr<ViewModels::Mission> mission = _currentMission;
    if (CalculateIsPopupShown(nullptr) || !mission || !mission->GetTasks()) {
        return;
    }
    const auto available = mission->GetTasks()->GetAvailableList();
    if (!available || available->GetCount() == 0) {
        return;
    }
    const Ptr<ViewModels::Task> task = available->GetItem(0);
    std::vector<Ptr<Element>> taskElements;
    if (const std::vector<std::string> ids = task->GetNavigatables(); !ids.empty()) {
        _isNavigatablesSpecifiedFromTask = true;
        const Ptr<Interfaces::IEngine> engine = _engineRoot;
        const auto lookup = engine ? engine->GetLookup() : nullptr;
        _currentTaskRelatedGUIButtons.clear();
        std::vector<Ptr<Element>> owners;
        for (const auto& id : ids) {
            const Ptr<Viewable> viewable =
                lookup && lookup->ContainsKey(id) ? Cast<Viewable>(lookup->Find(id)) : nullptr;
            if (const Ptr<GUIButton> button = Cast<GUIButton>(viewable)) {
                _currentTaskRelatedGUIButtons.emplace_back(button);
                owners.push_back(button->GetParentElement());
            } else if (const Ptr<Element> element = Cast<Element>(viewable)) {
                taskElements.push_back(element);
            }
        }
        taskElements.insert(taskElements.end(), owners.begin(), owners.end());
        taskElements = Distinct(taskElements);
        CheckForElementsToWatch(taskElements);
    } else {
        _isNavigatablesSpecifiedFromTask = false;
        std::vector<Ptr<Element>> found = ExtractElementsFromAction(task->GetStartActions());
        for (const auto& more :
             {ExtractElementsFromAction(task->GetCompletedActions()),
              ExtractElementsFromCondition(Ptr<ViewModels::Conditions::Condition>(task->GetCompletedWhen()))}) {
            found.insert(found.end(), more.begin(), more.end());
        }
        std::erase_if(found, [](const Ptr<Element>& element) {
            if (!element) {
                return true;
            }
            const std::string id = Text::ToLower(element->GetId());
            return id.starts_with("kivtab") || id.starts_with("righthand");
        });
        found = Distinct(found);
        CheckForElementsToWatch(found);
        taskElements = GetFocusableChildren(found);
    }
    _currentTaskRelatedElements.clear();
    for (const auto& element : taskElements) {
        _currentTaskRelatedElements.emplace_back(element);
    }
    UpdateNavigatables();
}

// Visibility, order and selection

bool KeyboardNavigationController::VerifyElement(Ptr<Element> element) const {
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        return true;
    }
    return element && ObjectOf(*element);
}

bool KeyboardNavigationController::CanClickViaMouse(const Kelvo::Transform& target, Vector3 origin, Vector3 direction,
                                                    float maxDistance,
                                                    std::initializer_list<std::string_view> exclusions,
                                                    Ptr<const Kelvo::Transform> passedOver) {
    using Type = ViewModels::QuintorElementType;
    auto hits = Kelvo::Physics::RaycastAll(Kelvo::Ray{origin, direction}, maxDistance, Kelvo::Layers::AllMask);
    std::ranges::stable_sort(hits, {}, &Kelvo::RaycastHit::Distance);
    const int cursorLayer = Kelvo::Layers::NameToLayer("3DCursorCollider");
    for (const auto& hit : hits) {
        const Ptr<Kelvo::Collider> collider = hit.Collider;
        if (!collider || collider->GetGameObject().GetLayer() == cursorLayer) {
            continue;
        }
        const std::string name = Text::ToLower(collider->GetGameObject().GetName());
        if (std::ranges::any_of(exclusions, [&name](std::string_view prefix) { return name.starts_with(prefix); }) ||
            (passedOver && collider->GetTransform().IsChildOf(*passedOver))) {
            continue;
        }
        const Ptr<QuintorElement> component = collider->GetGameObject().GetComponent<QuintorElement>();
        if (!component) {
            continue;
        }
        const Type type = component->Type;
        if (type != Type::Element && type != Type::Container && type != Type::Placeholder) {
            continue;
        }
        return &component->GetTransform() == &target;
    }
    return false;
}

void KeyboardNavigationController::CheckIfElementsAreBlocked() {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (!camera) {
        return;
    }
    const Vector3 origin = camera->ViewportToWorldPoint({0.5f, 0.5f, 0.5f});
    const auto exclusions = {std::string_view("kivtab"), std::string_view("3dclickcollider")};
    // The held tablet hides nothing of the room, whatever its artist named it: the list is built when the tablet is
    // put away, while it still stands in front of the eye, and nothing builds it again once it is down.
    const Ptr<ViewModels::Hand> hand = GetKivtabHand();
    const Ptr<Element> tablet = hand ? hand->GetCurrentElement() : nullptr;
    const Ptr<Kelvo::GameObject> tabletObject = tablet ? ObjectOf(*tablet) : nullptr;
    const Ptr<const Kelvo::Transform> passedOver = tabletObject ? &tabletObject->GetTransform() : nullptr;
    const auto sees = [&](const Kelvo::Transform& target, Vector3 point) {
        const Vector3 toPoint = point - origin;
        return CanClickViaMouse(target, origin, toPoint.Normalized(), toPoint.Magnitude(), exclusions, passedOver);
    };
    std::erase_if(_navigatableElements, [&](const Weak<Element>& entry) -> bool {
        const Ptr<Element> element = entry;
        // What a hand holds stands before the eye, whatever the hand's own colliders cover of it.
        if (!element || Is<Placeholder>(*element) || element->GetParentContainer() || IsInAHand(*element)) {
            return false;
        }
        const Ptr<Views::ElementView> view = ElementViewOf(*element);
        const Ptr<Kelvo::Transform> target = view ? view->GetTransform() : nullptr;
        if (!target) {
            return true;
        }
        if (sees(*target, Helpers::Extensions::KelvoExtensions::GetBoundsCenter(&target->GetGameObject()))) {
            return false;
        }
        const Ptr<Kelvo::Collider> collider = view->GetCollider();
        if (!collider) {
            return true;
        }
        const Kelvo::Bounds bounds = collider->GetBounds();
        const Vector3 min = bounds.Min();
        const Vector3 max = bounds.Max();
        const std::array<Vector3, 8> corners{{{min.x, min.y, min.z},
                                              {max.x, min.y, min.z},
                                              {max.x, min.y, max.z},
                                              {min.x, min.y, max.z},
                                              {min.x, max.y, min.z},
                                              {max.x, max.y, min.z},
                                              {max.x, max.y, max.z},
                                              {min.x, max.y, max.z}}};
        return std::ranges::none_of(
            corners, [&](Vector3 corner) { return sees(*target, bounds.Center + (corner - bounds.Center) * 0.95f); });
    });
}

void KeyboardNavigationController::SortNavigateablesLeftToRight() {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (!camera) {
        return;
    }
    std::vector<std::pair<float, Weak<Element>>> keyed;
    for (const auto& entry : _navigatableElements) {
        const std::optional<Vector3> centre = entry ? CentreOf(*entry) : std::nullopt;
        keyed.emplace_back(centre ? std::ceil(AngleAcross(*camera, *centre)) : 0.0f, entry);
    }
    std::ranges::stable_sort(keyed, std::less<>{}, &std::pair<float, Weak<Element>>::first);
    // What the hands hold turns with the view, so it stands after the bench's things whichever way the view turns.
    std::ranges::stable_partition(keyed, [](const std::pair<float, Weak<Element>>& entry) {
        const Ptr<Element> element = entry.second;
        return !element || !IsInAHand(*element);
    });
    _navigatableElements.clear();
    for (auto& [key, element] : keyed) {
        _navigatableElements.push_back(std::move(element));
    }
}

Ptr<KeyboardNavigationController::Element> KeyboardNavigationController::GetCameraFacingElement() const {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (!camera) {
        return nullptr;
    }
    Ptr<Element> best;
    float bestKey = 0;
    for (const Ptr<Element> element : _navigatableElements) {
        const std::optional<Vector3> centre = element ? CentreOf(*element) : std::nullopt;
        if (!centre) {
            continue;
        }
        const float key = std::ceil(AngleFromView(*camera, *centre));
        if (!best || key < bestKey) {
            best = element;
            bestKey = key;
        }
    }
    return best;
}

int KeyboardNavigationController::GetCenterElementIndex() const {
    const Ptr<Element> centre = GetCameraFacingElement();
    const auto found = std::ranges::find_if(
        _navigatableElements, [&centre](const Weak<Element>& entry) { return Ptr<Element>(entry) == centre; });
    return centre && found != _navigatableElements.end()
               ? static_cast<int>(std::distance(_navigatableElements.begin(), found))
               : 0;
}

bool KeyboardNavigationController::IsFlashing(const Element& element) {
    return element.IsEmphasized() || element.GetEmphasisDuration() != 0;
}

// A thing that the lab makes flash for the next step counts a moment after it began to show, though the rebuild that
// its change asked for still waits, as a place that shows where the thing just taken up goes: the learner sees it.
void KeyboardNavigationController::TakeUpWhatTheLabBeganToShow() {
    const bool isListed = std::ranges::any_of(_navigatableElements, [](const Weak<Element>& entry) {
        const Ptr<Element> element = entry;
        return element && CanReturnActOn(*element) && IsFlashing(*element);
    });
    const bool isComing = std::ranges::any_of(_watchedElements, [](const Weak<Element>& entry) {
        const Ptr<Element> element = entry;
        return element && IsFlashing(*element);
    });
    if (!isListed && isComing) {
        TakeUpWaitingRebuilds();
    }
}

// Where nothing is chosen yet at the bench, the first arrow either way chooses what the lab asks for next, as the
// learner who follows the card expects: the thing that it makes flash for the pointer too. Where the lab asks for
// nothing listed, the arrows start from the middle of the view.
std::optional<int> KeyboardNavigationController::FindAskedForElement() const {
    for (size_t index = 0; index < _navigatableElements.size(); ++index) {
        const Ptr<Element> element = _navigatableElements[index];
        if (element && CanReturnActOn(*element) && IsFlashing(*element)) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

// The place stands among the listed things where the sort would put it, after those at its own angle, and before what
// the hands hold: Right takes the first thing beyond it, Left the last thing before it or at it, such as the jar put
// back in the place that the learner chose for it.
std::optional<int> KeyboardNavigationController::FindFromThePlaceOfTheLastChoice(int step) const {
    const Ptr<Element> place = _placeOfLastChoice;
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    const std::optional<Vector3> centre = place && VerifyElement(place) ? CentreOf(*place) : std::nullopt;
    if (!camera || !centre || _navigatableElements.empty()) {
        return std::nullopt;
    }
    const float key = std::ceil(AngleAcross(*camera, *centre));
    int beyond = 0;
    for (const Ptr<Element> element : _navigatableElements) {
        const std::optional<Vector3> at = element && !IsInAHand(*element) ? CentreOf(*element) : std::nullopt;
        if (element && (!at || std::ceil(AngleAcross(*camera, *at)) > key)) {
            break;
        }
        ++beyond;
    }
    const int count = static_cast<int>(_navigatableElements.size());
    return ((step > 0 ? beyond : beyond - 1) % count + count) % count;
}

Ptr<KeyboardNavigationController::Element> KeyboardNavigationController::PlaceOf(Element& element) {
    if (const Ptr<Placeholder> holder = Cast<Placeholder>(element.GetParentElement());
        holder && !Is<ViewModels::Hand>(holder)) {
        return holder;
    }
    return &element;
}

void KeyboardNavigationController::UpdateSelectedElement() {
    if (_selectedIndex == NothingSelected) {
        return;
    }
    if (!VerifyElement(_lastSelectedElement.Get())) {
        _lastSelectedElement = nullptr;
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const Ptr<ViewModels::Player> player = engine ? engine->GetPlayer() : nullptr;
    if (player && player->IsKivtabEnlarged()) {
        RemoveAllElementHovers();
        return;
    }
    const auto found = std::ranges::find_if(_navigatableElements, [this](const Weak<Element>& entry) {
        return _lastSelectedElement && entry == _lastSelectedElement;
    });
    if (found != _navigatableElements.end()) {
        _selectedIndex = static_cast<int>(found - _navigatableElements.begin());
    } else if (_lastSelectedElement) {
        // The chosen element left the list: it goes dark, and Return presses nothing the learner did not hear named.
        PerformElementHover(_lastSelectedElement.Get(), false);
        ResetLabRoomSelection();
    } else {
        _selectedIndex = Helpers::KelvoHelper::IsKelvoAvailable() ? GetCenterElementIndex() : 0;
    }
}

bool KeyboardNavigationController::IsStillChoosable(const Element& element) const {
    const bool isListed = std::ranges::any_of(
        _navigatableElements, [&element](const Weak<Element>& entry) { return entry.Get() == &element; });
    return isListed && CanReturnActOn(element) && IsInAHand(element) == _isChoiceInAHand;
}

bool KeyboardNavigationController::IsInAHand(const Element& element) {
    return Is<ViewModels::Hand>(element.GetParentElement().Get());
}

std::vector<Ptr<ViewModels::Element>> KeyboardNavigationController::GetHeldElements() const {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const Ptr<ViewModels::Player> player = engine ? engine->GetPlayer() : nullptr;
    const Ptr<ViewModels::Hand> tabletHand = GetKivtabHand();
    const Ptr<Element> tablet = tabletHand ? tabletHand->GetCurrentElement() : nullptr;
    std::vector<Ptr<Element>> held;
    for (const Ptr<ViewModels::Hand> hand :
         {player ? player->GetRightHand() : nullptr, player ? player->GetLeftHand() : nullptr}) {
        const Ptr<Element> element = hand ? hand->GetCurrentElement() : nullptr;
        if (element && element != tablet && element->IsShown() && CanReturnActOn(*element)) {
            held.push_back(element);
        }
    }
    return held;
}

void KeyboardNavigationController::KeepOrResetTheChoice() {
    const Ptr<Element> chosen = _lastSelectedElement;
    if (!chosen || IsKivtabRaised() || !IsStillChoosable(*chosen)) {
        PerformElementHover(chosen, false);
        ResetLabRoomSelection();
        return;
    }
    const auto found = std::ranges::find_if(_navigatableElements,
                                            [&chosen](const Weak<Element>& entry) { return entry.Get() == chosen; });
    _selectedIndex = static_cast<int>(found - _navigatableElements.begin());
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        PerformElementHover(chosen, true);
    }
}

void KeyboardNavigationController::DropTheChoiceOnceGone() {
    // A click takes effect when the hand gets there, after the list was built anew: the element chosen may then be
    // in the hand, or hidden, with nothing that rebuilds the list.
    const Ptr<Element> chosen = _lastSelectedElement;
    if (chosen && _selectedIndex != NothingSelected && !_isInsideMachineUI && !IsStillChoosable(*chosen)) {
        PerformElementHover(chosen, false);
        ResetLabRoomSelection();
    }
}

bool KeyboardNavigationController::TryEnterMachine(bool fromTheEnd) {
    const Ptr<Element> last = _lastSelectedElement;
    if (!last) {
        return false;
    }
    const bool isInRange = IsInButtonOperateRange(last);
    const bool hasButtons = UpdateFocusableButtons(last, false);
    if (_isInsideMachineUI || !isInRange || !hasButtons) {
        // Buttons of a machine that is out of reach or being left would take the next move.
        ClearGUIButtons();
        return false;
    }
    _buttonIndex = fromTheEnd ? static_cast<int>(_navigatableGUIButtons.size()) - 1 : 0;
    _isEnteringMachine = true;
    SelectCurrentGUIButton();
    _isEnteringMachine = false;
    RunDelayed(2.5, &KeyboardNavigationController::RemoveLastSelectedHover);
    return true;
}

void KeyboardNavigationController::RemoveLastSelectedHover() {
    PerformElementHover(_lastSelectedElement.Get(), false);
}

void KeyboardNavigationController::SelectNextElement() {
    const bool isNothingChosen = _selectedIndex == NothingSelected || !_lastSelectedElement;
    if (isNothingChosen) {
        TakeUpWhatTheLabBeganToShow();
    }
    const std::optional<int> fromThePlace = isNothingChosen ? FindFromThePlaceOfTheLastChoice(1) : std::nullopt;
    const std::optional<int> askedFor = isNothingChosen && !fromThePlace ? FindAskedForElement() : std::nullopt;
    if (_navigatableElements.empty()) {
        return;
    }
    int index = 0;
    if (fromThePlace) {
        index = *fromThePlace;
    } else if (askedFor) {
        index = *askedFor;
    } else if (_selectedIndex == NothingSelected) {
        index = GetCenterElementIndex();
    } else {
        if (TryEnterMachine(false)) {
            return;
        }
        const int last = static_cast<int>(_navigatableElements.size()) - 1;
        index = _selectedIndex >= last ? 0 : _selectedIndex + 1;
    }
    if (const std::optional<int> shown = FirstElementToActOn(index, 1)) {
        _selectedIndex = *shown;
        SelectCurrentElement();
    }
}

void KeyboardNavigationController::SelectPreviousElement() {
    const bool isNothingChosen = _selectedIndex == NothingSelected || !_lastSelectedElement;
    if (isNothingChosen) {
        TakeUpWhatTheLabBeganToShow();
    }
    const std::optional<int> fromThePlace = isNothingChosen ? FindFromThePlaceOfTheLastChoice(-1) : std::nullopt;
    const std::optional<int> askedFor = isNothingChosen && !fromThePlace ? FindAskedForElement() : std::nullopt;
    if (_navigatableElements.empty()) {
        return;
    }
    int index = 0;
    if (fromThePlace) {
        index = *fromThePlace;
    } else if (askedFor) {
        index = *askedFor;
    } else if (_selectedIndex == NothingSelected) {
        index = GetCenterElementIndex();
    } else {
        if (TryEnterMachine(true)) {
            return;
        }
        const int count = static_cast<int>(_navigatableElements.size());
        index = std::min(count, _selectedIndex <= 0 ? count : _selectedIndex) - 1;
    }
    if (const std::optional<int> shown = FirstElementToActOn(index, -1)) {
        _selectedIndex = *shown;
        SelectCurrentElement();
    }
}

std::optional<int> KeyboardNavigationController::FirstElementToActOn(int index, int step) const {
    // The list is built anew only on its own occasions; an element that content hid since then is still on it, and
    // would be named to the learner, who can no longer see or use it. The task's elements may name what a hand
    // holds, where Return on it would press nothing: the card asks for another thing.
    const int count = static_cast<int>(_navigatableElements.size());
    for (int k = 0; k < count; ++k) {
        const int candidate = ((index + step * k) % count + count) % count;
        const Ptr<Element> element = _navigatableElements[static_cast<size_t>(candidate)];
        if (!element || CanReturnActOn(*element)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool KeyboardNavigationController::IsStillShown(const Element& element) {
    return Is<Placeholder>(element) || element.IsVisibleInHierarchy();
}

bool KeyboardNavigationController::CanReturnActOn(const Element& element) {
    if (!IsStillShown(element)) {
        return false;
    }
    if (!IsInAHand(element)) {
        return true;
    }
    // A click on what the hand holds drops it on nothing; only content that answers the click makes it do anything.
    const auto triggers = element.GetTriggers();
    return triggers && std::ranges::any_of(*triggers, [](const Ptr<ViewModels::Triggers::Trigger>& trigger) {
               const auto onClick = Cast<ViewModels::Triggers::EventTrigger>(trigger);
               return onClick && onClick->GetEvent() == Model::Enums::Event::Click;
           });
}

void KeyboardNavigationController::SelectCurrentElement() {
    const bool isAvailable = Helpers::KelvoHelper::IsKelvoAvailable();
    if (isAvailable && _lastSelectedElement) {
        PerformElementHover(_lastSelectedElement.Get(), false);
    }
    _isInsideMachineUI = false;
    const Ptr<Element> element = _navigatableElements.at(static_cast<size_t>(_selectedIndex));
    _lastSelectedElement = element;
    _isChoiceInAHand = element && IsInAHand(*element);
    // What a hand holds goes wherever the view turns: the learner stays at the place on the bench.
    if (element && !_isChoiceInAHand) {
        _placeOfLastChoice = PlaceOf(*element);
    }
    if (!VerifyElement(element) || !element) {
        return;
    }
    if (isAvailable) {
        TakeOverFromThePointer();
        PerformElementHover(element, true);
        // What a hand holds goes wherever the view turns: the view stays on the bench.
        if (!_isChoiceInAHand) {
            LightFocusElement(*element);
        }
    }
    RaiseSelected(*element);
}

// A window that takes another shape shows more or less of the view that the last choice turned to: a narrower one can
// cut off the readings of the place beside the chosen thing. The view turns to it again, for the window's new shape.
void KeyboardNavigationController::OnScreenSizeChanged() {
    const Ptr<Element> chosen = _lastSelectedElement;
    if (chosen && _selectedIndex != NothingSelected && !_isInsideMachineUI && !_isChoiceInAHand && !IsKivtabRaised() &&
        Helpers::KelvoHelper::IsKelvoAvailable()) {
        LightFocusElement(*chosen, true);
    }
}

void KeyboardNavigationController::LightFocusElement(Element& element, bool isTurnedAnyway) {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const Ptr<ViewModels::Player> player = engine ? engine->GetPlayer() : nullptr;
    const Ptr<Interfaces::IFocusManager> focus = GetFocusManager();
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    const Ptr<Kelvo::GameObject> object = ObjectOf(element);
    if (!element.IsShown() || !player || !player->IsShown() || !player->IsFreeLook() || IsCameraAnimating() || !focus ||
        !camera || !object ||
        (!isTurnedAnyway &&
         Helpers::Extensions::KelvoExtensions::IsInFieldOfView(*camera, object, FieldOfViewThreshold))) {
        return;
    }
    PerformElementHover(&element, false);
    const Weak<Element> target = &element;
    focus->LightFocus(&element, {this, [this, target] {
                                     // Only what is still chosen, by keys that still have the say, lights up again when
                                     // the turn ends.
                                     if (!IsKivtabRaised() && target && target == _lastSelectedElement &&
                                         _selectedIndex != NothingSelected && !_isInsideMachineUI &&
                                         Kelvo::UICamera::GetCurrentScheme() != Kelvo::ControlScheme::Mouse) {
                                         PerformElementHover(target.Get(), true);
                                     }
                                 }});
}

void KeyboardNavigationController::TakeOverFromThePointer() {
    Kelvo::UICamera::YieldToKeys();
}

void KeyboardNavigationController::OnPointerTookOver() {
    // What the pointer lies on is lit now: the keys' choice, lit beside it, would look chosen too, whether it is a
    // thing in the room, a button of a machine or one on the tablet. It stays the keys' choice for their next press.
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        return;
    }
    if (_lastSelectedElement) {
        PerformElementHover(_lastSelectedElement.Get(), false);
    }
    if (const Ptr<GUIButton> button = _currentGUIButton.Get(); button && VerifyGUIButton(button)) {
        PerformGUIButtonHover(button, false);
    }
    ResetPreviousKivtabObjectHighlighting(false);
}

void KeyboardNavigationController::PerformElementHover(Ptr<Element> element, bool hoverState) const {
    const Ptr<Kelvo::GameObject> object = element ? ObjectOf(*element) : nullptr;
    if (!object) {
        return;
    }
    object->SendMessage("OnHover", hoverState);
    object->SendMessage("OnTooltip", hoverState);
}

void KeyboardNavigationController::RemoveAllElementHovers() const {
    for (const Ptr<Element> element : _navigatableElements) {
        PerformElementHover(element, false);
    }
}

void KeyboardNavigationController::PerformElementClick(Element& element) {
    const Ptr<Kelvo::GameObject> object = ObjectOf(element);
    if (!object) {
        return;
    }
    if (!object->SendMessage("OnClick", Model::HandType::Primary)) {
        Helpers::Logging::DebugHelper::LogError(LogCategory::Platform,
                                                "SendMessage OnClick has no receiver: " + object->GetName());
    }
    if (_clicked.HasHandlers()) {
        _clicked(element);
    }
}

void KeyboardNavigationController::ResetLabRoomSelection() {
    RemoveAllElementHovers();
    _lastSelectedElement = nullptr;
    _selectedIndex = NothingSelected;
}

void KeyboardNavigationController::IsKivtabEnlargedChangedHandler() {
    if (IsKivtabRaised()) {
        // Raised by content, a question among them, the tablet moves as it does for Space, and its side waits for the
        // end of the movement likewise: that end clears what was chosen on it, so a button named while it rose would
        // be pressed by no Return.
        if (_kivtabHandView) {
            _isKivtabInTransition = true;
        }
        // The raised tablet covers the room: what was chosen there goes dark, and a Return meant for it as the
        // tablet rises presses nothing behind the tablet.
        PerformElementHover(_lastSelectedElement.Get(), false);
        ResetLabRoomSelection();
        _pendingLabRoomInput.clear();
        return;
    }
    UpdateNavigatables();
    ResetLabRoomSelection();
    // What was chosen on the tablet goes down with it. Kept, it would take a Return pressed while content raises the
    // tablet again, before the raise ends and anything on it is chosen anew.
    if (!IsUIPopupNavigationMode()) {
        ResetPreviousKivtabObjectHighlighting(true);
    }
    ChooseAgainWhatTheTabletCovered();
}

// A learner who raised the tablet by Space to read it, with the tap chosen for the next Return, finds the tap chosen
// and lit again once the tablet is down, as a resting pointer would still lie on it, while it can still be chosen
// there; it is not named again, as the choice shown again after a notice is not: the lab may be going on to what the
// tablet said. A tablet that the lab raised, for a question, leads on to what comes after it.
void KeyboardNavigationController::ChooseAgainWhatTheTabletCovered() {
    const Ptr<Element> chosen = std::exchange(_choiceBehindTheTablet, nullptr);
    if (!chosen || IsKivtabRaised() || IsUIPopupNavigationMode() ||
        Kelvo::UICamera::GetCurrentScheme() == Kelvo::ControlScheme::Mouse || !VerifyElement(chosen) ||
        !IsStillChoosable(*chosen)) {
        return;
    }
    const auto found = std::ranges::find_if(_navigatableElements,
                                            [&chosen](const Weak<Element>& entry) { return entry.Get() == chosen; });
    _selectedIndex = static_cast<int>(found - _navigatableElements.begin());
    _lastSelectedElement = chosen;
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        PerformElementHover(chosen, true);
    }
}

// Elements named by a task's actions and conditions

std::vector<Ptr<ViewModels::Element>> KeyboardNavigationController::ExtractElementsFromAction(
    Ptr<ViewModels::Action> action) {
    namespace Actions = ViewModels::Actions;
    if (!action) {
        return {};
    }
    if (const auto composite = Cast<Actions::CompositeAction>(action)) {
        std::vector<Ptr<Element>> found;
        if (const auto actions = composite->GetActions()) {
            for (const auto& child : *actions) {
                const auto more = ExtractElementsFromAction(child);
                found.insert(found.end(), more.begin(), more.end());
            }
        }
        return found;
    }
    if (const auto setter = Cast<Actions::Setter>(action)) {
        return {ElementOfSetter(*setter)};
    }
    // An item made in a placeholder names what the placeholder holds; made elsewhere, it names its target.
    if (const auto create = Cast<Actions::CreateItem>(action)) {
        if (const auto placeholder = Cast<Placeholder>(create->GetTargetElement())) {
            return {placeholder->GetCurrentElement()};
        }
    }
    if (const auto elementAction = Cast<Actions::ElementAction>(action)) {
        return {elementAction->GetTargetElement()};
    }
    if (const auto wait = Cast<Actions::ElementWaitAction>(action)) {
        return {wait->GetTargetElement()};
    }
    if (const auto move = Cast<Actions::MoveTo>(action)) {
        return {move->GetElement()};
    }
    return {};
}

Ptr<ViewModels::Element> KeyboardNavigationController::ElementOfSetter(ViewModels::Actions::Setter& setter) {
    const std::string text = setter.GetTargetBindingString();
    if (text.find("ElementId") == std::string::npos) {
        return nullptr;
    }
    const std::optional<std::string> id = Helpers::Ploma::BindingHelper::TryGetBindingParameter("ElementId", text);
    const Ptr<Core::DependencyObject> context = setter.GetDataContext();
    const auto lookup = context ? context->GetLookup() : nullptr;
    if (!id || id->empty() || !lookup) {
        return nullptr;
    }
    const Ptr<Core::DependencyObject> found = lookup->Find(*id);
    if (const Ptr<Element> element = Cast<Element>(found)) {
        return element;
    }
    const Ptr<ViewModels::GUIBase> gui = Cast<ViewModels::GUIBase>(found);
    if (!gui) {
        return nullptr;
    }
    const Ptr<ViewModels::GUI::GUIScreen> screen = gui->GetParent<ViewModels::GUI::GUIScreen>();
    if (!screen) {
        throw PlatformException("KeyboardNavigationController: GUIScreen Parent Not Found! {0} - {1}",
                                gui->RuntimeType().GetName(), gui->GetId());
    }
    const Ptr<ViewModels::Screen> sceneScreen = screen->GetScreen();
    if (!sceneScreen) {
        throw PlatformException("KeyboardNavigationController: Screen Not Found! {0} - {1}",
                                screen->RuntimeType().GetName(), screen->GetId());
    }
    return sceneScreen->GetParentElement();
}

std::vector<Ptr<ViewModels::Element>> KeyboardNavigationController::ExtractElementsFromCondition(
    Ptr<ViewModels::Conditions::Condition> condition) {
    namespace Conditions = ViewModels::Conditions;
    namespace Bindings = Core::MarkupExtensions::Bindings;
    if (!condition) {
        return {};
    }
    if (const auto composite = Cast<Conditions::CompositeCondition>(condition)) {
        std::vector<Ptr<Element>> found;
        if (const auto conditions = composite->GetConditions()) {
            for (const auto& child : *conditions) {
                const auto more = ExtractElementsFromCondition(child);
                found.insert(found.end(), more.begin(), more.end());
            }
        }
        return found;
    }
    const auto data = Cast<Conditions::DataCondition>(condition);
    const auto binding = data ? Cast<Bindings::Binding>(data->GetTargetMarkupExtension()) : nullptr;
    if (!binding) {
        return {};
    }
    const auto isStateFragment = [](const std::string& fragment) {
        const std::string lower = Text::ToLower(fragment);
        return lower == "isfocused" || lower == "activestates";
    };
    const auto& nodes = binding->GetNodesForVisiting();
    if (std::ranges::none_of(nodes, [&](const auto& node) { return isStateFragment(node->GetPathFragment()); })) {
        return {};
    }
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (isStateFragment((*node)->GetPathFragment())) {
            continue;
        }
        const Ptr<Element> element = (*node)->GetValue().TryAs<Ptr<Element>>().value_or(nullptr);
        if (element) {
            Helpers::Logging::DebugHelper::Log(LogCategory::General,
                                               Format("Found Element from Condition {0}", element->GetId()));
            return {element};
        }
        break;
    }
    return {};
}

} // namespace Zemra::Zarar::Accessibility
