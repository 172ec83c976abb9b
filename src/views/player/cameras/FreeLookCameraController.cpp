#include "views/player/cameras/FreeLookCameraController.h"

#include "audio/voiceovers/VoicedPhrase.h"
#include "core/collections/ObservableCollection.h"
#include "core/collections/ObservableDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/common/DrawnRects.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/cameras/CameraLerp.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/base/FocusableView.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

namespace {

/// The speaker stands this far to the side of the centre of view.
constexpr float SpeakerYawOffset = -30;
constexpr float AssistantEyeHeight = 1.5f;
/// How much a thing of the bench that holds no vessel counts beside one as large, in the turn aside for a question.
constexpr float OtherThanAVessel = 0.1f;
/// In a window narrower than 3:2 the raised tablet takes two thirds of its width and more, wherever it goes, and a move
/// to the window's side leaves no more room beside it: there it moves only along the window's height. In an upright one
/// that leaves room above or below it.
constexpr float WideEnoughToReadBeside = 1.5f;
constexpr float TallEnoughToReadAbove = 1.0f;
constexpr float WideEnoughForAllTheBench = 1.7f;

bool IsRoomToMoveTheTabletAcross(float aspect) {
    return aspect >= WideEnoughToReadBeside;
}

/// Between the two, as at 4:3 and 16:10, the tablet leaves a column beside it and a strip above or below it, too little
/// for all the bench: what is read there, as a meter or a plot, counts as much as a vessel of the same size, so that
/// the view keeps the readings with what the question asks about rather than the bottles further along the bench.
bool IsCrowdedBesideTheTablet(float aspect) {
    return aspect >= TallEnoughToReadAbove && aspect < WideEnoughForAllTheBench;
}

bool AreOverlapping(const Kelvo::Rect& a, const Kelvo::Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

/// A rectangle of the screen in pixels as shares of the width and height of a camera's picture.
Kelvo::Rect InShares(const Kelvo::Rect& drawn, const Kelvo::Rect& pixels) {
    return {(drawn.x - pixels.x) / pixels.width, (drawn.y - pixels.y) / pixels.height, drawn.width / pixels.width,
            drawn.height / pixels.height};
}

/// The middle of the box around what is drawn under the object, or its position where nothing is.
Kelvo::Vector3 MiddleOfWhatIsDrawn(const Kelvo::GameObject& object) {
    std::optional<Kelvo::Bounds> bounds;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        if (bounds) {
            bounds->Encapsulate(renderer->GetBounds());
        } else {
            bounds = renderer->GetBounds();
        }
    }
    return bounds ? bounds->Center : object.GetTransform().GetPosition();
}

} // namespace

IEngine& FreeLookCameraController::GetEngine() const {
    return PlayerView->GetEngineRoot();
}

void FreeLookCameraController::Show() {
    Kelvo::GameObject& cameraObject = CameraTarget->GetGameObject();
    MouseLook& mouseLook = cameraObject.GetOrAddComponent<MouseLook>();
    _mouseLook = &mouseLook;
    mouseLook.CameraRotated += {this, &FreeLookCameraController::AlignHandsToCamera};
    mouseLook.UpdateCurrentLookAngle += {this, &FreeLookCameraController::UpdateCurrentLookAngle};
    mouseLook.FreeLookAllowed += {this, &FreeLookCameraController::IsFreeLookAllowed};

    // A player need not hold a tablet; then there is nothing to follow.
    _kivtabHand = PlayerView->GetPlayerViewModel().GetHandHoldingKivtab();
    if (const Ptr<ViewModels::Hand> hand = _kivtabHand) {
        hand->AddHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                         {this, &FreeLookCameraController::OnIsKivtabEnlargedChanged});
    }
    IEngine& engine = GetEngine();
    if (const Ptr<Interfaces::IFocusManager> focusManager = engine.GetFocusManager()) {
        focusManager->AddHandler(Core::FocusManager::FocusedObjectProperty,
                                 {this, &FreeLookCameraController::OnFocusedObjectChanged});
    }
    if (const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes()) {
        scenes->AddHandler(ViewModels::Collections::SceneCollection::CurrentSceneProperty,
                           {this, &FreeLookCameraController::OnCurrentSceneChanged});
    }
    // The scene and the focus are most often there before free look begins: their zoom range holds from now, or the
    // first raise of the tablet would reset the view to the default range and leave it there.
    OnCurrentSceneChanged();
    OnFocusedObjectChanged();
    // A tablet raised already, as on a resume, makes room for its question as one raised now does.
    const Ptr<ViewModels::Hand> hand = _kivtabHand;
    _questionTurn = hand && hand->IsKivtabEnlarged() ? QuestionTurn::Wanted : QuestionTurn::None;
    _turnsAside = 0;
    _keptForTheQuestion.clear();
}

