#include "platform/widgets/events/UICamera.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/PointerState.h"
#include "platform/widgets/events/WidgetPicking.h"

namespace Kelvo {

namespace {

/// A pointer that rests is cast again this often, because what is under it may move.
constexpr float RaycastInterval = 0.02f;
constexpr float SmallestSquaredMove = 0.001f;
/// Less than a pixel's turn of the view at any usual field of view, more than a camera that settles drifts.
constexpr float SmallestTurn = 0.0005f;
constexpr float SmallestStep = 0.001f;
/// How long the pointer rests on what came under it, without a button down, before a press there counts as aimed: a
/// learner still clicking where something else was pauses far less between clicks, and one who reads first far more.
constexpr float ReadingTime = 2.0f;
constexpr float MouseSwipeFactor = 0.8f;
constexpr float TouchPadSwipeFactor = 3.7f;

bool IsFinite(Vector2 point) {
    return Vector3::FromXY(point).IsFinite();
}

/// A button, option or link: whatever the widgets of a panel draw.
bool IsWidget(const GameObject& object) {
    return object.GetComponent<UIWidget>() || object.GetComponentInParent<UIPanel>();
}

/// Whether what the pointer hits changed in place in this frame, after the input that the frame reads was given.
bool IsRenewedSinceTheInput(const Ptr<GameObject>& hit) {
    const PointerState& state = PointerState::Get();
    return hit && state.RenewedFrame == Time::GetFrameCount() &&
           std::ranges::any_of(state.Renewed, [&](const Weak<const GameObject>& changed) {
               return changed && hit->GetTransform().IsChildOf(changed->GetTransform());
           });
}

/// Whether a widget that came under the resting mouse, and is none of `pressed`'s own, lies over it. Under a crosshair
/// the view aims, and whatever it rests on is reached.
bool IsCoveredUnderTheRestingMouse(const GameObject& pressed) {
    const PointerState& state = PointerState::Get();
    const Ptr<UICamera> handler = UICamera::GetEventHandler();
    const Ptr<GameObject> hit = state.MouseHit;
    return state.CurrentId == UICamera::MouseTouchId && !(handler && handler->IsAimedByResting()) && hit &&
           hit == state.Unaimed && IsWidget(*hit) && !hit->GetTransform().IsChildOf(pressed.GetTransform());
}

/// Makes a pointer the current one while its messages are sent.
class CurrentPointer {
public:
    CurrentPointer(UICamera::MouseOrTouch& pointer, int id)
        : _outer(std::exchange(PointerState::Get().Current, &pointer)) {
        PointerState::Get().CurrentId = id;
    }
    CurrentPointer(const CurrentPointer&) = delete;
    CurrentPointer& operator=(const CurrentPointer&) = delete;
    ~CurrentPointer() { PointerState::Get().Current = _outer; }

private:
    Ptr<UICamera::MouseOrTouch> _outer;
};

} // namespace

void UICamera::Describe(TypeBuilder<UICamera>& type) {
    type.Field("EventType", &UICamera::EventType)
        .Field("EventReceiverMask", &UICamera::EventReceiverMask)
        .Field("UseMouse", &UICamera::UseMouse)
        .Field("UseTouch", &UICamera::UseTouch)
        .Field("AllowMultiTouch", &UICamera::AllowMultiTouch)
        .Field("UseKeyboard", &UICamera::UseKeyboard)
        .Field("UseController", &UICamera::UseController)
        .Field("StickyTooltip", &UICamera::StickyTooltip)
        .Field("TooltipDelay", &UICamera::TooltipDelay)
        .Field("MouseDragThreshold", &UICamera::MouseDragThreshold)
        .Field("MouseClickThreshold", &UICamera::MouseClickThreshold)
        .Field("TouchDragThreshold", &UICamera::TouchDragThreshold)
        .Field("TouchClickThreshold", &UICamera::TouchClickThreshold)
        .Field("RangeDistance", &UICamera::RangeDistance)
        .Field("ScrollAxisName", &UICamera::ScrollAxisName);
}

Ray UICamera::GetCurrentRay() {
    const PointerState& state = PointerState::Get();
    if (!state.CurrentCamera || !state.Current || !IsFinite(state.Current->pos)) {
        return {};
    }
    return state.CurrentCamera->ScreenPointToRay(state.Current->pos);
}

std::optional<Vector2> UICamera::GetPointerOnPlane(const Transform& transform) {
    if (!GetCurrentTouch() || !IsFinite(GetCurrentTouch()->pos)) {
        return std::nullopt;
    }
    const Ray ray = GetCurrentRay();
    const std::optional<float> distance = Plane(transform.GetForward(), transform.GetPosition()).Raycast(ray);
    if (!distance) {
        return std::nullopt;
    }
    return transform.InverseTransformPoint(ray.GetPoint(*distance)).XY();
}

Ptr<Collider> UICamera::GetObjectInPosition(Vector3 inPos) {
    const Ptr<UICamera> handler = GetEventHandler();
    return handler && handler->Raycast(inPos) ? Ptr<Collider>(GetLastHit().Collider) : nullptr;
}

void UICamera::Notify(Ptr<GameObject> target, std::string_view funcName, const Value& obj) {
    if (!IsAlive(target) || !target->IsActiveInHierarchy()) {
        return;
    }
    Debug::Guard([&] { target->SendMessage(funcName, obj); });
    if (const Ptr<GameObject> generic = GetGenericEventHandler(); generic && generic != target) {
        Debug::Guard([&] { generic->SendMessage(funcName, obj); });
    }
}

void UICamera::Click() {
    ProcessMouse(true, false);
    ProcessMouse(false, true);
}

namespace {

/// The first hit of the event cameras, from the one that draws last, at a screen point, with the camera that made it.
std::optional<std::pair<Ptr<Camera>, RaycastHit>> CastFromTheTop(Vector2 screenPoint) {
    for (const Ptr<UICamera> events : PointerState::Get().GetCamerasFromTop()) {
        Camera& camera = *events->GetCamera();
        if (!camera.IsEnabled() || !camera.GetPixelRect().Contains(screenPoint)) {
            continue;
        }
        const float range =
            events->RangeDistance > 0 ? events->RangeDistance : camera.FarClipPlane - camera.NearClipPlane;
        const int mask = camera.CullingMask & events->EventReceiverMask;
        if (const auto hit = PickCollider(camera.ScreenPointToRay(screenPoint), range, mask, events->EventType)) {
            return std::pair{Ptr<Camera>(&camera), *hit};
        }
    }
    return std::nullopt;
}

} // namespace

bool UICamera::Raycast(Vector3 inPos) {
    PointerState& state = PointerState::Get();
    state.LastHit = {};
    state.LastHitObject = nullptr;
    // The camera of the last cast stays current where nothing is hit, as the pointer's last place in it.
    for (const Ptr<UICamera> events : state.GetCamerasFromTop()) {
        Camera& camera = *events->GetCamera();
        if (camera.IsEnabled() && camera.GetPixelRect().Contains(inPos.XY())) {
            state.CurrentCamera = camera;
        }
    }
    const auto found = CastFromTheTop(inPos.XY());
    if (!found) {
        return false;
    }
    state.CurrentCamera = found->first;
    state.LastHit = found->second;
    state.LastHitObject = found->second.Collider->GetGameObject();
    return true;
}

Ptr<Collider> UICamera::FindReachableAt(Vector2 screenPoint) {
    const auto found = CastFromTheTop(screenPoint);
    return found ? Ptr<Collider>(found->second.Collider) : nullptr;
}

Ptr<Camera> UICamera::GetCamera() const {
    const std::uint64_t version = GameObject::GetHierarchyVersion();
    if (std::exchange(_cameraSearchVersion, version) != version) {
        _camera = GetComponent<Camera>();
    }
    return _camera;
}

Vector2 UICamera::GetLastInputPosition() {
    // Before the window system tells where the pointer is, it is nowhere: the corner that the position starts at
    // would make its first report look like a move onto whatever lies under it.
    return Input::HasMousePosition() ? Input::GetMousePosition() : Vector2{Mathf::Infinity, Mathf::Infinity};
}

Vector2 UICamera::GetMouseDelta() {
    return GetLastInputPosition() - GetMouse().pos;
}

bool UICamera::GetMouseButtonDown(int button) {
    return Input::GetMouseButtonDown(button);
}

bool UICamera::GetMouseButtonUp(int button) {
    return Input::GetMouseButtonUp(button);
}

float UICamera::GetScrollWheelDelta() {
    return ScrollAxisName.empty() ? 0 : Input::GetAxis(ScrollAxisName);
}

void UICamera::SendOnClick() {
    MouseOrTouch& pointer = *GetCurrentTouch();
    if (pointer.clickNotification == ClickNotification::None || pointer.pressed != pointer.current) {
        return;
    }
    const float now = Time::GetRealtimeSinceStartup();
    Notify(pointer.pressed, "OnClick");
    if (pointer.clickTime + DoubleClickTime > now) {
        Notify(pointer.pressed, "OnDoubleClick");
    }
    pointer.clickTime = now;
}

void UICamera::NotifyUsingHand(Ptr<GameObject> target, std::string_view funcName, const Value& obj) {
    Notify(target, funcName, obj);
}

void UICamera::NotifyHover(Ptr<GameObject> target, bool isOver) {
    if (target) {
        GetEvents().Hovered(*target, isOver);
        Notify(target, "OnHover", isOver);
    }
    if (IsAlive(target)) {
        NotifyUsingHand(target, "OnHover_Hand", isOver);
    }
}

void UICamera::RenewAim(const GameObject& changed) {
    PointerState& state = PointerState::Get();
    // The input that this frame reads was given before it began: a move onto what changed was aimed at what it was.
    if (std::exchange(state.RenewedFrame, Time::GetFrameCount()) != Time::GetFrameCount()) {
        state.Renewed.clear();
    }
    state.Renewed.emplace_back(changed);
    // A change elsewhere, as of a page behind the window in front, takes nothing of a click aimed at the window.
    const Ptr<GameObject> hit = state.MouseHit;
    if (hit && hit->GetTransform().IsChildOf(changed.GetTransform())) {
        state.MouseHit = nullptr;
    }
    // A press held there from before the change took aim at what it meant then: let go, it would click what it means
    // now, as DOWNLOADING held until it has turned into START.
    const auto dropClick = [&](MouseOrTouch& pointer) {
        const Ptr<GameObject> pressed = pointer.pressed;
        if (pressed && IsWidget(*pressed) && pressed->GetTransform().IsChildOf(changed.GetTransform())) {
            pointer.clickNotification = ClickNotification::None;
        }
    };
    std::ranges::for_each(state.Mouse, dropClick);
    for (auto& [id, finger] : state.Touches) {
        dropClick(finger);
    }
    // Return presses what the last click chose; chosen for what it meant then, it would press what it means now,
    // unseen. A field being typed into keeps its keys.
    const Ptr<GameObject> selected = GetSelectedObject();
    if (selected && !HasInputFocus() && selected->GetTransform().IsChildOf(changed.GetTransform())) {
        SetSelectedObject(nullptr);
    }
}

void UICamera::YieldToKeys() {
    if (IsVrMode()) {
        return;
    }
    PointerState& state = PointerState::Get();
    state.HideTooltip();
    if (const Ptr<GameObject> hovered = std::exchange(state.Hovered, nullptr)) {
        if (const Ptr<UICamera> handler = GetEventHandler()) {
            handler->NotifyHover(hovered, false);
        } else {
            Notify(hovered, "OnHover", false);
        }
    }
    // Once the pointer moves again, what lies under it is entered anew and lights up.
    for (MouseOrTouch& button : state.Mouse) {
        button.last = nullptr;
    }
    SetCurrentScheme(ControlScheme::Controller);
}

void UICamera::NotifyPress(Ptr<GameObject> target, bool isPressed) {
    if (target) {
        GetEvents().Pressed(*target, isPressed);
        Notify(target, "OnPress", isPressed);
    }
    if (IsAlive(target)) {
        NotifyUsingHand(target, "OnPress_Hand", isPressed);
    }
}

void UICamera::OnEnable() {
    PointerState::Get().Cameras.emplace_back(this);
}

void UICamera::OnDisable() {
    std::erase(PointerState::Get().Cameras, this);
}

void UICamera::OnStart() {
    OnScroll = {this, &UICamera::ProcessTouchPadScroll};
}

void UICamera::OnUpdate() {
    if (GetEventHandler() != this) {
        return;
    }
    // A touch screen also moves the mouse, which would press everything a second time.
    const bool hasTouches = UseTouch && Input::GetTouchCount() > 0;
    const bool hadTouches = std::exchange(PointerState::Get().HadTouches, hasTouches);
    if (hasTouches) {
        ProcessTouches();
    } else if (UseMouse && !hadTouches) {
        ProcessMouse();
    }
    ProcessKeys();
    OnScroll();
    ProcessWheel();
    ProcessTooltip();
}

void UICamera::ProcessMouse(bool manualPressed, bool manualRelease) {
    PointerState& state = PointerState::Get();
    state.LastPosition = GetLastInputPosition();
    const auto isHeld = [](int button) { return Input::GetMouseButtonDown(button) || Input::GetMouseButton(button); };
    const bool isAnyHeld = manualPressed || isHeld(0) || isHeld(1) || isHeld(2);
    if (isAnyHeld) {
        SetCurrentScheme(ControlScheme::Mouse);
    }
    MouseOrTouch& mouse = GetMouse();
    const CurrentPointer current(mouse, MouseTouchId);
    // A release is cast anew as a press is: what it lets go over may have risen since the last cast.
    const bool isAnyReleased =
        manualRelease || Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1) || Input::GetMouseButtonUp(2);
    if (GetCurrentScheme() == ControlScheme::Touch || !MoveMouse(isAnyHeld || isAnyReleased)) {
        return;
    }

