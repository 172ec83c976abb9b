/*
 * Keeps the player's hands, view and visibility in step with the lab and its saves. A change of a
 * hand's element runs UpdateHoldingElements, which refreshes the held elements and the free hand
 * that other queries rely on. A zoom, turn or flight of the view is read from the model in Init,
 * waits in a member until it is taken up, and is written back when a save starts. The view itself
 * is moved through events such as OnRotateCamera and OnFadeMainCamera. The player shows when the
 * current scene has loaded and hides when that scene does.
 */
#include "viewmodels/scene/placeholders/Player.h"

#include "engine/managers/FocusManager.h"
#include "foundation/scheduling/Command.h"
#include "model/scene/PlaceholderModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Zarar::ViewModels {

using Model::HandType;

namespace {

/// The fields of view, in degrees, that a save's zoom may take: beyond them it is no view.
constexpr float MinimumFieldOfView = 1;
constexpr float MaximumFieldOfView = 179;

} // namespace

// The two hand properties are weak shortcuts into Hands, which holds the strong references.
// Neither is saved: SetUpHand fills them again from the type of each hand.
const Property<Weak<Hand>> Player::PrimaryHandProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Weak<Hand>> Player::SecondaryHandProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<BaseCollection<Hand>>> Player::HandsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<bool> Player::RandomizeSkinColorProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Weak<Draggable>> Player::DraggingItemProperty{{.Flags = Flag::NonPersistent}};
const Property<Weak<Hand>> Player::FreeHandProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Player::IsNoddingProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Player::IsShakingProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Player::IsMovingProperty{{.Flags = Flag::NonPersistent, .Changed = &Player::OnIsMovingChanged}};
// Position and look angle lack the NonPersistent flag that their neighbours carry, so they belong
// to the saved state. RestoreLookAngle relies on this to turn the view back.
const Property<Model::Vector3> Player::CurrentPositionProperty{{.Flags = Flag::EditorChangeable}};
const Property<Model::Vector2> Player::CurrentLookAngleProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Player::IsMainCameraEnabledProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Player::IsCursorVisibleProperty{{.Default = true, .Flags = Flag::NonPersistent}};
const Property<Weak<IViewModel>> Player::HoveredItemProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> Player::KivtabTagProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> Player::IsFreeLookProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Player::IsHandsAnimatingProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void Player::Describe(TypeBuilder<Player>& type) {
    type.Implements<Interfaces::ICharacter>();
    type.Property("PrimaryHand", PrimaryHandProperty)
        .Property("SecondaryHand", SecondaryHandProperty)
        .Property("Hands", HandsProperty)
        .Property("RandomizeSkinColor", RandomizeSkinColorProperty)
        .Property("DraggingItem", DraggingItemProperty)
        .Property("FreeHand", FreeHandProperty)
        .Property("IsNodding", IsNoddingProperty)
        .Property("IsShaking", IsShakingProperty)
        .Property("IsMoving", IsMovingProperty)
        .Property("CurrentPosition", CurrentPositionProperty)
        .Property("CurrentLookAngle", CurrentLookAngleProperty)
        .Property("IsMainCameraEnabled", IsMainCameraEnabledProperty)
        .Property("IsCursorVisible", IsCursorVisibleProperty)
        .Property("HoveredItem", HoveredItemProperty)
        .Property("KivtabTag", KivtabTagProperty)
        .Property("IsFreeLook", IsFreeLookProperty)
        .Member("HoldingElements", &Player::GetHoldingElements)
        .Member("LastDraggedItem", &Player::GetLastDraggedItem)
        .Member("LeftHand", &Player::GetLeftHand)
        .Member("RightHand", &Player::GetRightHand)
        .Member("HandHoldingKivtab", &Player::GetHandHoldingKivtab)
        .Property("IsHandsAnimating", IsHandsAnimatingProperty)
        .Member("EventClickAsyncActionIsRunning", &Player::GetEventClickAsyncActionIsRunning)
        .Member("ResetCameraCommand", &Player::_resetCameraCommand);
}