void FreeLookCameraController::Hide() {
    if (const Ptr<MouseLook> mouseLook = _mouseLook) {
        mouseLook->CameraRotated -= {this, &FreeLookCameraController::AlignHandsToCamera};
        mouseLook->UpdateCurrentLookAngle -= {this, &FreeLookCameraController::UpdateCurrentLookAngle};
        mouseLook->FreeLookAllowed -= {this, &FreeLookCameraController::IsFreeLookAllowed};
    }
    _mouseLook = nullptr;
    _questionTurn = QuestionTurn::None;
    if (const Ptr<ViewModels::Hand> hand = std::exchange(_kivtabHand, nullptr)) {
        hand->RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                            {this, &FreeLookCameraController::OnIsKivtabEnlargedChanged});
    }
    IEngine& engine = GetEngine();
    if (const Ptr<Interfaces::IFocusManager> focusManager = engine.GetFocusManager()) {
        focusManager->RemoveHandler(Core::FocusManager::FocusedObjectProperty,
                                    {this, &FreeLookCameraController::OnFocusedObjectChanged});
    }
    if (const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes()) {
        scenes->RemoveHandler(ViewModels::Collections::SceneCollection::CurrentSceneProperty,
                              {this, &FreeLookCameraController::OnCurrentSceneChanged});
    }
}

void FreeLookCameraController::UpdateCurrentLookAngle() {
    PlayerView->UpdateCurrentLookAngle(CameraTarget->GetEulerAngles());
}

bool FreeLookCameraController::IsFreeLookAllowed() {
    const Ptr<Interfaces::IPouringManager> pouring = GetEngine().GetPouringManager();
    return PlayerView->IsFreeLookAllowed() && !(pouring && pouring->IsPouringModeActive());
}

void FreeLookCameraController::OnFocusedObjectChanged() {
    if (const Ptr<Interfaces::IFocusManager> focusManager = GetEngine().GetFocusManager()) {
        AdoptZoomRangeOf(focusManager->GetFocusedObject());
    }
}

void FreeLookCameraController::OnCurrentSceneChanged() {
    if (const Ptr<ViewModels::Collections::SceneCollection> scenes = GetEngine().GetScenes()) {
        AdoptZoomRangeOf(scenes->GetCurrentScene());
    }
}

void FreeLookCameraController::AdoptZoomRangeOf(Ptr<ViewModels::Focusable> focusable) {
    const Ptr<MouseLook> mouseLook = _mouseLook;
    if (!focusable || !mouseLook) {
        return;
    }
    const Ptr<Views::FocusableView> view = Cast<Views::FocusableView>(focusable->GetView());
    const Ptr<Kelvo::GameObject> focusCamera = view ? view->GetCamera() : nullptr;
    const Ptr<Kelvo::Camera> camera = focusCamera ? focusCamera->GetComponent<Kelvo::Camera>() : nullptr;
    mouseLook->ZoomedOutFOV = camera ? camera->FieldOfView : MouseLook::DefaultFOV;
}

void FreeLookCameraController::OnAnimationCompleted(Components::CameraLerpBase& lerp) {
    ClassicCameraController::OnAnimationCompleted(lerp);
    DefaultCameraAngles = lerp.GetTargetEulerAngles();
    if (const Ptr<MouseLook> mouseLook = _mouseLook) {
        mouseLook->DefaultCameraAngles = DefaultCameraAngles;
        // A jump takes the field of view of where it goes, or leaves it where it was broken into: the view's own.
        mouseLook->ForgetZoom();
    }
    // The look before the tablet rose belongs to where the camera stood then: after a jump, putting the tablet away
    // keeps the view that the jump arrived at.
    _rotationBeforeViewingKivtab = Kelvo::Vector3::Zero;
    // The checkpoint keeps where the learner looks, and a jump turns the view as a drag does: kept from before the
    // jump, a resume would turn the camera away from what it arrived at.
    UpdateCurrentLookAngle();
    // A jump with the tablet raised brings other things under it.
    if (_questionTurn == QuestionTurn::Done) {
        _questionTurn = QuestionTurn::Wanted;
        _turnsAside = 0;
        _keptForTheQuestion.clear();
    }
}

void FreeLookCameraController::StopTurns() {
    ClassicCameraController::StopTurns();
    // The resume's own jumps come right after the turn back to the saved look, which must outlast them; a jump or
    // turn that comes later has the last word over it, as over any other.
    if (_lookRestoredInFrame == Kelvo::Time::GetFrameCount()) {
        return;
    }
    _lookRestoredInFrame.reset();
    if (const Ptr<Kelvo::Transform> camera = CameraTarget) {
        MouseLook::StopTurn(camera->GetGameObject());
    }
}

void FreeLookCameraController::ResetCameraAngles() {
    _lookRestoredInFrame.reset();
    _mouseLook->ResetCameraAngles();
    const Ptr<Interfaces::IMediaCenter> mediaCenter = GetEngine().GetMediaCenter();
    if (mediaCenter && mediaCenter->IsMediaPlaying()) {
        if (const Ptr<Kelvo::GameObject> animRoot = Kelvo::GameObject::Find("AnimRoot")) {
            animRoot->BroadcastMessage("ResetCameraAngles");
        }
    }
}

void FreeLookCameraController::RotateCamera(Kelvo::Vector3 angles) {
    // On a resume the jumps to the saved focus note their own look while this turns back to the saved one, so the
    // look is noted again once the turn is over.
    _lookRestoredInFrame = Kelvo::Time::GetFrameCount();
    _rotation = _mouseLook->RotateCamera(angles, {this, [this] {
                                                      _lookRestoredInFrame.reset();
                                                      UpdateCurrentLookAngle();
                                                  }});
}

bool FreeLookCameraController::IsRotatingCamera() const {
    return IsAlive(_rotation.Get());
}

