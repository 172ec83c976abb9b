/*
 * Shows or hides a screen, the first child of this object, by the target's distance, and counts a
 * visit when the player's view comes to rest on it. Each update first settles IsActive from the
 * distance, then moves a running fade one step, then checks for a visit if the target is in range.
 * The fade and the visit check both rely on the screen picked in OnStart, and the visit check also
 * needs a camera on the target.
 */
#include "views/player/relative/DisableAtFarDistance.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"
#include "platform/widgets/core/UIPanel.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr float FadeRate = 4;
constexpr float FadeEndTolerance = 0.05f;
/// The screen counts as seen in the middle three fifths of the view.
constexpr float CentralBandStart = 0.2f;
constexpr float CentralBandWidth = 0.6f;

} // namespace

void DisableAtFarDistance::Describe(TypeBuilder<DisableAtFarDistance>& type) {
    type.Field("Animate", &DisableAtFarDistance::Animate)
        .Field("AnimationSpeed", &DisableAtFarDistance::AnimationSpeed)
        .Field("DistanceBuffer", &DisableAtFarDistance::DistanceBuffer)
        .Field("IsActive", &DisableAtFarDistance::IsActive)
        .Field("MaxDistance", &DisableAtFarDistance::MaxDistance)
        .Field("TargetGameObject", &DisableAtFarDistance::TargetGameObject)
        .Field("TopMostParentObjectId", &DisableAtFarDistance::TopMostParentObjectId);
}

Kelvo::UIPanel& DisableAtFarDistance::GetPanel() const {
    const Ptr<Kelvo::GameObject> screen = _screen;
    const Ptr<Kelvo::UIPanel> panel = screen ? screen->GetComponent<Kelvo::UIPanel>() : nullptr;
    if (!panel) {
        throw PlatformException("Failed to find UIPanel on GameObject: " + (screen ? screen->GetName() : ""));
    }
    return *panel;
}

void DisableAtFarDistance::OnStart() {
    if (GetTransform().GetChildCount() > 0) {
        _screen = &GetTransform().GetChild(0).GetGameObject();
    }
    // Alpha starts at 0 so that the first fade in rises from nothing.
    if (!IsActive) {
        GetPanel().SetAlpha(0);
        _screen->SetActive(false);
    }
}

void DisableAtFarDistance::OnUpdate() {
    const Ptr<Kelvo::GameObject> target = TargetGameObject;
    // The player's camera goes before the lab's screens as a lab closes: the screen stays as it was for the frames
    // that are left, which is no fault of the content's.
    if (!target && _hasHadTarget) {
        return;
    }
    if (!target) {
        throw PlatformException("No TargetGameObject set for LOD component");
    }
    _hasHadTarget = true;
    const float distance = Kelvo::Vector3::Distance(GetTransform().GetPosition(), target->GetTransform().GetPosition());
    // The buffer keeps the screen from flickering at the border. With MaxDistance 10 and
    // DistanceBuffer 2, a hidden screen appears below 10 but a shown one goes only at 12.
    const bool isInside = distance < MaxDistance + (IsActive ? DistanceBuffer : 0);
    if (!isInside) {
        _isVisibleByPlayer = false;
    }
    const Ptr<Kelvo::GameObject> screen = _screen;
    if (isInside != IsActive) {
        IsActive = isInside;
        if (Animate) {
            // The screen has to be active while it fades, even on the way out; AdvanceFade
            // switches it off once the goal is reached.
            _isAnimating = true;
            if (screen) {
                screen->SetActive(true);
            }
        } else if (screen) {
            screen->SetActive(IsActive);
        }
    }
    if (_isAnimating) {
        AdvanceFade();
    }
    if (isInside) {
        CountVisit();
    }
}

void DisableAtFarDistance::AdvanceFade() {
    Kelvo::UIPanel& panel = GetPanel();
    const float goal = IsActive ? 1.0f : 0.0f;
    const float alpha = panel.GetAlpha();
    // Each step covers a share of what is left: at AnimationSpeed 1 and frames of 0.1 s, alpha
    // goes from 0 to 0.4, then 0.64. Such steps only creep up on the goal, so the tolerance below
    // ends the fade.
    panel.SetAlpha(alpha + AnimationSpeed * Kelvo::Time::GetDeltaTime() * (goal - alpha) * FadeRate);
    if (std::abs(panel.GetAlpha() - goal) < FadeEndTolerance) {
        panel.SetAlpha(goal);
        _isAnimating = false;
        _screen->SetActive(IsActive);
    }
}

bool DisableAtFarDistance::IsInMiddleOfView() const {
    const Ptr<Kelvo::Camera> camera = TargetGameObject->GetComponent<Kelvo::Camera>();
    const Ptr<Kelvo::GameObject> screen = _screen;
    if (!camera || !screen) {
        return false;
    }
    const Kelvo::Vector3 point = camera->WorldToScreenPoint(screen->GetTransform().GetPosition());
    const auto width = static_cast<float>(camera->GetPixelWidth());
    const auto height = static_cast<float>(camera->GetPixelHeight());
    // A point behind the camera can still project into the band, hence the test of z. In a view
    // 1000 pixels wide, x must lie from 200 to 800.
    return point.z > 0 && point.x >= CentralBandStart * width &&
           point.x <= (CentralBandStart + CentralBandWidth) * width && point.y >= 0 && point.y <= height;
}

void DisableAtFarDistance::CountVisit() {
    if (!IsInMiddleOfView()) {
        _isVisibleByPlayer = false;
        return;
    }
    if (_isVisibleByPlayer) {
        return;
    }
    // Set before the lookup, so one stay in view counts at most once and a missing element isn't
    // searched for on every frame. Leaving the band or the range clears it, and the next look
    // counts again.
    _isVisibleByPlayer = true;
    if (TopMostParentObjectId.empty() || !ViewModels::Engine::HasDefault()) {
        return;
    }
    const Ptr<Core::HierarchicalDictionary> lookup = ViewModels::Engine::GetDefault().GetLookup();
    if (const Ptr<ViewModels::Focusable> element =
            lookup ? Cast<ViewModels::Focusable>(lookup->Find(TopMostParentObjectId)) : nullptr) {
        element->SetVisit(element->GetVisit() + 1);
    }
}

} // namespace Zemra::Zarar::Components
