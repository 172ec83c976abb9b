/*
 * Keeps states, tags and clickable scene objects in step with what the author selects and focuses.
 * StateManager switches state groups for a selection, while the three services attach their
 * handlers in Initialize and detach them in Destroy. TagService and ViewableInputService read the
 * engine's lookup once and then follow its events. ViewableInputService has its factory put input
 * components on scene objects, and BuilderFocusService finds those components again through the
 * view to switch whether they can be clicked. A viewable that has no component yet is therefore
 * passed over when the focus changes.
 */
#include "authoring/services/SelectionServices.h"

#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/remote/ViewableInputFactory.h"
#include "authoring/remote/ViewableInputHelper.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Builder::Managers {

namespace {

// A state outside any group has nothing to switch and leaves no entry in affected.
void GoTo(std::vector<Weak<ViewModels::StateGroup>>& affected, ViewModels::State& state) {
    const Ptr<ViewModels::StateGroup> group = state.GetParent<ViewModels::StateGroup>();
    if (!group) {
        return;
    }
    group->GotoState(&state);
    affected.emplace_back(group);
}

// The first default in list order wins. Null means that the group has no state list or no default
// in it, and UpdateStatesFor passes that null on to GotoState.
Ptr<ViewModels::State> DefaultStateOf(const ViewModels::StateGroup& group) {
    if (const Ptr<ViewModels::Collections::StateCollection> states = group.GetStates()) {
        for (const Ptr<DependencyObject>& item : states->GetBaseItems()) {
            const Ptr<ViewModels::State> state = Cast<ViewModels::State>(item);
            if (state && state->IsDefault()) {
                return state;
            }
        }
    }
    return nullptr;
}

} // namespace

// Works from the selection outwards. If the selection lies in state B of group H, which itself
// lies in state A of group G, then H goes to B, G goes to A, and both are remembered. Selecting
// something directly in A next remembers G alone, so H returns to its default. A null selection
// sends every remembered group that still exists back.
void StateManager::UpdateStatesFor(Ptr<IViewModel> viewModel) {
    std::vector<Weak<ViewModels::StateGroup>> affected;
    if (viewModel) {
        if (const Ptr<ViewModels::State> state = Cast<ViewModels::State>(viewModel)) {
            GoTo(affected, *state);
        }
        // The search starts above the view model, which is why a selected state is handled on its
        // own before the loop.
        for (Ptr<ViewModels::State> enclosing = viewModel->GetParent<ViewModels::State>(); enclosing;
             enclosing = enclosing->GetParent<ViewModels::State>()) {
            GoTo(affected, *enclosing);
        }
    }
    for (const Weak<ViewModels::StateGroup>& previous : _affectedStateGroups) {
        const Ptr<ViewModels::StateGroup> group = previous;
        // Groups that still surround the selection are left out, as resetting them would undo the
        // switch just made. The references are weak, so a group that is gone is skipped.
        if (group && std::find(affected.begin(), affected.end(), previous) == affected.end()) {
            group->GotoState(DefaultStateOf(*group));
        }
    }
    _affectedStateGroups = std::move(affected);
}

} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::Services {

void TagService::Describe(TypeBuilder<TagService>& /*type*/) {}

void TagService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void TagService::Initialize() {
    // Values already in the lookup are read here, since the add event reports later ones.
    CollectTags();
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild += {this, &TagService::LookupOnItemAdd};
    }
    DependencyObject::AddGlobalHandler({this, &TagService::DependencyObjectGlobalPropertyChangedHandler});
    // Set even without a lookup, because the global property handler is attached either way and
    // Destroy has to remove it.
    _isSubscribed = true;
}

void TagService::Destroy() {
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild -= {this, &TagService::LookupOnItemAdd};
    }
    DependencyObject::RemoveGlobalHandler({this, &TagService::DependencyObjectGlobalPropertyChangedHandler});
}

void TagService::Refresh() {
    // The other paths only add tags, so clearing first is what lets tags no longer in use drop
    // out.
    _tags.Clear();
    CollectTags();
}

void TagService::AddTags(const std::optional<std::vector<std::string>>& tags) {
    if (!tags) {
        return;
    }
    for (const std::string& tag : *tags) {
        _tags.Add(tag);
    }
}

