/*
 * Places an input component on the scene objects of view models and keeps it matched to their
 * state. The factory picks a strategy by the view model's kind; the strategy readies a collider,
 * adds the component, subscribes to its pointer events and follows the view model's properties.
 * The factory then records the pair in a map that it shares with its strategies. Hiding destroys
 * the component but keeps the map entry, so that showing again can fill it, while destruction of
 * the view model removes both. Pointer events come back to the strategy and leave as scene
 * activity notifications. Init has to run before view models are added.
 */
#include "authoring/remote/ViewableInputFactory.h"

#include "authoring/helpers/PostLoadProcessors.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/remote/ViewableInputHelper.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "model/values/Vector2.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

using Components::ViewableInput;
using Components::ViewableInputHelper::GetGameObjectByViewable;
using ViewModels::Viewable;
using Zarar::Core::Exceptions::PlatformException;

namespace Notifications = Builder::Helpers::SceneActivityNotificationHelper;

bool ViewableInputMap::Contains(const Viewable& viewable) const {
    // The keys are references to non-const view models, so a const one must be cast to be looked
    // up; the lookup itself does not change it.
    return _entries.Contains(const_cast<Viewable*>(&viewable));
}

// Null has two meanings here: the view model is unknown, or it is known but has no live component
// at the moment. Callers that must tell the two apart ask Contains.
Ptr<ViewableInput> ViewableInputMap::Find(const Viewable& viewable) const {
    const Weak<ViewableInput>* input = _entries.Find(const_cast<Viewable*>(&viewable));
    return input ? Ptr<ViewableInput>(*input) : nullptr;
}

void ViewableInputMap::Add(Viewable& viewable, Ptr<ViewableInput> input) {
    if (Contains(viewable)) {
        throw ArgumentException("An item with the same key has already been added. Key: {0}", viewable.GetId());
    }
    _entries.Add(&viewable, input);
}

// Does nothing for an unknown view model, so a strategy can change the value of an entry but
// cannot bring back one that the factory removed.
void ViewableInputMap::Replace(Viewable& viewable, Ptr<ViewableInput> input) {
    if (Weak<ViewableInput>* entry = _entries.Find(&viewable)) {
        *entry = input;
    }
}

void ViewableInputMap::Remove(const Viewable& viewable) {
    _entries.Remove(const_cast<Viewable*>(&viewable));
}

// Null on an empty map, which is what ends the loop in RemoveViewableInputComponents.
Ptr<Viewable> ViewableInputMap::First() const {
    return _entries.IsEmpty() ? nullptr : Ptr<Viewable>(_entries.begin()->first);
}

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation::FactoryStrategies {

using Components::ViewableInput;
using Components::ViewableInputHelper::GetGameObjectByViewable;
using ViewModels::Viewable;
using Zarar::Core::Exceptions::PlatformException;

namespace {

bool IsCommandHeld() {
    using Kelvo::KeyCode;
    for (const KeyCode key :
         {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftCommand, KeyCode::RightCommand}) {
        if (Kelvo::Input::GetKey(key)) {
            return true;
        }
    }
    return false;
}

bool IsShiftHeld() {
    return Kelvo::Input::GetKey(Kelvo::KeyCode::LeftShift) || Kelvo::Input::GetKey(Kelvo::KeyCode::RightShift);
}

// Null when the view model's view is not a ViewableView; the handlers that follow a change of the
// scene object are then left out.
Ptr<Views::ViewableView> ViewOf(const Viewable& viewable) {
    return Cast<Views::ViewableView>(viewable.GetView());
}

} // namespace

void ViewableFactoryStrategy::Init(Interfaces::IBuilder& builder, ViewableInputMap& viewableInputs) {
    _builder = &builder;
    _viewableInputs = &viewableInputs;
}

// Tests the vetoes first and visibility last, so a focused object is refused even while it is
// visible. A missing engine or focus manager counts as nothing being focused.
bool ViewableFactoryStrategy::IsClickable(Viewable& viewable) {
    if (const Ptr<ViewModels::Focusable> focusable = Cast<ViewModels::Focusable>(&viewable)) {
        const Ptr<Zarar::Interfaces::IEngine> engine = viewable.GetEngineRoot();
        const Ptr<Zarar::Interfaces::IFocusManager> focusManager = engine ? engine->GetFocusManager() : nullptr;
        const Ptr<ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
        // Focusing an object on a surface also refuses the objects above it. With a box focused on
        // a table, both the box and the table return false, and a lamp beside the box goes on to
        // the tests below.
        if (focused && (focused == focusable || focusable->IsParentOnSurface(focused))) {
            return false;
        }
    }
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&viewable);
        placeholder && !Components::ViewableInputHelper::CanBeSelected(*placeholder)) {
        return false;
    }
    if (viewable.IsVisibleInHierarchy()) {
        return true;
    }
    const Ptr<Kelvo::GameObject> gameObject = GetGameObjectByViewable(&viewable);
    const Ptr<Components::BuilderElementVisibilityBinding> binding =
        gameObject ? gameObject->GetComponent<Components::BuilderElementVisibilityBinding>() : nullptr;
    // A view model that is hidden in the hierarchy can still be clicked if its object has the
    // binding and that is in its transparent state. Without an object or a binding the answer is
    // false.
    return binding && binding->IsInTransparentState();
}

