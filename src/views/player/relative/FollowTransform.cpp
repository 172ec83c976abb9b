#include "views/player/relative/FollowTransform.h"

#include <array>
#include <bit>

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

bool FollowTransform::Settled::IsSameAs(const Settled& other) const {
    // The offset to the bit: a sum with a negative zero may differ from one with a positive zero.
    const auto bitsOf = [](Kelvo::Vector3 vector) {
        return std::array{std::bit_cast<std::uint32_t>(vector.x), std::bit_cast<std::uint32_t>(vector.y),
                          std::bit_cast<std::uint32_t>(vector.z)};
    };
    return Target.Get() && Target.Get() == other.Target.Get() && TargetVersion == other.TargetVersion &&
           OwnVersion == other.OwnVersion && bitsOf(PositionOffset) == bitsOf(other.PositionOffset) &&
           IsFollowingPosition == other.IsFollowingPosition && IsFollowingRotation == other.IsFollowingRotation &&
           IsFollowingScale == other.IsFollowingScale;
}

void FollowTransform::Refresh() {
    const Ptr<Kelvo::GameObject> target = Target;
    if (!target) {
        return;
    }
    const Kelvo::Transform& from = target->GetTransform();
    Kelvo::Transform& transform = GetTransform();
    // What a refresh leaves depends on the target's world pose and local scale, this object's local pose and its
    // parent's world pose, and the settings alone; a change of any pose changes that transform's version.
    Settled now{from,
                from.GetVersion(),
                transform.GetVersion(),
                PositionOffset,
                IsFollowingPosition,
                IsFollowingRotation,
                IsFollowingScale};
    if (_settled && _settled->IsSameAs(now)) {
        return;
    }
    _settled.reset();
    if (IsFollowingPosition) {
        transform.SetPosition(from.GetPosition() + PositionOffset);
    }
    if (IsFollowingRotation) {
        transform.SetRotation(from.GetRotation());
    }
    if (IsFollowingScale) {
        transform.SetLocalScale(from.GetLocalScale());
    }
    // A refresh that moves the object, even to where it stood, is made again next time.
    if (transform.GetVersion() == now.OwnVersion) {
        _settled = std::move(now);
    }
}

void FollowTransform::NudgeTo(float height) {
    Kelvo::Tween::StopByName(GetGameObject(), NudgeTweenName);
    Kelvo::Tween::ValueTo(GetGameObject(), PositionOffset.y, height, {this, [this](float y) { PositionOffset.y = y; }},
                          {.Name = std::string(NudgeTweenName), .Time = NudgeTime});
}

} // namespace Zemra::Zarar::Components