void TagService::CollectTags() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (!lookup) {
        return;
    }
    for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
        if (value) {
            AddTagsOf(*value);
        }
    }
}

void TagService::AddTagsOf(DependencyObject& value) {
    if (const Ptr<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(&value)) {
        AddTags(viewable->GetTags());
    }
    // Not an alternative to the test above: a value that is both a viewable and a placeholder
    // contributes its own tags and the accepted ones.
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&value)) {
        AddTags(placeholder->GetAcceptsTags());
    }
}

void TagService::LookupOnItemAdd(const std::string& /*key*/, DependencyObject& value) {
    AddTagsOf(value);
}

void TagService::DependencyObjectGlobalPropertyChangedHandler(DependencyObject& /*sender*/,
                                                              const DependencyPropertyChangedEventArgs& change) {
    // The sender is not looked at, so objects outside the lookup count too. Just the new value is
    // added: after a change from {a} to {b} the catalogue holds both a and b.
    if (&change.Property != &ViewModels::Viewable::TagsProperty &&
        &change.Property != &ViewModels::Placeholder::AcceptsTagsProperty) {
        return;
    }
    AddTags(change.NewValue.As<std::vector<std::string>>());
}

using Managers::ViewableInputCreation::ViewableInputFactory;
using ViewModels::Viewable;

namespace {

bool IsNeverSelected(Zarar::Interfaces::IEngine& engine, const Viewable& viewable) {
    if (Is<ViewModels::State>(viewable) || Is<ViewModels::StateGroup>(viewable) || Is<ViewModels::Player>(viewable) ||
        Is<ViewModels::GUI::GUITooltip3D>(viewable) || viewable.GetForceTreatAsNonPersistent()) {
        return true;
    }
    const Ptr<ViewModels::Element> itemsRoot = engine.GetItemsRoot();
    if (!itemsRoot) {
        return false;
    }
    // The walk starts at the viewable itself, so the items root is ruled out along with everything
    // below it. Both sides are compared as DependencyObject, because pointers to different bases
    // of one object need not be equal.
    for (Ptr<const IViewModel> current = &viewable; current; current = current->GetParent()) {
        if (&current->AsDependencyObject() == itemsRoot.Get()) {
            return true;
        }
    }
    return false;
}

Ptr<Views::ViewableView> ViewOf(const Viewable& viewable) {
    return Cast<Views::ViewableView>(viewable.GetView());
}

} // namespace

void ViewableInputService::Describe(TypeBuilder<ViewableInputService>& /*type*/) {}

void ViewableInputService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
    // Initialize and Destroy use the factory without a null check, so Init has to come before them
    // and ReleaseReferences after Destroy.
    _factory = Make<ViewableInputFactory>(builder);
}

void ViewableInputService::ReleaseReferences() {
    _factory = nullptr;
    Super::ReleaseReferences();
}

void ViewableInputService::Initialize() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    // Without a lookup no handler is attached and _isSubscribed stays false, so Destroy stops
    // after removing the components.
    if (!lookup) {
        return;
    }
    for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
        if (const Ptr<Viewable> viewable = Cast<Viewable>(value)) {
            AddViewableInputComponent(*viewable);
        }
    }
    lookup->ItemAddedToSelfOrChild += {this, &ViewableInputService::OnItemAddHandler};
    lookup->ItemRemovedFromSelfOrChild += {this, &ViewableInputService::OnItemRemovedHandler};
    _isSubscribed = true;
}

void ViewableInputService::Destroy() {
    // Done before the subscription check, because components can also have been added through the
    // public AddViewableInputComponent.
    _factory->RemoveViewableInputComponents();
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild -= {this, &ViewableInputService::OnItemAddHandler};
        lookup->ItemRemovedFromSelfOrChild -= {this, &ViewableInputService::OnItemRemovedHandler};
    }
}

void ViewableInputService::OnItemAddHandler(const std::string& /*key*/, DependencyObject& value) {
    if (const Ptr<Viewable> viewable = Cast<Viewable>(&value)) {
        AddViewableInputComponent(*viewable);
    }
}

void ViewableInputService::OnItemRemovedHandler(const std::string& /*key*/, DependencyObject& value) {
    if (const Ptr<Viewable> viewable = Cast<Viewable>(&value)) {
        _factory->RemoveViewableInputComponent(*viewable);
    }
}