Ptr<ViewableInput> ViewableFactoryStrategy::AddViewableInputComponent(Viewable& viewable) {
    const Ptr<Kelvo::GameObject> gameObject = GetGameObjectByViewable(&viewable);
    if (!gameObject) {
        return nullptr;
    }
    // Kept apart from AttachHandlers on purpose: those handlers come off whenever the component is
    // destroyed, while this one must outlive hiding, because it is what creates the component anew
    // when the view model shows again.
    viewable.AddHandler(Viewable::IsShowingProperty, {this, &ViewableFactoryStrategy::OnIsShowingChanged});
    return &CreateAndSetupViewableInput(*gameObject, viewable);
}

void ViewableFactoryStrategy::RemoveViewableInputComponent(Viewable& viewable, Ptr<ViewableInput> input) {
    // A hidden view model has no live component, and its other handlers came off when it was
    // hidden, so only the subscriptions below are left to undo. This overload does not touch the
    // map, from which the factory has already taken the entry.
    if (IsAlive(input)) {
        DestroyViewableInput(*input, viewable);
    }
    viewable.RemoveHandler(Viewable::IsShowingProperty, {this, &ViewableFactoryStrategy::OnIsShowingChanged});
    // A scene may be removed after IsShowing turned true but before it starts to show. Its
    // one-time handler is then still waiting and would otherwise place a component for a scene
    // that is no longer known.
    if (const Ptr<ViewModels::Scene> scene = Cast<ViewModels::Scene>(&viewable)) {
        scene->OnSceneStartsShowing -= {this, &ViewableFactoryStrategy::OnSceneStartsShowing};
    }
}

// The order matters. The collider comes before the component, and AttachHandlers comes last
// because it casts votes at once, which need the component to be on the object and set up. The
// caller stores the result in the map.
ViewableInput& ViewableFactoryStrategy::CreateAndSetupViewableInput(Kelvo::GameObject& gameObject, Viewable& viewable) {
    UpdateGameObjectCollider(viewable, gameObject);
    ViewableInput& input = gameObject.GetOrAddComponent<ViewableInput>();
    input.Initialize(GetBuilder());
    input.SetViewable(&viewable);
    Subscribe(input);
    AttachHandlers(viewable);
    return input;
}

// For the paths that start from a view model alone; the scene object must exist by then, which is
// why scenes wait for OnSceneStartsShowing before they get here.
ViewableInput& ViewableFactoryStrategy::CreateAndSetupViewableInput(Viewable& viewable) {
    const Ptr<Kelvo::GameObject> gameObject = GetGameObjectByViewable(&viewable);
    if (!gameObject) {
        throw PlatformException("Can't find GameObject for {0}", viewable.GetId());
    }
    return CreateAndSetupViewableInput(*gameObject, viewable);
}

void ViewableFactoryStrategy::DestroyViewableInput(ViewableInput& input, Viewable& viewable) {
    // The virtual call also takes off what the derived strategies attached, so no property change
    // can reach a handler that expects the component after it is gone.
    DetachHandlers(viewable);
    Unsubscribe(input);
    // At once: a view model shown again in the same frame must get a new component, not the one on its way out.
    input.DestroyImmediate();
}

