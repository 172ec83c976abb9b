#pragma once

#include "model/Enums.h"
#include "model/values/Vector2.h"
#include "platform/math/Vector.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// A press, a move or a release of a hand on a flat container.
struct SurfaceClickArgs {
    VALUE_TYPE(SurfaceClickArgs)

    Model::HandType Hand = Model::HandType::Unknown;
    /// False for the release.
    bool IsOver = false;
    /// A count of fixed steps.
    int Frame = 0;
    /// From the centre of the surface, in its plane and in scene units.
    Model::Vector2 RelativePosition;
    /// In the world.
    Kelvo::Vector3 MouseClickPosition;
};

} // namespace Zemra::Zarar::Helpers::Ploma