std::optional<Kelvo::Vector3> FreeLookCameraController::GetLookBeingDragged() const {
    const Ptr<MouseLook> mouseLook = _mouseLook;
    const Ptr<Kelvo::Transform> camera = CameraTarget;
    // A turn or a jump under way has the view, and its save is its own.
    if (!mouseLook || !camera || !mouseLook->IsTurningTheView() || IsRotatingCamera() || IsCameraAnimating) {
        return std::nullopt;
    }
    return camera->GetEulerAngles();
}

std::optional<float> FreeLookCameraController::GetFieldOfViewZoomed() const {
    const Ptr<MouseLook> mouseLook = _mouseLook;
    const Ptr<Kelvo::Transform> target = CameraTarget;
    const Ptr<Kelvo::Camera> camera = target ? target->GetGameObject().GetComponent<Kelvo::Camera>() : nullptr;
    if (!mouseLook || !camera || !mouseLook->IsZoomedIn()) {
        return std::nullopt;
    }
    return IsCameraAnimating ? GetFieldOfViewSetOutWith() : camera->FieldOfView;
}

void FreeLookCameraController::RestoreFieldOfView(float fieldOfView) {
    // A move of the view under way set out with the zoom, and takes the field of view of where it goes.
    if (IsCameraAnimating) {
        return;
    }
    if (const Ptr<MouseLook> mouseLook = _mouseLook) {
        mouseLook->TakeUpZoom(fieldOfView);
    } else {
        ClassicCameraController::RestoreFieldOfView(fieldOfView);
    }
}

void FreeLookCameraController::OnIsKivtabEnlargedChanged() {
    const Ptr<ViewModels::Hand> hand = _kivtabHand;
    const Ptr<MouseLook> mouseLook = _mouseLook;
    if (!hand || !mouseLook) {
        return;
    }
    if (hand->IsKivtabEnlarged()) {
        mouseLook->ResetZoom();
        // Raised again while the view turns back from the last raise, the look before it is where that turn goes.
        _rotationBeforeViewingKivtab = IsAlive(_turnBack.Get()) ? _turnBackTo : CameraTarget->GetEulerAngles();
        _questionTurn = TurnTowardsSpeaker() ? QuestionTurn::None : QuestionTurn::Wanted;
        _turnsAside = 0;
        _keptForTheQuestion.clear();
        return;
    }
    _questionTurn = QuestionTurn::None;
    if (_rotationBeforeViewingKivtab != Kelvo::Vector3::Zero) {
        _lookRestoredInFrame.reset();
        _turnBackTo = _rotationBeforeViewingKivtab;
        _turnBack = mouseLook->RotateCamera(_rotationBeforeViewingKivtab);
        _rotationBeforeViewingKivtab = Kelvo::Vector3::Zero;
    }
}

Ptr<Kelvo::GameObject> FreeLookCameraController::FindSpeaker() const {
    IEngine& engine = GetEngine();
    const Ptr<Core::VoiceOvers::Interfaces::IVoiceManager> voices = engine.GetVoiceManager();
    const Ptr<Core::VoiceOvers::VoicedPhrase> phrase = voices ? voices->GetLastPlayedPhrase() : nullptr;
    if (!phrase || phrase->GetVoiceElementTag().empty()) {
        return nullptr;
    }
    const auto lookup = engine.GetTagLookup();
    if (!lookup || !lookup->ContainsKey(phrase->GetVoiceElementTag())) {
        return nullptr;
    }
    for (const Ptr<ViewModels::Viewable> viewable : *lookup->At(phrase->GetVoiceElementTag())) {
        if (viewable && viewable->IsShowing()) {
            const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(viewable->GetView());
            return view ? view->GetGameObject() : nullptr;
        }
    }
    return nullptr;
}

bool FreeLookCameraController::TurnTowardsSpeaker() {
    const Ptr<Kelvo::GameObject> speaker = FindSpeaker();
    if (!speaker) {
        return false;
    }
    DebugHelper::Log(LogCategory::General, "Looking at GameObject: " + speaker->GetName());
    Kelvo::Transform& transform = speaker->GetTransform();
    Kelvo::Vector3 aim = transform.GetPosition();
    const Ptr<Helpers::Ploma::WexaRootContext> context = speaker->GetComponent<Helpers::Ploma::WexaRootContext>();
    const Ptr<ViewModels::Assistant> assistant =
        context ? Cast<ViewModels::Assistant>(context->GetDataContext()) : nullptr;
    if (assistant && assistant->IsMoving()) {
        const Model::Vector2 destination = assistant->GetMoveDestination();
        const Kelvo::Vector3 local{destination.X, AssistantEyeHeight, destination.Y};
        const Ptr<Kelvo::Transform> parent = transform.GetParent();
        aim = parent ? parent->TransformPoint(local) : local;
    }
    const Kelvo::Quaternion look = Kelvo::Quaternion::LookRotation(aim - CameraTarget->GetPosition()) *
                                   Kelvo::Quaternion::Euler(0, SpeakerYawOffset, 0);
    _lookRestoredInFrame.reset();
    _mouseLook->RotateCamera({0, look.EulerAngles().y, 0});
    return true;
}

