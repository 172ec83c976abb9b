/*
 * Decides where the lab's pointer is, what it reaches and which hand a click belongs to. While a
 * player is shown, the position and the reach come from its view; otherwise the base camera gives
 * the position and nothing counts as within reach. SendOnClick and NotifyUsingHand both ask
 * IsTargetWithinReach before they send anything to the target. A small component at the end
 * enables another one on a click.
 */
#include "views/player/input/ExtendedUICamera.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "settings/Setup.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/player/input/HandClickArgs.h"
#include "views/player/vr/VrInfo.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Components {

namespace {

/// A scroll larger than this during a release means the learner was scrolling, not clicking.
constexpr float ScrollClickTolerance = 0.1f;
constexpr float HeadsetScrollFactor = 0.25f;
constexpr float HeadsetMouseDragThreshold = 40;

/// Looked up at each use: the player comes and goes with the engine.
Ptr<Views::PlayerView> ShownPlayerView() {
    if (!ViewModels::Engine::HasDefault()) {
        return nullptr;
    }
    const Ptr<Views::PlayerView> view = Views::PlayerView::Of(ViewModels::Engine::GetDefault());
    return view && view->IsPlayerShown() ? view : nullptr;
}

bool IsHeadsetRun() {
    return Settings::Setup::Default().IsOVRMode();
}

/// A widget drawn flat over the screen, as a notice or a button of the overlay, lies at the learner's eye wherever the
/// learner stands: only the things of the room are near or far.
bool IsOverTheScreen(const Kelvo::GameObject& target) {
    const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(target.GetLayer());
    return events && events->EventType == Kelvo::CameraEventType::UI;
}

// The flag arrives as a bool or as text. Text counts as true only when it is exactly "True";
// anything else reads as false.
bool IsOverText(const Value& argument) {
    if (argument.Is<bool>()) {
        return argument.As<bool>();
    }
    return ToText(argument) == "True";
}

} // namespace

Ptr<Kelvo::Collider> ExtendedUICamera::GetObjectInPosition(Ptr<Kelvo::UICamera> camera, Kelvo::Vector3 inPos) {
    if (!camera) {
        return nullptr;
    }
    // The raycast leaves its result in the last hit object, so that has to be read right after it.
    camera->Raycast(inPos);
    const Ptr<Kelvo::GameObject> hit = GetLastHitObject();
    return hit ? hit->GetComponent<Kelvo::Collider>() : nullptr;
}

void ExtendedUICamera::OnStart() {
    UICamera::OnStart();
    Helpers::OVR::VrInfo::ConnectToEventCameras();
    if (IsHeadsetRun()) {
        SetCurrentScheme(Kelvo::ControlScheme::Mouse);
        MouseDragThreshold = HeadsetMouseDragThreshold;
    }
}

Kelvo::Vector2 ExtendedUICamera::GetLastInputPosition() {
    const Ptr<Views::PlayerView> playerView = ShownPlayerView();
    return playerView ? playerView->GetInputPosition() : UICamera::GetLastInputPosition();
}

float ExtendedUICamera::GetClickDistance() {
    const Ptr<Views::PlayerView> playerView = ShownPlayerView();
    return playerView ? playerView->GetClickDistance() : 0;
}

float ExtendedUICamera::DistanceToPlayer(Ptr<Kelvo::GameObject> target) {
    const Ptr<Views::PlayerView> playerView = ShownPlayerView();
    // A distance of 0 means as near as can be, so a widget over the screen passes the reach test
    // for any positive reach. A missing player gives 0 as well, which is why IsTargetWithinReach
    // asks for the player first.
    if (!playerView || !IsAlive(target) || !playerView->GetGameObject() || IsOverTheScreen(*target)) {
        return 0;
    }
    return Kelvo::Vector3::Distance(target->GetTransform().GetPosition(),
                                    playerView->GetGameObject()->GetTransform().GetPosition());
}

bool ExtendedUICamera::IsTargetWithinReach(Ptr<Kelvo::GameObject> target) {
    if (!ShownPlayerView()) {
        return false;
    }
    return DistanceToPlayer(target) < GetClickDistance();
}

float ExtendedUICamera::GetScrollWheelDelta() {
    if (!ShownPlayerView() || !IsHeadsetRun()) {
        return UICamera::GetScrollWheelDelta();
    }
    // On a headset run, moving the mouse up or down scrolls, and the frame of the press itself
    // gives 0. A motion of 0.8 becomes 0.2 and makes SendOnClick refuse the click; one of 0.2
    // becomes 0.05 and lets it through.
    return Kelvo::Input::GetMouseButtonDown(0) ? 0 : Kelvo::Input::GetAxis("Mouse Y") * HeadsetScrollFactor;
}

void ExtendedUICamera::SendOnClick() {
    const Ptr<MouseOrTouch> pointer = GetCurrentTouch();
    if (!pointer || pointer->clickNotification == Kelvo::ClickNotification::None) {
        return;
    }
    const float now = Kelvo::Time::GetRealtimeSinceStartup();
    const Ptr<Kelvo::GameObject> target = GetHoveredObject();
    // Raised before the target is tested, so listeners also hear of clicks that are refused below.
    // A listener may destroy the target, hence the IsAlive test after it.
    OnClick(target);
    if (!IsAlive(target) || std::abs(GetScrollWheelDelta()) > ScrollClickTolerance || !IsTargetWithinReach(target)) {
        return;
    }
    Notify(target, "OnClick", Model::HandType::Primary);
    if (now < pointer->clickTime + DoubleClickTime) {
        Notify(target, "OnDoubleClick");
    }
    // Stored for accepted clicks only. Three quick ones give three "OnClick" and two
    // "OnDoubleClick" messages.
    pointer->clickTime = now;
}

void ExtendedUICamera::NotifyUsingHand(Ptr<Kelvo::GameObject> target, std::string_view funcName, const Value& obj) {
    const Ptr<MouseOrTouch> pointer = GetCurrentTouch();
    if (!pointer || pointer->index >= 2 || !IsAlive(target) || !IsTargetWithinReach(target)) {
        return;
    }
    // Pointer 0 is the primary hand and pointer 1 the secondary; those from 2 up were dropped
    // above.
    const Model::HandType hand = pointer->index == 0 ? Model::HandType::Primary : Model::HandType::Secondary;
    Notify(target, funcName, Make<HandClickArgs>(hand, IsOverText(obj), pointer->pos.x, pointer->pos.y));
}

void EnableComponentOnWEXAClick::Describe(TypeBuilder<EnableComponentOnWEXAClick>& type) {
    type.Field("ComponentToEnable", &EnableComponentOnWEXAClick::ComponentToEnable)
        .Method("OnClick", &EnableComponentOnWEXAClick::OnClick);
}

void EnableComponentOnWEXAClick::OnClick() {
    if (const Ptr<Kelvo::Component> component = ComponentToEnable) {
        component->SetEnabled(true);
    }
}

} // namespace Zemra::Zarar::Components
