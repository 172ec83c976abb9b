#pragma once

#include "model/Enums.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Helpers::Extensions {

namespace EnumExtensions {

constexpr Model::HandType ToHandType(Model::Enums::HandednessEnum handedness) {
    return handedness == Model::Enums::HandednessEnum::Right ? Model::HandType::Primary : Model::HandType::Secondary;
}

/// `Unknown` has no opposite and stays.
constexpr Model::HandType ToOpposite(Model::HandType hand) {
    switch (hand) {
    case Model::HandType::Primary:
        return Model::HandType::Secondary;
    case Model::HandType::Secondary:
        return Model::HandType::Primary;
    default:
        return hand;
    }
}

/// For the enumerations with a `Left` and a `Right`: the handedness, and the side of a hand's view.
template <typename Side>
constexpr Side ToOpposite(Side side) {
    return side == Side::Right ? Side::Left : Side::Right;
}

} // namespace EnumExtensions

namespace VectorExtensions {

inline constexpr Model::Vector3 ZeroInstance{};

/// Whether both components are positive infinity, which stands for a position that is not set.
constexpr bool IsInfinity(Model::Vector2 vector) {
    constexpr Model::Vector2 unset = Model::Vector2::Infinity();
    return vector.X == unset.X && vector.Y == unset.Y;
}

inline bool IsZero(Model::Vector3 vector) {
    return vector == ZeroInstance;
}

} // namespace VectorExtensions

} // namespace Zemra::Zarar::Helpers::Extensions
