/*
 * Places a learner in a running lab, works out what the eye sees by casting physics rays through
 * pixels of the picture, and walks the learner by keys to compare the words it read with where it
 * ends up. The sight checks take the first collider that a ray meets within 100 units and use its
 * place in the transform tree to tell which thing it belongs to, so a thing without colliders
 * stays unseen. Nothing is kept between calls, but placing and walking move the learner in the
 * scene, and a later check starts from there.
 */
#include "support/WalkingLearner.h"

#include <algorithm>
#include <cctype>

#include "addons/hints/HintArrow.h"

#include "kit/text/Format.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "support/RunningLab.h"
#include "support/SceneTest.h"

namespace Testing {

using Kelvo::Vector2;
using Kelvo::Vector3;

void StandOnTheFloorBefore(Kelvo::Transform& player, const Kelvo::Transform& eye, const Kelvo::GameObject& thing,
                           float distance) {
    // The thing needs at least one collider: value() throws where there are no bounds to take a
    // centre from.
    const Vector3 at = CollidersBoundsOf(thing).value().Center;
    Vector3 ahead = eye.GetForward();
    // Only the eye's turn on the level counts. An eye that looks straight up or down leaves no
    // direction to step back in.
    ahead.y = 0;
    ahead = ahead.Normalized();
    const Vector3 eyeOverFeet = eye.GetPosition() - player.GetPosition();
    // The eye, not the feet, ends up at the distance. With the thing at (2, 1, 5), ahead (0, 0,
    // 1), a distance of 1.5 and an eye 0.1 to the side of the feet, the feet go to x 1.9 and z
    // 3.5, which puts the eye at x 2.
    Vector3 feet = at - ahead * distance - Vector3{eyeOverFeet.x, 0, eyeOverFeet.z};
    feet.y = player.GetPosition().y;
    player.SetPosition(feet);
}

float HeightOfTheEyeAboveTheFeet(const Kelvo::Transform& eye, const Kelvo::Transform& player) {
    return eye.GetPosition().y - player.GetPosition().y;
}

std::optional<Vector2> SeenPixelOfThing(const Kelvo::Camera& eye, const Kelvo::GameObject& thing) {
    const Vector3 centre = eye.WorldToScreenPoint(CollidersBoundsOf(thing).value().Center);
    const Vector2 middle{centre.x, centre.y};
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    std::optional<Vector2> nearest;
    // Tries a grid of pixels 5 apart, so the answer is exact only to that step and a sliver
    // thinner than it can be missed. At 800x600 the grid runs from x 88 to below 712 and from y 18
    // to below 582.
    for (float y = height * 0.03f; y < height * 0.97f; y += 5) {
        for (float x = width * 0.11f; x < width * 0.89f; x += 5) {
            const Vector2 pixel{x, y};
            const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(eye.ScreenPointToRay(pixel), 100);
            const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
            // Something else in front of the thing takes the ray's first hit, so that pixel is
            // passed over. Of two pixels equally near the middle, the first one tried stays.
            if (collider && collider->GetTransform().IsChildOf(thing.GetTransform()) &&
                (!nearest || (pixel - middle).Magnitude() < (*nearest - middle).Magnitude())) {
                nearest = pixel;
            }
        }
    }
    return nearest;
}

std::vector<std::string> HeldThingsInTheMiddleOfTheView(const Kelvo::Camera& eye, const Kelvo::Transform& handsRoot) {
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    std::vector<std::string> held;
    constexpr int Steps = 16;
    for (int row = 0; row <= Steps; ++row) {
        for (int column = 0; column <= Steps; ++column) {
            // Both ends are included, which makes 17 by 17 rays: at 800x600, x goes from 240 to
            // 560 in steps of 20 and y from 150 to 450.
            const Vector2 pixel{width * (0.3f + 0.4f * static_cast<float>(column) / Steps),
                                height * (0.25f + 0.5f * static_cast<float>(row) / Steps)};
            const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(eye.ScreenPointToRay(pixel), 100);
            const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
            if (!collider || !collider->GetTransform().IsChildOf(handsRoot)) {
                continue;
            }
            // The thing that the hand holds: the child of the hand's holding container above the collider.
            Ptr<Kelvo::Transform> thing = &collider->GetTransform();
            // Ends at handsRoot or at a transform without a parent too, so a collider outside any
            // "Container" still yields a name.
            while (thing != &handsRoot && thing->GetParent() &&
                   thing->GetParent()->GetGameObject().GetName() != "Container") {
                thing = thing->GetParent();
            }
            const std::string name = thing->GetGameObject().GetName();
            if (std::ranges::find(held, name) == held.end()) {
                held.push_back(name);
            }
        }
    }
    return held;
}

std::vector<std::string> ArrowsLeadingAround(const Kelvo::GameObject& thing) {
    std::vector<std::string> around;
    for (const Ptr<Zemra::Zarar::Components::HintArrow>& arrow :
         Kelvo::FindObjectsOfType<Zemra::Zarar::Components::HintArrow>()) {
        const Ptr<Kelvo::GameObject> target = arrow->Target;
        // A target that is the thing itself is right and is ruled out before its place in the tree
        // is asked for.
        if (target && target != &thing && thing.GetTransform().IsChildOf(target->GetTransform()) &&
            std::ranges::find(around, target->GetName()) == around.end()) {
            around.push_back(target->GetName());
        }
    }
    return around;
}

std::vector<std::string> WhatTheWalkingKeysNamedDoNot(const std::string& text, const Kelvo::Transform& learner,
                                                      const Kelvo::Transform& eye,
                                                      const std::function<void(Kelvo::KeyCode, bool)>& hold) {
    struct Way {
        Kelvo::KeyCode Key;
        std::string Name;
        /// The way it walks, from the eye's forward on the level.
        Vector3 (*From)(Vector3);
    };
    // Back first, from where the lab sets the learner down, before a bench, and forward again.
    const std::vector<Way> ways{
        {Kelvo::KeyCode::S, "S", [](Vector3 forward) { return -forward; }},
        {Kelvo::KeyCode::W, "W", [](Vector3 forward) { return forward; }},
        {Kelvo::KeyCode::A, "A", [](Vector3 forward) { return -Vector3::Cross(Vector3::Up, forward); }},
        {Kelvo::KeyCode::D, "D", [](Vector3 forward) { return Vector3::Cross(Vector3::Up, forward); }}};
    // The key's letter as a word of its own, bold or not: "[b]W[/b]" or "with W, A".
    const auto namesTheKey = [&](const std::string& key) {
        // The cast matters for bytes above 127, as in UTF-8 text: isalpha is undefined for a
        // negative char.
        const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            if ((at == 0 || !isLetter(text[at - 1])) && (at + 1 == text.size() || !isLetter(text[at + 1]))) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> faults;
    for (const Way& way : ways) {
        if (!namesTheKey(way.Name)) {
            faults.push_back(Kit::Format("the words never name {0}", way.Name));
        }
        Vector3 forward = eye.GetForward();
        forward.y = 0;
        // Taken anew for each key, since the eye may have turned meanwhile. With forward (0, 0,
        // 1), D should walk towards (1, 0, 0) and A towards (-1, 0, 0).
        const Vector3 wanted = way.From(forward.Normalized());
        const Vector3 from = learner.GetPosition();
        hold(way.Key, true);
        SceneTest::RunSeconds(0.5);
        hold(way.Key, false);
        SceneTest::RunFrames(2);
        Vector3 walked = learner.GetPosition() - from;
        walked.y = 0;
        // The dot product is the distance covered in the wanted direction: 0.9 m straight sideways
        // counts as 0 and is a fault, as is a walk the wrong way. The figures in the message are
        // along the world's x and z, not the eye's.
        if (Vector3::Dot(walked, wanted) < 0.2f) {
            faults.push_back(Kit::Format("{0} walks {1:F2} m across and {2:F2} m along", way.Name, walked.x, walked.z));
        }
    }
    return faults;
}

} // namespace Testing
