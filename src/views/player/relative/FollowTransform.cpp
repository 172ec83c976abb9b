#include "views/player/relative/FollowTransform.h"

#include "platform/tween/Tween.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr float NudgeTime = 0.25f;
constexpr std::string_view NudgeTweenName = "FollowTransformNudge";

} // namespace

void FollowTransform::Describe(TypeBuilder<FollowTransform>& type) {
    type.Field("Target", &FollowTransform::Target)
        .Field("IsFollowingPosition", &FollowTransform::IsFollowingPosition)
        .Field("IsFollowingRotation", &FollowTransform::IsFollowingRotation)
        .Field("IsFollowingScale", &FollowTransform::IsFollowingScale)
        .Field("PositionOffset", &FollowTransform::PositionOffset)
        .Method("Refresh", &FollowTransform::Refresh)
        .Method("NudgeUp", &FollowTransform::NudgeUp)
        .Method("NudgeDown", &FollowTransform::NudgeDown);
}

void FollowTransform::Refresh() {
    const Ptr<Kelvo::GameObject> target = Target;
    if (!target) {
        return;
    }
    const Kelvo::Transform& from = target->GetTransform();
    Kelvo::Transform& transform = GetTransform();
    if (IsFollowingPosition) {
        transform.SetPosition(from.GetPosition() + PositionOffset);
    }
    if (IsFollowingRotation) {
        transform.SetRotation(from.GetRotation());
    }
    if (IsFollowingScale) {
        transform.SetLocalScale(from.GetLocalScale());
    }
}

void FollowTransform::NudgeTo(float height) {
    Kelvo::Tween::StopByName(GetGameObject(), NudgeTweenName);
    Kelvo::Tween::ValueTo(GetGameObject(), PositionOffset.y, height, {this, [this](float y) { PositionOffset.y = y; }},
                          {.Name = std::string(NudgeTweenName), .Time = NudgeTime});
}

} // namespace Zemra::Zarar::Components
