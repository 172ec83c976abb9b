/*
 * Follows the pointer while an object is dragged and turns a step into a command that sets the
 * object's position property. Start fixes the plane of the drag and the grab offset, so it must
 * come before Update, which meets the pointer's ray with that plane and moves the scene object.
 * The element operator first checks which surface lies under the mouse and may change the
 * element's parent and the plane before the position is worked out. The GUI operator takes its
 * plane from the hit alone and writes its position as text.
 */
#include "authoring/commands/MoveOperators.h"

#include "authoring/commands/Command.h"
#include "authoring/commands/MoveCommands.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/remote/ViewableInput.h"
#include "core/attached/AttachedProperties.h"
#include "kit/text/Format.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Builder::Commands::Operators {

using ViewModels::Element;
using ViewModels::Surface;

namespace {

// Gives no ray without a main camera, and the callers then treat the step as having no hit. The z
// of the screen position is ignored.
std::optional<Kelvo::Ray> RayFromMainCamera(Kelvo::Vector3 screenPosition) {
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!camera) {
        return std::nullopt;
    }
    return camera->ScreenPointToRay({screenPosition.x, screenPosition.y});
}

std::optional<Kelvo::RaycastHit> CastFromMainCamera(Kelvo::Vector3 screenPosition, int layerMask) {
    const std::optional<Kelvo::Ray> ray = RayFromMainCamera(screenPosition);
    return ray ? Kelvo::Physics::Raycast(*ray, Kelvo::Mathf::Infinity, layerMask) : std::nullopt;
}

Kelvo::Vector3 LiveMousePosition() {
    const Kelvo::Vector2 mouse = Kelvo::Input::GetMousePosition();
    return {mouse.x, mouse.y, 0};
}

// Gives null when the collider that was hit no longer exists.
Ptr<Kelvo::GameObject> HitObject(const Kelvo::RaycastHit& hit) {
    const Ptr<Kelvo::Collider> collider = hit.Collider.Get();
    return collider ? Ptr<Kelvo::GameObject>(&collider->GetGameObject()) : nullptr;
}

/// The layers that the main camera's event camera listens to, when it has one.
int SurfaceLayerMask() {
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    const auto eventCamera = camera ? camera->GetComponent<Zarar::Components::ExtendedUICamera>() : nullptr;
    return eventCamera ? eventCamera->EventReceiverMask : Kelvo::Layers::DefaultRaycastMask;
}

/// How much nearer than the object another collider must be to count as hit first.
constexpr float CoplanarDistance = 1e-4f;

