#pragma once

#include "kit/Kit.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "views/player/Forward.h"

#include <array>
#include <optional>
#include <span>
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

/// The rest position moved as `RestPositionShowing` moves it for a held object, for the hand itself, which the rest
/// pose shows for one shape of window only: what it draws but what lies under `leftOut`, such as what it holds and its
/// sleeve, which runs out of the picture towards the elbow. The parts that its gestures bend count as they are made.
Kelvo::Vector3 RestPositionShowingItself(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                         std::span<const Ptr<Kelvo::Transform>> leftOut, Kelvo::Vector3 restPosition,
                                         Kelvo::Quaternion restRotation);

/// The rest position moved as `RestPositionShowingItself` moves it, into the room beside `other` in the eye's picture,
/// across the picture's whole height: the nearer of the rooms on its two sides where the hand lies whole from side to
/// side, clear of it, as high as it goes there, lowered as far as it must be for what shows above the picture's lower
/// edge to fit, down to a quarter of its height, and further where more of it than `mostShown` of its height shows
/// above that edge. Where it fits in neither, it is lowered out of the picture. None where the hand has no parent or
/// the eye does not see `other`.
std::optional<Kelvo::Vector3> RestPositionShowingItselfBeside(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                                              std::span<const Ptr<Kelvo::Transform>> leftOut,
                                                              Kelvo::Vector3 restPosition,
                                                              Kelvo::Quaternion restRotation,
                                                              const Kelvo::GameObject& other, float mostShown = 1);

/// Whether the hand itself, resting at `position` turned by `rotation`, lies over `other` in the eye's picture.
bool CoversInThePicture(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                        std::span<const Ptr<Kelvo::Transform>> leftOut, Kelvo::Vector3 position,
                        Kelvo::Quaternion rotation, const Kelvo::GameObject& other);

/// The renderers below an object as a search of the tree found them, with the tree's version then.
struct FoundRenderers {
    Weak<const Kelvo::GameObject> Object;
    std::uint64_t Version = 0;
    std::vector<Weak<Kelvo::Renderer>> Renderers;
};

/// `RestPositionShowing` as a hand asks for it at every frame, found again only when something that it is found from
/// has changed: the eye's pose and picture, the hand's pose in the world with its parent's, the rest pose, and which
/// parts of the held object are drawn, each with its pose and its mesh. Otherwise it gives what it last found, which
/// is what finding it again would give, to the last bit.
class RestShowing {
public:
    Kelvo::Vector3 Find(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Kelvo::GameObject& held,
                        Kelvo::Vector3 restPosition, Kelvo::Quaternion restRotation);
    /// `RestPositionShowingItself` found again as `Find` finds its own, lowered where more of the hand than
    /// `mostShown` of its height shows above the picture's lower edge.
    Kelvo::Vector3 FindShowingItself(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                     std::span<const Ptr<Kelvo::Transform>> leftOut, Kelvo::Vector3 restPosition,
                                     Kelvo::Quaternion restRotation, float mostShown = 1);

private:
    Kelvo::Vector3 Find(const Kelvo::Camera& eye, const Kelvo::Transform& hand, bool isItself,
                        const std::vector<Ptr<Kelvo::Renderer>>& shown, Kelvo::Vector3 restPosition,
                        Kelvo::Quaternion restRotation, float mostShown);

    /// What the eye sees from: its pose, its picture and the bits of its near cut.
    struct Sight {
        Weak<const Kelvo::Camera> Eye;
        std::uint64_t Pose = 0;
        Kelvo::Camera::Projector Picture;
        std::uint32_t Nearest = 0;
        static Sight Of(const Kelvo::Camera& eye);
        bool operator==(const Sight&) const = default;
    };
    struct Inputs {
        Sight Seen;
        Weak<const Kelvo::Transform> Hand;
        std::uint64_t HandPose = 0;
        /// The rest pose's bits.
        std::array<std::uint32_t, 7> Rest{};
        std::vector<std::pair<Weak<Kelvo::Renderer>, Kelvo::Renderer::OutlineKey>> Parts;
        /// The hand itself is looked at, not what it holds.
        bool IsItself = false;
        /// The bits of the most of the hand's height that may show above the picture's lower edge.
        std::uint32_t MostShown = 0;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<std::pair<Inputs, Kelvo::Vector3>> _last;
    /// The renderers below what is held and below the hand, kept while the tree stays as it was.
    FoundRenderers _foundHeld;
    FoundRenderers _foundOfHand;

    /// The outermost points of each part of the held object in the hand's space, with their middle and what they
    /// were found from there, and all of them together.
    struct PartOutline {
        Weak<const Kelvo::Renderer> Renderer;
        std::optional<Kelvo::Renderer::OutlineKey> Key;
        std::vector<Kelvo::Vector3> Corners;
        Kelvo::Renderer::OutlineMiddle Middle;
    };
    struct HeldOutline {
        Weak<const Kelvo::Transform> Hand;
        std::vector<PartOutline> Parts;
        std::vector<Kelvo::Vector3> Corners;
        Kelvo::Vector3 Middle;
    };
    const HeldOutline& KeptOutlineOfHeld(const Kelvo::Transform& hand, std::span<const Ptr<Kelvo::Renderer>> shown);
    HeldOutline _held;
    /// The outline of the hand itself, as `RestPositionShowingItself` finds it: a part that its gestures bend is kept
    /// while its mesh and the poses between it and the hand stay, and any other part is outlined afresh at every
    /// asking. The middle is summed from the points as there.
    const HeldOutline& KeptOutlineOfHand(const Kelvo::Transform& hand, std::span<const Ptr<Kelvo::Renderer>> shown);
    HeldOutline _itself;

    /// What the rest was last found from once the outline was known, bit for bit, with what it was: the eye, the
    /// hand's parent with its pose and the hand's own scale, the rest pose, and the outline's points and middle in the
    /// hand's space. The hand's own place and turn play no part in it: a hand on its way to its rest changes the keys
    /// of its parts in the world at every frame, and mostly not their outline in its own space.
    struct Framing {
        Sight Seen;
        Weak<const Kelvo::Transform> Parent;
        std::uint64_t ParentPose = 0;
        std::array<std::uint32_t, 3> Scale{};
        std::array<std::uint32_t, 7> Rest{};
        bool operator==(const Framing&) const = default;
    };
    struct KeptRest {
        Framing From;
        std::vector<Kelvo::Vector3> Corners;
        Kelvo::Vector3 Middle;
        Kelvo::Vector3 Found;
    };
    Kelvo::Vector3 KeptRestFor(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                               std::span<const Kelvo::Vector3> corners, Kelvo::Vector3 middle,
                               Kelvo::Vector3 restPosition, Kelvo::Quaternion restRotation);
    std::optional<KeptRest> _rest;
};

} // namespace Zemra::Zarar::Helpers::HeldInView
