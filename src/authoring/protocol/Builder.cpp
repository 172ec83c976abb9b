/*
 * Runs the builder from start to end around one shared list, `_services`. `Init` stores the engine
 * and has to come first, because the later steps reach it through `GetEngine()`. `Initialize` then
 * sets up the paths, makes the services and starts them; `Destroy` stops them in the same order,
 * and `ReleaseReferences` finally lets them go.
 */
#include "authoring/protocol/Builder.h"

#include "authoring/helpers/ConsistentPropertyService.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/protocol/Service.h"
#include "engine/IEngine.h"
#include "engine/services/PauseManager.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/files/PathHelper.h"

namespace Zemra::Zarar::Builder::Core {

std::string BuilderPathHelper::GetPath(BuilderPathType type, const std::string& fileName) const {
    switch (type) {
    case BuilderPathType::Templates:
        return Zarar::Helpers::PathHelper::Combine(_prefix, "Templates", fileName);
    case BuilderPathType::Settings:
        // Settings lie in a subfolder of the templates, so moving the templates folder moves both.
        return Zarar::Helpers::PathHelper::Combine(_prefix, "Templates/Builder", fileName);
    case BuilderPathType::Simulations:
        return Zarar::Helpers::PathHelper::Combine(_prefix, fileName);
    }
    throw ArgumentOutOfRangeException("Undefined path type: {0}", static_cast<int>(type));
}

// The coerce callback sees each write and turns this into a one-way flag.
const Property<bool> Builder::IsDestroyedProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal, .Coerce = &Builder::CoerceIsDestroyed}};
const Property<Ref<Services::Service>> Builder::SaveServiceProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void Builder::Describe(TypeBuilder<Builder>& type) {
    type.Implements<Interfaces::IBuilder>()
        .Property("IsDestroyed", IsDestroyedProperty)
        .Property("SaveService", SaveServiceProperty)
        .Member("IsVisible", &Builder::IsVisible)
        .Member("IsInputEnabled", &Builder::IsInputEnabled);
}

void Builder::Init(Zarar::Interfaces::IEngine& engine) {
    Super::Init(engine.GetMarkupExtensionFactory());
    _engine = &engine;
}

void Builder::Initialize() {
    Services::ConsistentPropertyService::EnsureIsStartupSceneInitialized(GetEngine());
    // The prefix is the simulation's own folder, where the engine document lies, not the loader's root.
    const Ptr<Helpers::PathHelper> paths = GetEngine().GetPathHelper();
    // Without a path helper the root path is generated from an empty text.
    _pathHelper = Make<BuilderPathHelper>(
        GetEngine().GetLoaderHelper()->GenerateRootPath(paths ? paths->GetSimulationPath("") : ""));
    CreateServices();
    CreateAssetManager();
    _isInputEnabled = true;
    // Every service exists before the first one starts, so a service's `Initialize` can reach
    // those made after it. The loop walks a copy, so a change to `_services` meanwhile can't
    // invalidate it.
    for (const Ref<Services::Service>& service : std::vector(_services)) {
        static_cast<Interfaces::IService&>(*service).Initialize();
    }
}

void Builder::OnUpdate() {
    Update();
}

void Builder::Destroy() {
    for (const Ref<Services::Service>& service : std::vector(_services)) {
        static_cast<Interfaces::IService&>(*service).Destroy();
    }
    if (const Ptr<Zarar::Interfaces::IPauseManager> pauseManager = GetEngine().GetPauseManager()) {
        pauseManager->RemoveCoerceCallback(Zarar::Helpers::PauseManager::StateProperty);
    }
    // Set last: while the services are being stopped, `IsDestroyed` still reads false.
    SetProtected(IsDestroyedProperty, true);
}

// Just the change from true to false throws; writing true a second time passes.
bool Builder::CoerceIsDestroyed(bool oldValue, bool newValue) {
    if (oldValue && !newValue) {
        throw Exceptions::BuilderException("Destroyed Builder can't be brought back to life");
    }
    return newValue;
}

// A service made through `Add(slot)` is held twice, by the list and by its own field, so both have
// to be cleared before it can be freed.
void Builder::ReleaseReferences() {
    _services.clear();
    _placeholderService = nullptr;
    _inputService = nullptr;
    _handVisibilityService = nullptr;
    _commandService = nullptr;
    _saveService = nullptr;
    _recorderService = nullptr;
    _workFlowService = nullptr;
    _guiScreenService = nullptr;
    _guiPageVisibilityService = nullptr;
    _tagService = nullptr;
    _communicationTaskService = nullptr;
    _assetManager = nullptr;
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Builder::Core
