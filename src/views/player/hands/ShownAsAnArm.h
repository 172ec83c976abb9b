#pragma once

#include "kit/Kit.h"
#include "platform/math/Vector.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

/// What of a hand is drawn so that the learner reads it as their own arm: a sleeve runs out of the picture, as an arm
/// from the body does, and a hand shows whole or not at all. A hand held out further than its sleeve reaches, as
/// walking up to a bench and pouring there, would end its sleeve in the room as a stump; a hand at the edge of the
/// picture, as the one that holds the raised tablet at its left edge, would show as a sliver of glove.
namespace Zemra::Zarar::Helpers::ShownAsAnArm {

/// Whether the far end of a sleeve, at `end`, stands in the eye's picture with the rim of `radius` around it.
bool EndsInThePicture(const Kelvo::Camera& eye, Kelvo::Vector3 end, float radius);

/// The way from a sleeve's near end at `wrist`, `length` long, to aim it so that its far end lies out of the eye's
/// picture: `wanted` where it already does, else turned from there toward the picture's lower edge, straight down or
/// down and out on the side of the picture where the wrist is, as little as it takes. None where no such turn brings
/// the far end out, as for a hand held so far out that its sleeve ends before the eye whichever way it points.
std::optional<Kelvo::Vector3> AimOutOfThePicture(const Kelvo::Camera& eye, Kelvo::Vector3 wrist, Kelvo::Vector3 wanted,
                                                 float length, float radius);

/// Whether what `glove` draws shows in the eye's picture as no more than a sliver: what of it lies in the picture,
/// beside what `before` draws (a thing that the hand holds up before itself, as the tablet), is a strip thinner than a
/// quarter of its width or of its height, as the picture's edges and that thing leave it; by some margin, so that of a
/// hand drawn the learner sees more than that.
bool ShowsAsASliver(const Kelvo::Camera& eye, std::span<const Ptr<Kelvo::Renderer>> glove,
                    std::span<const Ptr<Kelvo::Renderer>> before);

/// `ShowsAsASliver` as a hand asks for it at every frame, worked out again only when the eye's pose or picture, the
/// pose of a part of the glove, or the pose or the number of what `container` holds has changed: the glove is taken
/// in its pose as its gesture has it while it holds what it holds, and what it holds up before it is asked for only
/// then.
class KeptSliver {
public:
    bool ShowsAsASliver(const Kelvo::Camera& eye, const Kelvo::Transform& container,
                        std::span<const Ptr<Kelvo::Renderer>> glove,
                        const std::function<std::vector<Ptr<Kelvo::Renderer>>()>& before);

private:
    struct Inputs {
        std::uint64_t EyePose = 0;
        Kelvo::Camera::Projector Picture;
        std::uint64_t Held = 0;
        int HeldCount = 0;
        std::vector<std::uint64_t> Parts;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<std::pair<Inputs, bool>> _last;
};

/// Renderers that this has switched off, and only those: another switch of their own is left as it stands.
class LeftOut {
public:
    /// Switches the enabled ones of `renderers` off where `isLeftOut`, and those that it switched off on again where
    /// not.
    void Set(std::span<const Ptr<Kelvo::Renderer>> renderers, bool isLeftOut);
    bool IsLeftOut() const { return _isLeftOut; }

private:
    std::vector<Weak<Kelvo::Renderer>> _switchedOff;
    bool _isLeftOut = false;
};

} // namespace Zemra::Zarar::Helpers::ShownAsAnArm