    // In reach by the click's own test, so that what is entered as within reach is what a click there takes, at
    // the edge of the reach too.
    const bool isWithinReach = mouse.current && IsTargetWithinReach(mouse.current);
    const bool wasWithinReach = std::exchange(_wasWithinReach, isWithinReach);
    SetBeyondReach(mouse.current && !isWithinReach ? mouse.current : nullptr);
    const bool isOnNewObject = mouse.last != mouse.current;
    if (!mouse.pressed) {
        SetHoveredObject(mouse.current);
    }
    if (state.Hovered && (isOnNewObject || (wasWithinReach && !isWithinReach))) {
        state.HideTooltip();
        NotifyHover(state.Hovered, false);
        state.Hovered = nullptr;
    }

    const Ptr<IPointerController> controller = state.VrController;
    ProcessPointer(Input::GetMouseButtonDown(0) || manualPressed || (controller && controller->IsClickDown()),
                   Input::GetMouseButtonUp(0) || manualRelease || (controller && controller->IsClickUp()),
                   Input::GetMouseButtonCanceled(0));

    if (!isAnyHeld && isWithinReach && (isOnNewObject || !wasWithinReach)) {
        RestartTooltipTimer();
        state.Hovered = mouse.current;
        NotifyHover(mouse.current, true);
    }
    for (MouseOrTouch& button : state.Mouse) {
        button.last = mouse.current;
    }
}

