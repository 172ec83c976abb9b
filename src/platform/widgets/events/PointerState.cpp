/*
 * Answers what the pointer is over, what is selected and which camera and scheme are in use, all
 * from one shared PointerState. Setters ignore a value that is already in place where a change
 * raises messages, and store the new value before they send any. Getters for the hovered, selected
 * and out-of-reach objects go through a helper that forgets inactive ones.
 */
#include "platform/widgets/events/PointerState.h"

#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

namespace {

// Clears the caller's reference, so an object found inactive here does not come back when it is
// activated again. No message is sent for it.
Ptr<GameObject> IfActive(Weak<GameObject>& object) {
    if (object && !object->IsActiveInHierarchy()) {
        object = nullptr;
    }
    return object;
}

} // namespace

std::vector<Ptr<UICamera>> PointerState::GetCamerasFromTop() const {
    std::vector<Ptr<UICamera>> cameras;
    cameras.reserve(Cameras.size());
    for (const Ptr<UICamera> camera : Cameras) {
        // Entries without a camera must be left out, because the ordering below reads the depth of
        // each.
        if (camera && camera->GetCamera()) {
            cameras.push_back(camera);
        }
    }
    // The deepest first, and of equal depths the first listed. There are a few, and each cast asks for them, so
    // they are put in place one by one rather than through a sort that takes room of its own.
    for (std::size_t index = 1; index < cameras.size(); ++index) {
        const Ptr<UICamera> camera = cameras[index];
        const float depth = camera->GetCamera()->Depth;
        std::size_t place = index;
        // Only strictly smaller depths move back, so equals keep their order: depths 1, 3, 3, 2
        // become 3, 3, 2, 1, with the first listed 3 in front.
        for (; place > 0 && cameras[place - 1]->GetCamera()->Depth < depth; --place) {
            cameras[place] = cameras[place - 1];
        }
        cameras[place] = camera;
    }
    return cameras;
}

void PointerState::HideTooltip() {
    TooltipTime.reset();
    // The owner is cleared before the message goes out, so a handler that calls back finds none.
    UICamera::Notify(std::exchange(TooltipOwner, nullptr), "OnTooltip", false);
}

// Must agree with the first entry of GetCamerasFromTop, but finds it in one pass without building
// a list.
Ptr<UICamera> UICamera::GetEventHandler() {
    // The first of the cameras from the top: the first listed of those with the greatest depth.
    Ptr<UICamera> top;
    float topDepth = 0;
    for (const Ptr<UICamera> camera : PointerState::Get().Cameras) {
        // Testing `top` lets the first camera win even with a negative depth, which would lose
        // against the initial 0.
        if (const Ptr<Camera> view = camera ? camera->GetCamera() : nullptr; view && (!top || view->Depth > topDepth)) {
            top = camera;
            topDepth = view->Depth;
        }
    }
    return top;
}

Ptr<UICamera> UICamera::FindCameraForLayer(int layer) {
    for (const Ptr<UICamera> camera : PointerState::Get().GetCamerasFromTop()) {
        if (camera->GetCamera()->SeesLayer(layer)) {
            return camera;
        }
    }
    return nullptr;
}

Ptr<Camera> UICamera::GetCurrentCamera() {
    return PointerState::Get().CurrentCamera;
}

Ptr<UICamera::MouseOrTouch> UICamera::GetCurrentTouch() {
    return PointerState::Get().Current;
}

int UICamera::GetCurrentTouchId() {
    return PointerState::Get().CurrentId;
}

UICamera::MouseOrTouch& UICamera::GetMouse(int button) {
    // A button outside the range throws; -1 turns into a huge index and throws as well.
    return PointerState::Get().Mouse.at(static_cast<std::size_t>(button));
}

Vector2 UICamera::GetLastEventPosition() {
    return PointerState::Get().LastPosition;
}

const RaycastHit& UICamera::GetLastHit() {
    return PointerState::Get().LastHit;
}

Ptr<GameObject> UICamera::GetLastHitObject() {
    return PointerState::Get().LastHitObject;
}

