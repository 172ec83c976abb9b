/*
 * One component looks up the root joint at start and remembers it with its position; the other
 * turns its own transform after the controller in every late update. That turn is the controller's
 * orientation less the angle between two reference transforms, wrapped, eased per axis and scaled.
 */
#include "views/player/hands/HandRigComponents.h"

#include "foundation/scene/KelvoExtensions.h"
#include "foundation/values/MathExtensions.h"
#include "views/player/vr/VrInfo.h"

namespace Zemra::Zarar::Components {

namespace {

namespace Extensions = Helpers::Extensions::KelvoExtensions;
namespace VrInfo = Helpers::OVR::VrInfo;

/// How sharply the response levels off, and the most that the hand turns, for pitch and roll and for yaw.
constexpr float TiltPower = 3.2f;
constexpr float TiltLimit = 60;
constexpr float TurnPower = 2;
constexpr float TurnLimit = 90;

} // namespace

void AdjustHandJointRootPosition::OnStart() {
    const Ptr<Kelvo::Transform> joint =
        Extensions::FindChildRecursivelyBreadthFirst(GetTransform(), [](Kelvo::Transform& node) {
            return node.GetName() == "JNT_Root" || node.GetGameObject().CompareTag("RootBone");
        });
    // The name clash check is left out only when the joint was recognised by its tag alone.
    if (!joint || joint->GetName() == "JNT_Root") {
        Extensions::WarnOfNameClashes(GetTransform(), "JNT_Root", joint, Extensions::NameReach::Descendants);
    }
    if (joint) {
        _jointRoot = joint->GetGameObject();
        _jointRootPos = joint->GetPosition();
    }
}

void HandFollowGvrController::Describe(TypeBuilder<HandFollowGvrController>& type) {
    type.Field("Multiplier", &HandFollowGvrController::Multiplier)
        .Field("FollowForwardDirection", &HandFollowGvrController::FollowForwardDirection)
        .Field("OvrPlayerController", &HandFollowGvrController::OvrPlayerController);
}

// Rises quickly near zero and levels off at `max`. With `pow` 2 and `max` 90, an angle of 90 gives
// 90 - 0.25 * 90 = 67.5, and 180 gives the full 90. The angle must lie within -180 to 180: beyond
// that the base turns negative, and a fractional power of it is not a number.
float HandFollowGvrController::EasingFormula(float angle, float pow, float max) {
    const float sign = static_cast<float>(Helpers::Extensions::MathExtensions::ExtractSign(angle));
    return (max - std::pow((180 - std::abs(angle)) / 180, pow) * max) * sign;
}

void HandFollowGvrController::OnLateUpdate() {
    if (!VrInfo::IsControllerReady()) {
        return;
    }
    const Ptr<Kelvo::Transform> forward = FollowForwardDirection;
    const Ptr<Kelvo::Transform> player = OvrPlayerController;
    // Both transforms are needed for the correction; with either missing, the raw controller
    // orientation is used.
    const Kelvo::Vector3 difference =
        forward && player ? forward->GetEulerAngles() - player->GetEulerAngles() : Kelvo::Vector3::Zero;
    const Kelvo::Vector3 turn =
        Extensions::ConvertAngleTo180(VrInfo::GetControllerOrientation().EulerAngles() - difference);
    const float share = std::clamp(Multiplier, 0.0f, 1.0f);
    GetTransform().SetLocalEulerAngles(Kelvo::Vector3{EasingFormula(turn.x, TiltPower, TiltLimit),
                                                      EasingFormula(turn.y, TurnPower, TurnLimit),
                                                      EasingFormula(turn.z, TiltPower, TiltLimit)} *
                                       share);
}

// Keeps a disabled hand from staying frozen in its last tilt.
void HandFollowGvrController::OnDisable() {
    GetTransform().SetLocalEulerAngles(Kelvo::Vector3::Zero);
}

} // namespace Zemra::Zarar::Components