void Player::Init(Model::PlayerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Made before the hands are set up, as SetUpHand runs UpdateHoldingElements at once, and that
    // uses this collection unchecked.
    _holdingElements = Make<BaseCollection<Element>>(parent, false);
    GetEngineRoot()->SetPlayer(this);
    SynchronizeWithCollectionModel(HandsProperty, true, true);
    // Subscribed after the synchronisation: the loop below sets up the hands that are there by
    // now, and OnHandsChanged those that come later.
    if (const auto hands = GetHands()) {
        hands->OnChanged += {this, &Player::OnHandsChanged};
    }
    for (const Ptr<Hand> hand : GetAllHands()) {
        SetUpHand(*hand);
    }
    ResetPlayerHandAnimation(true);
    ReadMovesUnderWay();
    // Both limits count as valid. A saved 35 is restored, while 200 is ignored, and so is the 0
    // that WriteFieldOfView stores when there is no zoom. A value that is not a number fails both
    // comparisons.
    if (const float zoomed = model.CurrentFieldOfView; zoomed >= MinimumFieldOfView && zoomed <= MaximumFieldOfView) {
        _fieldOfViewToRestore = zoomed;
    }
    ReadTurnUnderWay(model);
    ReadFlightUnderWay(model);
    OnHandAnimatingChanged();
    _resetCameraCommand = Core::Command::Create({this, &Player::ResetCamera});
    // Waits for the first change of IsShowing; the handler then removes itself.
    AddHandler(IsShowingProperty, {this, &Player::RestoreLookAngle});
    // Replaces whatever value was loaded. The handler for it is added in Activate, which also
    // invokes it once, so the value set here still takes effect.
    SetIsFreeLook(true);
}

void Player::OnLoad() {
    Super::OnLoad();
    SetIsMainCameraEnabled(true);
    // Tied to loading and destruction, not to activation, so a deactivated player still follows
    // scene changes until Destroy.
    GetEngineRoot()->GetScenes()->OnSceneChangedAction += {this, &Player::OnSceneChanged};
}

// Each subscription made here has its counterpart in Deactivate, and a new one needs the same. The
// writers hang on SaveStarting so that the model has the state of that moment when the save is
// made.
void Player::Activate() {
    Super::Activate();
    if (const auto hands = GetHands()) {
        hands->Activate();
    }
    // Invoked at once as well, so that the dialogue mode is worked out on activation. The handlers
    // below wait for a change.
    AddHandlerAndInvokeOnce(IsFreeLookProperty, {this, &Player::OnIsFreeLookChanged});
    AddHandler(CurrentPositionProperty, {this, &Player::OnCurrentPositionChanged});
    AddHandler(CurrentLookAngleProperty, {this, &Player::OnCurrentLookAngleChanged});
    AddHandler(DraggingItemProperty, {this, &Player::RaiseDraggingItemChanged});
    GetEngineRoot()->SaveStarting += {this, &Player::WriteMovesUnderWay};
    GetEngineRoot()->SaveStarting += {this, &Player::WriteLookBeingDragged};
    GetEngineRoot()->SaveStarting += {this, &Player::WriteFieldOfView};
    GetEngineRoot()->SaveStarting += {this, &Player::WriteTurnUnderWay};
    GetEngineRoot()->SaveStarting += {this, &Player::WriteFlightUnderWay};
    if (const auto focusManager = GetEngineRoot()->GetFocusManager()) {
        focusManager->SavedFocusReached += {this, &Player::RestoreFieldOfView};
    }
    GetEngineRoot()->EngineUpdate += {this, &Player::RemakeDueMoves};
}