// A question comes on the tablet as it rises, or once it has risen, and the view makes room for it once a raise.
// Raises, resumes, films, jumps and the turns of the view come in any order, each in its own handler, and in the midst
// of one another the view, the tablet or the things of the place may not stand where they will: the turn is weighed
// here, once a frame, when none of them is under way.
void FreeLookCameraController::OnUpdate() {
    if (_questionTurn != QuestionTurn::Wanted || !IsReadyToTurnAside()) {
        return;
    }
    // Putting the tablet away turns back to the look from before, the one that a jump or a resume arrived at included.
    if (_rotationBeforeViewingKivtab == Kelvo::Vector3::Zero) {
        _rotationBeforeViewingKivtab = CameraTarget->GetEulerAngles();
    }
    // A turn brings what it shows near where it aims, by the bearings seen from the eye: a second one, weighed once
    // the first is over, takes up what the first left over.
    constexpr int MostTurns = 3;
    switch (TurnAsideFromTheKivtab()) {
    case TurnAside::NotYet:
        break;
    case TurnAside::Turned:
        if (++_turnsAside < MostTurns) {
            break;
        }
        [[fallthrough]];
    case TurnAside::Clear:
        _questionTurn = QuestionTurn::Done;
        break;
    }
}

bool FreeLookCameraController::IsReadyToTurnAside() const {
    if (!PlayerView) {
        return false;
    }
    IEngine& engine = GetEngine();
    const Ptr<ViewModels::Hand> hand = _kivtabHand;
    const Ptr<MouseLook> mouseLook = _mouseLook;
    const Ptr<Views::HandView> handView = hand ? Cast<Views::HandView>(hand->GetView()) : nullptr;
    const auto quizBlocks = engine.GetQuizBlockReferences();
    const Ptr<Interfaces::IMediaCenter> media = engine.GetMediaCenter();
    const Ptr<Interfaces::IPouringManager> pouring = engine.GetPouringManager();
    // No question, a film showing, a jump, a turn or a drag of the view under way, the hands on their way, a pour.
    return hand && hand->IsKivtabEnlarged() && mouseLook && CameraTarget && quizBlocks &&
           quizBlocks->GetCurrentQuizBlockId() && !(media && media->IsMediaPlaying()) && !IsCameraAnimating &&
           !IsRotatingCamera() && !IsAlive(_turnBack.Get()) && !IsAlive(_turnAside.Get()) &&
           !mouseLook->IsTurningTheView() && !engine.IsPlayerHandsAnimating() &&
           !(handView && handView->IsMovingAside()) && !(pouring && pouring->IsPouringModeActive());
}

