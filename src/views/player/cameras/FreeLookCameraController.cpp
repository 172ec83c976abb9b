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
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/cameras/CameraLerp.h"
#include "views/player/cameras/MouseLook.h"
#include "views/scene/base/FocusableView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

namespace {

/// The speaker stands this far to the side of the centre of view.
constexpr float SpeakerYawOffset = -30;
constexpr float AssistantEyeHeight = 1.5f;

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
}

void FreeLookCameraController::Hide() {
    if (const Ptr<MouseLook> mouseLook = _mouseLook) {
        mouseLook->CameraRotated -= {this, &FreeLookCameraController::AlignHandsToCamera};
        mouseLook->UpdateCurrentLookAngle -= {this, &FreeLookCameraController::UpdateCurrentLookAngle};
        mouseLook->FreeLookAllowed -= {this, &FreeLookCameraController::IsFreeLookAllowed};
    }
    _mouseLook = nullptr;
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
        _rotationBeforeViewingKivtab = CameraTarget->GetEulerAngles();
        TurnTowardsSpeaker();
    } else if (_rotationBeforeViewingKivtab != Kelvo::Vector3::Zero) {
        _lookRestoredInFrame.reset();
        mouseLook->RotateCamera(_rotationBeforeViewingKivtab);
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

void FreeLookCameraController::TurnTowardsSpeaker() {
    const Ptr<Kelvo::GameObject> speaker = FindSpeaker();
    if (!speaker) {
        return;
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
}

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
