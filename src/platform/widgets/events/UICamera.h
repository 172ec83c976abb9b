#pragma once

#include "platform/input/KeyCode.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class Camera;

ENUM(ControlScheme, Mouse, Touch, Controller);
ENUM(ClickNotification, None, Always, BasedOnDelta);
/// `World` takes the nearest collider; `UI` the one whose panel, and then widget, is drawn last.
ENUM(CameraEventType, World, UI);

/// The hand-held controller of a headset, as the event camera needs it.
class IPointerController {
public:
    virtual ~IPointerController() = default;

    virtual bool IsReady() const = 0;
    /// "Down" and "up" hold for the frame in which they happen.
    virtual bool IsClickDown() const = 0;
    virtual bool IsClickUp() const = 0;
    virtual bool IsTouchDown() const = 0;
    virtual bool IsTouchUp() const = 0;
    virtual bool IsTouching() const = 0;
    virtual Vector2 GetTouchPosition() const = 0;
};

/// Turns mouse, touches and keys into messages for the objects that its camera sees: "OnHover", "OnPress",
/// "OnSelect" and "OnTooltip" (bool), "OnClick", "OnDoubleClick", "OnDragStart", "OnDragEnd", "OnDrag" (Vector2),
/// "OnDragOver", "OnDragOut" and "OnDrop" (the dragged object), "OnScroll" (float) and "OnKey" (KeyCode).
/// Of several event cameras the one that draws last reads the input; its rays go through them all, from the top.
class UICamera : public Component {
    OBJECT(UICamera, Component)

public:
    /// What is known of one mouse button, finger or controller.
    struct MouseOrTouch {
        /// 0 for the primary pointer; fingers count up in the order in which they came down.
        int index = 0;
        Vector2 pos;
        Vector2 delta;
        Vector2 totalDelta;
        Weak<GameObject> current;
        Weak<GameObject> last;
        Weak<GameObject> pressed;
        Weak<Camera> pressedCamera;
        float pressTime = 0;
        float clickTime = -Mathf::Infinity;
        ClickNotification clickNotification = ClickNotification::Always;
        bool dragStarted = false;
        /// The press ends without the learner letting go, as the window lost the focus or closed: it clicks nothing,
        /// and a drag under way ends without a drop.
        bool canceled = false;
    };

    /// For those who follow the pointer whatever it is on.
    struct PointerEvents {
        Event<GameObject&, bool> Hovered;
        Event<GameObject&, bool> Pressed;
        Event<GameObject&, Vector2> Dragged;
        Event<Ptr<GameObject>, float> Scrolled;
        /// The learner's pointer takes over from the keys, which then show nothing of their own choice.
        Event<> TookOverFromTheKeys;
        /// The mouse's pointer comes onto a thing beyond the click's reach, or off it, or the thing comes into reach.
        Event<> ReachChanged;
    };

    static constexpr float SmallSwipeThreshold = 0.35f;
    static constexpr float DoubleClickTime = 0.35f;
    static constexpr int MouseTouchId = -1;
    static constexpr int ControllerTouchId = -100;

    CameraEventType EventType = CameraEventType::UI;
    int EventReceiverMask = Layers::AllMask;
    bool UseMouse = true;
    bool UseTouch = true;
    bool AllowMultiTouch = true;
    bool UseKeyboard = true;
    bool UseController = true;
    /// A sticky tooltip stays while the pointer moves over its object.
    bool StickyTooltip = true;
    float TooltipDelay = 0.3f;
    /// In pixels: how far a press moves before it drags, and before it can no longer click.
    float MouseDragThreshold = 4;
    float MouseClickThreshold = 10;
    float TouchDragThreshold = 40;
    float TouchClickThreshold = 40;
    /// The length of the ray; below 0, as far as the camera sees.
    float RangeDistance = -1;
    std::string ScrollAxisName = "Mouse ScrollWheel";
    /// Runs each frame, before the wheel is read. At start it is set to scrolling by a headset's touch pad.
    Callback OnScroll;

    /// The event camera that reads the input.
    static Ptr<UICamera> GetEventHandler();
    static Ptr<UICamera> FindCameraForLayer(int layer);
    /// The camera through which the last hit was made, or the current press began.
    static Ptr<Camera> GetCurrentCamera();
    /// The pointer whose messages are being sent; none at other times.
    static Ptr<MouseOrTouch> GetCurrentTouch();
    static int GetCurrentTouchId();
    static MouseOrTouch& GetMouse(int button = 0);
    /// From the current camera through the current pointer; a default ray when there is none.
    static Ray GetCurrentRay();
    /// Where that ray meets the xy plane of `transform`, in its space.
    static std::optional<Vector2> GetPointerOnPlane(const Transform& transform);
    static Vector2 GetLastEventPosition();
    static const RaycastHit& GetLastHit();
    static Ptr<GameObject> GetLastHitObject();
    static Ptr<Collider> GetObjectInPosition(Vector3 inPos);
    /// What a click at the screen point would reach, found as `Raycast` finds it but not taken as the pointer's hit.
    static Ptr<Collider> FindReachableAt(Vector2 screenPoint);

