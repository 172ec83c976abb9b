#pragma once

#include "kit/Kit.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "views/player/Forward.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

/// Where a hand that rests in front of the eye shows what it holds. The rest pose is authored for one shape of
/// window; a vessel held at the side of the hand leaves a narrower picture, or a larger one reaches past its edge, and
/// the learner who took it sees only its place left empty.
namespace Zemra::Zarar::Helpers::HeldInView {

/// The rest position, local to the hand's parent, moved across the view just as far as it takes for the held object
/// to lie whole in the eye's picture from side to side, its top below the upper edge and most of its height above the
/// lower one. Unmoved where it already does, or where the hand has no parent.
Kelvo::Vector3 RestPositionShowing(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                   const Kelvo::GameObject& held, Kelvo::Vector3 restPosition,
                                   Kelvo::Quaternion restRotation);

/// `RestPositionShowing` as a hand asks for it at every frame, found again only when something that it is found from
/// has changed: the eye's pose and picture, the hand's pose in the world with its parent's, the rest pose, and which
/// parts of the held object are drawn, each with its pose and its mesh. Otherwise it gives what it last found, which
/// is what finding it again would give, to the last bit.
class RestShowing {
public:
    Kelvo::Vector3 Find(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Kelvo::GameObject& held,
                        Kelvo::Vector3 restPosition, Kelvo::Quaternion restRotation);

private:
    struct Inputs {
        Weak<const Kelvo::Camera> Eye;
        std::uint64_t EyePose = 0;
        Kelvo::Camera::Projector Picture;
        Weak<const Kelvo::Transform> Hand;
        std::uint64_t HandPose = 0;
        /// The rest pose's bits.
        std::array<std::uint32_t, 7> Rest{};
        std::vector<std::pair<Weak<Kelvo::Renderer>, Kelvo::Renderer::OutlineKey>> Parts;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<std::pair<Inputs, Kelvo::Vector3>> _last;
};

} // namespace Zemra::Zarar::Helpers::HeldInView
