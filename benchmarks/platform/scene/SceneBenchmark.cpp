/*
 * Compares a scene of 10,000 boxes with one of 100, for idle frames, searches by name and ray
 * casts. Each work does the same number of operations at both sizes, so its low limit fails if the
 * cost follows the number of boxes.
 */
#include "platform/physics/Collider.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/Ratio.h"

using namespace Kelvo;

namespace {

/// Boxes in a square, a metre apart, named by their number: a scene of the process's own, since each side is made
/// ready in a process of its own.
Bench::Rounds RoundsAmong(int side, const std::function<void(int side)>& work) {
    for (int index = 0; index < side * side; ++index) {
        GameObject& object = GameObject::Create("Box" + std::to_string(index));
        object.GetTransform().SetPosition({static_cast<float>(index % side), 0, static_cast<float>(index / side)});
        object.AddComponent<BoxCollider>().SetSize(Vector3::One / 2);
    }
    Loop::RunFrame(0.02);
    // One run before the rounds keeps work that is done only once for a new scene out of them.
    work(side);
    return Bench::RoundsOf([work, side] { work(side); });
}

double CostOfTenThousandOverHundred(const std::function<void(int side)>& work) {
    return Bench::RatioInTurns([&] { return RoundsAmong(10, work); }, [&] { return RoundsAmong(100, work); });
}

} // namespace

RATIO(IdleFrame, 2) {
    return CostOfTenThousandOverHundred([](int) { Loop::RunFrame(0.02); });
}

RATIO(FindByName, 3) {
    return CostOfTenThousandOverHundred([](int side) {
        for (int index = 0; index < 100; ++index) {
            // Spreads the searches over the whole scene: side 10 asks for boxes 0 to 99, side 100
            // for 0, 100 and so on to 9900, so every name exists.
            benchmark::DoNotOptimize(GameObject::Find("Box" + std::to_string(index * side * side / 100)));
        }
    });
}

RATIO(RayCast, 3) {
    return CostOfTenThousandOverHundred([](int side) {
        for (int index = 0; index < 100; ++index) {
            // Index 37 aims at the box at x 7, z 3 for side 10, and at x 70, z 30 for side 100.
            const Vector3 target{static_cast<float>(index % 10 * side / 10), 0,
                                 static_cast<float>(index / 10 * side / 10)};
            const Vector3 eye = target + Vector3{1, 1.6f, -3};
            benchmark::DoNotOptimize(Physics::Raycast({eye, target - eye}));
        }
    });
}