// The raised tablet covers much of the view, at 4:3 its middle, and a question on it most often asks about what the
// learner was looking at there. The view turns so that the most of what the learner was looking at stands whole in the
// part of the window that the tablet, the hands and the overlay leave free: each thing of the place counts the more the
// nearer it stood to the middle of the view as the tablet rose, and of turns that show as much, the least is taken.
// What the first turn meant to show, the turns after it only bring to where it was meant to stand.
FreeLookCameraController::TurnAside FreeLookCameraController::TurnAsideFromTheKivtab() {
    const Ptr<ViewModels::Hand> hand = _kivtabHand;
    const Ptr<Kelvo::Camera> camera = CameraTarget->GetGameObject().GetComponent<Kelvo::Camera>();
    const Ptr<Interfaces::IFocusManager> focusManager = GetEngine().GetFocusManager();
    const Ptr<ViewModels::Element> place =
        focusManager ? Cast<ViewModels::Element>(focusManager->GetFocusedObject()) : nullptr;
    const Ptr<Views::HandView> handView = Cast<Views::HandView>(hand->GetView());
    const std::optional<Views::HandView::RaisedKivtab> raised =
        camera && handView ? handView->GetRaisedKivtab() : std::nullopt;
    if (!place || !raised) {
        return TurnAside::NotYet;
    }
    std::vector<ThingDrawn> things = DrawnThingsOf(*place, *camera);
    if (things.empty()) {
        return TurnAside::NotYet;
    }
    const std::vector<Kelvo::Rect> covers = WhatCoversTheView(raised->Kivtab, raised->Hand, *camera);
    const float aspect = camera->GetAspect();
    if (_keptForTheQuestion.empty()) {
        // Each thing counts by how large it is drawn, as the eye weighs it: what the tablet, a hand or the overlay
        // covers counts whole, and what shows clear of them now a tenth, so that the view keeps it where it can. A
        // question at the bench most often asks about what its vessels hold: a thing that holds none counts a tenth.
        // What the learner reads beside the question, as a meter or a plot, counts apart, whole wherever it is in
        // sight, and comes first after the vessel that counts the most.
        bool isAnyCovered = false;
        for (ThingDrawn& thing : things) {
            const bool isShown = IsClear(thing.Drawn, {}, covers);
            const bool isInSight = AreOverlapping(thing.Drawn, {0, 0, 1, 1});
            const bool isCovered = !isShown && isInSight;
            const float size = thing.Drawn.width * aspect * thing.Drawn.height;
            thing.Weight = size * (isCovered ? 1.0f : (isShown ? 0.1f : 0.0f)) * AsWhatIsAskedAbout(thing, aspect);
            thing.ReadWeight = thing.IsReading && isInSight ? size : 0.0f;
            isAnyCovered = isAnyCovered || isCovered;
        }
        if (!isAnyCovered) {
            return TurnAside::Clear;
        }
    } else {
        for (ThingDrawn& thing : things) {
            const bool isKept = std::ranges::any_of(
                _keptForTheQuestion,
                [&thing](const Weak<ViewModels::Element>& kept) { return kept.Get() == thing.Element.Get(); });
            const float size = thing.Drawn.width * aspect * thing.Drawn.height;
            thing.Weight = isKept ? size * AsWhatIsAskedAbout(thing, aspect) : 0.0f;
            thing.ReadWeight = isKept && thing.IsReading ? size : 0.0f;
        }
    }
    const int moving = raised->Hand ? 2 : 1;
    std::vector<Kelvo::Rect> panels;
    for (const Kelvo::Rect& panel : Views::OverlaysPanels(*camera)) {
        panels.push_back(InShares(panel, camera->GetPixelRect()));
    }
    // Turned aside while it looks down on the place, the view draws the place's level lines at a slant, the more the
    // further it turns: the learner, who stood square to it, sees the bench tilted. A turn leaves them about as level
    // as they were, or nearly level.
    const Ptr<Views::ViewableView> placeView = Cast<Views::ViewableView>(place->GetView());
    const Ptr<Kelvo::GameObject> placeObject = placeView ? placeView->GetGameObject() : nullptr;
    std::function<bool(Kelvo::Vector2)> isLevel = [](Kelvo::Vector2) { return true; };
    if (placeObject) {
        const Kelvo::Transform& placeTransform = placeObject->GetTransform();
        const Kelvo::Vector3 middle = MiddleOfWhatIsDrawn(*placeObject);
        constexpr float MostSlant = 5;
        const float slantNow = SlantOfThePlace(*camera, CameraTarget->GetEulerAngles(), placeTransform, middle);
        const float allowed = std::max(MostSlant, slantNow);
        isLevel = [this, camera, &placeTransform, middle, allowed](Kelvo::Vector2 shift) {
            const Kelvo::Vector2 centre{0.5f, 0.5f};
            return SlantOfThePlace(*camera, LookToSee(*camera, centre, centre + shift), placeTransform, middle) <=
                   allowed;
        };
    }
    const std::optional<Shift> chosen = ChooseShift(things, covers, moving, panels, aspect, isLevel);
    if (!chosen) {
        return TurnAside::Clear;
    }
    const std::vector<Kelvo::Rect> movedCovers = CoversWithTheKivtabMoved(covers, moving, chosen->Kivtab);
    const Kelvo::Vector2 shift = chosen->View;
    if (_keptForTheQuestion.empty()) {
        for (const ThingDrawn& thing : things) {
            if (IsClear(thing.Drawn, shift, movedCovers)) {
                _keptForTheQuestion.emplace_back(thing.Element);
            }
        }
    }
    // Within a few pixels, it stands where it is meant to.
    constexpr float Close = 0.004f;
    const bool isTabletMoved = std::abs(chosen->Kivtab.x) >= Close || std::abs(chosen->Kivtab.y) >= Close;
    if (isTabletMoved) {
        handView->MoveRaisedKivtabAside(chosen->Kivtab);
    }
    if (std::abs(shift.x) < Close && std::abs(shift.y) < Close) {
        return isTabletMoved ? TurnAside::Turned : TurnAside::Clear;
    }
    // The turn aims at the middle of what it brings clear, which then stands where it is meant to, the view's
    // perspective notwithstanding.
    std::optional<Kelvo::Rect> shown;
    for (const ThingDrawn& thing : things) {
        if ((thing.Weight > 0 || thing.ReadWeight > 0) && IsClear(thing.Drawn, shift, movedCovers)) {
            shown = shown ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(shown->Min(), thing.Drawn.Min()),
                                                    Kelvo::Vector2::Max(shown->Max(), thing.Drawn.Max()))
                          : thing.Drawn;
        }
    }
    const Kelvo::Vector2 from = shown ? shown->Center() : Kelvo::Vector2{0.5f, 0.5f};
    TurnToSee(*camera, from, from + shift);
    return TurnAside::Turned;
}

float FreeLookCameraController::AsWhatIsAskedAbout(const ThingDrawn& thing, float aspect) {
    if (!IsCrowdedBesideTheTablet(aspect)) {
        return thing.IsVessel ? 1.0f : OtherThanAVessel;
    }
    return thing.IsReading || (thing.IsVessel && !thing.IsFixed) ? 1.0f : OtherThanAVessel;
}

bool FreeLookCameraController::IsClear(const Kelvo::Rect& thing, Kelvo::Vector2 shift,
                                       const std::vector<Kelvo::Rect>& covers) {
    const Kelvo::Vector2 low = thing.Min() + shift - Kelvo::Vector2{ClearMargin, ClearMargin};
    const Kelvo::Vector2 high = thing.Max() + shift + Kelvo::Vector2{ClearMargin, ClearMargin};
    if (low.x < 0 || low.y < 0 || high.x > 1 || high.y > 1) {
        return false;
    }
    return std::ranges::none_of(covers, [&](const Kelvo::Rect& cover) {
        return high.x > cover.x && low.x < cover.Max().x && high.y > cover.y && low.y < cover.Max().y;
    });
}

float FreeLookCameraController::CutByTheEdge(const Kelvo::Rect& thing, Kelvo::Vector2 shift) {
    // What is cut off of a thing that stays partly in sight, in shares of the view: none of one shown whole or gone
    // from sight, and the less, the more of it shows.
    const Kelvo::Vector2 low = thing.Min() + shift;
    const Kelvo::Vector2 high = thing.Max() + shift;
    const float inAcross = std::min(high.x, 1.0f) - std::max(low.x, 0.0f);
    const float inUp = std::min(high.y, 1.0f) - std::max(low.y, 0.0f);
    if (inAcross <= 0 || inUp <= 0) {
        return 0;
    }
    return thing.width * thing.height - inAcross * inUp;
}