void Player::Deactivate() {
    GetEngineRoot()->SaveStarting -= {this, &Player::WriteMovesUnderWay};
    GetEngineRoot()->SaveStarting -= {this, &Player::WriteLookBeingDragged};
    GetEngineRoot()->SaveStarting -= {this, &Player::WriteFieldOfView};
    GetEngineRoot()->SaveStarting -= {this, &Player::WriteTurnUnderWay};
    GetEngineRoot()->SaveStarting -= {this, &Player::WriteFlightUnderWay};
    if (const auto focusManager = GetEngineRoot()->GetFocusManager()) {
        focusManager->SavedFocusReached -= {this, &Player::RestoreFieldOfView};
    }
    GetEngineRoot()->EngineUpdate -= {this, &Player::RemakeDueMoves};
    RemoveHandler(IsFreeLookProperty, {this, &Player::OnIsFreeLookChanged});
    RemoveHandler(CurrentPositionProperty, {this, &Player::OnCurrentPositionChanged});
    RemoveHandler(CurrentLookAngleProperty, {this, &Player::OnCurrentLookAngleChanged});
    RemoveHandler(DraggingItemProperty, {this, &Player::RaiseDraggingItemChanged});
    // The hands may already be inactive here, so they are asked first. They go down before the
    // base class, the reverse of Activate.
    if (const auto hands = GetHands(); hands && hands->IsActive()) {
        hands->Deactivate();
    }
    Super::Deactivate();
}

// Takes the player off the current scene and off the scene collection, so that neither calls it
// after its destruction. The collection may already be gone.
void Player::Destroy() {
    DetachFromScene();
    if (const auto scenes = GetEngineRoot()->GetScenes()) {
        scenes->OnSceneChangedAction -= {this, &Player::OnSceneChanged};
    }
    Super::Destroy();
}

void Player::OnShow() {
    Super::OnShow();
    for (const Ptr<Hand> hand : GetAllHands()) {
        hand->Show();
    }
}

// Hands may have been hidden on their own, so those not shown are passed over. They hide before
// the player, as they show after it.
void Player::OnHide() {
    for (const Ptr<Hand> hand : GetAllHands()) {
        if (hand->IsShown()) {
            hand->Hide();
        }
    }
    Super::OnHide();
}

// Returns a copy, so callers may loop over it while the collection changes. Without a collection
// it is empty, and such loops do nothing.
std::vector<Ptr<Hand>> Player::GetAllHands() const {
    return GetHands() ? GetHands()->ToVector() : std::vector<Ptr<Hand>>();
}

void Player::OnHandsChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems) {
    for (const Ptr<DependencyObject> hand : added) {
        SetUpHand(CastOrThrow<Hand>(hand));
    }
}

// A hand that is neither Primary nor Secondary gets no shortcut property, but what it holds is
// still tracked. If two hands share a type, the one set up last takes the shortcut.
void Player::SetUpHand(Hand& hand) {
    hand.SetInheritTemperature(false);
    if (hand.GetHandType() == HandType::Secondary) {
        SetProtected(SecondaryHandProperty, hand);
    } else if (hand.GetHandType() == HandType::Primary) {
        SetProtected(PrimaryHandProperty, hand);
    }
    // At once too: what a hand holds when the lab starts is held before any hand has moved.
    hand.AddHandlerAndInvokeOnce(Hand::CurrentElementProperty, {this, &Player::UpdateHoldingElements});
}

// Compares the collection with the hands instead of refilling it, so an element that is still held
// is not removed and added again. This also goes for one that has passed to another hand by the
// time this runs.
void Player::UpdateHoldingElements() {
    const std::vector<Ptr<Hand>> hands = GetAllHands();
    // Loops over a copy, as Remove changes the collection.
    for (const Ptr<Element> element : _holdingElements->ToVector()) {
        if (std::ranges::none_of(hands, [&](Ptr<Hand> hand) { return hand->GetCurrentElement() == element; })) {
            _holdingElements->Remove(element);
        }
    }
    for (const Ptr<Hand> hand : hands) {
        if (const Ptr<Element> held = hand->GetCurrentElement(); held && !_holdingElements->Contains(held)) {
            _holdingElements->Add(held);
        }
    }
    // The first empty hand in the order of Hands. With a flask in the first hand and nothing in
    // the second, it is the second; with both empty, it is the first; with both full, or with no
    // hands, it is null.
    const auto free = std::ranges::find_if(hands, [](Ptr<Hand> hand) { return !hand->GetCurrentElement(); });
    SetFreeHand(free == hands.end() ? nullptr : *free);
}