// Throws for an unknown view model and also for one whose component is already gone, so it must be
// called once per live component.
void ViewableFactoryStrategy::DestroyViewableInput(Viewable& viewable) {
    const Ptr<ViewableInput> input = GetViewableInputs().Find(viewable);
    if (!IsAlive(input)) {
        throw PlatformException("ViewableInput does not exist for {0}", viewable.GetId());
    }
    DestroyViewableInput(*input, viewable);
    // The key stays with a null value. Contains therefore remains true, and the next Replace can
    // store a new component.
    GetViewableInputs().Replace(viewable, nullptr);
}

void ViewableFactoryStrategy::AttachHandlers(Viewable& viewable) {
    // Invoking the handler once casts the factory's first vote right away; a plain AddHandler
    // would leave the component without that vote until the visibility next changed.
    viewable.AddHandlerAndInvokeOnce(Viewable::IsVisibleInHierarchyProperty,
                                     {this, &ViewableFactoryStrategy::OnIsVisibleInHierarchyChanged});
    if (const Ptr<Views::ViewableView> view = ViewOf(viewable)) {
        view->AddHandler(Views::ViewableView::GameObjectProperty,
                         {this, &ViewableFactoryStrategy::OnGameObjectChanged});
    }
}

void ViewableFactoryStrategy::DetachHandlers(Viewable& viewable) {
    viewable.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                           {this, &ViewableFactoryStrategy::OnIsVisibleInHierarchyChanged});
    if (const Ptr<Views::ViewableView> view = ViewOf(viewable)) {
        view->RemoveHandler(Views::ViewableView::GameObjectProperty,
                            {this, &ViewableFactoryStrategy::OnGameObjectChanged});
    }
}

void ViewableFactoryStrategy::UpdateGameObjectCollider(Viewable& /*viewable*/, Kelvo::GameObject& gameObject) {
    // An existing collider is left as it is, including its size and whether it is enabled.
    if (!gameObject.GetComponent<Kelvo::Collider>()) {
        Zarar::Helpers::Extensions::KelvoExtensions::AddBoxCollider(gameObject);
    }
}

void ViewableFactoryStrategy::OnIsShowingChanged(DependencyObject& sender,
                                                 const DependencyPropertyChangedEventArgs& /*change*/) {
    Viewable& viewable = CastOrThrow<Viewable>(sender);
    if (!viewable.IsShowing()) {
        DestroyViewableInput(viewable);
        return;
    }
    // A scene's objects are there only once it starts to show; the loader scene has none of its own.
    if (const Ptr<ViewModels::Scene> scene = Cast<ViewModels::Scene>(&viewable);
        scene && &scene->RuntimeType() != &TypeOf<ViewModels::LoaderScene>()) {
        scene->OnSceneStartsShowing += {this, &ViewableFactoryStrategy::OnSceneStartsShowing};
        return;
    }
    GetViewableInputs().Replace(viewable, &CreateAndSetupViewableInput(viewable));
}

void ViewableFactoryStrategy::OnSceneStartsShowing(ViewModels::Scene& scene) {
    // The handler serves one showing only. OnIsShowingChanged adds it again the next time, and a
    // handler left in place would then run twice and set up the component twice.
    scene.OnSceneStartsShowing -= {this, &ViewableFactoryStrategy::OnSceneStartsShowing};
    GetViewableInputs().Replace(scene, &CreateAndSetupViewableInput(scene));
}

void ViewableFactoryStrategy::OnIsVisibleInHierarchyChanged(DependencyObject& sender,
                                                            const DependencyPropertyChangedEventArgs& /*change*/) {
    UpdateClickableVote(CastOrThrow<Viewable>(sender));
}

// Looks for the component on the scene object rather than in the map, because the first vote is
// cast while the component is still being set up, before the factory has added the entry. Without
// an object or a component, nothing is voted.
void ViewableFactoryStrategy::UpdateClickableVote(Viewable& viewable) {
    if (const Ptr<Kelvo::GameObject> gameObject = GetGameObjectByViewable(&viewable)) {
        if (const Ptr<ViewableInput> input = gameObject->GetComponent<ViewableInput>()) {
            input->SetIsClickable(ViewableInput::VoteSourceViewableFactoryStrategy, IsClickable(viewable));
        }
    }
}

