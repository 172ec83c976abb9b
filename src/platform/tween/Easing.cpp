/*
 * Maps a progress from 0 to 1 onto an eased value. Ease settles the ends and the single curves
 * itself and passes the rest to EaseInFamily, which finds the family and its form from the
 * position in EaseType, so the order of that enum and of Families must agree.
 */
#include "platform/tween/Easing.h"

#include "platform/math/Mathf.h"

namespace Kelvo {
namespace {

using Curve = float (*)(float);
using Mathf::Pi;

float BounceIn(float t) {
    struct Arc {
        float End, Middle, Depth;
    };
    constexpr Arc arcs[] = {{1, 0, 1}, {2, 1.5f, 0.25f}, {2.5f, 2.25f, 0.0625f}, {Mathf::Infinity, 2.625f, 0.015625f}};
    // Time runs backwards here, since the arcs describe the "out" form. At t = 1 the position is 0
    // and the result 1; near t = 0 it nears 2.75, where 0.015625 - 0.125 * 0.125 gives 0.
    const float position = (1 - t) * 2.75f;
    const Arc& arc = *std::ranges::find_if(arcs, [&](const Arc& candidate) { return position < candidate.End; });
    return arc.Depth - (position - arc.Middle) * (position - arc.Middle);
}

/// The "in" form of each family, in the order of `EaseType`. The other two forms are its mirror images.
constexpr Curve Families[] = {
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return 1 - std::cos(t * Pi / 2); },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    BounceIn,
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * Pi / 0.3f); },
};

float EaseInFamily(EaseType type, float t) {
    // Each family takes three values in a row: in, out, in-out. Index 4 is thus the "out" form of
    // the second family, the cubic one.
    const int index = static_cast<int>(type) - static_cast<int>(EaseType::InQuad);
    if (index < 0 || index >= 3 * std::ssize(Families)) {
        throw ArgumentOutOfRangeException("There is no ease {0}.", static_cast<int>(type));
    }
    const Curve in = Families[index / 3];
    switch (index % 3) {
    case 0:
        return in(t);
    case 1:
        return 1 - in(1 - t);
    default:
        return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

} // namespace

float Ease(EaseType type, float progress) {
    // Written as a negation so that NaN also lands here and gives 0. It makes the ends exact too:
    // the exponential curve alone would start at 2^-10.
    if (!(progress > 0 && progress < 1)) {
        return progress >= 1 ? 1 : 0;
    }
    const float t = progress;
    switch (type) {
    case EaseType::Linear:
        return t;
    case EaseType::Spring:
        return 1 - (1 - t) * (1 - t) * std::cos(3.5f * Pi * t * t);
    case EaseType::InSlowOutFastSine:
        // Bends the time before the sine curve: halfway, t * t gives 0.25, while the case below
        // gives 0.75.
        return Ease(EaseType::InOutSine, t * t);
    case EaseType::InFastOutSlowSine:
        return Ease(EaseType::InOutSine, 2 * t - t * t);
    default:
        return EaseInFamily(type, t);
    }
}

} // namespace Kelvo