bool UICamera::MoveMouse(bool isPressed) {
    PointerState& state = PointerState::Get();
    const Vector2 position = state.LastPosition;
    // A window that changed its shape under the resting pointer moved its pixel, not the pointer.
    const Vector2 shiftSoFar = Input::GetMouseShiftByWindowSoFar();
    const Vector2 shift = shiftSoFar - std::exchange(state.MouseShiftByWindowSeen, shiftSoFar);
    if (IsFinite(state.RestingPosition)) {
        state.RestingPosition += shift;
    }
    const Vector2 previous = GetMouse().pos + shift;
    const bool isMeasurable = IsFinite(position) && IsFinite(previous);
    const Vector2 delta = isMeasurable ? position - previous : Vector2::Zero;
    // The pointer leaves the screen while the view is being moved for the learner, and comes back where it rested:
    // that is no move of the learner's, and what the view brought under it was not aimed at.
    const bool isBackWhereItRested = IsFinite(position) && !IsFinite(previous) && IsFinite(state.RestingPosition) &&
                                     (position - state.RestingPosition).SqrMagnitude() <= SmallestSquaredMove;
    const bool hasLeft = !IsFinite(position) && IsFinite(previous);
    // Where the pointer is found first, it has not moved to: it rested there before anything was shown.
    const bool isFirstFound = IsFinite(position) && !IsFinite(state.RestingPosition);
    const bool hasMoved =
        !isFirstFound && (isMeasurable ? delta.SqrMagnitude() > SmallestSquaredMove
                                       : IsFinite(position) != IsFinite(previous) && !isBackWhereItRested);
    for (MouseOrTouch& button : state.Mouse) {
        button.pos = position;
        button.delta = delta;
    }
    if (IsFinite(position)) {
        state.RestingPosition = position;
    }
    // Once the keys have taken over, only a move of the learner's gives the pointer back its say.
    const bool hasTheSay = (hasMoved && !hasLeft) || GetCurrentScheme() == ControlScheme::Mouse;
    // The aim is followed whoever has the say, so that the press that gives it back aims where the learner last aimed:
    // the place the pointer is first found at counts as aimed at, as the way there would have, for what lies under it
    // was there before anything rose under it since.
    FollowAim(position, isFirstFound || (isMeasurable && delta.SqrMagnitude() > SmallestSquaredMove),
              shift != Vector2::Zero);
    const float now = Time::GetRealtimeSinceStartup();
    if (!hasTheSay) {
        // What the pointer reaches is noted without taking it as the pointer's hit: nothing lights up while the keys
        // choose.
        const Ptr<UICamera> handler = GetEventHandler();
        if (IsFinite(position) && now >= state.NextRaycastTime && !(handler && handler->IsAimedByResting())) {
            state.NextRaycastTime = now + RaycastInterval;
            const Ptr<Collider> reached = FindReachableAt(position);
            GetAimedAt(reached ? Ptr<GameObject>(reached->GetGameObject()) : nullptr);
        }
        return false;
    }
    SetCurrentScheme(ControlScheme::Mouse);
    if (isPressed || hasMoved || now >= state.NextRaycastTime) {
        state.NextRaycastTime = now + RaycastInterval;
        Raycast(Vector3::FromXY(position));
        const Ptr<UICamera> handler = GetEventHandler();
        const Ptr<GameObject> reached =
            handler && handler->IsAimedByResting() ? state.LastHitObject.Get() : GetAimedAt(state.LastHitObject);
        for (MouseOrTouch& button : state.Mouse) {
            button.current = reached;
        }
    }
    if (hasMoved && (state.TooltipTime || (state.TooltipOwner && !StickyTooltip))) {
        state.HideTooltip();
        RestartTooltipTimer();
    }
    return true;
}