std::vector<Kelvo::Rect> FreeLookCameraController::CoversWithTheKivtabMoved(const std::vector<Kelvo::Rect>& covers,
                                                                            int moving, Kelvo::Vector2 by) {
    std::vector<Kelvo::Rect> moved = covers;
    for (int index = 0; index < moving && index < static_cast<int>(moved.size()); ++index) {
        moved[index].x += by.x;
        moved[index].y += by.y;
    }
    return moved;
}

std::optional<FreeLookCameraController::Shift> FreeLookCameraController::ChooseShift(
    const std::vector<ThingDrawn>& things, const std::vector<Kelvo::Rect>& covers, int moving,
    const std::vector<Kelvo::Rect>& panels, float aspect, const std::function<bool(Kelvo::Vector2)>& isLevel) {
    // The tablet stays where it is, or goes as far as the window's margin towards a side or a corner, in a window
    // narrower than 3:2 towards its top or its foot, making room on the other; but never under a card or a button of
    // the overlay.
    constexpr float Margin = 0.01f;
    float total = 0;
    float totalRead = 0;
    for (const ThingDrawn& thing : things) {
        total += thing.Weight;
        totalRead += thing.ReadWeight;
    }
    // The vessel that counts the most, of those covered the largest, is what the question asks about above all, as
    // the beaker whose layers it asks about.
    const ThingDrawn* principal = nullptr;
    for (const ThingDrawn& thing : things) {
        if (thing.IsVessel && !thing.IsReading && thing.Weight > 0 &&
            (!principal || thing.Weight > principal->Weight)) {
            principal = &thing;
        }
    }
    const Kelvo::Rect& kivtab = covers.front();
    const std::array<float, 3> across = IsRoomToMoveTheTabletAcross(aspect)
                                            ? std::array<float, 3>{0, Margin - kivtab.x, 1 - Margin - kivtab.Max().x}
                                            : std::array<float, 3>{};
    // The column beside the tablet at 4:3 is reached by a turn across, which the view may take only so far as it keeps
    // the place level: what it cannot bring there comes above or below the tablet moved out of its way.
    const std::array<float, 3> up{0, Margin - kivtab.y, 1 - Margin - kivtab.Max().y};
    std::vector<std::pair<Kelvo::Vector2, std::vector<Kelvo::Rect>>> kivtabMoves{{{}, covers}};
    for (const float kivtabAcross : across) {
        for (const float kivtabUp : up) {
            // Where a card or a button stands in the way, the tablet goes as far as it can short of it.
            const auto isUnderACard = [&](Kelvo::Vector2 by) {
                Kelvo::Rect moved = kivtab;
                moved.x += by.x;
                moved.y += by.y;
                return std::ranges::any_of(panels,
                                           [&moved](const Kelvo::Rect& panel) { return AreOverlapping(moved, panel); });
            };
            constexpr int ShortOfACard = 20;
            Kelvo::Vector2 by{kivtabAcross, kivtabUp};
            for (int step = ShortOfACard - 1; step >= 0 && isUnderACard(by); --step) {
                by = Kelvo::Vector2{kivtabAcross, kivtabUp} * (static_cast<float>(step) / ShortOfACard);
            }
            const bool isTried =
                std::ranges::any_of(kivtabMoves, [&by](const auto& tried) { return tried.first == by; });
            if (!isTried && !isUnderACard(by)) {
                kivtabMoves.emplace_back(by, CoversWithTheKivtabMoved(covers, moving, by));
            }
        }
    }
    std::optional<Shift> best;
    bool isPrincipalShownBest = false;
    float bestShown = 0;
    float bestRead = 0;
    float leastMove = Kelvo::Mathf::Infinity;
    float leastCut = Kelvo::Mathf::Infinity;
    const auto consider = [&](Kelvo::Vector2 shift) {
        if (shift != Kelvo::Vector2{} && !isLevel(shift)) {
            return;
        }
        float cut = 0;
        for (const ThingDrawn& thing : things) {
            cut += CutByTheEdge(thing.Drawn, shift);
        }
        const float turn = Kelvo::Vector2{shift.x * aspect, shift.y}.Magnitude();
        for (const auto& [kivtabMove, moved] : kivtabMoves) {
            float shown = 0;
            float read = 0;
            for (const ThingDrawn& thing : things) {
                if ((thing.Weight > 0 || thing.ReadWeight > 0) && IsClear(thing.Drawn, shift, moved)) {
                    shown += thing.Weight;
                    read += thing.ReadWeight;
                }
            }
            const float move = turn + Kelvo::Vector2{kivtabMove.x * aspect, kivtabMove.y}.Magnitude();
            const bool isPrincipalShown = principal && IsClear(principal->Drawn, shift, moved);
            // The vessel that counts the most first. Then what is read beside the question, as the meter and the
            // plot that the question asks the learner to read: a view that had turned on the way, as the keys turn it
            // to what they choose, otherwise showed more of the vessels with the meter under the tablet; where the
            // meter and that vessel do not fit together, as the salt meter over the beaker beside the card that the
            // keys show at 4:3, the meter gives way. Of shifts that show it alike, within a hundredth of
            // all that is read, the one that shows the most of what the question asks about, alike within a hundredth
            // of all that counts; of those the one that leaves the least of what stays in sight cut by the window's
            // edge, and of those the least turn and move.
            const float alike = 0.01f * total;
            const float readAlike = 0.01f * totalRead;
            constexpr float Pixels = 1e-5f;
            const bool isLessCut = cut < leastCut - Pixels;
            const bool isAsCut = cut < leastCut + Pixels;
            const bool isShownMore = shown > bestShown + alike;
            const bool isShownAlike = shown > bestShown - alike;
            const bool isReadMore = read > bestRead + readAlike;
            const bool isReadAlike = read >= bestRead - readAlike;
            const bool isPrincipalMore = isPrincipalShown && !isPrincipalShownBest;
            const bool isPrincipalAlike = isPrincipalShown || !isPrincipalShownBest;
            if (shown + read > 0 &&
                (!best || isPrincipalMore ||
                 (isPrincipalAlike &&
                  (isReadMore || (isReadAlike &&
                                  (isShownMore || (isShownAlike && (isLessCut || (isAsCut && move < leastMove))))))))) {
                if (isPrincipalMore) {
                    bestRead = read;
                    bestShown = shown;
                }
                isPrincipalShownBest = isPrincipalShownBest || isPrincipalShown;
                bestRead = std::max(read, bestRead);
                bestShown = isReadMore || isShownMore ? shown : std::max(shown, bestShown);
                leastCut = cut;
                leastMove = move;
                best = Shift{shift, kivtabMove};
            }
        }
    };
    // The shifts tried lie a fiftieth of the view apart, as far as the view's width and height each way; then, about
    // the best of them, a two hundred and fiftieth apart, as a turn that took up the perspective of the one before
    // may be slighter than one step.
    constexpr int Steps = 50;
    for (int shiftAcross = -Steps; shiftAcross <= Steps; ++shiftAcross) {
        for (int shiftUp = -Steps; shiftUp <= Steps; ++shiftUp) {
            consider({static_cast<float>(shiftAcross) / Steps, static_cast<float>(shiftUp) / Steps});
        }
    }
    // The room where all that is read stands clear may be narrower than a step, as between the card above and the
    // tablet moved down at 4:3, where the meter and the plot fit with a few pixels to spare: each such room has a
    // corner where an edge of a reading stands a margin from an edge of what covers it or of the window, and those
    // shifts are tried as well.
    for (const Kelvo::Vector2 shift : ShiftsToTheEdgesOfTheReadings(things, kivtabMoves)) {
        consider(shift);
    }
    constexpr int FineSteps = 5;
    const std::optional<Shift> coarse = best;
    for (int across = -FineSteps; coarse && across <= FineSteps; ++across) {
        for (int up = -FineSteps; up <= FineSteps; ++up) {
            if (across != 0 || up != 0) {
                consider(coarse->View + Kelvo::Vector2{static_cast<float>(across), static_cast<float>(up)} /
                                            static_cast<float>(Steps * FineSteps));
            }
        }
    }
    return best;
}

