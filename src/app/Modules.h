#pragma once

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
#include "engine/startup/Ministrapper.h"

namespace Zemra::Zarar::Interfaces {
class ICoroutineManager;
}

/// The one list of the program's modules.
namespace Zemra::Zarar::Modules {

/// Makes every class known by its name.
void RegisterTypes();

/// Every module's rows of the one table.
void RegisterMappings(Core::IoCContainer& registry, Core::MappingTable table);

/// Every table but the views and the host layer. With these alone an engine runs unseen and unheard.
/// The registry must have its routine manager.
void RegisterEngineMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Modules

namespace Zemra::Zarar::Core {

/// Fills a type registry with everything that the program has, one table at a time, so that a program that
/// differs in one table replaces that one alone.
class EngineIoCMapper : public IIoCMapper {
public:
    explicit EngineIoCMapper(IoCContainer& iocContainer) : _iocContainer(iocContainer) {}
    virtual ~EngineIoCMapper() = default;

    void RegisterCoroutineManager(Interfaces::ICoroutineManager& coroutineManager) override;
    /// Refuses a service that has an entry already.
    template <class T>
    void RegisterInterfaceInstance(T& instance) {
        _iocContainer->RegisterInstanceFor<T>().To(Value(instance));
    }
    void MapInjections() override;

protected:
    virtual void ModelsToViewModelsMapInjections() { Map(MappingTable::ModelsToViewModels); }
    virtual void ActionModelsToActionsMapInjections() { Map(MappingTable::ActionModelsToActions); }
    virtual void AutoPlayActionsToActionsMapInjections() { Map(MappingTable::AutoPlayActionsToActions); }
    virtual void TriggerModelsToTriggersMapInjections() { Map(MappingTable::TriggerModelsToTriggers); }
    virtual void ConditionModelsToConditionsMapInjections() { Map(MappingTable::ConditionModelsToConditions); }
    virtual void GuiModelToGuiMapInjections() { Map(MappingTable::GuiModelToGui); }
    virtual void GuiViewBaseModelToGuiBaseMapInjections() { Map(MappingTable::GuiViewBaseModelToGuiBase); }
    virtual void ViewModelsToViewsMapInjections() { Map(MappingTable::ViewModelsToViews); }
    virtual void GuiToGuiViewsMapInjections() { Map(MappingTable::GuiToGuiViews); }
    virtual void HostAdaptationLayerMapInjections() { Map(MappingTable::HostAdaptationLayer); }
    /// Reads the routine manager.
    virtual void EnvironmentRelatedInjections() { Map(MappingTable::Environment); }

    IoCContainer& GetIoCContainer() const { return *_iocContainer; }

private:
    void Map(MappingTable table) { Modules::RegisterMappings(*_iocContainer, table); }

    Ref<IoCContainer> _iocContainer;
};

} // namespace Zemra::Zarar::Core
