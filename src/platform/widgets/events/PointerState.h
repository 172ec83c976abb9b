#pragma once

#include <map>

#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

/// What all event cameras share. For their use only.
struct PointerState {
    static PointerState& Get() { return Global<PointerState>(); }

    /// The enabled ones, from the one that draws last.
    std::vector<Ptr<UICamera>> GetCamerasFromTop() const;
    void HideTooltip();

    std::vector<Weak<UICamera>> Cameras;
    Weak<Camera> CurrentCamera;

    std::array<UICamera::MouseOrTouch, 3> Mouse;
    UICamera::MouseOrTouch Controller;
    std::map<int, UICamera::MouseOrTouch> Touches;
    /// Fingers come and go, so the double-click clock of touches is kept here between them.
    float LastTapTime = -Mathf::Infinity;
    bool HadTouches = false;
    Ptr<UICamera::MouseOrTouch> Current;
    int CurrentId = UICamera::ControllerTouchId;
    ControlScheme Scheme = ControlScheme::Mouse;
    Vector2 LastPosition;
    /// Where the pointer was last on the screen.
    Vector2 RestingPosition{Mathf::Infinity, Mathf::Infinity};

    RaycastHit LastHit;
    Weak<GameObject> LastHitObject;
    float NextRaycastTime = 0;

    /// What the mouse's last cast hit, before a widget that came under the resting pointer was taken out of it.
    Weak<GameObject> MouseHit;
    /// Whether the mouse has rested without aiming since one of its casts hit a widget: whatever comes under it then
    /// came where the widget was, be it at once or after frames over nothing or over another thing the widget laid
    /// bare, as a tablet's page gives way to the tablet while the view turns by itself.
    bool HasRestedSinceAWidget = false;
    /// What came under the mouse while it rested: a widget that rose there, or what a widget laid bare as it went. The
    /// learner did not aim at it, so the mouse reaches it, and it lights up, only once it has moved, or the view has
    /// turned, while it was there, or a press begins on it after the mouse has rested there unclicked for long enough
    /// to read it.
    Weak<GameObject> Unaimed;
    /// Since when the pointer has rested on it with no button down.
    float UnaimedQuietSince = 0;
    /// What changed in place in the frame `RenewedFrame`: a move that this frame reads was made before the change,
    /// whichever comes first within the frame, and aims at nothing of it.
    std::vector<Weak<const GameObject>> Renewed;
    int RenewedFrame = -1;
    /// The rays of the event cameras through the mouse at the last pass in which it was on the screen, and whether
    /// it has moved since the last cast.
    std::vector<Ray> MouseRays;
    /// The size of the picture that those rays went through.
    Vector2 MouseRaysScreen;
    /// How far the window had shifted the pointer's pixel by the last pass that followed the mouse: passes may be
    /// skipped, while no event camera listens, and a shift in those frames is still none of the learner's moves.
    Vector2 MouseShiftByWindowSeen;
    bool HasMouseAimed = false;
    /// The last frame in which a turn of the view is the program's own rather than the learner's aim.
    int ViewTurnsByItselfUntil = -1;

    Weak<GameObject> Hovered;
    /// What the mouse lies on while a click there would be refused as beyond the reach.
    Weak<GameObject> BeyondReach;
    Weak<GameObject> Selected;
    Weak<GameObject> TooltipOwner;
    std::optional<float> TooltipTime;

    bool IsVrMode = false;
    Weak<IPointerController> VrController;
    Weak<GameObject> GenericHandler;
    UICamera::PointerEvents Events;
};

} // namespace Kelvo