// Tries at once and otherwise leaves a one-shot handler that calls back in here, so a viewable can
// take several attempts. An element may first wait for Shown and, if the factory still fails, for
// the scene object of its view.
void ViewableInputService::AddViewableInputComponent(Viewable& viewable) {
    // The test for known viewables makes repeated calls harmless: one the factory already knows is
    // neither added again nor waited for.
    if (IsNeverSelected(GetEngine(), viewable) || _factory->IsKnown(viewable)) {
        return;
    }
    if (_factory->AddViewableInputComponent(viewable)) {
        return;
    }
    WaitForGameObject(viewable);
}

// One one-shot handler per attempt, for the first event that can bring the scene object.
void ViewableInputService::WaitForGameObject(Viewable& viewable) {
    // The cases go from specific to general. An element that is already created does not match
    // here and falls through to its view at the end.
    if (const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(&viewable);
        element && !element->IsCreated()) {
        element->Shown += {this, &ViewableInputService::OnElementShown};
        return;
    }
    // A scene waits for its next start of showing without a test whether it is shown now; a
    // LoaderScene goes on to the view instead.
    if (const Ptr<ViewModels::Scene> scene = Cast<ViewModels::Scene>(&viewable);
        scene && !Is<ViewModels::LoaderScene>(scene)) {
        scene->OnSceneStartsShowing += {this, &ViewableInputService::OnSceneStartsShowing};
        return;
    }
    if ((Is<ViewModels::Screen>(viewable) || Is<ViewModels::GUIBase>(viewable)) && !viewable.IsShown()) {
        viewable.AddHandler(Viewable::IsShownProperty, {this, &ViewableInputService::OnIsShownChanged});
        return;
    }
    // Reached by whatever none of the cases above took, such as a screen that is already shown.
    // Without a ViewableView there is nothing to listen to, and the attempt ends with no handler.
    if (const Ptr<Views::ViewableView> view = ViewOf(viewable)) {
        view->AddHandler(Views::ViewableView::GameObjectProperty, {this, &ViewableInputService::OnGameObjectChanged});
    }
}

void ViewableInputService::OnElementShown(ViewModels::Element& element) {
    // The handler comes off before the retry, because the retry may attach a new one; removing it
    // afterwards could take away that new wait. The other one-shot handlers keep the same order.
    element.Shown -= {this, &ViewableInputService::OnElementShown};
    AddViewableInputComponent(element);
}

void ViewableInputService::OnSceneStartsShowing(ViewModels::Scene& scene) {
    scene.OnSceneStartsShowing -= {this, &ViewableInputService::OnSceneStartsShowing};
    AddViewableInputComponent(scene);
}

void ViewableInputService::OnIsShownChanged(DependencyObject& sender,
                                            const DependencyPropertyChangedEventArgs& /*change*/) {
    // Any change of IsShown leads to a retry, whatever the new value is.
    sender.RemoveHandler(Viewable::IsShownProperty, {this, &ViewableInputService::OnIsShownChanged});
    AddViewableInputComponent(CastOrThrow<Viewable>(sender));
}

void ViewableInputService::OnGameObjectChanged(DependencyObject& sender,
                                               const DependencyPropertyChangedEventArgs& /*change*/) {
    Views::ViewableView& view = CastOrThrow<Views::ViewableView>(sender);
    view.RemoveHandler(Views::ViewableView::GameObjectProperty, {this, &ViewableInputService::OnGameObjectChanged});
    const Ptr<Kelvo::GameObject> object = view.GetGameObject();
    // The new value may be null, or the object may already carry the component; in both cases
    // nothing is added.
    if (object && !object->GetComponent<Components::ViewableInput>()) {
        AddViewableInputComponent(view.GetViewable());
    }
}

void BuilderFocusService::Describe(TypeBuilder<BuilderFocusService>& /*type*/) {}

void BuilderFocusService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void BuilderFocusService::Initialize() {
    const Ptr<Zarar::Interfaces::IFocusManager> focusManager = GetEngine().GetFocusManager();
    if (!focusManager) {
        return;
    }
    // Remembered so that Destroy detaches from the very object attached to here, without asking
    // the engine again.
    _focusManager = &focusManager->AsDependencyObject();
    // The immediate first call covers an object that was focused before this service started.
    _focusManager->AddHandlerAndInvokeOnce(Zarar::Core::FocusManager::FocusedObjectProperty,
                                           {this, &BuilderFocusService::FocusedElementChangedHandler});
}

