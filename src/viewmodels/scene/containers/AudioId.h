#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// The assistant's remarks on something that the learner cannot do. Each is played by its name.
ENUM(AudioId, CannotAddMore, CannotDropLiquid, CannotPickupContent, CannotTransferContent, ContainerFull,
     NeedPipetteTip, NothingToPickupOrDrop, PipetteTipUsed);

} // namespace Zemra::Zarar::Helpers