void UICamera::FollowAim(Vector2 position, bool hasMoved, bool hasWindowShifted) {
    PointerState& state = PointerState::Get();
    // Off the screen, or while the view is being moved for the learner, the pointer aims at nothing.
    if (!IsFinite(position)) {
        state.MouseRays.clear();
        return;
    }
    std::vector<Ray> rays;
    for (const Ptr<UICamera> events : state.GetCamerasFromTop()) {
        rays.push_back(events->GetCamera()->ScreenPointToRay(position));
    }
    // A view turned by the learner aims the resting pointer as well: under a crosshair it is all that moves. A window
    // that took another shape or place under the pointer turns the ray through it, and the learner turned nothing.
    const Vector2 screen{static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
    const bool isSameWindow = std::exchange(state.MouseRaysScreen, screen) == screen && !hasWindowShifted;
    bool hasTurned = false;
    for (std::size_t index = 0; isSameWindow && index < rays.size() && rays.size() == state.MouseRays.size(); ++index) {
        const Ray& was = state.MouseRays[index];
        hasTurned |= (rays[index].Direction - was.Direction).Magnitude() > SmallestTurn ||
                     Vector3::Distance(rays[index].Origin, was.Origin) > SmallestStep;
    }
    const bool isTurnedByItself = Time::GetFrameCount() <= state.ViewTurnsByItselfUntil;
    state.HasMouseAimed |= hasMoved || (hasTurned && !isTurnedByItself);
    state.MouseRays = std::move(rays);
}

void UICamera::HoldAimWhileTheViewTurnsByItself() {
    // The next frame too: the pointer may be followed before the turn's last step in this one.
    PointerState::Get().ViewTurnsByItselfUntil = Time::GetFrameCount() + 1;
}

Ptr<GameObject> UICamera::GetAimedAt(Ptr<GameObject> hit) {
    PointerState& state = PointerState::Get();
    const float now = Time::GetRealtimeSinceStartup();
    bool isAimed = false;
    if (std::exchange(state.HasMouseAimed, false) && !IsRenewedSinceTheInput(hit)) {
        state.Unaimed = nullptr;
        isAimed = true;
    } else if (hit && hit != state.MouseHit && (IsWidget(*hit) || state.HasRestedSinceAWidget)) {
        // It rose, opened or came in place where the learner was resting the pointer, perhaps still clicking at
        // what lay there before: a click now would answer what nobody has read. So too what a window laid bare
        // under the pointer as it went, the room behind a dialogue's last Continue among it, be it at once or after
        // frames over nothing, or over another thing laid bare, until the pointer aims: the clicks that go on there
        // were meant for the window.
        state.Unaimed = hit;
        state.UnaimedQuietSince = now;
    } else if (hit && hit == state.Unaimed) {
        // A learner who has stopped clicking and rested the pointer on it for a while has seen it: the next press is
        // meant for it, as one on the Continue of a page read to its end, and aims at it as a move onto it would. The
        // rest alone aims at nothing, so nothing lights up under the pointer by itself, looking chosen. Each press of
        // a stream begins the wait anew.
        const auto isBegun = [](int button) { return Input::GetMouseButtonDown(button); };
        const auto isHeld = [](int button) { return Input::GetMouseButton(button); };
        const bool isPressBegun = isBegun(0) || isBegun(1) || isBegun(2);
        if (isPressBegun && now - state.UnaimedQuietSince >= ReadingTime) {
            state.Unaimed = nullptr;
            isAimed = true;
        } else if (isPressBegun || isHeld(0) || isHeld(1) || isHeld(2)) {
            state.UnaimedQuietSince = now;
        }
    }
    state.MouseHit = hit;
    state.HasRestedSinceAWidget = (hit && IsWidget(*hit)) || (state.HasRestedSinceAWidget && !isAimed);
    return hit && hit == state.Unaimed ? nullptr : hit;
}

void UICamera::ProcessTouches() {
    PointerState& state = PointerState::Get();
    SetCurrentScheme(ControlScheme::Touch);
    SetHoveredObject(nullptr);
    for (const Touch& touch : Input::GetTouches()) {
        const bool isNew = !state.Touches.contains(touch.FingerId);
        const bool isEnded = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
        if (isNew && !AllowMultiTouch && !state.Touches.empty()) {
            continue;
        }
        MouseOrTouch& finger = state.Touches[touch.FingerId];
        if (isNew) {
            finger = {.index = static_cast<int>(state.Touches.size()) - 1,
                      .pos = touch.Position,
                      .clickTime = state.LastTapTime};
        }
        finger.delta = touch.Position - finger.pos;
        finger.pos = state.LastPosition = touch.Position;
        Raycast(Vector3::FromXY(touch.Position));
        // A finger lands where it aims, at what was shown before this frame changed it in place.
        const Ptr<GameObject> hit = state.LastHitObject.Get();
        finger.last = std::exchange(finger.current, isNew && IsRenewedSinceTheInput(hit) ? nullptr : hit);
        {
            const CurrentPointer current(finger, touch.FingerId);
            ProcessPointer(isNew, isEnded, touch.Phase == TouchPhase::Canceled);
        }
        if (isEnded) {
            state.LastTapTime = finger.clickTime;
            state.Touches.erase(touch.FingerId);
        }
    }
}

void UICamera::ProcessPointer(bool isPressed, bool isReleased, bool isCanceled) {
    PointerState& state = PointerState::Get();
    MouseOrTouch& pointer = *state.Current;
    if (isPressed) {
        pointer.pressedCamera = state.CurrentCamera;
        pointer.pressTime = Time::GetRealtimeSinceStartup();
        BeginPress();
    } else if (pointer.pressed) {
        state.CurrentCamera = pointer.pressedCamera;
        ContinuePress();
    }
    // A press that begins and is cancelled within one frame is cancelled too: a learner who presses and at once
    // leaves the window has let go of nothing.
    if (isCanceled) {
        pointer.canceled = true;
        pointer.clickNotification = ClickNotification::None;
    }
    if (isReleased) {
        EndPress();
    }
}

float UICamera::GetDragThreshold() const {
    return GetCurrentTouchId() == MouseTouchId ? MouseDragThreshold : TouchDragThreshold;
}

void UICamera::BeginPress() {
    MouseOrTouch& pointer = *GetCurrentTouch();
    PointerState::Get().HideTooltip();
    NotifyPress(pointer.pressed, false);
    pointer.pressed = pointer.current;
    pointer.clickNotification = ClickNotification::BasedOnDelta;
    pointer.totalDelta = Vector2::Zero;
    pointer.dragStarted = false;
    pointer.canceled = false;
    if (pointer.pressed) {
        NotifyPress(pointer.pressed, true);
    } else {
        SetSelectedObject(nullptr);
    }
}

void UICamera::ContinuePress() {
    MouseOrTouch& pointer = *GetCurrentTouch();
    const bool isOnNewObject = pointer.last != pointer.current;
    if (pointer.delta == Vector2::Zero && !isOnNewObject) {
        return;
    }
    pointer.totalDelta += pointer.delta;
    const float travel = pointer.totalDelta.Magnitude();
    if (!pointer.dragStarted) {
        if (travel <= GetDragThreshold() && !isOnNewObject) {
            return;
        }
        pointer.dragStarted = true;
        pointer.delta = pointer.totalDelta;
        Notify(pointer.pressed, "OnDragStart");
        Notify(pointer.last, "OnDragOver", pointer.pressed);
    }
    if (isOnNewObject) {
        Notify(pointer.last, "OnDragOut", pointer.pressed);
        Notify(pointer.current, "OnDragOver", pointer.pressed);
    }
    if (pointer.pressed) {
        GetEvents().Dragged(*pointer.pressed, pointer.delta);
        Notify(pointer.pressed, "OnDrag", pointer.delta);
    }
    const float clickThreshold = GetCurrentTouchId() == MouseTouchId ? MouseClickThreshold : TouchClickThreshold;
    if (pointer.clickNotification == ClickNotification::BasedOnDelta && travel > clickThreshold) {
        pointer.clickNotification = ClickNotification::None;
    }
}

void UICamera::EndPress() {
    MouseOrTouch& pointer = *GetCurrentTouch();
    if (pointer.pressed && pointer.dragStarted) {
        Notify(pointer.current, "OnDragOut", pointer.pressed);
        Notify(pointer.pressed, "OnDragEnd");
    }
    NotifyPress(pointer.pressed, false);

    const bool hasBarelyMoved = GetCurrentScheme() != ControlScheme::Controller &&
                                pointer.clickNotification != ClickNotification::None &&
                                pointer.totalDelta.Magnitude() < GetDragThreshold();
    if (pointer.pressed && (pointer.canceled || IsCoveredUnderTheRestingMouse(*pointer.pressed))) {
        // The learner let go of nothing, or a window rose over what was pressed before it was let go: the learner
        // lets go over the window, which nobody has read, and what lies under it is out of reach. Neither takes the
        // click.
        pointer.clickNotification = ClickNotification::None;
    } else if (pointer.pressed && (pointer.pressed == pointer.current || hasBarelyMoved)) {
        SetSelectedObject(pointer.pressed);
        pointer.current = pointer.pressed;
        SendOnClick();
    } else if (pointer.pressed && pointer.dragStarted && !pointer.canceled) {
        Notify(pointer.current, "OnDrop", pointer.pressed);
    }
    pointer.pressed = nullptr;
    pointer.dragStarted = false;
}

void UICamera::ProcessKeys() {
    const Ptr<GameObject> selected = GetSelectedObject();
    if (!selected || HasInputFocus()) {
        return;
    }
    const auto isDown = [&](KeyCode key, KeyCode button) {
        return (UseKeyboard && Input::GetKeyDown(key)) || (UseController && Input::GetKeyDown(button));
    };
    PointerState& state = PointerState::Get();
    const CurrentPointer current(state.Controller, ControllerTouchId);
    if (isDown(KeyCode::Return, KeyCode::JoystickButton0)) {
        SetCurrentScheme(ControlScheme::Controller);
        state.Controller.pos = Vector2::One * -Mathf::Infinity;
        state.Controller.current = selected;
        ProcessPointer(true, true);
    }
    if (isDown(KeyCode::Escape, KeyCode::JoystickButton1)) {
        Notify(selected, "OnKey", KeyCode::Escape);
    }
    for (const KeyCode key :
         {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Tab}) {
        if (UseKeyboard && Input::GetKeyTyped(key)) {
            Notify(selected, "OnKey", key);
        }
    }
}

void UICamera::ProcessWheel() {
    const Ptr<GameObject> hovered = GetHoveredObject();
    const float delta = UICamera::GetScrollWheelDelta();
    if (UseMouse && hovered && delta != 0) {
        GetEvents().Scrolled(hovered, delta);
        Notify(hovered, "OnScroll", delta);
    }
}

void UICamera::ProcessTouchPadScroll() {
    if (!UseMouse || !IsVrMode()) {
        return;
    }
    const Ptr<GameObject> target = GetMouse().current;
    float delta = target && !Input::GetMouseButtonDown(0) ? Input::GetAxis("Mouse Y") * MouseSwipeFactor : 0;

    const Ptr<IPointerController> controller = PointerState::Get().VrController;
    const bool hasTouchPad = controller && controller->IsReady();
    if (hasTouchPad && controller->IsTouchDown()) {
        _touchPosition = controller->GetTouchPosition();
        delta = 0;
    } else if (hasTouchPad && controller->IsTouchUp()) {
        _isScrollAllowed = false;
    } else if (hasTouchPad) {
        delta =
            controller->IsTouching() ? (controller->GetTouchPosition().y - _touchPosition.y) * TouchPadSwipeFactor : 0;
    }

    _isScrollAllowed |= std::abs(delta) >= SmallSwipeThreshold;
    if (!_isScrollAllowed || Mathf::Approximately(delta, 0)) {
        return;
    }
    GetEvents().Scrolled(GetHoveredObject(), delta);
    Notify(target, "OnScroll", delta);
    if (hasTouchPad) {
        _touchPosition = controller->GetTouchPosition();
    }
}

void UICamera::RestartTooltipTimer() const {
    PointerState::Get().TooltipTime = Time::GetRealtimeSinceStartup() + TooltipDelay;
}

void UICamera::ProcessTooltip() {
    PointerState& state = PointerState::Get();
    if (state.TooltipTime && *state.TooltipTime <= Time::GetRealtimeSinceStartup()) {
        state.TooltipTime.reset();
        state.TooltipOwner = GetHoveredObject();
        Notify(state.TooltipOwner, "OnTooltip", true);
    }
}

} // namespace Kelvo
