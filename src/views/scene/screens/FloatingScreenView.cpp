/*
 * Splits a screen into a label base and a floating part under a root shared by the current scene,
 * and keeps both turned to the player's camera. Show either sets up at once or waits until the
 * screen's own label base is showing; Setup then builds the objects, and a last step waits for the
 * player's camera to choose scale and side. From then on, label resizes and the billboard arranger
 * only move the end of the dashed line. Hide undoes all this in an order that matters, since the
 * content is borrowed from the screen's own object and has to leave the floating part before that
 * is destroyed.
 */
#include "views/scene/screens/FloatingScreenView.h"

#include "addons/rendering/LineDrawer.h"
#include "engine/IEngine.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/FloatingScreen.h"
#include "views/gui/bindings/WexaBinding.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"
#include "views/gui/helpers/UIWidgetBillboardArranger.h"
#include "views/player/relative/Billboard.h"
#include "views/player/relative/FollowTransform.h"
#include "views/scene/player/PlayerShownWait.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using Kelvo::GameObject;
using Kelvo::Transform;
using Kelvo::Vector3;
using ViewModels::FloatingScreen;

namespace {

constexpr Vector3 LeftOffset{-0.6f, 0.2f, 0};
constexpr Vector3 RightOffset{0.6f, 0.2f, 0};

// Null at any step, be it no view model, no view or a view of another kind, gives null, so callers
// test only the result.
Ptr<GameObject> ObjectOfViewModel(Ptr<ViewModels::Viewable> viewModel) {
    const Ptr<ViewableView> view = viewModel ? Cast<ViewableView>(viewModel->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

} // namespace

Kelvo::Bounds FloatingScreenView::GetBounds(GameObject& object) {
    Ptr<Kelvo::UIWidget> largest;
    float largestSize = 0;
    for (const Ptr<Kelvo::UIWidget> widget : object.GetComponentsInChildren<Kelvo::UIWidget>()) {
        // Size is the length of the diagonal, not the area: 600 by 10 (about 600) beats 400 by 400
        // (about 566). The first of equals stays, and a widget of size zero is never taken.
        if (const float size = widget->GetLocalSize().Magnitude(); size > largestSize) {
            largest = widget;
            largestSize = size;
        }
    }
    const Ptr<Transform> parent = object.GetTransform().GetParent();
    if (!largest || !parent) {
        return {};
    }
    return Kelvo::WidgetTools::CalculateRelativeWidgetBounds(*parent, largest->GetTransform());
}

void FloatingScreenView::Init(ViewModels::FloatingScreen& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    // This wait is separate from the private one of the base class, which stays unstarted here
    // because IsFadedByDistance returns false.
    _playerShown = Make<PlayerShownWait>();
}

FloatingScreen& FloatingScreenView::GetFloatingScreen() const {
    return CastOrThrow<FloatingScreen>(GetViewable());
}

Ptr<GameObject> FloatingScreenView::GetFloatingScreenRoot() {
    const auto scenes = GetEngine().GetScenes();
    const Ptr<GameObject> sceneObject = ObjectOfViewModel(scenes ? scenes->GetCurrentScene() : nullptr);
    if (!sceneObject) {
        return nullptr;
    }
    // Floating screens of one scene share this root, so it is looked for before a new one is made.
    // Hide leaves it in place for the others.
    if (const Ptr<Transform> found =
            KelvoExtensions::FindDescendant(sceneObject->GetTransform(), FloatingScreensGameObject)) {
        return found->GetGameObject();
    }
    return KelvoExtensions::CreateEmptyChild(*sceneObject, std::string(FloatingScreensGameObject));
}

void FloatingScreenView::Show() {
    ScreenView::Show();
    FloatingScreen& screen = GetFloatingScreen();
    // Without a label base of its own the screen has no panel to wait for, and no click test is
    // hooked up.
    if (!screen.HasOwnLabelBase()) {
        Setup();
        return;
    }
    // The flag keeps a repeated Show from adding the handler twice while the wait goes on.
    if (const Ptr<ViewModels::GUI::GUIPanel> labelBase = screen.GetLabelBase(); labelBase && !_isWaitingForLabelBase) {
        labelBase->AddHandler(ViewModels::Viewable::IsShowingProperty,
                              {this, &FloatingScreenView::LabelBaseIsShowingChangedHandler});
        // Set before the direct call below, because the handler clears it again. That call is
        // needed for a panel that is already showing, for which no change would be reported.
        _isWaitingForLabelBase = true;
        if (labelBase->IsShowing()) {
            LabelBaseIsShowingChangedHandler();
        }
    }
    screen.CheckClickHit += {this, &FloatingScreenView::ViewModelOnCheckClickHit};
}

// Runs on each change of the panel's showing but acts only when it is shown. It then removes
// itself, so one wait leads to one Setup.
void FloatingScreenView::LabelBaseIsShowingChangedHandler() {
    const Ptr<ViewModels::GUI::GUIPanel> labelBase = GetFloatingScreen().GetLabelBase();
    if (!labelBase || !labelBase->IsShowing()) {
        return;
    }
    labelBase->RemoveHandler(ViewModels::Viewable::IsShowingProperty,
                             {this, &FloatingScreenView::LabelBaseIsShowingChangedHandler});
    _isWaitingForLabelBase = false;
    Setup();
}

// Tests the pointer's current ray against the collider of the label base button alone. A missing
// button, view or collider counts as no hit.
bool FloatingScreenView::ViewModelOnCheckClickHit() {
    const Ptr<ViewModels::GUI::GUIButton> button = GetFloatingScreen().GetLabelBaseButton();
    const Ptr<Interfaces::IHaveCollider> view = button ? Cast<Interfaces::IHaveCollider>(button->GetView()) : nullptr;
    const Ptr<Kelvo::Collider> collider = view ? view->GetCollider() : nullptr;
    return collider && collider->Raycast(Kelvo::UICamera::GetCurrentRay());
}

// The label base comes first because the follower and the line both take it as their target. The
// handlers are added once the floating part exists, and the GUI handler is called by hand to apply
// the present state. The camera step needs the floating part too, so its wait starts last.
void FloatingScreenView::Setup() {
    SetupLabelBase();
    SetupFloatingScreen();
    FloatingScreen& screen = GetFloatingScreen();
    screen.AddHandler(ViewModels::Viewable::IsVisibleProperty, {this, &FloatingScreenView::IsVisibleChangedHandler});
    screen.AddHandler(FloatingScreen::IsGUIVisibleProperty, {this, &FloatingScreenView::IsGUIVisibleChangedHandler});
    _isSetUp = true;
    IsGUIVisibleChangedHandler();
    _playerShown->Start(GetEngine(), {this, &FloatingScreenView::SetupBasedOnPlayerCamera});
}

void FloatingScreenView::SetupLabelBase() {
    FloatingScreen& screen = GetFloatingScreen();
    _labelBase = ObjectOfViewModel(screen.GetLabelBase());
    // Only a label base that belongs to this screen is scaled and centred; one that is merely
    // referred to keeps its place.
    if (_labelBase && screen.HasOwnLabelBase()) {
        _labelBase->GetTransform().SetLocalScale(Vector3::One * 0.001f);
        _labelBase->GetTransform().SetLocalPosition(Vector3::Zero);
    }
}

void FloatingScreenView::SetupFloatingScreen() {
    const Ptr<GameObject> root = GetFloatingScreenRoot();
    if (!root) {
        return;
    }
    auto& arranger = root->GetOrAddComponent<Components::UIWidgetBillboardArranger>();
    // The arranger sits on the shared root and serves several screens, so Hide has to take this
    // handler off again.
    arranger.WidgetBillboardArranged += {this, &FloatingScreenView::UpdateLinePointPosition};
    _billboardArranger = arranger;

    GameObject& floating = KelvoExtensions::CreateEmptyChild(*root, std::string(FloatingScreenGameObject));
    _floatingScreenGameObject = floating;
    if (_labelBase) {
        floating.GetTransform().SetPosition(_labelBase->GetTransform().GetPosition());
    }
    auto& follower = floating.AddComponent<Components::FollowTransform>();
    follower.Target = _labelBase;
    follower.IsFollowingRotation = false;
    follower.IsFollowingScale = false;
    follower.PositionOffset = LeftOffset;
    // Remembered apart from the follower, whose offset is set back to this value when the GUI
    // becomes visible.
    _initialScreenOffset = LeftOffset;

    GameObject& linePoint = KelvoExtensions::CreateEmptyChild(floating, std::string(LinePointGameObject));
    _linePointGameObject = linePoint;
    _dashLineMaterial = Kelvo::Resources::Load<Kelvo::Material>("Materials/dash_line");
    auto& line = floating.AddComponent<LineDrawer>();
    line.FirstObject = linePoint;
    line.SecondObject = _labelBase;
    line.Material = _dashLineMaterial;
    line.Segment = 20;

    const Ptr<GameObject> screenObject = GetGameObject();
    const Ptr<Transform> scaling =
        screenObject ? KelvoExtensions::FindDescendant(screenObject->GetTransform(), "ScreenScaling") : nullptr;
    // Without this child there is no content to move. The floating part and its line remain, and
    // the camera step still applies to them.
    if (!scaling) {
        return;
    }
    _screenScalingGameObject = scaling->GetGameObject();
    // Kept so that Hide can return the content to where it came from.
    _initialScreenScalingParent = scaling->GetParent();
    KelvoExtensions::SetParentAndResetTransform(scaling->GetGameObject(), floating);
    // Has to follow the reparenting, which resets the transform and would wipe out the scale.
    scaling->SetLocalScale(Vector3::One * 0.001f);
    for (const auto binding : scaling->GetGameObject().GetComponentsInChildren<Helpers::Ploma::WexaBinding>(true)) {
        binding->UpdateBinding();
    }
    HookLabelResizeBindings(true);
    // False matches LeftOffset, the side that the floating part starts on.
    PlaceLinePoint(false);
}

void FloatingScreenView::HookLabelResizeBindings(bool isHooking) {
    if (!_screenScalingGameObject) {
        return;
    }
    // A label that changes size shifts the edge of the content, so the line's end has to be placed
    // anew. Hide calls this with false while the content object is still known.
    Helpers::Ploma::LabelResizeBinding::Hook(*_screenScalingGameObject,
                                             {this, &FloatingScreenView::UpdateLinePointPosition}, isHooking, true);
}

// Takes the greater x of the largest widget's bounds for the right and the lesser for the left,
// with y and z from the centre.
void FloatingScreenView::PlaceLinePoint(bool atRight) {
    if (!_linePointGameObject || !_floatingScreenGameObject) {
        return;
    }
    const Kelvo::Bounds bounds = GetBounds(*_floatingScreenGameObject);
    _linePointGameObject->GetTransform().SetPosition(
        {atRight ? bounds.Max().x : bounds.Min().x, bounds.Center.y, bounds.Center.z});
}

Ptr<Components::FollowTransform> FloatingScreenView::GetFollower() const {
    return _floatingScreenGameObject ? _floatingScreenGameObject->GetComponent<Components::FollowTransform>() : nullptr;
}

void FloatingScreenView::IsGUIVisibleChangedHandler() {
    if (!_floatingScreenGameObject) {
        return;
    }
    const FloatingScreen& screen = GetFloatingScreen();
    // Both flags must hold: a visible screen with a hidden GUI stays inactive, and so does the
    // reverse.
    _floatingScreenGameObject->SetActive(screen.IsGUIVisible() && screen.IsVisible());
    // An inactive parent can keep the object from being active even after SetActive(true); the
    // offset is then left as it is.
    if (_floatingScreenGameObject->IsActiveInHierarchy()) {
        if (const Ptr<Components::FollowTransform> follower = GetFollower()) {
            follower->PositionOffset = _initialScreenOffset;
        }
    }
}

// Unlike the GUI handler, this one leaves the follower's offset alone when the screen comes back.
void FloatingScreenView::IsVisibleChangedHandler() {
    if (!_floatingScreenGameObject) {
        return;
    }
    const FloatingScreen& screen = GetFloatingScreen();
    if (!screen.IsVisible()) {
        _floatingScreenGameObject->SetActive(false);
    } else if (screen.IsGUIVisible()) {
        _floatingScreenGameObject->SetActive(true);
    }
}

// Runs once the player is shown, and checks player, camera and floating part again since each may
// be absent by then.
void FloatingScreenView::SetupBasedOnPlayerCamera() {
    const Ptr<PlayerView> playerView = PlayerView::Of(GetEngine());
    const Ptr<Kelvo::Camera> camera = playerView && playerView->IsPlayerShown() ? playerView->GetCamera() : nullptr;
    if (!camera || !_floatingScreenGameObject) {
        return;
    }
    if (_labelBase && GetFloatingScreen().HasOwnLabelBase()) {
        _labelBase->GetOrAddComponent<Components::Billboard>().Camera = camera;
    }
    _floatingScreenGameObject->GetOrAddComponent<Components::Billboard>().Camera = camera;
    if (_billboardArranger) {
        _billboardArranger->MainCamera = camera;
    }
    Transform& floating = _floatingScreenGameObject->GetTransform();
    const Vector3 g = KelvoExtensions::GetGlobalScale(floating);
    // The scale grows with distance and field of view, which keeps the apparent size steady. At
    // distance 3 and a field of view of 65, k is 3, or 1.5 in OVR mode. Dividing by the global
    // scale cancels what the parents contribute: under a uniform parent scale of 2, k = 3 gives a
    // local scale of 1.5.
    float k =
        Vector3::Distance(floating.GetPosition(), camera->GetTransform().GetPosition()) * camera->FieldOfView / 65;
    if (GetEngine().GetSetup()->IsOVRMode()) {
        k /= 2;
    }
    // The axes are taken in this order on purpose: content is laid out against it.
    floating.SetLocalScale({k / g.z, k / g.x, k / g.y});
    // A label base in the left half of the picture gets its screen on the other side. With a width
    // of 1920, x = 500 switches to RightOffset, while x = 960 keeps LeftOffset. The remembered
    // offset changes as well, or the next GUI change would move the screen back to the left.
    if (_labelBase && camera->WorldToScreenPoint(_labelBase->GetTransform().GetPosition()).x <
                          static_cast<float>(camera->GetPixelWidth()) / 2) {
        _initialScreenOffset = RightOffset;
        if (const Ptr<Components::FollowTransform> follower = GetFollower()) {
            follower->PositionOffset = RightOffset;
        }
        PlaceLinePoint(true);
    }
    // Handed over last, when scale and side are settled.
    if (_billboardArranger) {
        _billboardArranger->AddGameObject(*_floatingScreenGameObject);
    }
}

void FloatingScreenView::UpdateLinePointPosition() {
    const Ptr<PlayerView> playerView = PlayerView::Of(GetEngine());
    const Ptr<Kelvo::Camera> camera = playerView && playerView->IsPlayerShown() ? playerView->GetCamera() : nullptr;
    if (!camera || !_labelBase || !_floatingScreenGameObject) {
        return;
    }
    const float a = camera->WorldToScreenPoint(_labelBase->GetTransform().GetPosition()).x;
    const float b = camera->WorldToScreenPoint(_floatingScreenGameObject->GetTransform().GetPosition()).x;
    // Compares screen positions, so it follows the camera rather than the scene's axes: a label at
    // 400 and a floating part at 700 give true, the same pairing of sides as in the camera step.
    PlaceLinePoint(a < b);
}

void FloatingScreenView::Hide() {
    FloatingScreen& screen = GetFloatingScreen();
    // Cancelled first, so that the camera step cannot run on objects that are being taken down.
    _playerShown->Cancel();
    screen.CheckClickHit -= {this, &FloatingScreenView::ViewModelOnCheckClickHit};
    // Still set when the label base was never shown; Setup has then not run, and only this handler
    // needs removing.
    if (_isWaitingForLabelBase) {
        if (const Ptr<ViewModels::GUI::GUIPanel> labelBase = screen.GetLabelBase()) {
            labelBase->RemoveHandler(ViewModels::Viewable::IsShowingProperty,
                                     {this, &FloatingScreenView::LabelBaseIsShowingChangedHandler});
        }
        _isWaitingForLabelBase = false;
    }
    if (_isSetUp) {
        screen.RemoveHandler(FloatingScreen::IsGUIVisibleProperty,
                             {this, &FloatingScreenView::IsGUIVisibleChangedHandler});
        screen.RemoveHandler(ViewModels::Viewable::IsVisibleProperty,
                             {this, &FloatingScreenView::IsVisibleChangedHandler});
        _isSetUp = false;
    }
    if (_billboardArranger) {
        _billboardArranger->WidgetBillboardArranged -= {this, &FloatingScreenView::UpdateLinePointPosition};
    }
    HookLabelResizeBindings(false);
    if (_screenScalingGameObject) {
        // The content must leave before the floating part is destroyed, as children are destroyed
        // with their parent.
        _screenScalingGameObject->GetTransform().SetParent(_initialScreenScalingParent, true);
    }
    _dashLineMaterial = nullptr;
    _labelBase = nullptr;
    if (_floatingScreenGameObject) {
        if (_billboardArranger) {
            // The arranger outlives this screen on the shared root, so it has to let go of the
            // object before that is destroyed.
            _billboardArranger->RemoveGameObject(*_floatingScreenGameObject);
        }
        _floatingScreenGameObject->Destroy();
    }
    _linePointGameObject = nullptr;
    _screenScalingGameObject = nullptr;
    _floatingScreenGameObject = nullptr;
    FocusableView::Hide();
}

} // namespace Zemra::Zarar::Views
