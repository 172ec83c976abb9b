/*
 * Passes the frame-rate, quality, sky, scene-behaviour and atlas types to `RegisterType` from one
 * function, which takes no arguments and keeps no state here.
 */
#include "views/performance/PerformanceTypes.h"

#include "views/performance/CustomQuality.h"
#include "views/performance/DeveloperShortcuts.h"
#include "views/performance/FrameRateDisplay.h"
#include "views/performance/PerformanceController.h"
#include "views/shared/AtlasRecords.h"
#include "views/shared/MaterialSets.h"
#include "views/shared/SceneBehaviours.h"
#include "views/shared/SizeFromVolume.h"
#include "views/shared/Sky.h"
#include "views/shared/StateBehaviours.h"

namespace Zemra::Zarar::Components {

void RegisterPerformanceTypes() {
    // The types go in as template arguments, so no instance is needed, and a type added to a list
    // needs its declaration from one of the headers above.
    RegisterType<PerformanceController, FrameRateDisplay, CustomQuality, CheatCode>();
    // `Sky` and `ChangeRenderSettings` can stand without `Shared::` because name lookup starts in
    // `Zemra::Zarar::Components` and goes outwards.
    RegisterType<Sky, ChangeRenderSettings, Shared::SizeFromVolume, Shared::Components::ExplorationSceneElement,
                 Shared::Components::LookAt, Shared::Components::DontDestroyOnLoad, Shared::Components::MaterialStates,
                 Shared::Components::SkinColorConfig, Shared::Components::AnimatorStateBehavior,
                 Shared::Components::RandomIntStateMachine, Shared::Components::SoundEffectsStateBehavior,
                 Shared::Dependencies::Stepvisor_Custom_Actions::ControlCamera>();
    RegisterType<Shared::AtlasBuilderSystem::AtlasInfo, Shared::AtlasBuilderSystem::ImageInfo,
                 Shared::AtlasBuilderSystem::DecalInfo>();
}

} // namespace Zemra::Zarar::Components