// Null means that the player has no hands at all. If there are hands but none of this type, it
// throws, so callers need a null check for the first case alone.
Ptr<Hand> Player::GetHandByType(HandType hand) const {
    const std::vector<Ptr<Hand>> hands = GetAllHands();
    if (hands.empty()) {
        return nullptr;
    }
    const auto found =
        std::ranges::find_if(hands, [&](Ptr<Hand> candidate) { return candidate->GetHandType() == hand; });
    if (found == hands.end()) {
        throw ElementException(this, "Could not find hand of type '{0}'!", hand);
    }
    return *found;
}

// GetHandHoldingKivtab passes null here for an empty hand.
bool Player::IsKivtab(Ptr<Element> element) const {
    return Helpers::Extensions::ViewableTagExtensions::ContainsTag(element, GetKivtabTag());
}

Ptr<Hand> Player::GetHandHoldingKivtab() const {
    // Asked in every frame, so the hands are read where they lie.
    if (const Ptr<BaseCollection<Hand>> hands = GetHands()) {
        // Loops over the live collection and not a copy, so nothing called in here may add or
        // remove hands.
        for (const Ptr<Hand> hand : *hands) {
            if (IsKivtab(hand->GetCurrentElement())) {
                return hand;
            }
        }
    }
    return nullptr;
}

bool Player::IsKivtabEnlarged() const {
    const Ptr<Hand> hand = GetHandHoldingKivtab();
    return hand && hand->IsKivtabEnlarged();
}

// Unknown stands for the primary hand. Null may mean an empty hand or a player without hands.
Ptr<Element> Player::GetHoldingElement(HandType handType) const {
    const Ptr<Hand> hand = GetHandByType(handType == HandType::Unknown ? HandType::Primary : handType);
    return hand ? hand->GetCurrentElement() : nullptr;
}

HandType Player::HandHoldingElement(Ptr<const Element> element) const {
    for (const Ptr<Hand> hand : GetAllHands()) {
        // Without the check of `element`, null would match the first empty hand and give its type
        // instead of Unknown.
        if (element && hand->GetCurrentElement() == element) {
            return hand->GetHandType();
        }
    }
    return HandType::Unknown;
}

// Reads the collection that UpdateHoldingElements maintains, not the hands themselves, so it is as
// current as the last change of a hand's element.
bool Player::IsHoldingElement(Ptr<const Element> element) const {
    return _holdingElements->Contains(element);
}

// The camera ends up enabled after a fade in and disabled after a fade out. The other overload
// lets the caller choose.
void Player::FadeMainCamera(bool isFadeIn, const Callback& onFinishFading) {
    FadeMainCamera(isFadeIn, onFinishFading, isFadeIn);
}

void Player::FadeMainCamera(bool isFadeIn, const Callback& onFinishFading, bool isMainCameraEnabledAfterFade) {
    // The callback runs before the camera takes its final state, so during a fade out it still
    // finds the camera enabled.
    const auto finish = [this, onFinishFading, isMainCameraEnabledAfterFade] {
        onFinishFading();
        SetIsMainCameraEnabled(isMainCameraEnabledAfterFade);
    };
    // With nobody to carry out the fade, no one would report its end, so it finishes at once and
    // the caller's callback still runs.
    if (!OnFadeMainCamera.HasHandlers()) {
        finish();
        return;
    }
    // Enabled before the fade in starts, as otherwise there would be no picture to fade in.
    if (isFadeIn) {
        SetIsMainCameraEnabled(true);
    }
    OnFadeMainCamera(isFadeIn, {this, finish});
}

void Player::MoveTo(Ptr<Element> element, Model::Vector2, bool instant, const Callback& onMoveCompleted) {
    element->Focus(instant, onMoveCompleted);
}

// Runs once. It hands on a zero angle too, which OnCurrentLookAngleChanged does not.
void Player::RestoreLookAngle() {
    RemoveHandler(IsShowingProperty, {this, &Player::RestoreLookAngle});
    const Model::Vector2 angle = GetCurrentLookAngle();
    OnRotateCamera({angle.X, angle.Y, 0});
}

// Without a drag there is no answer, and the model keeps its angle. The writers of the zoom, turn
// and flight instead clear their values when there is none.
void Player::WriteLookBeingDragged() {
    // Into the save alone: set here, the look would turn the view to itself in the middle of the drag. The drag's
    // end sets the look as ever.
    if (const std::optional<Kelvo::Vector2> look = LookBeingDragged.AskLast(std::nullopt)) {
        GetModel<Model::PlayerModel>().CurrentLookAngle = Model::Vector2{look->x, look->y};
    }
}

void Player::WriteFieldOfView() {
    // A zoom that the resumed lab has yet to take up is still the lab's.
    const std::optional<float> zoomed =
        _fieldOfViewToRestore ? _fieldOfViewToRestore : FieldOfViewZoomed.AskLast(std::nullopt);
    // Zero stands for no zoom. It lies below the minimum that Init accepts, and it overwrites the
    // zoom of an earlier save.
    GetModel<Model::PlayerModel>().CurrentFieldOfView = zoomed.value_or(0);
}

// Taken up as the view stands at the saved focus, before the moves that it makes again set out; and again as the lab
// goes on, as the view that places itself in the room as it shows would otherwise be the last to set the field of view.
void Player::RestoreFieldOfView() {
    // The value is not cleared here, so a second call gives the same zoom again.
    if (_fieldOfViewToRestore) {
        OnRestoreFieldOfView(*_fieldOfViewToRestore);
    }
}

void Player::ReadTurnUnderWay(const Model::PlayerModel& model) {
    // A save edited by hand may give a turn of no length, or no number: the view stays where the focus puts it.
    const float duration = model.TurnDuration;
    // A duration of 0 is also what WriteTurnUnderWay stores when no turn is under way. The seconds
    // must be finite as well, since clamping would let a value that is not a number through.
    if (!(std::isfinite(duration) && duration > 0 && std::isfinite(model.TurnSeconds))) {
        return;
    }
    const auto angles = [](const Model::Vector3& saved) { return Kelvo::Vector3{saved.X, saved.Y, saved.Z}; };
    // The elapsed time is kept within the turn: for a duration of 2, saved seconds of 3.5 become
    // 2, which is the turn's end, and -1 becomes 0.
    _turnToTakeUp = ViewTurn{.From = angles(model.TurnSetOutAngles),
                             .To = angles(model.TurnAngles),
                             .Duration = duration,
                             .Seconds = std::clamp(model.TurnSeconds, 0.0, static_cast<double>(duration))};
}

// A missing or empty element id means that no flight was saved. Negative seconds become 0; there
// is no upper limit, as the values read here do not tell how long the flight lasts.
void Player::ReadFlightUnderWay(const Model::PlayerModel& model) {
    if (model.FlyingElementId && !model.FlyingElementId->empty() && std::isfinite(model.FlightSeconds)) {
        const auto vector = [](const Model::Vector3& saved) { return Kelvo::Vector3{saved.X, saved.Y, saved.Z}; };
        _flightToTakeUp = ViewFlight{.ElementId = *model.FlyingElementId,
                                     .IsHome = model.IsFlyingHome,
                                     .Seconds = std::max(model.FlightSeconds, 0.0),
                                     .From = vector(model.FlightSetOutPosition),
                                     .FromAngles = vector(model.FlightSetOutAngles)};
    }
}

void Player::WriteFlightUnderWay() {
    // A flight that the resumed lab has yet to take up is still the lab's.
    std::optional<ViewFlight> flight = _flightToTakeUp;
    if (!flight) {
        // The first answer that has a flight wins: from none, A and B, it takes A.
        for (const std::optional<ViewFlight>& answer : FlightUnderWay.AskAll()) {
            flight = flight ? flight : answer;
        }
    }
    // Without a flight the fields are cleared, so that one from an earlier save does not start
    // again on the next load. The absent id is what ReadFlightUnderWay goes by.
    auto& model = GetModel<Model::PlayerModel>();
    model.FlyingElementId = flight ? OptionalText(flight->ElementId) : OptionalText();
    model.IsFlyingHome = flight && flight->IsHome;
    model.FlightSeconds = flight ? flight->Seconds : 0;
    const auto vector = [](Kelvo::Vector3 value) { return Model::Vector3{value.x, value.y, value.z}; };
    model.FlightSetOutPosition = flight ? vector(flight->From) : Model::Vector3::Zero();
    model.FlightSetOutAngles = flight ? vector(flight->FromAngles) : Model::Vector3::Zero();
}

