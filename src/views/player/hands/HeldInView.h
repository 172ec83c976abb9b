#pragma once

#include "kit/Kit.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "views/player/Forward.h"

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

} // namespace Zemra::Zarar::Helpers::HeldInView
