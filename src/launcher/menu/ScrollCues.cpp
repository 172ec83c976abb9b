/*
 * Places up to four scroll buttons along the window's edges and keeps them clear of the controls
 * in view. Apply runs on enabling, in every update and after a click has scrolled: it compares the
 * root's view with its scroll reach to choose the cues, takes the controls' rectangles from
 * ControlsInView, and moves each chosen cue to a free spot or hides it. Hook ties the cues' clicks
 * to handlers that end in ScrollAWindow. The rectangles are compared in the root's space, and the
 * colliders behind them are kept until the hierarchy changes.
 */
#include "launcher/menu/ScrollCues.h"

#include "launcher/menu/ScreenFit.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/UIWidget.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: a control that
// ends at x = 100 leaves the space from 100 onward free.
bool Meets(const Kelvo::Rect& one, const Kelvo::Rect& other) {
    return one.x < other.Max().x && other.x < one.Max().x && one.y < other.Max().y && other.y < one.Max().y;
}

} // namespace

void ScrollCues::Describe(TypeBuilder<ScrollCues>& type) {
    type.Field("Left", &ScrollCues::Left)
        .Field("Right", &ScrollCues::Right)
        .Field("Up", &ScrollCues::Up)
        .Field("Down", &ScrollCues::Down)
        .Field("Margin", &ScrollCues::Margin);
}

void ScrollCues::OnEnable() {
    Hook(true);
    Apply();
}

void ScrollCues::OnDisable() {
    Hook(false);
}

// OnEnable attaches and OnDisable detaches the same handlers, so switching the component off and
// on does not make one click scroll twice. An unset cue is passed over.
void ScrollCues::Hook(bool isOn) {
    for (const auto& [cue, method] : {std::pair{&Left, &ScrollCues::OnLeft}, std::pair{&Right, &ScrollCues::OnRight},
                                      std::pair{&Up, &ScrollCues::OnUp}, std::pair{&Down, &ScrollCues::OnDown}}) {
        if (*cue && isOn) {
            (*cue)->Clicked += {*this, method};
        } else if (*cue) {
            (*cue)->Clicked -= {*this, method};
        }
    }
}

bool ScrollCues::IsADialogInFront(const Kelvo::UIRoot& root) const {
    for (const Ptr<ScreenFit>& part : root.GetGameObject().GetComponentsInChildren<ScreenFit>()) {
        // A dialog too large for the window does not count: the rest of it is reached by
        // scrolling, so the cues stay.
        if (part->IsOver && part->IsEnabled() && part->FitsTheWindow(root)) {
            return true;
        }
    }
    return false;
}

// The direction is multiplied axis by axis, so its zero keeps the other axis still: {1, 0} in a
// view 800 units wide scrolls by 640 and leaves 160 in sight.
void ScrollCues::ScrollAWindow(Kelvo::Vector2 direction) {
    if (const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>()) {
        // Most of a window, so that what lay at its edge is still in sight at the other.
        root->ScrollBy(Kelvo::Vector2::Scale(direction, root->GetViewRect().Size() * 0.8f));
        Apply();
    }
}

std::vector<Kelvo::Rect> ScrollCues::ControlsInView(const Kelvo::UIRoot& root) {
    // The tree is searched again only where it has changed; a screen held scrolling moves no control in it.
    if (const std::uint64_t version = GameObject::GetHierarchyVersion(); std::exchange(_searched, version) != version) {
        _colliders.clear();
        for (const Ptr<Kelvo::BoxCollider>& collider :
             root.GetGameObject().GetComponentsInChildren<Kelvo::BoxCollider>()) {
            // The cues' own colliders lie below this transform; counted as controls, they would
            // push each cue off its own place.
            if (!collider->GetTransform().IsChildOf(GetTransform())) {
                _colliders.emplace_back(collider.Get());
            }
        }
    }
    const Kelvo::Rect view = root.GetViewRect();
    const Kelvo::Transform& rootTransform = root.GetTransform();
    std::vector<Kelvo::Rect> controls;
    for (const Weak<Kelvo::BoxCollider>& collider : _colliders) {
        // The kept list holds weak references and no state, so whether a collider still exists and
        // is active is asked on each call.
        if (!collider || !collider->IsActiveAndEnabled()) {
            continue;
        }
        // What takes the pointer is the collider's box, wherever the widgets below it are drawn.
        const Kelvo::Transform& transform = collider->GetTransform();
        const Kelvo::Vector3 center = collider->GetCenter();
        const Kelvo::Vector3 half = collider->GetSize() / 2;
        Kelvo::Vector2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        Kelvo::Vector2 high = -low;
        for (const Kelvo::Vector2 corner :
             {Kelvo::Vector2{-1, -1}, Kelvo::Vector2{-1, 1}, Kelvo::Vector2{1, -1}, Kelvo::Vector2{1, 1}}) {
            const Kelvo::Vector3 local = center + Kelvo::Vector3{corner.x * half.x, corner.y * half.y, 0};
            const Kelvo::Vector2 inRoot = rootTransform.InverseTransformPoint(transform.TransformPoint(local)).XY();
            // The extremes of the four corners give an upright box in the root's space, even for a
            // control that is turned or scaled.
            low = Kelvo::Vector2::Min(low, inRoot);
            high = Kelvo::Vector2::Max(high, inRoot);
        }
        const Kelvo::Rect rect = Kelvo::Rect::FromMinMax(low, high);
        // A shade behind a dialog, or a backdrop, catches the pointer everywhere; it is no control to keep clear of.
        const bool isBackdrop =
            rect.x <= view.x && rect.y <= view.y && rect.Max().x >= view.Max().x && rect.Max().y >= view.Max().y;
        if (!isBackdrop && Meets(rect, view)) {
            controls.push_back(rect);
        }
    }
    return controls;
}

