#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers::Logging {

/// Whom a log record concerns. `ContentOrArt` marks what authors or artists must fix; `NotAssigned`
/// marks records that arrive through the platform's logger.
ENUM(LogCategory, General, ContentOrArt, Translation, Platform, PlatformBuilder, KelvoInternal, PerformanceTracking,
     MemoryTracking, NotAssigned, PlayHistory);

} // namespace Zemra::Zarar::Helpers::Logging
