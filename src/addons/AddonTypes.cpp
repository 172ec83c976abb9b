/*
 * Registers the add-on components and state-machine actions with the type system in a single call,
 * grouped by the area they come from.
 */
#include "addons/AddonTypes.h"

#include "addons/animviewer/MainGUI.h"
#include "addons/effects/EffectScripts.h"
#include "addons/effects/TweenFade.h"
#include "addons/minigames/PetridishMinigameController.h"
#include "addons/rendering/ShadowBatching.h"
#include "addons/splines/SplineComponents.h"
#include "addons/statemachine/CustomActions.h"
#include "addons/texts/FloatingText.h"

namespace Zemra::Zarar::Components {

void RegisterAddonTypes() {
    // The structs nested in a component, such as the frames of SwapMaterialByTime, are types of
    // their own and are listed beside their owner.
    RegisterType<SwapMaterialByTime, SwapMaterialByTime::TextureFrame, SwapMaterialByTime::LerpValue, SpriteSequencer,
                 BlendShapeTool, SpawnDebris, SpawnDebris::DebrisInfo, AcidVision, RandomizeAnimation,
                 ActualizationWindow, TweenFade>();
    RegisterType<QuintorStandardBatchingShadows, FloatingText, FloatingTextOptimized, PetridishMinigameController>();
    RegisterType<PositionalMode, DuplicateOnSpline, SplineDeform, SplineConstraint, DrawHelperGizmo>();

    using namespace WebGLAnimViewer;
    RegisterType<ViewerControl, ViewerLabel, ViewerButton, ViewerToggle, ViewerSlider, ViewerDropdown, MainGUI>();

    using namespace Ombrelk::Stepvisor::Actions;
    // Each using directive takes effect from its own place to the end of the function, so these
    // short names are looked up in the namespaces opened above as well.
    RegisterType<SlidexMoveTo_v2, particleEmitterOnOff, SetBoxColliderValues, SetMaterialColorChanger,
                 SetMaterialHighlightChanger, SetParticleSystem, SetReflectionProbe, VREnabled>();
}

} // namespace Zemra::Zarar::Components
