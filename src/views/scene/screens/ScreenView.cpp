/*
 * Finds or makes the object that a screen is shown on, attaches the GUI screen to it and places a
 * camera that frames it. Show depends on CreateGameObject having supplied the object, then reads
 * the height from its box collider before the GUI is attached. Screens that fade with distance are
 * handed to the player's view as soon as the player is shown.
 */
#include "views/scene/screens/ScreenView.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/player/PlayerShownWait.h"
#include "views/scene/player/PlayerView.h"

#include <cmath>

namespace Zemra::Zarar::Views {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using Kelvo::GameObject;
using Kelvo::Transform;

namespace {

/// The last descendant of that name, active or not.
Ptr<Transform> FindLastDescendant(const Transform& parent, std::string_view name) {
    Ptr<Transform> last;
    for (const Ptr<Transform> child : parent.GetChildren()) {
        if (child->GetGameObject().GetName() == name) {
            last = child;
        }
        // Tested after the child itself, so a deeper match replaces it, and later siblings replace
        // earlier ones. If a child and its grandchild both bear the name, the grandchild wins,
        // unless a later sibling's branch holds another match.
        if (const Ptr<Transform> below = FindLastDescendant(*child, name)) {
            last = below;
        }
    }
    return last;
}

} // namespace

// The aspect ratio applies to the tangent of the half angle, not to the angle. A vertical 90
// degrees at 16:9 gives atan(1 * 1.78), about 60.6, and so about 121 degrees rather than 160.
float ScreenView::GetHorizontalFov(const Kelvo::Camera& camera) {
    const float halfVertical = camera.GetDrawnFieldOfView() * Kelvo::Mathf::Deg2Rad / 2;
    return 2 * std::atan(std::tan(halfVertical) * camera.GetAspect()) * Kelvo::Mathf::Rad2Deg;
}

void ScreenView::Init(ViewModels::Screen& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    _playerShown = Make<PlayerShownWait>();
}

ViewModels::Screen& ScreenView::GetScreen() const {
    return CastOrThrow<ViewModels::Screen>(GetViewable());
}

void ScreenView::Show() {
    FocusableView::Show();
    // Everything below dereferences the object. For a screen whose object cannot be found this
    // throws, and nothing is attached.
    CreateGameObject();
    ViewModels::Screen& screen = GetScreen();
    if (const Ptr<ViewModels::GUI::GUIScreen> guiScreen = screen.GetGUIScreen()) {
        const Ptr<Kelvo::BoxCollider> box = GetGameObject()->GetComponent<Kelvo::BoxCollider>();
        Ptr<Components::ColliderEnabler> enabler;
        if (box) {
            enabler = GetGameObject()->GetOrAddComponent<Components::ColliderEnabler>();
            // Colliders are switched on before the GUI is attached and off after it; the enabler
            // is reused when the screen is shown again.
            enabler->SetCollidersEnabled(true);
            box->SetTrigger(true);
            // The box has its normal along x, so z is the height. It is stored before
            // AttachToScreen so that the value is already there for the GUI screen. Without a box
            // it keeps its former value, at first 0.
            _screenHeightScale = box->GetSize().z;
        } else if (screen.GetType() != Model::ScreenType::Tooltip) {
            // A tooltip's screen is an empty object made for it, and a tooltip keeps its own scale.
            DebugHelper::LogWarning(
                LogCategory::ContentOrArt,
                Format("Cannot find BoxCollider on UIScreen {0}, a BoxCollider is needed to scale the screen",
                       screen.GetId()));
        }
        guiScreen->AttachToScreen(screen);
        if (enabler) {
            enabler->SetCollidersEnabled(false);
        }
    }
    // A virtual call: a subclass that returns false skips the hand-over to the player's view.
    if (IsFadedByDistance()) {
        SetupScreenWithPlayer();
    }
}

bool ScreenView::IsFadedByDistance() const {
    return GetScreen().GetType() == Model::ScreenType::Screen;
}

void ScreenView::SetupScreenWithPlayer() {
    if (!PlayerView::Of(GetEngine())) {
        return;
    }
    // The player is shown after the scene's elements, and its camera is needed; a screen shown first waits for it.
    _playerShown->Start(GetEngine(), {this, [this] {
                                          // The wait may end much later, so the player's view is
                                          // looked up again and a screen hidden in the meantime is
                                          // passed over.
                                          const Ptr<PlayerView> playerView = PlayerView::Of(GetEngine());
                                          if (playerView && GetScreen().IsShowing()) {
                                              playerView->SetupScreen(*this);
                                          }
                                      }});
}

// A tooltip gets a new empty object, under the parent's object if there is one. Any other screen
// must already have its object among the parent's descendants; with no parent object nothing can
// be found, and it throws.
void ScreenView::CreateGameObject() {
    if (GetGameObject()) {
        return;
    }
    ViewModels::Screen& screen = GetScreen();
    const Ptr<ViewModels::Element> parentElement = screen.GetParentElement();
    const Ptr<ElementView> parentView = parentElement ? Cast<ElementView>(parentElement->GetView()) : nullptr;
    const Ptr<GameObject> parentObject = parentView ? parentView->GetGameObject() : nullptr;
    const std::string name = screen.GetGameObjectId();
    if (screen.GetType() == Model::ScreenType::Tooltip) {
        GameObject& object =
            parentObject ? KelvoExtensions::CreateEmptyChild(*parentObject, name) : GameObject::Create(name);
        SetGameObject(object);
        return;
    }
    const Ptr<Transform> found = parentObject ? FindLastDescendant(parentObject->GetTransform(), name) : nullptr;
    // Comes before the check for a missing object, so name clashes are reported whether or not the
    // search succeeded.
    if (parentObject) {
        KelvoExtensions::WarnOfNameClashes(parentObject->GetTransform(), name, found,
                                           KelvoExtensions::NameReach::Descendants);
    }
    if (!found) {
        throw ElementException(this, "Could not find Screen GameObject with ID '{0}' for Element with ID '{1}'", name,
                               screen.GetId());
    }
    SetGameObject(found->GetGameObject());
}

Ptr<GameObject> ScreenView::AutoCreateSceneCamera(const std::string& name) {
    const Ptr<GameObject> screenObject = GetGameObject();
    if (!screenObject) {
        return nullptr;
    }
    GameObject& cameraObject = KelvoExtensions::CreateEmptyChild(*screenObject, name);
    auto& camera = cameraObject.AddComponent<Kelvo::Camera>();
    camera.NearClipPlane = 0.01f;
    // Left disabled here; this method only prepares the camera and returns its object.
    camera.SetEnabled(false);
    const Ptr<Kelvo::BoxCollider> box = screenObject->GetComponent<Kelvo::BoxCollider>();
    const Kelvo::Vector3 size = box ? box->GetSize() : Kelvo::Vector3::Zero;
    const float halfVertical = camera.FieldOfView * Kelvo::Mathf::Deg2Rad / 2;
    const float halfHorizontal = GetHorizontalFov(camera) * Kelvo::Mathf::Deg2Rad / 2;
    // Each term is the distance at which half the box just fills half the view, for height and for
    // width; the larger one fits both. With a height of 1, a width of 2, a vertical field of view
    // of 60 and 16:9, these are about 0.87 and 0.97, so the camera stands at 1.2 * 0.97, about
    // 1.17.
    const float distance =
        ZoomScaleFactor * std::max(size.z / 2 / std::tan(halfVertical), size.y / 2 / std::tan(halfHorizontal));
    // Moves out along the screen's normal, local x, and then turns back to face its centre.
    cameraObject.GetTransform().SetLocalPosition({distance, 0, 0});
    cameraObject.GetTransform().LookAt(screenObject->GetTransform().GetPosition());
    return cameraObject;
}

} // namespace Zemra::Zarar::Views