void ViewableFactoryStrategy::OnGameObjectChanged(DependencyObject& sender,
                                                  const DependencyPropertyChangedEventArgs& change) {
    Views::ViewableView& view = CastOrThrow<Views::ViewableView>(sender);
    Viewable& viewable = view.GetViewable();
    // The view already reports the new object here, so the old component is reached through the
    // map. A change from null has no old component to destroy.
    if (!change.OldValue.IsNull() && change.OldValue.As<Ptr<Object>>()) {
        DestroyViewableInput(viewable);
    }
    const Ptr<Kelvo::GameObject> gameObject = view.GetGameObject();
    if (!gameObject) {
        return;
    }
    // Contains is the right test, not Find: after the step above the entry is still there but
    // holds null. The check also comes before creation, so no component is placed for a view model
    // that the map could not record.
    if (!GetViewableInputs().Contains(viewable)) {
        throw PlatformException("ViewableInput did not exist for {0}", viewable.GetId());
    }
    GetViewableInputs().Replace(viewable, &CreateAndSetupViewableInput(*gameObject, viewable));
}

// Must mirror Unsubscribe; a handler added in one needs its counterpart in the other.
void ViewableFactoryStrategy::Subscribe(ViewableInput& input) {
    input.ViewableClicked += {this, &ViewableFactoryStrategy::OnViewableClicked};
    input.ViewableDoubleClicked += {this, &ViewableFactoryStrategy::OnViewableDoubleClicked};
    input.Grabbed += {this, &ViewableFactoryStrategy::OnGrabbed};
    input.Dragged += {this, &ViewableFactoryStrategy::OnDragged};
}

void ViewableFactoryStrategy::Unsubscribe(ViewableInput& input) {
    input.ViewableClicked -= {this, &ViewableFactoryStrategy::OnViewableClicked};
    input.ViewableDoubleClicked -= {this, &ViewableFactoryStrategy::OnViewableDoubleClicked};
    input.Grabbed -= {this, &ViewableFactoryStrategy::OnGrabbed};
    input.Dragged -= {this, &ViewableFactoryStrategy::OnDragged};
}

void ViewableFactoryStrategy::OnViewableClicked(Viewable& viewable) {
    Notifications::SendSelectNotification(&viewable);
}

void ViewableFactoryStrategy::OnViewableDoubleClicked(Viewable& viewable) {
    Notifications::SendFocusNotification(&viewable);
}

// Control or Command moves, Shift alone turns; a grab without either does nothing.
void ViewableFactoryStrategy::OnGrabbed(Viewable& /*viewable*/) {
    // Control or Command is tested first and so wins over Shift: with both held, the grab starts
    // moving and not rotating.
    if (IsCommandHeld()) {
        Notifications::SendStartMovingNotification();
    } else if (IsShiftHeld()) {
        Notifications::SendStartRotatingNotification();
    }
}

void ViewableFactoryStrategy::OnDragged(Kelvo::Vector2 delta) {
    // Sent for every drag event, whether or not the grab started a move or a turn. The platform
    // vector is turned into the model's own type before it is wrapped as the notification's value.
    Notifications::SendDragNotification(Kit::Value(Model::Vector2{delta.x, delta.y}));
}

// The base attaches first and detaches last, so the derived handler exists only within the span of
// the base's handlers.
void ElementFactoryStrategy::AttachHandlers(Viewable& viewable) {
    Super::AttachHandlers(viewable);
    viewable.AddHandler(ViewModels::Base::ParentProperty, {this, &ElementFactoryStrategy::OnParentChanged});
}

void ElementFactoryStrategy::DetachHandlers(Viewable& viewable) {
    viewable.RemoveHandler(ViewModels::Base::ParentProperty, {this, &ElementFactoryStrategy::OnParentChanged});
    Super::DetachHandlers(viewable);
}

// Other elements, such as one inside a container or one with a source id, keep just the colliders
// that their objects already have. Placeholders inherit this rule, since their strategy derives
// from this one.
void ElementFactoryStrategy::UpdateGameObjectCollider(Viewable& viewable, Kelvo::GameObject& gameObject) {
    const auto& element = CastOrThrow<ViewModels::Element>(viewable);
    if (Is<ViewModels::Surface>(element.GetParent()) && element.GetSourceId().empty()) {
        Super::UpdateGameObjectCollider(viewable, gameObject);
    }
}

