/*
 * Turns each eye bone from its present rotation towards a wanted one, limited in angle from the
 * rest rotation and in speed.
 */
#include "platform/render/effects/Eyes.h"

#include "platform/scene/Time.h"

namespace Kelvo {

void Eyes::Describe(TypeBuilder<Eyes>& type) {
    type.Field("Bones", &Eyes::Bones).Field("MaxAngle", &Eyes::MaxAngle).Field("TurnSpeed", &Eyes::TurnSpeed);
}

void Eyes::OnLateUpdate() {
    const Ptr<Transform> target = GetTarget();
    for (size_t i = 0; i < Bones.size(); i++) {
        const Ptr<Transform> bone = Bones[i];
        // True once for each index, so rest is what the first update finds. A missing bone still
        // takes a place, which keeps both lists aligned.
        if (i == _restRotations.size()) {
            _restRotations.push_back(bone ? bone->GetLocalRotation() : Quaternion::Identity);
        }
        if (!bone) {
            continue;
        }
        const Quaternion rest = _restRotations[i];
        Quaternion wanted = rest;
        if (target) {
            // The gaze ends up in the space of the bone's parent, as rest is.
            const Vector3 gaze =
                bone->GetLocalRotation() * bone->InverseTransformDirection(target->GetPosition() - bone->GetPosition());
            wanted = Quaternion::RotateTowards(rest, Quaternion::FromToRotation(rest * Vector3::Forward, gaze) * rest,
                                               MaxAngle);
        }
        // At 300 degrees a second, a frame of 0.02 seconds turns at most 6.
        bone->SetLocalRotation(
            Quaternion::RotateTowards(bone->GetLocalRotation(), wanted, TurnSpeed * Time::GetDeltaTime()));
    }
}

void ObjectFollowingEyes::Describe(TypeBuilder<ObjectFollowingEyes>& type) {
    type.Field("LookTarget", &ObjectFollowingEyes::LookTarget);
}

void TransformFollowingEyes::Describe(TypeBuilder<TransformFollowingEyes>& type) {
    type.Field("LookTarget", &TransformFollowingEyes::LookTarget);
}

} // namespace Kelvo