std::vector<Kelvo::Vector2> FreeLookCameraController::ShiftsToTheEdgesOfTheReadings(
    const std::vector<ThingDrawn>& things,
    const std::vector<std::pair<Kelvo::Vector2, std::vector<Kelvo::Rect>>>& moves) {
    // The margin that `IsClear` keeps, and a ten thousandth more on its clear side.
    constexpr float Margin = ClearMargin + 1e-4f;
    std::vector<Kelvo::Rect> covers;
    for (const auto& [move, moved] : moves) {
        for (const Kelvo::Rect& cover : moved) {
            if (std::ranges::find(covers, cover) == covers.end()) {
                covers.push_back(cover);
            }
        }
    }
    std::vector<float> across{0};
    std::vector<float> up{0};
    const auto add = [](std::vector<float>& shifts, float shift) {
        const bool isNew =
            std::ranges::none_of(shifts, [shift](float other) { return std::abs(other - shift) < 1e-4f; });
        if (std::abs(shift) <= 1 && isNew) {
            shifts.push_back(shift);
        }
    };
    for (const ThingDrawn& read : things) {
        if (read.ReadWeight <= 0) {
            continue;
        }
        const Kelvo::Rect& thing = read.Drawn;
        add(across, Margin - thing.x);
        add(across, 1 - Margin - thing.Max().x);
        add(up, Margin - thing.y);
        add(up, 1 - Margin - thing.Max().y);
        for (const Kelvo::Rect& cover : covers) {
            add(across, cover.x - Margin - thing.Max().x);
            add(across, cover.Max().x + Margin - thing.x);
            add(up, cover.y - Margin - thing.Max().y);
            add(up, cover.Max().y + Margin - thing.y);
        }
    }
    std::vector<Kelvo::Vector2> shifts;
    for (const float x : across) {
        for (const float y : up) {
            shifts.emplace_back(x, y);
        }
    }
    return shifts;
}

std::vector<Kelvo::Rect> FreeLookCameraController::WhatCoversTheView(const Kelvo::Rect& tablet,
                                                                     const std::optional<Kelvo::Rect>& hand,
                                                                     const Kelvo::Camera& camera) const {
    std::vector<Kelvo::Rect> covers{tablet};
    if (hand) {
        covers.push_back(*hand);
    }
    const Kelvo::Rect pixels = camera.GetPixelRect();
    const Ptr<ViewModels::Hand> kivtabHand = _kivtabHand;
    for (const Weak<Views::HandView>& weak : PlayerView->GetHandViews()) {
        const Ptr<Views::HandView> other = weak.Get();
        const std::optional<Kelvo::Rect> drawn =
            other && &other->GetHand() != kivtabHand.Get() ? other->GetDrawnArea() : std::nullopt;
        if (drawn) {
            covers.push_back(InShares(*drawn, pixels));
        }
    }
    for (const Kelvo::Rect& panel : Views::OverlaysPanels(camera)) {
        covers.push_back(InShares(panel, pixels));
    }
    return covers;
}

