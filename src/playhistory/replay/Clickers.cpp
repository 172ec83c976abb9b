/*
 * Presses a clickable on behalf of a replay, either at once or after checking that a pointer can
 * reach it. ViewModelClicker goes straight to Press. ColliderClicker starts a routine that waits
 * for the player's camera, then asks FindBlocker on each attempt until the target's collider is
 * the one hit, and presses it. The routine holds its target weakly, since the target may disappear
 * between two attempts.
 */
#include "playhistory/replay/Clickers.h"

#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPlayerView.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/scene/elements/IClickable.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/common/SceneRoots.h"
#include "views/gui/helpers/TabNavigationControl.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using Kelvo::Vector3;

// Null when there is no view or the view has no collider to offer; ClickWhenReachable then skips
// the reachability check.
Ptr<Kelvo::Collider> ColliderOf(const ViewModels::Viewable& viewable) {
    const auto view = Cast<Interfaces::IHaveCollider>(viewable.GetView());
    return view ? view->GetCollider() : nullptr;
}

/// A row further down a table may lie outside its window.
void ScrollTableOf(const ViewModels::Viewable& viewable) {
    const auto table = viewable.GetParent<ViewModels::GUI::GUITable>();
    const auto view = table ? Cast<Views::ViewableView>(table->GetView()) : nullptr;
    const auto object = view ? view->GetGameObject() : nullptr;
    if (const auto scroll = object ? object->GetComponent<Kelvo::UIScrollView>() : nullptr) {
        // Each attempt moves the table by the same small amount, so repeated attempts bring
        // further rows into the window.
        scroll->MoveRelative({0, 5, 0});
    }
}

std::string NameOf(Ptr<Kelvo::Collider> collider) {
    return collider ? Format("{0} ({1})", collider->GetGameObject().GetName(), collider->RuntimeType().GetName())
                    : "nothing";
}

/// What a learner's press does: the click, and what the scene object's own click bindings do with it, such as the
/// page that a tab shows.
void Press(Interfaces::IClickable& clickable, Model::HandType hand) {
    // The click may take the thing away.
    const Weak<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(clickable);
    clickable.OnGameObjectClick(hand, false);
    // The view is fetched only after the click, through the weak pointer, so a target that the
    // click removed is not touched again.
    const auto view = viewable ? Cast<Views::ViewableView>(viewable->GetView()) : nullptr;
    const auto object = view ? view->GetGameObject() : nullptr;
    if (const auto tab = object ? object->GetComponent<Components::TabNavigationControl>() : nullptr) {
        tab->OnClick(hand);
    }
}

} // namespace

void ViewModelClicker::Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                             bool) {
    // Here the callback follows the press, whereas ColliderClicker calls it just before the press.
    Press(clickable, hand);
    if (onFinished) {
        onFinished();
    }
}

void ColliderClicker::Init(IEngine& engine, int maximumAttempts) {
    _engine = engine;
    _maximumAttempts = maximumAttempts;
}

void ColliderClicker::Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                            bool rotateTowards) {
    // Returns before the click has happened; only onFinished tells the caller that the target was
    // reached.
    StartOnStartupComponent(ClickWhenReachable(CastOrThrow<Object>(clickable), hand, onFinished, rotateTowards));
}

std::vector<Vector3> ColliderClicker::GenerateClickPoints(const Kelvo::Collider& collider) {
    static constexpr Vector3 directions[] = {Vector3::Zero,  Vector3::Forward, Vector3::Back, Vector3::Left,
                                             Vector3::Right, Vector3::Up,      Vector3::Down};
    const Kelvo::Bounds bounds = collider.GetBounds();
    const Vector3 extents = bounds.Extents();
    const Vector3 half = extents / 2;
    std::vector<Vector3> points;
    // With centre 0 and extents 2, Right gives x = 1 and x = 2. The zero direction comes first and
    // gives the centre twice, so the centre is tried before the other points and twelve of the
    // fourteen points lie off it.
    for (const Vector3 direction : directions) {
        points.push_back(bounds.Center + Vector3::Scale(half, direction));
        points.push_back(bounds.Center + Vector3::Scale(extents, direction));
    }
    return points;
}

