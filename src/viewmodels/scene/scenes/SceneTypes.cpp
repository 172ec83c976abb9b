/*
 * Registers the scene view models with the type system and tells the container which of them to
 * build for a given model.
 */
#include "viewmodels/scene/scenes/SceneTypes.h"

#include "core/IoCContainer.h"
#include "model/EngineModel.h"
#include "model/scene/ElementModel.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels {

void RegisterSceneTypes() {
    RegisterType<Scene, AlwaysOnTopScene, ExplorationScene, LoaderScene, Collections::SceneCollection>();
    RegisterType<ExplorationMode, Collections::ExplorationHistory, Assistant>();
}

// A request for an Element with an AssistantModel yields an Assistant; each pair also names the
// base type that the caller asks for.
void RegisterSceneMappings(Core::IoCContainer& registry) {
    registry.RegisterFor<Model::AssistantModel>().TypeOf<Element>().To<Assistant>();
    registry.RegisterFor<Model::ExplorationModeModel>().TypeOf<Base>().To<ExplorationMode>();
}

} // namespace Zemra::Zarar::ViewModels
