#include "support/WalkingLearner.h"

#include <algorithm>

#include "addons/hints/HintArrow.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "support/RunningLab.h"

namespace Testing {

using Kelvo::Vector2;
using Kelvo::Vector3;

void StandOnTheFloorBefore(Kelvo::Transform& player, const Kelvo::Transform& eye, const Kelvo::GameObject& thing,
                           float distance) {
    const Vector3 at = CollidersBoundsOf(thing).value().Center;
    Vector3 ahead = eye.GetForward();
    ahead.y = 0;
    ahead = ahead.Normalized();
    const Vector3 eyeOverFeet = eye.GetPosition() - player.GetPosition();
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
    for (float y = height * 0.03f; y < height * 0.97f; y += 5) {
        for (float x = width * 0.11f; x < width * 0.89f; x += 5) {
            const Vector2 pixel{x, y};
            const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(eye.ScreenPointToRay(pixel), 100);
            const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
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
            const Vector2 pixel{width * (0.3f + 0.4f * static_cast<float>(column) / Steps),
                                height * (0.25f + 0.5f * static_cast<float>(row) / Steps)};
            const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(eye.ScreenPointToRay(pixel), 100);
            const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
            if (!collider || !collider->GetTransform().IsChildOf(handsRoot)) {
                continue;
            }
            // The thing that the hand holds: the child of the hand's holding container above the collider.
            Ptr<Kelvo::Transform> thing = &collider->GetTransform();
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
        if (target && target != &thing && thing.GetTransform().IsChildOf(target->GetTransform()) &&
            std::ranges::find(around, target->GetName()) == around.end()) {
            around.push_back(target->GetName());
        }
    }
    return around;
}

} // namespace Testing
