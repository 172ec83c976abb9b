#include "views/performance/PerformanceTypes.h"

#include "views/performance/CustomQuality.h"
#include "views/performance/DeveloperShortcuts.h"
#include "views/performance/FrameRateDisplay.h"
#include "views/performance/PerformanceController.h"

namespace Zemra::Zarar::Components {

void RegisterPerformanceTypes() {
    RegisterType<PerformanceController, FrameRateDisplay, CustomQuality, CheatCode>();
}

} // namespace Zemra::Zarar::Components