// The object keeps its pose relative to its parent, so that it moves along with the new one.
void ElementFactoryStrategy::OnParentChanged(DependencyObject& sender,
                                             const DependencyPropertyChangedEventArgs& /*change*/) {
    auto& element = CastOrThrow<ViewModels::Element>(sender);
    const Ptr<ViewModels::Element> parent = Cast<ViewModels::Element>(element.GetParent());
    // Nothing is moved in the scene when the new parent is null, is no element or is a
    // placeholder.
    if (!parent || Is<ViewModels::Placeholder>(parent)) {
        return;
    }
    const Ptr<Kelvo::GameObject> object = GetGameObjectByViewable(&element);
    const Ptr<Kelvo::GameObject> parentObject = GetGameObjectByViewable(parent);
    if (object && parentObject) {
        object->GetTransform().SetParent(&parentObject->GetTransform(), false);
    }
}

void PlaceholderFactoryStrategy::AttachHandlers(Viewable& viewable) {
    Super::AttachHandlers(viewable);
    viewable.AddHandler(ViewModels::Placeholder::CurrentElementProperty,
                        {this, &PlaceholderFactoryStrategy::OnCurrentElementChanged});
    // AddHandler does not call the handler, so the first vote is cast here by hand. It relies on
    // the component already being on the object, as CreateAndSetupViewableInput sees to.
    UpdateSelectableVote(viewable);
}

void PlaceholderFactoryStrategy::DetachHandlers(Viewable& viewable) {
    viewable.RemoveHandler(ViewModels::Placeholder::CurrentElementProperty,
                           {this, &PlaceholderFactoryStrategy::OnCurrentElementChanged});
    Super::DetachHandlers(viewable);
}

void PlaceholderFactoryStrategy::OnCurrentElementChanged(DependencyObject& sender,
                                                         const DependencyPropertyChangedEventArgs& /*change*/) {
    UpdateSelectableVote(CastOrThrow<Viewable>(sender));
}

// Votes under its own source, apart from the factory's vote. IsClickable asks CanBeSelected too,
// but that vote is renewed on visibility changes, whereas this one follows CurrentElement: a
// visible placeholder that receives an element is vetoed at once.
void PlaceholderFactoryStrategy::UpdateSelectableVote(Viewable& viewable) {
    // Standard exceptions end in the log instead of passing into the property change or the setup
    // that led here. The previous vote then stays in force.
    try {
        auto& placeholder = CastOrThrow<ViewModels::Placeholder>(viewable);
        const Ptr<Kelvo::GameObject> gameObject = GetGameObjectByViewable(&placeholder);
        if (!gameObject) {
            throw PlatformException("Cannot find GameObject by Viewable [" + placeholder.GetId() + "]");
        }
        const Ptr<ViewableInput> input = gameObject->GetComponent<ViewableInput>();
        if (!input) {
            throw PlatformException("Cannot find ViewableInput attached to the GameObject of Viewable [" +
                                    placeholder.GetId() + "]");
        }
        input->SetIsClickable(ViewableInput::VoteSourcePlaceholderFactoryStrategy,
                              Components::ViewableInputHelper::CanBeSelected(placeholder));
    } catch (const std::exception& failure) {
        Zarar::Helpers::Logging::DebugHelper::LogError(
            LogCategory::PlatformBuilder,
            std::string("An error occured in PlaceholderCurrentElementChangedHandler: ") + failure.what(), failure);
    }
}

// Unlike the base, this also enables a collider that is already there. The early return keeps the
// auto-resize component to colliders added here, so a widget that is set up again does not get a
// second one.
void GUIFactoryStrategy::UpdateGameObjectCollider(Viewable& /*viewable*/, Kelvo::GameObject& gameObject) {
    if (const Ptr<Kelvo::Collider> collider = gameObject.GetComponent<Kelvo::Collider>()) {
        collider->SetEnabled(true);
        return;
    }
    Zarar::Helpers::Extensions::KelvoExtensions::AddBoxCollider(gameObject);
    gameObject.AddComponent<Zarar::Components::WexaAutoResizeCollider>();
}

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation::FactoryStrategies

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

void ViewableInputFactory::Init(Interfaces::IBuilder& builder) {
    // The map comes first because the strategies are handed a reference to it. They share this one
    // instance, so a value replaced by a strategy is seen by the factory's lookups.
    _viewableInputs = Make<ViewableInputMap>();
    _placeholderFactoryStrategy = Make<FactoryStrategies::PlaceholderFactoryStrategy>(builder, *_viewableInputs);
    _elementFactoryStrategy = Make<FactoryStrategies::ElementFactoryStrategy>(builder, *_viewableInputs);
    _guiFactoryStrategy = Make<FactoryStrategies::GUIFactoryStrategy>(builder, *_viewableInputs);
    _screenFactoryStrategy = Make<FactoryStrategies::ScreenFactoryStrategy>(builder, *_viewableInputs);
}