void Player::WriteTurnUnderWay() {
    // A turn that the resumed lab has yet to take up is still the lab's.
    const std::optional<ViewTurn> turn = _turnToTakeUp ? _turnToTakeUp : TurnUnderWay.AskLast(std::nullopt);
    // Writes the turn's two ends together with its length and elapsed time, so that
    // ReadTurnUnderWay can go on from the middle.
    auto& model = GetModel<Model::PlayerModel>();
    const auto angles = [](Kelvo::Vector3 angles) { return Model::Vector3{angles.x, angles.y, angles.z}; };
    model.TurnSetOutAngles = turn ? angles(turn->From) : Model::Vector3::Zero();
    model.TurnAngles = turn ? angles(turn->To) : Model::Vector3::Zero();
    model.TurnDuration = turn ? turn->Duration : 0;
    model.TurnSeconds = turn ? turn->Seconds : 0;
}

void Player::OnIsFreeLookChanged() {
    GetEngineRoot()->CalculateDialogueModeState();
}

void Player::OnCurrentPositionChanged(Model::Vector3 position) {
    OnPlayerMove({position.X, position.Y, position.Z});
}

void Player::OnCurrentLookAngleChanged(Model::Vector2 angle) {
    // A change to zero raises no event, so the view stays as it is.
    if (angle != Model::Vector2::Zero()) {
        OnPlayerRotated({angle.X, angle.Y});
    }
}

// Goes to the scene that is current at the time of the call. It is not carried over when the scene
// changes, and without a scene nothing is registered.
void Player::RegisterOnSceneStartsShowing(const Delegate<void(Scene&)>& onSceneStartShowing) {
    if (_currentScene) {
        _currentScene->OnSceneStartsShowing += onSceneStartShowing;
    }
}

void Player::UnregisterOnSceneStartsShowing(const Delegate<void(Scene&)>& onSceneStartShowing) {
    if (_currentScene) {
        _currentScene->OnSceneStartsShowing -= onSceneStartShowing;
    }
}

// Detaching comes first, while _currentScene is still the old scene. A LoaderScene becomes the
// current scene too, but the player neither shows nor hides with it.
void Player::OnSceneChanged(Ptr<Scene> scene) {
    DetachFromScene();
    _currentScene = scene;
    if (_currentScene && !Is<LoaderScene>(_currentScene)) {
        _currentScene->OnSceneLoadCompleted += {this, &Player::ShowWithScene};
        _currentScene->AddHandler(IsShownProperty, {this, &Player::HideWithScene});
    }
}

// Leaves _currentScene set. It also runs for a LoaderScene, to which OnSceneChanged has added no
// handlers.
void Player::DetachFromScene() {
    if (_currentScene) {
        _currentScene->OnSceneLoadCompleted -= {this, &Player::ShowWithScene};
        _currentScene->RemoveHandler(IsShownProperty, {this, &Player::HideWithScene});
    }
}

void Player::ShowWithScene() {
    // Cleared before the check, so that a failure from an earlier load is not taken for one of
    // this load.
    _showWithSceneFailure = nullptr;
    if (IsShown()) {
        return;
    }
    try {
        Show();
    } catch (...) {
        // The scene reports the failure as its own; the start must also know that it was the player's.
        _showWithSceneFailure = std::current_exception();
        throw;
    }
}

// Reacts to hiding alone; showing waits for OnSceneLoadCompleted.
void Player::HideWithScene(bool isSceneShown) {
    if (!isSceneShown && IsShown()) {
        Hide();
    }
}

} // namespace Zemra::Zarar::ViewModels