/// A widget lies flat on the panel and screen around it, so a ray meets them at one distance; where it meets the
/// object's own collider as near as anything, the gesture started on the object.
std::optional<Kelvo::RaycastHit> NearestOwnHit(const Kelvo::Ray& ray, Kelvo::GameObject& object) {
    std::optional<Kelvo::RaycastHit> nearest;
    for (const Ptr<Kelvo::Collider>& collider : object.GetComponents<Kelvo::Collider>()) {
        // The comparison is strict, so of two colliders at the same distance the first one found
        // is kept.
        if (std::optional<Kelvo::RaycastHit> hit = collider->Raycast(ray);
            hit && (!nearest || hit->Distance < nearest->Distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

bool IsMovableOnto(const ViewModels::Viewable& viewable) {
    return !viewable.IsCreatedByPlaceholder() && !Zarar::Core::AttachedProperties::IsExternal.GetValue(viewable);
}

// Looks at direct children only, not at surfaces further down.
bool IsOwnChildSurface(const Element& element, const Surface& surface) {
    const Ptr<BaseCollection<Element>> children = element.GetElements();
    return children && children->ContainsBaseItem(&surface);
}

} // namespace

Kelvo::Vector3 KelvoMousePositionProvider::GetPosition() {
    return LiveMousePosition();
}

void CustomMousePositionProvider::SetPosition(Kelvo::Vector3 position) {
    // Turns y to count from the opposite edge of the screen: at a height of 1080, 100 becomes 980.
    _currentPositioin = {position.x, static_cast<float>(Kelvo::Screen::GetHeight()) - position.y, 0};
}

void MoveOperator::Init(ViewModels::Viewable& viewable, Kelvo::GameObject& gameObject) {
    _viewable = &viewable;
    _gameObject = &gameObject;
}

// Uses the live mouse, while later steps take their position from the update arguments. The ray
// may first meet something that lies flat with the object, so the object's own colliders get a
// second chance before the grab is judged.
void MoveOperator::Start() {
    const Ptr<Kelvo::GameObject> object = _gameObject;
    const std::optional<Kelvo::Ray> ray = RayFromMainCamera(LiveMousePosition());
    std::optional<Kelvo::RaycastHit> hit =
        ray ? Kelvo::Physics::Raycast(*ray, Kelvo::Mathf::Infinity, Kelvo::Layers::DefaultRaycastMask) : std::nullopt;
    if (hit && object && HitObject(*hit) != object) {
        if (std::optional<Kelvo::RaycastHit> own = NearestOwnHit(*ray, *object);
            own && own->Distance <= hit->Distance + CoplanarDistance) {
            hit = own;
        }
    }
    _isOwnCollider = hit && object && HitObject(*hit) == object;
    // Remembers where the object was grabbed, so that it doesn't jump to the pointer. Grabbed at
    // (2, 0, 3) with its origin at (1, 0, 3), the offset is (1, 0, 0), and Update subtracts it
    // from each new point. Without an own hit the offset is zero and the origin itself follows the
    // pointer.
    _initialPositionOffset = _isOwnCollider ? hit->Point - object->GetTransform().GetPosition() : Kelvo::Vector3{};
    // Comes after the own-collider flag, because the element's ComputePlane asks IsOwnCollider().
    _plane = ComputePlane(hit);
}

// Without an intersection the previous step stands: the command service executes it again.
void MoveOperator::Update(Interfaces::IOperatorUpdateArguments& arguments) {
    const auto* drag = dynamic_cast<Core::DragOperatorUpdateArguments*>(&arguments);
    const Ptr<Kelvo::GameObject> object = _gameObject;
    if (!drag || !object) {
        return;
    }
    const Model::Vector3 target = drag->TargetPosition;
    const std::optional<Kelvo::Ray> ray = RayFromMainCamera({target.X, target.Y, target.Z});
    const std::optional<float> distance = ray ? _plane.Raycast(*ray) : std::nullopt;
    if (!distance) {
        DebugHelper::LogWarning(LogCategory::PlatformBuilder, "Can't find intersection with plane");
        return;
    }
    Kelvo::Transform& transform = object->GetTransform();
    // The world position is set first and the local one read back from the transform, which
    // converts it into the space of the transform's parent. The command stores that local value.
    transform.SetPosition(ray->GetPoint(*distance) - _initialPositionOffset);
    SetStepCommand(
        Make<SetterCommand>(*_viewable, GetPositionProperty(), EncodePosition(transform.GetLocalPosition())));
}

void ElementMoveOperator::Init(Element& element, Kelvo::GameObject& gameObject, Kelvo::GameObject& surface) {
    Super::Init(element, gameObject);
    _element = &element;
    _compositeCommand = Make<CompositeCommand>();
    _surface = &surface;
    _mousePositionProvider = Make<KelvoMousePositionProvider>();
}

// Starts at the parent, so a surface never finds itself. Surfaces that can't be moved onto are
// passed over, but the first suitable one decides: if it has no view or transform, the result is
// null and the search doesn't go higher.
Ptr<Kelvo::GameObject> ElementMoveOperator::GetTargetSurfaceGameObject(Ptr<ViewModels::Viewable> viewModel) {
    for (Ptr<IViewModel> current = viewModel ? viewModel->GetParent() : nullptr; current;
         current = current->GetParent()) {
        const Ptr<Surface> surface = Cast<Surface>(current);
        if (!surface || !IsMovableOnto(*surface)) {
            continue;
        }
        const auto view = Cast<Views::ElementView>(surface->GetView());
        const Ptr<Kelvo::Transform> transform = view ? view->GetTransform() : nullptr;
        return transform ? Ptr<Kelvo::GameObject>(&transform->GetGameObject()) : nullptr;
    }
    return nullptr;
}

Ptr<Interfaces::ICommand> ElementMoveOperator::GetStepCommand() const {
    return _compositeCommand;
}

// Adds to the composite instead of replacing the step, so the list has to be emptied before each
// update.
void ElementMoveOperator::SetStepCommand(Ref<Interfaces::ICommand> command) {
    _compositeCommand->GetCommands().push_back(std::move(command));
}

const DependencyProperty& ElementMoveOperator::GetPositionProperty() const {
    return Element::PositionProperty;
}

void ElementMoveOperator::Update(Interfaces::IOperatorUpdateArguments& arguments) {
    // The order matters: old steps go first, then the surface check may change parent and plane,
    // and only then does the base class cut the ray with that plane and add the position setter.
    _compositeCommand->GetCommands().clear();
    CheckSurface();
    Super::Update(arguments);
}

// During the drag, CheckSurface executes and reverses the re-parent directly and Update empties
// the composite, so the re-parent joins it only at the end. Position and parent then form one
// command.
void ElementMoveOperator::AppendReparent() {
    if (_reparentCommand) {
        _compositeCommand->GetCommands().push_back(_reparentCommand);
    }
}

void ElementMoveOperator::OnFinish() {
    AppendReparent();
    Super::OnFinish();
}

void ElementMoveOperator::OnAborted() {
    // The re-parent has already been executed, so it is put into the composite before the base
    // class handles the abort.
    AppendReparent();
    Super::OnAborted();
}

void ElementMoveOperator::CheckSurface() {
    const Ptr<Element> element = _element;
    const std::optional<Kelvo::RaycastHit> hit =
        CastFromMainCamera(_mousePositionProvider->GetPosition(), SurfaceLayerMask());
    Ptr<Kelvo::GameObject> hitObject = hit ? HitObject(*hit) : nullptr;
    const auto kind = hitObject ? hitObject->GetComponent<QuintorElement>() : nullptr;
    // Anything but a surface under the mouse leaves the present parent and plane as they are.
    if (!element || !kind || kind->Type != QuintorElement::ElementTypes::Surface) {
        return;
    }
    Ptr<Surface> surface;
    if (const auto input = hitObject->GetComponent<Components::ViewableInput>()) {
        surface = Cast<Surface>(input->GetViewable());
    } else if (const Ptr<Kelvo::Transform> parent = hitObject->GetTransform().GetParent()) {
        const auto parentInput = parent->GetComponent<Components::ViewableInput>();
        surface = parentInput ? Cast<Surface>(parentInput->GetViewable()) : nullptr;
        // The viewable may sit on the parent of the collider's object. The parent then stands for
        // the surface, so that the comparison with the stored surface below sees the same object
        // each time.
        hitObject = &parent->GetGameObject();
    }
    if (!surface || IsOwnChildSurface(*element, *surface) || hitObject == _surface.Get() || !IsMovableOnto(*surface)) {
        return;
    }
    // A re-parent that is undone here is forgotten, so that it never enters the history reversed.
    if (const Ref<ChangeElementParentCommand> earlier = std::exchange(_reparentCommand, nullptr)) {
        // Undone before the next command is built, because that command reads its old parent from
        // the element. Dragging from A over B to C thus ends with one change from A to C, and undo
        // leads to A, not to B.
        earlier->Reverse();
    }
    if (element->IsParentOf(surface)) {
        DebugHelper::LogFormat(LogCategory::Platform, "An attempt to reparent Element {0} to Surface {1}.",
                               DebugHelper::GetDisplayName(Value(element)),
                               DebugHelper::GetDisplayName(Value(surface)));
    } else {
        _reparentCommand = Make<ChangeElementParentCommand>(*element, *surface);
        // Executed at once, so the base Update that follows works with the new parent.
        _reparentCommand->Execute();
    }
    // Stored before the plane is computed, since ComputePlane reads the surface from this field.
    _surface = hitObject;
    SetPlane(ComputePlane(hit));
}

Kelvo::Plane ElementMoveOperator::ComputePlane(const std::optional<Kelvo::RaycastHit>& hit) {
    const Ptr<Kelvo::GameObject> surface = _surface;
    if (!surface) {
        return GetPlane();
    }
    const Kelvo::Transform& transform = surface->GetTransform();
    const Kelvo::Vector3 normal = transform.GetRotation() * Kelvo::Vector3::Up;
    return {normal, IsOwnCollider() && hit ? hit->Point : transform.GetPosition()};
}

Kit::Value ElementMoveOperator::EncodePosition(Kelvo::Vector3 localPosition) {
    // The local y points away from the surface and is not stored: (1, 0.5, 3) becomes (1, 3).
    return Model::Vector2{localPosition.x, localPosition.z};
}

void GUIMoveOperator::Init(ViewModels::GUIBase& item, Kelvo::GameObject& gameObject) {
    Super::Init(item, gameObject);
}

const DependencyProperty& GUIMoveOperator::GetPositionProperty() const {
    return ViewModels::GUIBase::PositionProperty;
}

// Without a hit the plane has no direction, and no ray meets it.
Kelvo::Plane GUIMoveOperator::ComputePlane(const std::optional<Kelvo::RaycastHit>& hit) {
    Kelvo::Plane plane;
    plane.Normal = hit ? hit->Normal : Kelvo::Vector3{};
    // A point p lies on the plane when the dot product of normal and p, plus the distance, is
    // zero. With normal (0, 0, -1) and hit point (1, 2, 5) the product is -5, so the distance is
    // 5.
    plane.Distance = hit ? -Kelvo::Vector3::Dot(plane.Normal, hit->Point) : 0;
    return plane;
}

Kit::Value GUIMoveOperator::EncodePosition(Kelvo::Vector3 localPosition) {
    // This property takes text, with y counted in the other direction: x 120 and y -40 become
    // "120,40".
    return Format("{0},{1}", localPosition.x, -localPosition.y);
}

} // namespace Zemra::Zarar::Builder::Commands::Operators