Ptr<Kelvo::Collider> ColliderClicker::FindCollider(const std::vector<Ptr<Kelvo::Camera>>& cameras,
                                                   const Kelvo::Collider& wanted) {
    Ptr<Kelvo::Collider> inTheWay;
    for (const Vector3 point : GenerateClickPoints(wanted)) {
        for (const Ptr<Kelvo::Camera> camera : cameras) {
            // A null camera, or one without pointer events, is skipped, so callers may pass
            // cameras that do not exist at the moment.
            const auto events = camera ? camera->GetComponent<Kelvo::UICamera>() : nullptr;
            if (!events) {
                continue;
            }
            const Ptr<Kelvo::Collider> hit =
                Components::ExtendedUICamera::GetObjectInPosition(events, camera->WorldToScreenPoint(point));
            // Compared by address: another collider on the same object counts as being in the way.
            if (hit == &wanted) {
                return hit;
            }
            // A miss keeps the earlier hit, so null comes back only when no camera hit anything at
            // any point.
            inTheWay = hit ? hit : inTheWay;
        }
    }
    return inTheWay;
}

Routine ColliderClicker::ClickWhenReachable(Weak<Object> clickable, Model::HandType hand, Callback onFinished,
                                            bool rotateTowards) {
    // This wait has no limit and does not count as an attempt.
    while (!GetPlayerCamera()) {
        co_yield NextFrame;
    }
    const Weak<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(clickable);
    // Without a collider there is nothing that could be in the way.
    const Weak<Kelvo::Collider> collider = viewable ? ColliderOf(*viewable) : nullptr;
    // The loop also ends when the collider itself goes away; the click then proceeds if the target
    // still exists.
    for (int attempts = 1; collider; ++attempts) {
        if (!clickable) {
            // A target that has gone ends the routine quietly, without onFinished and without an
            // error.
            co_return;
        }
        const std::optional<std::string> blocker = FindBlocker(*viewable, *collider, rotateTowards);
        if (!blocker) {
            break;
        }
        // The limit applies only while the collider is enabled; a disabled one is waited for
        // beyond it. With the default 100000 attempts at 0.1 seconds, the error comes after 10000
        // seconds at the earliest, close to three hours.
        if (attempts >= _maximumAttempts && collider->IsEnabled()) {
            throw PlatformException("Can't click {0}, collider was blocked by {1}", NameOf(collider), *blocker);
        }
        co_yield WaitForSeconds{RetryInterval};
    }
    // Checked again because the loop may have ended, or never begun, without a collider, and so
    // without a look at the target in that round.
    if (!clickable) {
        co_return;
    }
    // Called before the press, so whatever the caller does here is done before the click takes
    // effect.
    if (onFinished) {
        onFinished();
    }
    Press(CastOrThrow<Interfaces::IClickable>(clickable), hand);
}

std::optional<std::string> ColliderClicker::FindBlocker(const ViewModels::Viewable& viewable,
                                                        const Kelvo::Collider& collider, bool rotateTowards) const {
    // Scrolling and turning come before the hit test, since both change what lies under the click
    // points. The test then sees the new position of the table and the camera.
    ScrollTableOf(viewable);
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (rotateTowards && camera) {
        camera->GetTransform().LookAt(collider.GetTransform().GetPosition());
    }
    const Ptr<Kelvo::GameObject> guiCamera = SceneRoots::Current().GUICamera;
    const Ptr<Kelvo::Collider> hit =
        FindCollider({camera, guiCamera ? guiCamera->GetComponent<Kelvo::Camera>() : nullptr}, collider);
    // When nothing at all was hit, the blocker is named "nothing", which still counts as blocked;
    // only the wanted collider gives an empty result.
    return hit == &collider ? std::nullopt : std::optional(NameOf(hit));
}

// Null as long as the engine, the player, its view or the camera is missing.
Ptr<Kelvo::Camera> ColliderClicker::GetPlayerCamera() const {
    const Ptr<ViewModels::Player> player = _engine ? _engine->GetPlayer() : nullptr;
    const auto view = player ? Cast<Views::IPlayerView>(player->GetView()) : nullptr;
    return view ? view->GetCamera() : nullptr;
}

// The clicks wait for frames, as the pointer's do; without a start-up component the engine's steps serve.
void ColliderClicker::StartOnStartupComponent(const Routine& routine) {
    if (const auto host = Cast<Kelvo::Component>(Interfaces::IEngineHost::GetDefault())) {
        host->StartRoutine(routine);
    } else {
        _engine->StartCoroutine(routine);
    }
}

} // namespace Zemra::Zarar::Core::PlayHistory