std::vector<FreeLookCameraController::ThingDrawn> FreeLookCameraController::DrawnThingsOf(
    const ViewModels::Element& place, const Kelvo::Camera& camera) {
    // A thing is drawn with what stands in it or on it, as a place with the beaker set down in it, whose objects hang
    // apart from its own.
    bool isVessel = false;
    bool isReading = false;
    const std::function<std::optional<Kelvo::Rect>(const ViewModels::Element&)> drawnWithAllIn =
        [&](const ViewModels::Element& element) {
            isVessel = isVessel || Cast<ViewModels::Container>(&element);
            const auto screens = element.GetScreens();
            isReading = isReading || (screens && screens->GetCount() > 0);
            const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(element.GetView());
            const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
            std::optional<Kelvo::Rect> drawn = object ? Views::ScreenRectOf(*object, camera) : std::nullopt;
            std::vector<Ptr<ViewModels::Element>> inside = element.GetChildElements();
            if (const Ptr<ViewModels::Placeholder> spot = Cast<ViewModels::Placeholder>(&element)) {
                inside.push_back(spot->GetCurrentElement());
            }
            for (const Ptr<ViewModels::Element>& inner : inside) {
                const std::optional<Kelvo::Rect> innerDrawn =
                    inner && inner.Get() != &element && inner->IsVisibleInHierarchy() ? drawnWithAllIn(*inner)
                                                                                      : std::nullopt;
                if (innerDrawn) {
                    drawn = drawn ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(drawn->Min(), innerDrawn->Min()),
                                                            Kelvo::Vector2::Max(drawn->Max(), innerDrawn->Max()))
                                  : innerDrawn;
                }
            }
            return drawn;
        };
    std::vector<ThingDrawn> drawn;
    const auto children = place.GetElements();
    const Kelvo::Rect pixels = camera.GetPixelRect();
    for (int index = 0; children && index < children->GetCount(); ++index) {
        const Ptr<ViewModels::Element> child = children->GetItem(index);
        isVessel = false;
        isReading = false;
        if (const std::optional<Kelvo::Rect> seen =
                child && child->IsVisibleInHierarchy() ? drawnWithAllIn(*child) : std::nullopt) {
            drawn.push_back({child, InShares(*seen, pixels), isVessel, isReading,
                             Cast<ViewModels::Container>(child.Get()) != nullptr, 0, 0});
        }
    }
    return drawn;
}

Kelvo::Vector3 FreeLookCameraController::LookToSee(const Kelvo::Camera& camera, Kelvo::Vector2 from,
                                                   Kelvo::Vector2 to) const {
    // The view turns across by the difference of the two points' bearings, and up or down by that of their heights,
    // pitch counting downwards.
    const Kelvo::Transform& eye = *CameraTarget;
    const Kelvo::Vector3 seen = eye.InverseTransformDirection(camera.ViewportPointToRay(from).Direction);
    const Kelvo::Vector3 wanted = eye.InverseTransformDirection(camera.ViewportPointToRay(to).Direction);
    const auto bearing = [](Kelvo::Vector3 way) { return std::atan2(way.x, way.z) * Kelvo::Mathf::Rad2Deg; };
    const auto height = [](Kelvo::Vector3 way) {
        return std::atan2(way.y, std::sqrt(way.x * way.x + way.z * way.z)) * Kelvo::Mathf::Rad2Deg;
    };
    const Kelvo::Vector3 angles = eye.GetEulerAngles();
    return {angles.x - (height(seen) - height(wanted)), angles.y + bearing(seen) - bearing(wanted), 0};
}

void FreeLookCameraController::TurnToSee(const Kelvo::Camera& camera, Kelvo::Vector2 from, Kelvo::Vector2 to) {
    const Kelvo::Vector3 look = LookToSee(camera, from, to);
    _lookRestoredInFrame.reset();
    _turnAside = _mouseLook->RotateCamera(look);
}

float FreeLookCameraController::SlantOfThePlace(const Kelvo::Camera& camera, Kelvo::Vector3 look,
                                                const Kelvo::Transform& place, Kelvo::Vector3 middle) {
    // A line is drawn as a line, and the picture's width and height take one scale: two of its points, each divided
    // by its depth in front of the eye, give its slant.
    const Kelvo::Quaternion toEye = Kelvo::Quaternion::Euler(look).Inverse();
    const Kelvo::Vector3 eye = camera.GetTransform().GetPosition();
    const Kelvo::Vector3 across = place.GetRight().WithY(0).Normalized() * 0.05f;
    const Kelvo::Vector3 a = toEye * (middle - across - eye);
    const Kelvo::Vector3 b = toEye * (middle + across - eye);
    if (a.z <= 0 || b.z <= 0) {
        return 90;
    }
    const float degrees = std::atan2(b.y / b.z - a.y / a.z, b.x / b.z - a.x / a.z) * Kelvo::Mathf::Rad2Deg;
    const float folded = std::fmod(std::abs(degrees), 180.0f);
    return std::min(folded, 180.0f - folded);
}

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