void ScrollCues::Apply() {
    const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>();
    if (!root) {
        return;
    }
    const Kelvo::Rect view = root->GetViewRect();
    const Kelvo::Rect reach = root->GetScrollRect();
    // The view stands on whole pixels: an edge within a pixel of it is in sight.
    const float slack = root->GetPixelSizeAdjustment() + 0.5f;
    const bool isShown = root->IsScrolling() && !IsADialogInFront(*root);
    // What the bar at the window's foot covers is no place for a cue.
    const Kelvo::Rect room = Kelvo::Rect::FromMinMax({view.x + Margin, view.y + root->GetFootBand() + Margin},
                                                     view.Max() - Kelvo::Vector2{Margin, Margin});
    const std::vector<Kelvo::Rect> controls = isShown ? ControlsInView(*root) : std::vector<Kelvo::Rect>{};
    const auto place = [&](const Weak<Kelvo::UIButton>& cue, bool isMore, Kelvo::Vector2 edge) {
        if (!cue) {
            return;
        }
        GameObject& object = cue->GetGameObject();
        const Ptr<Kelvo::UIWidget> widget = object.GetComponent<Kelvo::UIWidget>();
        std::optional<Kelvo::Vector2> middle;
        if (isShown && isMore && widget) {
            // A cue across the top or foot stands turned: its width lies along the edge.
            const bool isAlongX = edge.y != 0;
            // For the top and foot the two measures swap: a widget 20 wide and 60 high takes 60
            // units along the edge and 20 across it.
            const Kelvo::Vector2 size{static_cast<float>(isAlongX ? widget->GetHeight() : widget->GetWidth()),
                                      static_cast<float>(isAlongX ? widget->GetWidth() : widget->GetHeight())};
            const Kelvo::Vector2 half = size / 2;
            const Kelvo::Vector2 at{
                edge.x < 0 ? room.x + half.x : (edge.x > 0 ? room.Max().x - half.x : room.Center().x),
                edge.y < 0 ? room.y + half.y : (edge.y > 0 ? room.Max().y - half.y : room.Center().y)};
            // From the edge's middle outward, the first place that covers no control; none where the edge holds none.
            const float along = isAlongX ? room.width / 2 - half.x : room.height / 2 - half.y;
            // Where the cue is longer than the room, `along` is negative and not even the middle
            // is tried, so the cue is hidden. Step must be above 0, or the offsets would never
            // pass `along`.
            for (int tried = 0; !middle && static_cast<float>((tried + 1) / 2) * Step <= along; ++tried) {
                // The tries alternate sides: with a Step of 16 the offsets run 0, 16, -16, 32,
                // -32, and an `along` of 40 ends them there.
                const float offset = static_cast<float>((tried + 1) / 2) * Step * (tried % 2 == 0 ? -1.0f : 1.0f);
                const Kelvo::Vector2 candidate =
                    at + (isAlongX ? Kelvo::Vector2{offset, 0} : Kelvo::Vector2{0, offset});
                // The cue's box is grown by Margin on each side, which keeps that much space
                // between it and a control.
                const Kelvo::Rect rect = Kelvo::Rect::FromMinMax(candidate - half - Kelvo::Vector2{Margin, Margin},
                                                                 candidate + half + Kelvo::Vector2{Margin, Margin});
                if (std::ranges::none_of(controls, [&](const Kelvo::Rect& control) { return Meets(control, rect); })) {
                    middle = candidate;
                }
            }
        }
        if (object.IsActiveSelf() != middle.has_value()) {
            object.SetActive(middle.has_value());
        }
        if (!middle) {
            return;
        }
        Kelvo::Transform& transform = object.GetTransform();
        // The spot goes from the root's space through the world into this object's, which is the
        // space of a local position only for cues directly below this object.
        const Kelvo::Vector3 position =
            GetTransform().InverseTransformPoint(root->GetTransform().TransformPoint(Kelvo::Vector3::FromXY(*middle)));
        // Written only on a change, so a resting view leaves the transform alone; the cue's own
        // depth is kept.
        if (transform.GetLocalPosition().XY() != position.XY()) {
            transform.SetLocalPosition(Kelvo::Vector3::FromXY(position.XY(), transform.GetLocalPosition().z));
        }
    };
    // With an adjustment of 1 the slack is 1.5 units: a view that starts 1 unit past the reach
    // shows no left cue, one 2 units past does.
    place(Left, view.x > reach.x + slack, {-1, 0});
    place(Right, view.Max().x < reach.Max().x - slack, {1, 0});
    place(Up, view.Max().y < reach.Max().y - slack, {0, 1});
    place(Down, view.y > reach.y + slack, {0, -1});
}

} // namespace Quintor::Portix::Menu::Scripts