// IsKnown, GetViewableInput and the add and remove methods dereference the map without a check, so
// they must not be called after this. Components still in place are not removed here;
// RemoveViewableInputComponents does that.
void ViewableInputFactory::ReleaseReferences() {
    _viewableInputs = nullptr;
    _placeholderFactoryStrategy = nullptr;
    _elementFactoryStrategy = nullptr;
    _guiFactoryStrategy = nullptr;
    _screenFactoryStrategy = nullptr;
    Super::ReleaseReferences();
}

Ptr<FactoryStrategies::ViewableFactoryStrategy> ViewableInputFactory::GetStrategy(const Viewable& viewable) const {
    // Placeholders are elements too, so this test has to come before the element test; the other
    // way round, they would get the plain element strategy and lose their selection vote.
    if (Is<ViewModels::Placeholder>(viewable)) {
        return _placeholderFactoryStrategy;
    }
    if (Is<ViewModels::Element>(viewable)) {
        return _elementFactoryStrategy;
    }
    if (Is<ViewModels::GUIBase>(viewable)) {
        return _guiFactoryStrategy;
    }
    if (Is<ViewModels::Screen>(viewable)) {
        return _screenFactoryStrategy;
    }
    return nullptr;
}

// When it returns false, nothing is subscribed or recorded, so a view model without a scene object
// can be added again once it has one.
bool ViewableInputFactory::AddViewableInputComponent(Viewable& viewable) {
    const Ptr<FactoryStrategies::ViewableFactoryStrategy> strategy = GetStrategy(viewable);
    if (!strategy) {
        return false;
    }
    // Refused before the strategy subscribes anything, so that a second add leaves the first as it was.
    if (_viewableInputs->Contains(viewable)) {
        throw ArgumentException("An item with the same key has already been added. Key: {0}", viewable.GetId());
    }
    const Ptr<ViewableInput> input = strategy->AddViewableInputComponent(viewable);
    if (!input) {
        return false;
    }
    // Reached only after a component was created, so the handler and the map entry exist together;
    // RemoveViewableInputComponent undoes both.
    viewable.AddHandler(ViewModels::Base::IsDestroyedProperty, {this, &ViewableInputFactory::OnIsDestroyedChanged});
    _viewableInputs->Add(viewable, input);
    return true;
}

// Does nothing for an unknown view model, so removing twice is harmless.
void ViewableInputFactory::RemoveViewableInputComponent(Viewable& viewable) {
    if (!_viewableInputs->Contains(viewable)) {
        return;
    }
    // Removing the entry drops the map's own reference to the view model; this one keeps it alive
    // for the steps that follow.
    const Ref<Viewable> keep = &viewable;
    const Ptr<ViewableInput> input = _viewableInputs->Find(viewable);
    // The component is fetched before the entry goes, as it could not be found afterwards. It is
    // null for a hidden view model, which the strategy allows for.
    _viewableInputs->Remove(viewable);
    viewable.RemoveHandler(ViewModels::Base::IsDestroyedProperty, {this, &ViewableInputFactory::OnIsDestroyedChanged});
    if (const Ptr<FactoryStrategies::ViewableFactoryStrategy> strategy = GetStrategy(viewable)) {
        strategy->RemoveViewableInputComponent(viewable, input);
    }
}

void ViewableInputFactory::RemoveViewableInputComponents() {
    // Starts from the front again each time instead of iterating, since each pass removes an
    // entry. With three view models it runs three times, then First returns null.
    while (const Ptr<Viewable> first = _viewableInputs->First()) {
        RemoveViewableInputComponent(*first);
    }
}

void ViewableInputFactory::OnIsDestroyedChanged(DependencyObject& sender,
                                                const DependencyPropertyChangedEventArgs& change) {
    // Acts only on the step from false to true.
    if (!change.OldValue.As<bool>() && change.NewValue.As<bool>()) {
        RemoveViewableInputComponent(CastOrThrow<Viewable>(sender));
    }
}

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation
