#pragma once

#include "kit/Kit.h"

namespace Kelvo {

// clang-format off
ENUM(EaseType, Linear,
     InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
     InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo,
     InCirc, OutCirc, InOutCirc, InBounce, OutBounce, InOutBounce, InBack, OutBack, InOutBack,
     InElastic, OutElastic, InOutElastic,
     Spring, InSlowOutFastSine, InFastOutSlowSine);
// clang-format on

/// The eased share for a progress from 0 to 1. It is exactly 0 and 1 at the ends, and may overshoot between.
float Ease(EaseType type, float progress);

} // namespace Kelvo