void BuilderFocusService::Destroy() {
    if (const Ptr<DependencyObject> focusManager = _focusManager) {
        focusManager->RemoveHandler(Zarar::Core::FocusManager::FocusedObjectProperty,
                                    {this, &BuilderFocusService::FocusedElementChangedHandler});
    }
    _focusManager = nullptr;
}

void BuilderFocusService::FocusedElementChangedHandler(DependencyObject& /*sender*/,
                                                       const DependencyPropertyChangedEventArgs& change) {
    // Both ends of the move are judged afresh: the object left behind may become clickable again,
    // and the newly focused one must stop being so.
    Reevaluate(change.OldValue);
    Reevaluate(change.NewValue);
}

void BuilderFocusService::Reevaluate(const Kit::Value& focusedObject) {
    // An empty value, as when nothing was focused before, or an object that is no Viewable is
    // ignored.
    const Ptr<Viewable> viewable = focusedObject.Is<Viewable>() ? focusedObject.As<Ptr<Viewable>>() : nullptr;
    if (!viewable) {
        return;
    }
    if (const Ptr<Components::ViewableInput> input = GetViewableInput(*viewable)) {
        // The answer is filed under this service's own vote source.
        input->SetIsClickable(Components::ViewableInput::VoteSourceBuilderFocusService, IsClickable(*viewable));
    }
}

// The focus rule comes first and overrides visibility. With a drawer focused inside a cabinet,
// both focusable and no surface between them, the drawer fails as the focused object and the
// cabinet as its parent, while a visible handle in the drawer stays clickable.
bool BuilderFocusService::IsClickable(Viewable& viewable) const {
    const Ptr<Zarar::Interfaces::IFocusManager> focusManager = GetEngine().GetFocusManager();
    const Ptr<ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
    if (const Ptr<ViewModels::Focusable> focusable = Cast<ViewModels::Focusable>(&viewable);
        focusable && (focusable == focused || IsChildOfFocusable(focused, *focusable))) {
        return false;
    }
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&viewable);
        placeholder && !Components::ViewableInputHelper::CanBeSelected(*placeholder)) {
        return false;
    }
    // An object that the builder shows as transparent counts as clickable even when it is not
    // visible in the hierarchy.
    return viewable.IsVisibleInHierarchy() || IsTransparent(viewable);
}

// Climbs the focusable parents of child, so child itself does not count as its own child. A null
// child, meaning that nothing is focused, gives false.
bool BuilderFocusService::IsChildOfFocusable(Ptr<ViewModels::Focusable> child, const ViewModels::Focusable& focusable) {
    if (!child) {
        return false;
    }
    for (Ptr<ViewModels::Focusable> parent = child->GetParent<ViewModels::Focusable>(); parent;
         parent = parent->GetParent<ViewModels::Focusable>()) {
        // A surface ends the climb, so what lies on it does not count as part of the furniture
        // below. As this test precedes the comparison, the answer is also false when focusable is
        // itself a surface.
        if (Is<ViewModels::Surface>(parent)) {
            return false;
        }
        if (parent == &focusable) {
            return true;
        }
    }
    return false;
}

bool BuilderFocusService::IsTransparent(const Viewable& viewable) {
    const Ptr<Components::ViewableInput> input = GetViewableInput(viewable);
    // The binding sits on the same scene object as the input component, so a viewable without that
    // component counts as not transparent.
    const Ptr<Components::BuilderElementVisibilityBinding> binding =
        input ? input->GetGameObject().GetComponent<Components::BuilderElementVisibilityBinding>() : nullptr;
    return binding && binding->IsInTransparentState();
}

// Null if any link is absent: the view, its scene object or the component on it. Callers have to
// expect that, since components may arrive long after the view model.
Ptr<Components::ViewableInput> BuilderFocusService::GetViewableInput(const Viewable& viewable) {
    const Ptr<Views::ViewableView> view = ViewOf(viewable);
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    return object ? object->GetComponent<Components::ViewableInput>() : nullptr;
}

} // namespace Zemra::Zarar::Builder::Services