    /// The keys choose now: what the resting pointer lit goes dark, and the pointer lights nothing until it moves or
    /// presses, so that one thing shows as chosen.
    static void YieldToKeys();
    /// What `changed` shows has changed in place, as the next page of a dialogue under its Continue button: like a
    /// widget that came under the resting mouse, what lies there is reached and lights up only once the mouse has
    /// moved, the view has turned or a press begins there after the mouse has rested unclicked for long enough to read
    /// it. A move that the frame of the change reads was made before the change, and counts for none. A press held on a
    /// widget of `changed` since before clicks nothing when let go, and Return presses nothing there that an earlier
    /// click chose. A mouse aimed at something else keeps its aim.
    static void RenewAim(const GameObject& changed);
    /// The program turns the view by itself in this frame and the next, as to make room beside a raised screen: what
    /// that brings under the resting pointer, or keeps under it while its ray turns, the learner has not aimed at.
    static void HoldAimWhileTheViewTurnsByItself();
    /// What the mouse's pointer lies on when a click there is refused as beyond the reach; null otherwise. The
    /// pointer hovers it as any other, but what would show it as a thing that takes the click waits for the reach.
    static Ptr<GameObject> GetBeyondReach();
    /// Whether the pointer lies on `object`, or on a part of it, beyond the reach.
    static bool IsBeyondReach(const GameObject& object);
    static Ptr<GameObject> GetHoveredObject();
    static void SetHoveredObject(Ptr<GameObject> object);
    static Ptr<GameObject> GetSelectedObject();
    static void SetSelectedObject(Ptr<GameObject> object);
    /// Whether an input field is being typed into.
    static bool HasInputFocus();
    /// Always `Mouse` in VR mode.
    static ControlScheme GetCurrentScheme();
    static void SetCurrentScheme(ControlScheme scheme);

    static bool IsVrMode();
    static void SetVrMode(bool isVrMode);
    static void SetPointerController(Ptr<IPointerController> controller);
    /// An object that gets a copy of each message.
    static Ptr<GameObject> GetGenericEventHandler();
    static void SetGenericEventHandler(Ptr<GameObject> object);
    static PointerEvents& GetEvents();

    /// Sends a message to an active object, and logs what its receivers throw.
    static void Notify(Ptr<GameObject> target, std::string_view funcName, const Value& obj = {});

    /// A press and a release where the pointer is.
    void Click();

    /// Casts through all event cameras at a screen point, and sets the last hit.
    virtual bool Raycast(Vector3 inPos);
    /// The camera on this object; asked of the object again only after the tree has changed.
    Ptr<Camera> GetCamera() const;
    virtual Vector2 GetLastInputPosition();
    virtual Vector2 GetMouseDelta();
    virtual bool IsTargetWithinReach(Ptr<GameObject> /*target*/) { return true; }
    virtual float GetClickDistance() { return Mathf::Infinity; }
    virtual float DistanceToPlayer(Ptr<GameObject> /*target*/) { return Mathf::Infinity; }
    virtual bool GetMouseButtonDown(int button);
    virtual bool GetMouseButtonUp(int button);
    virtual float GetScrollWheelDelta();
    /// Whether a pointer aims by resting on a thing, as a gaze with a dwell click does: then a widget that comes under
    /// it takes it as one that it moved onto.
    virtual bool IsAimedByResting() const { return false; }

protected:
    virtual void SendOnClick();
    virtual void NotifyUsingHand(Ptr<GameObject> target, std::string_view funcName, const Value& obj);

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void ProcessMouse(bool manualPressed = false, bool manualRelease = false);

private:
    bool MoveMouse(bool isPressed);
    /// Notes whether the mouse has moved, or the view turned, since the last cast.
    void FollowAim(Vector2 position, bool hasMoved, bool hasWindowShifted);
    /// What the mouse reaches of what its cast hit: not a widget that came under it while it rested.
    static Ptr<GameObject> GetAimedAt(Ptr<GameObject> hit);
    static void SetBeyondReach(Ptr<GameObject> object);
    void ProcessTouches();
    void ProcessKeys();
    void ProcessWheel();
    void ProcessTouchPadScroll();
    void ProcessTooltip();

    /// These work on the current pointer.
    void ProcessPointer(bool isPressed, bool isReleased, bool isCanceled = false);
    void BeginPress();
    void ContinuePress();
    void EndPress();
    float GetDragThreshold() const;

    void NotifyHover(Ptr<GameObject> target, bool isOver);
    void NotifyPress(Ptr<GameObject> target, bool isPressed);
    void RestartTooltipTimer() const;

    bool _isScrollAllowed = false;
    Vector2 _touchPosition;
    bool _wasWithinReach = false;
    mutable Weak<Camera> _camera;
    mutable std::uint64_t _cameraSearchVersion = 0;
};

} // namespace Kelvo
