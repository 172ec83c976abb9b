/*
 * Nudges overlapping billboards apart over several frames, and lets two button faces take turns.
 * OnLateUpdate starts the Arrange routine about once a second unless one is running; it looks for
 * an overlapping pair, moves both a little, waits a frame and measures again until no pair is
 * left. Each move is also written into the billboard's FollowTransform. UISwapButton works apart
 * from this: a click shows the partner and hides the clicked face, and _isHidden keeps that choice
 * when the page is shown again.
 */
#include "views/gui/helpers/UIWidgetBillboardArranger.h"

#include "kit/async/BusyMark.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIWidget.h"
#include "views/player/relative/FollowTransform.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr float RefreshSeconds = 1.0f;
// Scales the sum of at most two unit vectors, so one move is no longer than 2 * 0.005 = 0.01.
constexpr float StepLength = 0.005f;

// Size is the length of the diagonal: 30 by 40 gives 50 and beats 48 by 10 with about 49. Starting
// at -1 lets a widget of zero size count, and on a tie the first one found stays.
Ptr<Kelvo::UIWidget> GetLargestWidget(const Kelvo::GameObject& billboard) {
    Ptr<Kelvo::UIWidget> largest;
    float largestLength = -1;
    for (const Ptr<Kelvo::UIWidget>& widget : billboard.GetComponentsInChildren<Kelvo::UIWidget>()) {
        const float length = widget->GetLocalSize().Magnitude();
        if (length > largestLength) {
            largest = widget;
            largestLength = length;
        }
    }
    return largest;
}

// Bounds are measured in the parent's space, or in the billboard's own when it has no parent.
// Overlap compares them as plain numbers, which presumes that the billboards share a parent.
Kelvo::Transform& ReferenceOf(const Kelvo::GameObject& billboard) {
    const Ptr<Kelvo::Transform> parent = billboard.GetTransform().GetParent();
    return parent ? *parent : billboard.GetTransform();
}

std::optional<Kelvo::Bounds> BoundsOf(const Kelvo::GameObject& billboard) {
    const Ptr<Kelvo::UIWidget> widget = GetLargestWidget(billboard);
    if (!widget) {
        return std::nullopt;
    }
    return widget->CalculateBounds(ReferenceOf(billboard));
}

/// Open interiors: rectangles that only touch do not overlap.
bool Overlap(const Kelvo::Bounds& first, const Kelvo::Bounds& second) {
    const Kelvo::Vector3 a0 = first.Min();
    const Kelvo::Vector3 a1 = first.Max();
    const Kelvo::Vector3 b0 = second.Min();
    const Kelvo::Vector3 b1 = second.Max();
    // With x from 0 to 2 and from 2 to 3, the test 2 < 2 fails and the two count as apart. Depth
    // is not compared.
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}

// A zero vector stays zero, which avoids a division by zero when two points coincide.
Kelvo::Vector3 Normalized(Kelvo::Vector3 vector) {
    const float length = vector.Magnitude();
    return length > 0 ? vector / length : Kelvo::Vector3::Zero;
}

} // namespace

void UIWidgetBillboardArranger::Describe(TypeBuilder<UIWidgetBillboardArranger>& type) {
    type.Field("MainCamera", &UIWidgetBillboardArranger::MainCamera);
}

// Adding an object twice has no effect. The list holds weak references, so it keeps no billboard
// alive, and FindOverlapping passes over entries whose object is gone.
void UIWidgetBillboardArranger::AddGameObject(Kelvo::GameObject& object) {
    if (std::ranges::find(_gameObjectList, &object, [](const Weak<Kelvo::GameObject>& entry) { return entry.Get(); }) ==
        _gameObjectList.end()) {
        _gameObjectList.emplace_back(object);
    }
}

void UIWidgetBillboardArranger::RemoveGameObject(Kelvo::GameObject& object) {
    std::erase_if(_gameObjectList, [&](const Weak<Kelvo::GameObject>& entry) { return entry.Get() == &object; });
}

void UIWidgetBillboardArranger::OnLateUpdate() {
    if (_refreshTick >= RefreshSeconds) {
        // The count restarts even while a routine is running, so the next try comes a full
        // interval later.
        _refreshTick = 0;
        if (!_isArranging) {
            (void)StartRoutine(Arrange());
        }
    }
    _refreshTick += Kelvo::Time::GetDeltaTime();
}

Routine UIWidgetBillboardArranger::Arrange() {
    {
        // The mark lives in an inner block so that _isArranging is cleared before the event below
        // is raised. The event follows each finished run, even one that found nothing to move.
        const BusyMark arranging{*this, _isArranging};
        while (const auto pair = FindOverlapping()) {
            MoveOverlappingGameObjects(*pair->first, *pair->second);
            co_yield WaitForEndOfFrame{};
        }
    }
    WidgetBillboardArranged();
}

// Returns the first overlapping pair in list order. Each billboard is measured once per call, and
// one without a widget is left out. If three overlap one another, the first two are returned until
// they have parted, and then the third gets its turn.
std::optional<std::pair<Ptr<Kelvo::GameObject>, Ptr<Kelvo::GameObject>>> UIWidgetBillboardArranger::FindOverlapping()
    const {
    std::vector<std::pair<Ptr<Kelvo::GameObject>, Kelvo::Bounds>> billboards;
    for (const Weak<Kelvo::GameObject>& entry : _gameObjectList) {
        if (const Ptr<Kelvo::GameObject> object = entry.Get()) {
            if (const std::optional<Kelvo::Bounds> bounds = BoundsOf(*object)) {
                billboards.emplace_back(object, *bounds);
            }
        }
    }
    for (std::size_t i = 0; i < billboards.size(); ++i) {
        for (std::size_t j = i + 1; j < billboards.size(); ++j) {
            if (Overlap(billboards[i].second, billboards[j].second)) {
                return std::pair{billboards[i].first, billboards[j].first};
            }
        }
    }
    return std::nullopt;
}

