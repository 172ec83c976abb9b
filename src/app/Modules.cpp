/*
 * Gathers the registration functions of the program's modules, so that types and container
 * mappings are set up from one place. RegisterTypes handles the described classes and the link to
 * authoring, while RegisterMappings fills one mapping table for each call. EngineIoCMapper runs
 * its mapping steps in a fixed order, and RegisterEngineMappings uses a variant of it that leaves
 * out views and the host layer. The modules do the actual registering; the code here decides which
 * of them are called, and in what order.
 */
#include "app/Modules.h"

#include "accessibility/AccessibilityTypes.h"
#include "addons/AddonTypes.h"
#include "app/host/JavaScriptDispatcher.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/BuilderEngineLoading.h"
#include "app/startup/TestRunner.h"
#include "audio/AudioTypes.h"
#include "authoring/AuthoringTypes.h"
#include "content/templates/kinds/TemplateKinds.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "engine/managers/ManagerTypes.h"
#include "engine/startup/StartupTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "launcher/LauncherTypes.h"
#include "localization/LocalizationTypes.h"
#include "model/ModelTypes.h"
#include "net/NetTypes.h"
#include "platform/audio/SoundTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/widgets/WidgetTypes.h"
#include "playhistory/PlayHistoryTypes.h"
#include "settings/SettingsTypes.h"
#include "viewmodels/actions/CatalogueTypes.h"
#include "viewmodels/actions/ScriptingTypes.h"
#include "viewmodels/base/BaseTypes.h"
#include "viewmodels/chemistry/ChemistryTypes.h"
#include "viewmodels/gui/GUITypes.h"
#include "viewmodels/gui/charts/ChartTypes.h"
#include "viewmodels/progression/media/MediaTypes.h"
#include "viewmodels/progression/quests/QuestTypes.h"
#include "viewmodels/scene/containers/ContainerTypes.h"
#include "viewmodels/scene/elements/ElementTypes.h"
#include "viewmodels/scene/scenes/SceneTypes.h"
#include "views/gui/GUIViewTypes.h"
#include "views/gui/bindings/BindingTypes.h"
#include "views/gui/charts/ChartViewTypes.h"
#include "views/gui/document/DocumentTypes.h"
#include "views/performance/PerformanceTypes.h"
#include "views/player/hands/HandTypes.h"
#include "views/player/input/InputTypes.h"
#include "views/player/settings/PlayerRigTypes.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/player/LabViewTypes.h"

namespace Zemra::Zarar::Modules {

// A module's classes are registered through its one function, so a new module needs a call here.
// The platform's own types come first, then the foundation and model types, and the view models
// ahead of the views.
void RegisterTypes() {
    Kelvo::RegisterSceneTypes();
    Kelvo::RegisterRenderTypes();
    Kelvo::RegisterSoundTypes();
    Kelvo::RegisterWidgetTypes();

    RegisterFoundationTypes();
    Model::RegisterModelTypes();
    Core::RegisterCoreTypes();
    Settings::RegisterSettingsTypes();
    RegisterNetTypes();

    ViewModels::RegisterBaseTypes();
    ViewModels::RegisterScriptingTypes();
    ViewModels::RegisterMediaTypes();
    ViewModels::GUI::RegisterGUITypes();
    ViewModels::GUI::RegisterChartTypes();
    ViewModels::RegisterElementTypes();
    ViewModels::RegisterContainerTypes();
    ViewModels::RegisterSceneTypes();
    ViewModels::RegisterQuestTypes();
    ViewModels::RegisterChemistryTypes();
    ViewModels::Actions::RegisterCatalogueTypes();
    Helpers::RegisterLocalizationTypes();
    Core::RegisterManagerTypes();
    Core::RegisterEngineTypes();
    Core::PlayHistory::RegisterPlayHistoryTypes();
    Helpers::Ploma::RegisterWidgetBindingTypes();
    Helpers::Ploma::RegisterDocumentTypes();
    Views::GUI::RegisterGUIViewTypes();
    Views::GUI::RegisterChartViewTypes();
    Views::RegisterPlayerInputTypes();
    Views::RegisterPlayerHandTypes();
    Views::RegisterPlayerRigTypes();
    HAL::RegisterAudioTypes();
    Components::RegisterAddonTypes();
    Views::RegisterSceneViewTypes();
    Views::RegisterLabViewTypes();
    Quintor::Portix::RegisterLauncherTypes();
    Builder::RegisterAuthoringTypes();
    Accessibility::RegisterAccessibilityTypes();
    // Authoring is handed over as two function pointers. No loader or dispatcher is created at
    // this point; that is left to whoever calls through the link.
    Builder::Core::EngineLoading::EngineLoaderCreator::SetAuthoringLink(
        {.CreateEngineLoader = &Builder::CreateEngineLoader, .CreateDispatchers = &Builder::CreateDispatchers});
}

// Fills just the table asked for, so a complete set-up takes one call for each table. The six
// modules called before the switch receive the table as an argument and pick their own rows; those
// inside the switch are called for a single table and need no argument. For ModelsToViewModels
// this makes twelve calls, six of each sort. A module that gains rows in a second table has to
// move up from the switch and take the argument.
void RegisterMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    using Core::MappingTable;
    // The modules whose rows lie in several tables.
    ViewModels::RegisterBaseMappings(registry, table);
    ViewModels::RegisterScriptingMappings(registry, table);
    ViewModels::GUI::RegisterGUIMappings(registry, table);
    ViewModels::RegisterChemistryMappings(registry, table);
    ViewModels::Actions::RegisterCatalogueMappings(registry, table);
    Core::PlayHistory::RegisterPlayHistoryMappings(registry, table);