Ptr<GameObject> UICamera::GetBeyondReach() {
    return IfActive(PointerState::Get().BeyondReach);
}

bool UICamera::IsBeyondReach(const GameObject& object) {
    const Ptr<GameObject> beyond = GetBeyondReach();
    // True for the object itself and for those above it, but not for its children.
    return beyond && (beyond == &object || beyond->GetTransform().IsChildOf(object.GetTransform()));
}

void UICamera::SetBeyondReach(Ptr<GameObject> object) {
    PointerState& state = PointerState::Get();
    if (state.BeyondReach != object) {
        state.BeyondReach = object;
        state.Events.ReachChanged();
    }
}

Ptr<GameObject> UICamera::GetHoveredObject() {
    PointerState& state = PointerState::Get();
    // In VR mode a touch decides only once its drag has started; until then the stored hovered
    // object counts.
    if (state.Current && (!state.IsVrMode || state.Current->dragStarted)) {
        return state.Current->current;
    }
    return IfActive(state.Hovered);
}

void UICamera::SetHoveredObject(Ptr<GameObject> object) {
    PointerState& state = PointerState::Get();
    if (state.Hovered == object) {
        return;
    }
    state.HideTooltip();
    // The new object is stored before the old one hears that it was left, so handlers that ask
    // already see the new one.
    if (const Ptr<GameObject> previous = std::exchange(state.Hovered, object)) {
        state.Events.Hovered(*previous, false);
        Notify(previous, "OnHover", false);
    }
    if (object) {
        state.Events.Hovered(*object, true);
        Notify(object, "OnHover", true);
    }
}

Ptr<GameObject> UICamera::GetSelectedObject() {
    return IfActive(PointerState::Get().Selected);
}

void UICamera::SetSelectedObject(Ptr<GameObject> object) {
    PointerState& state = PointerState::Get();
    if (state.Selected == object) {
        return;
    }
    Notify(std::exchange(state.Selected, object), "OnSelect", false);
    // A handler may have selected something else meanwhile. If A is left for B and A's handler
    // selects C, the inner call finishes with C, and B must not be told that it is selected.
    if (state.Selected == object) {
        Notify(object, "OnSelect", true);
    }
}

bool UICamera::HasInputFocus() {
    const Ptr<GameObject> selected = GetSelectedObject();
    const Ptr<UIInput> input = selected ? selected->GetComponent<UIInput>() : nullptr;
    // Being selected is not enough: the object needs an input field that itself reports being
    // selected.
    return input && input->IsSelected();
}

ControlScheme UICamera::GetCurrentScheme() {
    return IsVrMode() ? ControlScheme::Mouse : PointerState::Get().Scheme;
}

void UICamera::SetCurrentScheme(ControlScheme scheme) {
    if (IsVrMode()) {
        return;
    }
    PointerState& state = PointerState::Get();
    // Worked out before the scheme is overwritten, and true only for a change from Controller to
    // Mouse.
    const bool isTakingOverFromTheKeys = scheme == ControlScheme::Mouse && state.Scheme == ControlScheme::Controller;
    state.Scheme = scheme;
    Input::SetCursorHiddenForTheKeys(scheme == ControlScheme::Controller);
    if (isTakingOverFromTheKeys) {
        state.Events.TookOverFromTheKeys();
    }
}

bool UICamera::IsVrMode() {
    return PointerState::Get().IsVrMode;
}

void UICamera::SetVrMode(bool isVrMode) {
    // The stored scheme is untouched, so it shows again when VR mode ends.
    PointerState::Get().IsVrMode = isVrMode;
}

void UICamera::SetPointerController(Ptr<IPointerController> controller) {
    PointerState::Get().VrController = controller;
}

Ptr<GameObject> UICamera::GetGenericEventHandler() {
    return PointerState::Get().GenericHandler;
}

void UICamera::SetGenericEventHandler(Ptr<GameObject> object) {
    PointerState::Get().GenericHandler = object;
}

UICamera::PointerEvents& UICamera::GetEvents() {
    return PointerState::Get().Events;
}

} // namespace Kelvo