void UIWidgetBillboardArranger::MoveOverlappingGameObjects(Kelvo::GameObject& first, Kelvo::GameObject& second) const {
    const Ptr<Kelvo::Camera> camera = MainCamera.Get();
    const std::optional<Kelvo::Bounds> boundsA = BoundsOf(first);
    const std::optional<Kelvo::Bounds> boundsB = BoundsOf(second);
    if (!camera || !boundsA || !boundsB) {
        return;
    }
    // The bounds are in the space of ReferenceOf, so a corner goes through that same transform
    // before the camera projects it.
    const auto toScreen = [&](const Kelvo::GameObject& billboard, Kelvo::Vector3 local) {
        return camera->WorldToScreenPoint(ReferenceOf(billboard).TransformPoint(local));
    };
    const Kelvo::Vector3 aMin = toScreen(first, boundsA->Min());
    const Kelvo::Vector3 aMax = toScreen(first, boundsA->Max());
    const Kelvo::Vector3 bMin = toScreen(second, boundsB->Min());
    const Kelvo::Vector3 bMax = toScreen(second, boundsB->Max());
    // Both parts are absolute values, so the first billboard is pushed towards higher x and y and
    // the second towards lower. Differences of 30 and 40 pixels give (0.6, 0.8) for the first and
    // (-0.6, -0.8) for the second.
    const Kelvo::Vector3 apart = Normalized({std::abs(bMax.x - aMin.x), std::abs(bMin.y - aMax.y), 0});

    // Unit direction on the screen from the followed target to the billboard, with depth left out.
    // A billboard that follows nothing adds zero and moves by the other part alone.
    const auto awayFromTarget = [&](const Kelvo::GameObject& billboard) {
        const Ptr<FollowTransform> follow = billboard.GetComponent<FollowTransform>();
        if (!follow || !follow->Target) {
            return Kelvo::Vector3::Zero;
        }
        Kelvo::Vector3 screen = camera->WorldToScreenPoint(billboard.GetTransform().GetPosition()) -
                                camera->WorldToScreenPoint(follow->Target->GetTransform().GetPosition());
        screen.z = 0;
        return Normalized(screen);
    };
    // Both directions are taken before either billboard moves, so the first move cannot affect the
    // second.
    const Kelvo::Vector3 awayA = awayFromTarget(first);
    const Kelvo::Vector3 awayB = awayFromTarget(second);
    const Kelvo::Transform& view = camera->GetTransform();
    // The two go opposite ways along the line between them, each also away from what it follows.
    first.GetTransform().Translate(view.InverseTransformDirection(apart + awayA) * StepLength, Kelvo::Space::World);
    second.GetTransform().Translate(view.InverseTransformDirection(apart * -1 + awayB) * StepLength,
                                    Kelvo::Space::World);
    for (Kelvo::GameObject* billboard : {&first, &second}) {
        const Ptr<FollowTransform> follow = billboard->GetComponent<FollowTransform>();
        if (follow && follow->Target) {
            // The offset is taken again from the new position; with the old one, following the
            // target would undo the move.
            follow->PositionOffset =
                billboard->GetTransform().GetPosition() - follow->Target->GetTransform().GetPosition();
        }
    }
}

void UISwapButton::Describe(TypeBuilder<UISwapButton>& type) {
    type.Field("TargetUISprite", &UISwapButton::TargetUISprite)
        .Field("TargetCollider", &UISwapButton::TargetCollider)
        .Method("IfPressed", &UISwapButton::IfPressed);
}

void UISwapButton::OnStart() {
    _thisUISprite = GetGameObject().GetComponent<Kelvo::UIWidget>();
    _thisCollider = GetGameObject().GetComponent<Kelvo::Collider>();
    // A face that starts hidden beside a shown partner waits for the partner's click. When both are hidden, their
    // page is, and neither is known to be the hidden face.
    const Ptr<Kelvo::UIWidget> target = TargetUISprite;
    _isHidden = _thisUISprite && !_thisUISprite->IsEnabled() && target && target->IsEnabled();
    // Showing a page switches on every widget and collider of it, and then tells the object's collider switch.
    ColliderEnabler& enabler = GetGameObject().GetOrAddComponent<ColliderEnabler>();
    enabler.EnabledChanged += {this, &UISwapButton::KeepHidden};
    _colliderEnabler = enabler;
}

void UISwapButton::OnDestroy() {
    if (const Ptr<ColliderEnabler> enabler = _colliderEnabler) {
        enabler->EnabledChanged.RemoveAllOf(*this);
    }
}

// Does nothing unless both the partner's widget and its collider are set, so a click cannot hide
// this face without showing another.
void UISwapButton::IfPressed() {
    if (!TargetUISprite || !TargetCollider) {
        return;
    }
    TargetUISprite->SetEnabled(true);
    TargetCollider->SetEnabled(true);
    if (const Ptr<UISwapButton> partner = TargetUISprite->GetComponent<UISwapButton>()) {
        // Otherwise the partner's KeepHidden would switch it off again at the next report from its
        // enabler.
        partner->_isHidden = false;
    }
    _isHidden = true;
    Hide();
}

void UISwapButton::Hide() {
    if (_thisUISprite) {
        _thisUISprite->SetEnabled(false);
    }
    if (_thisCollider) {
        _thisCollider->SetEnabled(false);
    }
}

// Showing the page switches on both faces; the one marked hidden goes off again here, while the
// other stays as it is.
void UISwapButton::KeepHidden() {
    if (_isHidden) {
        Hide();
    }
}

} // namespace Zemra::Zarar::Components