    switch (table) {
    case MappingTable::ModelsToViewModels:
        ViewModels::RegisterMediaMappings(registry);
        ViewModels::RegisterElementMappings(registry);
        ViewModels::RegisterContainerMappings(registry);
        ViewModels::RegisterSceneMappings(registry);
        ViewModels::RegisterQuestMappings(registry);
        ViewModels::Templates::RegisterTemplateMappings(registry);
        break;
    case MappingTable::GuiViewBaseModelToGuiBase:
        ViewModels::GUI::RegisterChartMappings(registry);
        break;
    case MappingTable::ViewModelsToViews:
        Views::RegisterSceneViewMappings(registry);
        Views::RegisterLabViewMappings(registry);
        break;
    case MappingTable::GuiToGuiViews:
        Views::GUI::RegisterGUIViewMappings(registry);
        Views::GUI::RegisterChartViewMappings(registry);
        break;
    case MappingTable::HostAdaptationLayer:
        HAL::RegisterAudioMappings(registry);
        break;
    case MappingTable::Environment:
        Core::RegisterEnvironmentMappings(registry);
        Accessibility::RegisterAccessibilityMappings(registry);
        break;
    // A table without a case is no error: its rows can come only from the six calls above.
    default:
        break;
    }
}

// Maps what the engine needs to run without a presentation. The local class inherits the mapper's
// constructor and sequence and empties three of its eleven steps, so the other eight do their
// usual work.
void RegisterEngineMappings(Core::IoCContainer& registry) {
    /// Nothing is seen or heard.
    class EngineOnly : public Core::EngineIoCMapper {
    public:
        using EngineIoCMapper::EngineIoCMapper;

    protected:
        // MapInjections still calls these three steps, but the empty bodies add no rows. Code that
        // runs on this container must not count on this mapper for views, GUI views or the host
        // layer.
        void ViewModelsToViewsMapInjections() override {}
        void GuiToGuiViewsMapInjections() override {}
        void HostAdaptationLayerMapInjections() override {}
    };
    // The mapper lives only for this statement. What lasts is what its steps have put into the
    // caller's container.
    EngineOnly(registry).MapInjections();
}

} // namespace Zemra::Zarar::Modules

namespace Zemra::Zarar::Core {

// Binds an object that the caller already has, where the mapping steps fill whole tables.
// MapInjections does not call this, so the coroutine manager has to be registered separately.
void EngineIoCMapper::RegisterCoroutineManager(Interfaces::ICoroutineManager& coroutineManager) {
    _iocContainer->RegisterInstanceFor<Interfaces::ICoroutineManager>().To(coroutineManager);
}

// Each step is a call on this object, so a derived mapper changes one by overriding it and leaves
// the sequence alone. The steps go from models and actions through the GUI to views, host layer
// and environment.
void EngineIoCMapper::MapInjections() {
    ModelsToViewModelsMapInjections();
    ActionModelsToActionsMapInjections();
    AutoPlayActionsToActionsMapInjections();
    TriggerModelsToTriggersMapInjections();
    ConditionModelsToConditionsMapInjections();
    GuiModelToGuiMapInjections();
    GuiViewBaseModelToGuiBaseMapInjections();
    // This step and the next two are the ones that EngineOnly empties. The environment step after
    // them still runs there, so it must not depend on rows for views or the host layer.
    ViewModelsToViewsMapInjections();
    GuiToGuiViewsMapInjections();
    HostAdaptationLayerMapInjections();
    EnvironmentRelatedInjections();
}

} // namespace Zemra::Zarar::Core
