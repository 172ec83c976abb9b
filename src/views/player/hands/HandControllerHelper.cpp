/*
 * Finds an object's grip, opening and surface among its direct children by name, and judges
 * whether an opening is turned over. Where a required part is missing, the lookup logs an error
 * and adds a dummy to the target; the dummy stays there, so the next call finds it and logs
 * nothing. TryGetObjectGrip falls back to the target itself and changes nothing.
 */
#include "views/player/hands/HandControllerHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/KelvoExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Helpers::HandControllerHelper {

namespace {

using Logging::LogCategory;
namespace Extensions = Helpers::Extensions::KelvoExtensions;

/// Above this either angle has turned the opening over.
constexpr float FacingDownAngle = 145;
constexpr float DummySurfaceSize = 0.01f;

Ptr<Kelvo::GameObject> DirectChild(Kelvo::GameObject& target, std::string_view name) {
    return Extensions::FindChild(&target, name);
}

void ReportMissing(const std::string& message) {
    DebugHelper::LogHandlerError(LogCategory::ContentOrArt, "", PlatformException(message));
}

// Wraps an angle into the range from 0 up to 360. `fmod` keeps the sign of its input, so 400
// becomes 40, while -30 stays -30 and needs the added turn to become 330.
float InEngineRange(float angle) {
    const float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

Kelvo::GameObject& GetObjectGrip(Kelvo::GameObject& target) {
    if (const Ptr<Kelvo::GameObject> grip = DirectChild(target, HandObjectNames::Grip)) {
        return *grip;
    }
    ReportMissing("The target object '" + target.GetName() +
                  "' has no 'Grip' defined. Please ask 3D artists to add a Grip gameobject to determine how/where to "
                  "hold the object. We'll add a dummy for now, but it will look weird how the hand is holding it.");
    return Extensions::CreateEmptyChild(target, HandObjectNames::Grip);
}

Kelvo::GameObject& TryGetObjectGrip(Kelvo::GameObject& target) {
    const Ptr<Kelvo::GameObject> grip = DirectChild(target, HandObjectNames::Grip);
    return grip ? *grip : target;
}

Kelvo::Collider& GetObjectClosure(Kelvo::GameObject& target) {
    if (const Ptr<Kelvo::GameObject> closure = DirectChild(target, HandObjectNames::Closure)) {
        if (const Ptr<Kelvo::Collider> collider = closure->GetComponent<Kelvo::Collider>()) {
            return *collider;
        }
    }
    ReportMissing("The target object '" + target.GetName() +
                  "' has no Closure collider defined. Please ask 3D artists to add a Closure gameobject with a "
                  "BoxCollider to determine how/where to pour into the object. We'll add a dummy for now, but it "
                  "will look weird how the hand is holding it.");
    // Looked up again because the child may exist and lack only its collider. Reusing it avoids a
    // second child of the same name.
    Ptr<Kelvo::GameObject> closure = DirectChild(target, HandObjectNames::Closure);
    if (!closure) {
        closure = Extensions::CreateEmptyChild(target, HandObjectNames::Closure);
    }
    Kelvo::BoxCollider& collider = closure->AddComponent<Kelvo::BoxCollider>();
    Extensions::FitBoxCollider(collider, target);
    if (!IsAlive(collider)) {
        // A flat object loses the fitted box; an opening of no size at its place still works.
        return closure->AddComponent<Kelvo::BoxCollider>();
    }
    return collider;
}

Kelvo::Collider& GetSurfaceCollider(Kelvo::GameObject& target) {
    if (const Ptr<Kelvo::GameObject> surface = DirectChild(target, "Surface")) {
        if (const Ptr<Kelvo::Collider> collider = surface->GetComponent<Kelvo::Collider>()) {
            return *collider;
        }
    }
    DebugHelper::LogError(LogCategory::ContentOrArt,
                          "The target object '" + target.GetName() +
                              "' has no Surface collider defined. Please ask 3D artists to add a Surface gameobject "
                              "with a BoxCollider to determine how/where to hold the object. We'll add a dummy for "
                              "now, but it will look weird how the hand is holding it.",
                          NullReferenceException());
    Kelvo::GameObject& surface = Extensions::CreateEmptyChild(target, "Surface");
    Kelvo::BoxCollider& collider = surface.AddComponent<Kelvo::BoxCollider>();
    collider.SetSize(Kelvo::Vector3::One * DummySurfaceSize);
    // A disabled collider takes no part in physics, yet callers can still read its place and size.
    // They must not expect the returned collider to be enabled.
    collider.SetEnabled(false);
    return collider;
}

bool IsClosureFacingDown(const Kelvo::Collider& closure) {
    const Kelvo::Vector3 angles = closure.GetTransform().GetLocalEulerAngles();
    // Either angle is enough, and `y` plays no part. A lean of 30 stays below 145 and gives false,
    // and 150 gives true; a lean of -10 wraps to 350 and so gives true as well. A test symmetrical
    // around zero would change that last result, on which templates depend.
    return InEngineRange(angles.x) > FacingDownAngle || InEngineRange(angles.z) > FacingDownAngle;
}

} // namespace Zemra::Zarar::Helpers::HandControllerHelper
