/*
 * Gathers the explored objects under a temporary root in front of the camera and lets the user
 * move, turn and scale that root within an invisible box. Showing the scene waits for the player,
 * then builds the root, the box, the GUI panel's root and the orientation cube's root, in that
 * order, as later steps use the camera and positions of earlier ones. Input events change the root
 * or the view model's properties, whose handlers bring the transform in line. Hiding runs the
 * other way: handlers come off, objects return to their recorded poses and the temporary roots are
 * destroyed.
 */
#include "views/scene/exploration/ExplorationSceneView.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UIEventListener.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/player/relative/ChildFinder.h"
#include "views/scene/exploration/ExplorationObjectTransform.h"
#include "views/scene/player/PlayerShownWait.h"
#include "views/scene/player/PlayerView.h"
#include "views/shared/SceneBehaviours.h"

#include <cfloat>

namespace Zemra::Zarar::Views {

namespace JvdModelExtensions = Helpers::Extensions::JvdModelExtensions;
using Kelvo::GameObject;
using Kelvo::Quaternion;
using Kelvo::Transform;
using Kelvo::Vector3;
using ViewModels::ExplorationScene;

namespace {

// Null when the element is null, has no view, or has a view of another kind than ElementView, so
// callers need just one check.
Ptr<GameObject> ObjectOfElement(Ptr<ViewModels::Element> element) {
    const Ptr<ElementView> view = element ? Cast<ElementView>(element->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

/// The centre of the first box collider at or below the object, among the active ones.
Vector3 GetGameObjectCenter(const GameObject& object) {
    // Zero is a usable fallback: an object without a box is then centred by its own pivot.
    const Ptr<Kelvo::BoxCollider> box = object.GetComponentInChildren<Kelvo::BoxCollider>();
    return box ? box->GetCenter() : Vector3::Zero;
}

// An infinite vector stands for "no position chosen", and it counts as one just when all three
// parts are infinite. SetupRootGameObjectTransform then uses the point in front of the camera.
bool IsInfinite(Model::Vector3 vector) {
    return std::isinf(vector.X) && std::isinf(vector.Y) && std::isinf(vector.Z);
}

GameObject& CreateUnder(std::string_view name, Ptr<GameObject> parent) {
    GameObject& object = GameObject::Create(std::string(name));
    if (parent) {
        object.GetTransform().SetParent(parent->GetTransform(), true);
    }
    return object;
}

} // namespace

void ExplorationSceneView::Init(ViewModels::ExplorationScene& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    _playerShown = Make<PlayerShownWait>();
}

ExplorationScene& ExplorationSceneView::GetExplorationScene() const {
    return CastOrThrow<ExplorationScene>(GetViewable());
}

void ExplorationSceneView::Show() {
    AlwaysOnTopSceneView::Show();
    ExplorationScene& scene = GetExplorationScene();
    scene.AddHandler(ExplorationScene::BackgroundProperty, {this, &ExplorationSceneView::BackgroundChangedHandler});
    // The handler is called once by hand, as registering it doesn't apply the background the scene
    // already has.
    BackgroundChangedHandler();
    // The rest of the setup waits for the player because GetBaseCamera may fall back on the
    // player's camera, which it takes only while the player is shown.
    _playerShown->Start(GetEngine(), {this, &ExplorationSceneView::SetupWithPlayer});
}

void ExplorationSceneView::SetupWithPlayer() {
    SetupRootGameObject();
    GetEngine().StartCoroutine(InitObjectScale());
}

Routine ExplorationSceneView::InitObjectScale() {
    // The coerce callback for the root scale measures collider bounds, so the starting scale is
    // set one fixed update after the objects were moved, not in the same step.
    co_yield WaitForFixedUpdate{};
    GetExplorationScene().SetRootScale(_initialRootScale);
}

// Elements without an object are left out, so the list can be shorter than the explored
// collection, or empty even when the collection isn't.
std::vector<Ptr<GameObject>> ExplorationSceneView::GetExploredObjects() const {
    std::vector<Ptr<GameObject>> objects;
    if (const auto explored = GetExplorationScene().GetExploredElements()) {
        for (const Ptr<ViewModels::Element> element : *explored) {
            if (const Ptr<GameObject> object = ObjectOfElement(element)) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

void ExplorationSceneView::SetupRootGameObject() {
    // A null root tells the other methods that nothing is being explored. With no explored
    // elements the method stops here, so the GUI panel and the orientation cube aren't set up
    // either.
    _rootGameObject = nullptr;
    ExplorationScene& scene = GetExplorationScene();
    const auto explored = scene.GetExploredElements();
    if (!explored || explored->IsEmpty()) {
        return;
    }
    GameObject& root = CreateUnder(ExplorationRootGameObject, GetGameObject());
    _rootGameObject = root;
    // The two markers are children of the root and turn with it. Their world positions, one unit
    // up and one unit along z at scale 1, show TransformObjectRotationChanging how far the root
    // has turned.
    GameObject& constrainX = CreateUnder(ConstrainXGameObject, root);
    constrainX.GetTransform().SetLocalPosition({0, 1, 0});
    _constrainXGameObject = constrainX;
    GameObject& constrainY = CreateUnder(ConstrainYGameObject, root);
    constrainY.GetTransform().SetLocalPosition({0, 0, 1});
    _constrainYGameObject = constrainY;

    const std::vector<Ptr<GameObject>> objects = GetExploredObjects();
    if (objects.size() > 1) {
        Vector3 sum;
        for (const Ptr<GameObject>& object : objects) {
            sum += object->GetTransform().GetLocalPosition();
        }
        // The root is put at the mean of the objects before they are gathered: with objects at x 0
        // and 4 it stands at 2, so they end up on both sides of its pivot.
        root.GetTransform().SetLocalPosition(sum / static_cast<float>(objects.size()));
    }
    for (const Ptr<GameObject>& object : objects) {
        Gather(*object);
    }

    // The order from here matters. The root is placed with the objects already under it, the
    // bounding box needs the camera and the gathered colliders, and the cube lines up with the GUI
    // panel's root.
    _baseCamera = GetBaseCamera();
    SetupRootGameObjectTransform();
    SetupBoundingBox();
    SetupGUIElementPosition();
    SetupOrientationCube();
    auto& transform = root.GetOrAddComponent<Components::ExplorationObjectTransform>();
    transform.PositionChanging += {this, &ExplorationSceneView::TransformObjectPositionChanging};
    transform.RotationChanging += {this, &ExplorationSceneView::TransformObjectRotationChanging};
    transform.ScaleChanging += {this, &ExplorationSceneView::TransformObjectScaleChanging};
    // Registered after the first placement, so the setup above doesn't run through these handlers.
    // RestoreAll has to remove the same three.
    scene.AddHandler(ExplorationScene::RootPositionProperty, {this, &ExplorationSceneView::RootPositionChangedHandler});
    scene.AddCoerceCallback(ExplorationScene::RootScaleProperty,
                            {this, &ExplorationSceneView::RootScaleCoerceCallbackHandler});
    scene.AddHandler(ExplorationScene::RootScaleProperty, {this, &ExplorationSceneView::RootScaleChangedHandler});
}

void ExplorationSceneView::Gather(GameObject& object) {
    // The pose has to be recorded before the object changes parent and is shifted, or Restore
    // would bring back the gathered pose.
    SaveInitialPositionAndRotation(object);
    object.GetTransform().SetParent(_rootGameObject->GetTransform(), true);
    // Shifting by the box's centre makes the object turn about its middle instead of its pivot: a
    // local x of 2 with a centre at 0.5 becomes 1.5.
    object.GetTransform().SetLocalPosition(object.GetTransform().GetLocalPosition() - GetGameObjectCenter(object));
}

void ExplorationSceneView::SaveInitialPositionAndRotation(GameObject& object) {
    const Transform& transform = object.GetTransform();
    // Position and rotation are kept in world space but the scale is local. An object already
    // recorded keeps its first entry, so showing the scene again doesn't replace the pose to go
    // back to.
    _initialTransforms.TryAdd(object.GetSerial(),
                              {transform.GetPosition(), transform.GetRotation(), transform.GetLocalScale()});
}

void ExplorationSceneView::Restore(GameObject& object) {
    Transform& transform = object.GetTransform();
    // The parent is set before the pose is written, because a local scale has its meaning relative
    // to the parent. An object with no recorded pose is just moved under the scene's object.
    if (const Ptr<GameObject> sceneObject = GetGameObject()) {
        transform.SetParent(sceneObject->GetTransform(), true);
    }
    if (const InitialTransform* initial = _initialTransforms.Find(object.GetSerial())) {
        transform.SetPosition(initial->Position);
        transform.SetRotation(initial->Rotation);
        transform.SetLocalScale(initial->Scale);
    }
}

// A focus camera inside the scene wins over the player's camera. The result is null when neither
// is there, and then no bounding box is built and moves go unlimited.
Ptr<Kelvo::Camera> ExplorationSceneView::GetBaseCamera() const {
    if (const Ptr<GameObject> sceneObject = GetGameObject()) {
        const bool isVr = GetEngine().GetSetup()->IsOVRMode();
        const Ptr<GameObject> found = Helpers::ChildFinder::FindFocusCamera(*sceneObject, isVr);
        if (const Ptr<Kelvo::Camera> camera = found ? found->GetComponent<Kelvo::Camera>() : nullptr) {
            return camera;
        }
    }
    const Ptr<PlayerView> playerView = PlayerView::Of(GetEngine());
    return playerView && playerView->IsPlayerShown() ? playerView->GetCamera() : nullptr;
}

void ExplorationSceneView::SetupRootGameObjectTransform() {
    ExplorationScene& scene = GetExplorationScene();
    if (_baseCamera) {
        // The middle of the viewport, taken DistanceFromCamera along its ray. It is kept because a
        // click on the orientation cube sends the root back to it.
        _centerCameraPosition = _baseCamera->ViewportPointToRay({0.5f, 0.5f}).GetPoint(DistanceFromCamera);
    }
    Transform& root = _rootGameObject->GetTransform();
    const Model::Vector3 position = scene.GetRootPosition();
    root.SetLocalPosition(IsInfinite(position) ? _centerCameraPosition : JvdModelExtensions::ToKelvoVector3(position));
    root.SetRotation(Quaternion::Euler(JvdModelExtensions::ToKelvoVector3(scene.GetRootRotation())));
    // Kept for InitObjectScale, which sets it again after the fixed update so that it passes
    // through the coerce callback.
    _initialRootScale = scene.GetRootScale();
}

void ExplorationSceneView::SetupBoundingBox() {
    // A box left from an earlier show is kept, together with the collider list and the maximum
    // scale worked out for it.
    if (!_rootGameObject || _boundingBox || !_baseCamera) {
        return;
    }
    GameObject& box = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
    box.SetName(std::string(BoundingBoxGameObject));
    if (const Ptr<GameObject> sceneObject = GetGameObject()) {
        box.GetTransform().SetParent(sceneObject->GetTransform(), true);
    }
    _boundingBox = box.GetComponent<Kelvo::BoxCollider>();
    if (const Ptr<Kelvo::MeshRenderer> renderer = box.GetComponent<Kelvo::MeshRenderer>()) {
        // The cube serves for its collider alone. Its bounds are what the objects are tested
        // against, so it must stay active but not be drawn.
        renderer->SetEnabled(false);
    }
    const Kelvo::Camera& camera = *_baseCamera;
    const auto at = [&](Kelvo::Vector2 viewport) {
        return camera.ViewportPointToRay(viewport).GetPoint(DistanceFromCamera);
    };
    // The width spans the viewport exactly, from 0 to 1. The height runs from -0.5 to 1.5, twice
    // the viewport, so an object may go half a screen past the upper or lower edge before it is
    // stopped.
    const float width = Vector3::Distance(at({0, 0.5f}), at({1, 0.5f}));
    const float height = Vector3::Distance(at({0.5f, -0.5f}), at({0.5f, 1.5f}));
    // Dividing by the collider's present world size turns a wanted length into a scale: a width of
    // 4 gives 4 for a collider 1 wide and 2 for one that is 2 wide.
    const Vector3 size = Vector3::Scale(_boundingBox->GetSize(), box.GetTransform().GetLossyScale());
    box.GetTransform().SetLocalScale(
        camera.GetTransform().InverseTransformDirection({width / size.x, height / size.y, 6}));
    box.GetTransform().SetLocalPosition(at({0.5f, 0.5f}));

    _objectBoxColliders.clear();
    for (const Ptr<Kelvo::BoxCollider> collider : _rootGameObject->GetComponentsInChildren<Kelvo::BoxCollider>()) {
        // Colliders on buttons are left out, so a button that reaches outside the box doesn't
        // block moving or scaling.
        if (!collider->GetGameObject().GetComponent<Kelvo::UIButton>()) {
            _objectBoxColliders.emplace_back(collider);
        }
    }
    // Has to come last, as the calculation casts a ray at the box and goes through the collider
    // list filled above.
    GetExplorationScene().SetMaxRootScale(CalculateMaxScale());
}

float ExplorationSceneView::CalculateMaxScale() const {
    // The centre is taken in the world, where the corners are: measured in the objects' own space it would give
    // a nonsense scale as soon as the root stands anywhere but at the origin.
    const std::vector<Ptr<GameObject>> objects = GetExploredObjects();
    Vector3 center;
    if (objects.size() > 1) {
        for (const Ptr<GameObject>& object : objects) {
            center += object->GetTransform().GetPosition();
        }
        center /= static_cast<float>(objects.size());
    } else if (!objects.empty()) {
        center = objects.front()->GetTransform().TransformPoint(GetGameObjectCenter(*objects.front()));
    }
    Vector3 far = center;
    // Starting below zero lets the first live collider count even if its corner lies right on the
    // centre.
    float farthest = -1;
    for (const Weak<Kelvo::BoxCollider>& collider : _objectBoxColliders) {
        if (!collider) {
            continue;
        }
        const Vector3 corner = collider->GetBounds().Max();
        if (const float distance = Vector3::Distance(corner, center); distance > farthest) {
            farthest = distance;
            far = corner;
        }
    }
    const Vector3 outwards = (far - center).Normalized();
    // The ray starts 100 units beyond the farthest corner and runs back towards the centre, so it
    // looks for the box's wall in the stretch outside that corner. Its length of 100 ends it at
    // the corner.
    const Kelvo::Ray ray(far + outwards * 100, -outwards);
    const auto hit = _boundingBox ? _boundingBox->Raycast(ray, 100) : std::nullopt;
    if (!hit) {
        // Without a box, or with no wall in that stretch, there is nothing to measure and the
        // scale gets no practical upper limit.
        return FLT_MAX;
    }
    // The gap between corner and wall is divided by the distance from centre to corner: a gap of 3
    // and a distance of 2 give 1.5, less MaxScaleModifier.
    return Vector3::Distance(hit->Point, far) / Vector3::Distance(far, center) - MaxScaleModifier;
}

Ptr<ViewModels::Element> ExplorationSceneView::FindChildElement(const std::string& id) const {
    // An empty id means that the scene names no such element. Without this check it would match
    // the first child whose own id is empty.
    if (id.empty()) {
        return nullptr;
    }
    for (const Ptr<ViewModels::Element> element : GetExplorationScene().GetChildElements()) {
        if (element && element->GetId() == id) {
            return element;
        }
    }
    return nullptr;
}

void ExplorationSceneView::SetupGUIElementPosition() {
    const Ptr<ViewModels::Element> element = FindChildElement(GetExplorationScene().GetGUIElementId());
    const Ptr<GameObject> object = ObjectOfElement(element);
    if (!object) {
        return;
    }
    // The panel gets a root at its own position, so the shift and turn below act on the root and
    // the panel follows.
    GameObject& root = CreateUnder(GUIElementRootGameObject, GetGameObject());
    root.GetTransform().SetPosition(object->GetTransform().GetPosition());
    _guiElementRootGameObject = root;
    SaveInitialPositionAndRotation(*object);
    object->GetTransform().SetParent(root.GetTransform(), true);
    // SetupBoundingBox and this method share the camera, and it is looked up once more if it
    // wasn't found before. Without one the panel stays where it is and its sliders aren't hooked.
    if (!_baseCamera) {
        _baseCamera = GetBaseCamera();
    }
    if (!_baseCamera) {
        return;
    }
    const Kelvo::Camera& camera = *_baseCamera;
    // Finds the panel's right edge in screen pixels. Starting at the lowest float lets any corner
    // replace it, and hasWidgets keeps that starting value out of the shift below.
    float rightMost = -FLT_MAX;
    bool hasWidgets = false;
    for (const Ptr<Kelvo::UIWidget> widget : root.GetComponentsInChildren<Kelvo::UIWidget>()) {
        for (const Vector3& corner : widget->GetWorldCorners()) {
            rightMost = std::max(rightMost, camera.WorldToScreenPoint(corner).x);
            hasWidgets = true;
        }
    }
    if (hasWidgets) {
        const Vector3 p = camera.WorldToScreenPoint(root.GetTransform().GetPosition());
        // Both pixel columns are turned into world points at the root's own depth, and the root
        // moves by their difference in x. On a screen 1920 wide with an offset of 20 and an edge
        // at 1700, it moves by the world distance from 1700 to 1900.
        const float a =
            camera.ScreenToWorldPoint({static_cast<float>(camera.GetPixelWidth()) - GUIElementEdgeOffset, p.y, p.z}).x;
        const float b = camera.ScreenToWorldPoint({rightMost, p.y, p.z}).x;
        root.GetTransform().Translate({a - b, 0, 0}, Kelvo::Space::World);
    }
    // The turn towards the camera follows the shift, since the direction depends on where the
    // panel ended up.
    if (GetEngine().GetSetup()->IsOVRMode()) {
        root.GetTransform().LookAt(camera.GetTransform().GetPosition());
    }
    HookSliders(true);
}

// Adding and removing walk the same sliders, so the removing call has to come while the panel is
// still under its root.
void ExplorationSceneView::HookSliders(bool isHooking) {
    if (!_guiElementRootGameObject) {
        return;
    }
    for (const Ptr<Kelvo::UISlider> slider : _guiElementRootGameObject->GetComponentsInChildren<Kelvo::UISlider>()) {
        const Ptr<Transform> thumb = slider->Thumb;
        if (!thumb) {
            continue;
        }
        Kelvo::UIEventListener& listener = Kelvo::UIEventListener::Get(thumb->GetGameObject());
        if (isHooking) {
            listener.Pressed += {this, &ExplorationSceneView::ThumbSliderOnPress};
            listener.Dragged += {this, &ExplorationSceneView::ThumbSliderOnDrag};
        } else {
            listener.Pressed -= {this, &ExplorationSceneView::ThumbSliderOnPress};
            listener.Dragged -= {this, &ExplorationSceneView::ThumbSliderOnDrag};
        }
    }
}

void ExplorationSceneView::SetupOrientationCube() {
    const Ptr<ViewModels::Element> element = FindChildElement(GetExplorationScene().GetOrientationCubeId());
    const Ptr<GameObject> cube = ObjectOfElement(element);
    if (!cube) {
        return;
    }
    GameObject& root = CreateUnder(OrientationCubeRootGameObject, GetGameObject());
    _orientationRootGameObject = root;
    _orientationCubeGameObject = cube;
    root.GetTransform().SetPosition(cube->GetTransform().GetPosition());
    SaveInitialPositionAndRotation(*cube);
    cube->GetTransform().SetParent(root.GetTransform(), true);
    // Centred on its root in the same way as an explored object, so that it turns in place.
    cube->GetTransform().SetLocalPosition(cube->GetTransform().GetLocalPosition() - GetGameObjectCenter(*cube));
    if (_guiElementRootGameObject) {
        // Brings the cube to the panel's x once the panel has its final place, which is why the
        // panel is set up first. The turn to the camera comes after this move.
        const float dx =
            _guiElementRootGameObject->GetTransform().GetPosition().x - root.GetTransform().GetPosition().x;
        root.GetTransform().Translate({dx, 0, 0}, Kelvo::Space::World);
    }
    if (_baseCamera) {
        root.GetTransform().LookAt(_baseCamera->GetTransform().GetPosition());
    }
    if (_rootGameObject) {
        // The cube copies the root's local rotation here and after each turn, so it shows how the
        // explored objects stand.
        cube->GetTransform().SetLocalRotation(_rootGameObject->GetTransform().GetLocalRotation());
    }
    HookCube(true);
}

void ExplorationSceneView::HookCube(bool isHooking) {
    if (!_orientationCubeGameObject) {
        return;
    }
    for (const auto binding :
         _orientationCubeGameObject->GetComponentsInChildren<Helpers::Ploma::WexaOnClickActionBinding>()) {
        if (isHooking) {
            binding->OnClickAction += {this, &ExplorationSceneView::OrientationCubeOnClickAction};
        } else {
            binding->OnClickAction -= {this, &ExplorationSceneView::OrientationCubeOnClickAction};
        }
    }
}

void ExplorationSceneView::OrientationCubeOnClickAction(Model::HandType /*hand*/, bool isClicked) {
    // A click reports both states, and just the one with isClicked set resets the root to the
    // centre point, no rotation and scale 1.
    if (!isClicked || !_rootGameObject) {
        return;
    }
    Transform& root = _rootGameObject->GetTransform();
    root.SetLocalPosition(_centerCameraPosition);
    root.SetRotation(Quaternion::Identity);
    root.SetLocalScale(Vector3::One);
    if (_orientationCubeGameObject) {
        _orientationCubeGameObject->GetTransform().SetLocalRotation(root.GetLocalRotation());
    }
}

void ExplorationSceneView::RotateInDirection(RotationDirection direction) {
    // The direction's number is the index, so the table must keep the order of RotationDirection
    // and have an entry for each value. Index 2, for example, turns the root 90 degrees about x.
    static constexpr Vector3 Angles[] = {{0, 0, 0}, {0, 180, 0}, {90, 0, 0}, {-90, 0, 0}, {0, -90, 0}, {0, 90, 0}};
    if (_rootGameObject) {
        _rootGameObject->GetTransform().SetRotation(Quaternion::Euler(Angles[static_cast<int>(direction)]));
    }
}

bool ExplorationSceneView::IsValidForObjectManipulation(bool checkSlider) const {
    // Moving and turning pass true and stop while a slider thumb is held, so dragging a slider
    // doesn't drag the objects too. Scaling passes false and isn't held back by it.
    if (checkSlider && _isSliderThumbPressed) {
        return false;
    }
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> kivtabHand = player ? player->GetHandHoldingKivtab() : nullptr;
    // With no player, or no hand holding a kivtab, manipulation is allowed; an enlarged kivtab
    // blocks it.
    return !(kivtabHand && kivtabHand->IsKivtabEnlarged());
}

bool ExplorationSceneView::AnyBoundingVerticesOutsideBoundingBox(const std::vector<Weak<Kelvo::BoxCollider>>& colliders,
                                                                 Kelvo::BoxCollider& boundingBox) {
    const Kelvo::Bounds box = boundingBox.GetBounds();
    for (const Weak<Kelvo::BoxCollider>& collider : colliders) {
        if (!collider) {
            continue;
        }
        const Kelvo::Bounds bounds = collider->GetBounds();
        // Two corners are enough: when a box's smallest and largest corners lie inside the other
        // box, so does everything between them. Colliders that are gone are skipped, and an empty
        // list gives false.
        if (!box.Contains(bounds.Min()) || !box.Contains(bounds.Max())) {
            return true;
        }
    }
    return false;
}

bool ExplorationSceneView::IsPokingOut() const {
    return _boundingBox && AnyBoundingVerticesOutsideBoundingBox(_objectBoxColliders, *_boundingBox);
}

void ExplorationSceneView::TransformObjectPositionChanging(Vector3 delta) {
    if (!_rootGameObject || !IsValidForObjectManipulation(true)) {
        return;
    }
    const bool isXZ = GetExplorationScene().GetMovePreset() == Model::Enums::ExplorationMovePreset::XZ;
    // The drag's y becomes height or depth by preset: a delta of (0.1, 0.2) gives (0.1, 0, 0.2)
    // for XZ and (0.1, 0.2, 0) otherwise. The z of the delta isn't used.
    const Vector3 local = isXZ ? Vector3{delta.x, 0, delta.y} : Vector3{delta.x, delta.y, 0};
    const Vector3 world = _baseCamera ? _baseCamera->GetTransform().TransformDirection(local) : local;
    Transform& root = _rootGameObject->GetTransform();
    // The test reads the colliders where they stand, so the move is made first and taken back if
    // something pokes out. The position stored afterwards is the one that held.
    root.Translate(world, Kelvo::Space::World);
    if (IsPokingOut()) {
        root.Translate(-world, Kelvo::Space::World);
    }
    GetExplorationScene().SetRootPosition(JvdModelExtensions::ToModelVector3(root.GetLocalPosition()));
}

void ExplorationSceneView::TransformObjectRotationChanging(Vector3 delta) {
    if (!_rootGameObject || !IsValidForObjectManipulation(true)) {
        return;
    }
    using Model::Enums::ExplorationRotatePreset;
    Transform& root = _rootGameObject->GetTransform();
    // Has to be read before the turn: it tells on which side the marker stood, and so from which
    // side the constraint below is approached.
    const float rememberedX = _constrainYGameObject ? _constrainYGameObject->GetTransform().GetPosition().x : 0;
    const Quaternion remembered = root.GetRotation();
    // A sideways drag turns about the world's up axis and an upright drag about its right axis,
    // whatever way the root already faces.
    root.Rotate(Vector3::Right, delta.y, Kelvo::Space::World);
    root.Rotate(Vector3::Up, delta.x, Kelvo::Space::World);

    const ExplorationRotatePreset preset = GetExplorationScene().GetRotatePreset();
    const Vector3 at = root.GetPosition();
    bool fails = false;
    if ((preset == ExplorationRotatePreset::ConstrainedX || preset == ExplorationRotatePreset::ConstrainedBoth) &&
        _constrainXGameObject) {
        // The marker above the root must stay more than 0.05 higher than it. At scale 1, tilting
        // an upright root by 80 degrees leaves it 0.17 higher and passes; 88 degrees leaves 0.035
        // and fails.
        fails = _constrainXGameObject->GetTransform().GetPosition().y <= at.y + 0.05f;
    }
    if ((preset == ExplorationRotatePreset::ConstrainedY || preset == ExplorationRotatePreset::ConstrainedBoth) &&
        _constrainYGameObject) {
        const Vector3 marker = _constrainYGameObject->GetTransform().GetPosition();
        // Fails once the marker is behind the root in z and has come back to within 0.05 of its x,
        // or past it. Starting from x 0 at scale 1, a turn of 100 degrees puts the marker at x
        // 0.98 and passes, while 178 degrees puts it at 0.035 and fails.
        const bool sideways = rememberedX >= 0 ? marker.x <= at.x + 0.05f : marker.x >= at.x - 0.05f;
        fails = fails || (marker.z <= at.z && sideways);
    }
    if (fails) {
        // The whole turn is undone, so a drag that breaks one constraint loses its part about the
        // other axis as well.
        root.SetRotation(remembered);
    }
    GetExplorationScene().SetRootRotation(JvdModelExtensions::ToModelVector3(root.GetRotation().EulerAngles()));
    if (_orientationCubeGameObject) {
        _orientationCubeGameObject->GetTransform().SetLocalRotation(root.GetLocalRotation());
    }
}

void ExplorationSceneView::TransformObjectScaleChanging(float delta) {
    if (!_rootGameObject || !IsValidForObjectManipulation(false)) {
        return;
    }
    // Proposes a value without touching the transform: the coerce callback accepts or refuses it.
    // One axis is enough to read, as the scale is set equal on all three.
    GetExplorationScene().SetRootScale(_rootGameObject->GetTransform().GetLocalScale().x + delta);
}

float ExplorationSceneView::RootScaleCoerceCallbackHandler(float oldValue, float newValue) {
    if (newValue < ExplorationScene::MinObjectScale || !_rootGameObject) {
        return oldValue;
    }
    Transform& root = _rootGameObject->GetTransform();
    const Vector3 remembered = root.GetLocalScale();
    // The new size is tried on the root itself, because the bounds follow the transform. If it
    // pokes out, the old size is put back and the old value returned: going from 1 to 1.2 then
    // leaves 1.
    root.SetLocalScale(Vector3::One * newValue);
    if (IsPokingOut()) {
        root.SetLocalScale(remembered);
        return oldValue;
    }
    return newValue;
}

void ExplorationSceneView::RootScaleChangedHandler() {
    if (_rootGameObject) {
        _rootGameObject->GetTransform().SetLocalScale(Vector3::One * GetExplorationScene().GetRootScale());
    }
}

// Lets a position set on the view model from elsewhere move the root. After a drag it writes back
// the value the root already has.
void ExplorationSceneView::RootPositionChangedHandler() {
    if (_rootGameObject) {
        _rootGameObject->GetTransform().SetLocalPosition(
            JvdModelExtensions::ToKelvoVector3(GetExplorationScene().GetRootPosition()));
    }
}

void ExplorationSceneView::BackgroundChangedHandler() {
    const Ptr<GameObject> object = GetGameObject();
    const Ptr<Shared::Components::ExplorationSceneElement> element =
        object ? object->GetComponent<Shared::Components::ExplorationSceneElement>() : nullptr;
    if (!element) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("Cannot find ExplorationSceneElement in '{0}'. Please ask 3D artist to add it!",
                                     object ? object->ToString() : std::string("null")),
                              NullReferenceException("The exploration scene has no background element."));
        // A missing background element is logged and the scene goes on with the background it has,
        // so exploring still works.
        return;
    }
    if (GetExplorationScene().GetBackground() == Model::Enums::ExplorationBackground::Dark) {
        element->SetBackgroundToDark();
    } else {
        element->SetBackgroundToLight();
    }
}

void ExplorationSceneView::Hide() {
    // The wait is cancelled first, so the setup can't start on a scene that is being hidden.
    _playerShown->Cancel();
    GetExplorationScene().RemoveHandler(ExplorationScene::BackgroundProperty,
                                        {this, &ExplorationSceneView::BackgroundChangedHandler});
    RestoreAll();
    AlwaysOnTopSceneView::Hide();
}

void ExplorationSceneView::RestoreAll() {
    ExplorationScene& scene = GetExplorationScene();
    // The handlers were added along with the root, so they are removed under the same condition.
    if (_rootGameObject && scene.GetExploredElements()) {
        scene.RemoveHandler(ExplorationScene::RootPositionProperty,
                            {this, &ExplorationSceneView::RootPositionChangedHandler});
        scene.RemoveCoerceCallback(ExplorationScene::RootScaleProperty);
        scene.RemoveHandler(ExplorationScene::RootScaleProperty,
                            {this, &ExplorationSceneView::RootScaleChangedHandler});
        // The objects are children of the root and must leave it before it is destroyed, or they
        // would be destroyed with it.
        for (const Ptr<GameObject>& object : GetExploredObjects()) {
            Restore(*object);
        }
        _rootGameObject->DestroyImmediate();
        _rootGameObject = nullptr;
    }
    if (_guiElementRootGameObject && !scene.GetGUIElementId().empty()) {
        // Unhooking finds the sliders through the panel's root, so it comes before the panel is
        // moved out.
        HookSliders(false);
        if (_guiElementRootGameObject->GetTransform().GetChildCount() > 0) {
            // The panel is the one object SetupGUIElementPosition puts under this root, so the
            // first child is the one to give back.
            Restore(_guiElementRootGameObject->GetTransform().GetChild(0).GetGameObject());
        }
        _guiElementRootGameObject->DestroyImmediate();
        _guiElementRootGameObject = nullptr;
    }
    if (_orientationRootGameObject && !scene.GetOrientationCubeId().empty()) {
        if (_orientationCubeGameObject) {
            // HookCube needs the cube's reference, so it runs before the reference is cleared.
            HookCube(false);
            Restore(*_orientationCubeGameObject);
            _orientationCubeGameObject = nullptr;
        }
        _orientationRootGameObject->DestroyImmediate();
        _orientationRootGameObject = nullptr;
    }
}

} // namespace Zemra::Zarar::Views
