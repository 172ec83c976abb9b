#include "viewmodels/actions/lab/SceneActions.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/analytics/TOLVStatistics.h"
#include "foundation/Exceptions.h"
#include "model/actions/SceneActionModels.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> ShowScene::SceneIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ShowScene::FocusedElementIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowScene::Describe(TypeBuilder<ShowScene>& type) {
    type.Property("SceneId", SceneIdProperty).Property("FocusedElementId", FocusedElementIdProperty);
}

void ShowScene::DoInvoke() {
    Action::DoInvoke();
    Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    Scene& scene = scenes.FindScene(GetSceneId());
    if (&scene.RuntimeType() != &TypeOf<Scene>()) {
        throw Exception("Scene \"{0}\" is \"{1}\". ShowScene can only be used to show a Scene.", scene.GetId(),
                        scene.RuntimeType().GetName());
    }
    scenes.ShowScene(scene, {this, &ShowScene::Complete}, nullptr, {this, &ShowScene::CheckAndSetFocusedElement},
                     {this, &ShowScene::Complete});
}

void ShowScene::CheckAndSetFocusedElement() {
    Helpers::TOLVStatistics::LogSceneChange(*GetEngineRoot(), GetSceneId());
    if (const Ptr<Element> element = Cast<Element>(GetLookup()->Find(GetFocusedElementId()))) {
        element->Focus(true);
    }
}

const Property<std::string> ShowExplorationScene::SceneIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowExplorationScene::Describe(TypeBuilder<ShowExplorationScene>& type) {
    type.Property("SceneId", SceneIdProperty);
}

void ShowExplorationScene::DoInvoke() {
    Action::DoInvoke();
    Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    Scene& scene = scenes.FindScene(GetSceneId());
    if (&scene.RuntimeType() != &TypeOf<ExplorationScene>()) {
        throw Exception("Scene \"{0}\" is not ExplorationScene.", scene.GetId());
    }
    scenes.ShowScene(scene, {this, &ShowExplorationScene::Complete}, nullptr, nullptr,
                     {this, &ShowExplorationScene::Complete});
}

void HideExplorationScene::DoInvoke() {
    Action::DoInvoke();
    const Collections::SceneCollection& scenes = *GetEngineRoot()->GetScenes();
    if (!Is<ExplorationScene>(scenes.GetCurrentScene())) {
        throw Exception("Current Scene is not Exploration Scene!");
    }
    if (!scenes.GetBackgroundScene()) {
        throw Exception("Cannot hide ExplorationScene because background Scene is null. This shouldn't happen, please "
                        "contact platform!");
    }
    if (const Ptr<Scene> background = scenes.GetBackgroundScene(); Is<ExplorationScene>(background)) {
        // One exploration opened from another: back to that one, with what lay behind it again behind it.
        GetEngineRoot()->GetScenes()->ShowScene(background, {this, &HideExplorationScene::OnExplorationShown}, nullptr,
                                                nullptr, {this, &HideExplorationScene::Complete});
        return;
    }
    _showBackground = Make<ShowScene>(*Make<Model::Actions::ShowSceneModel>(), this);
    _showBackground->SetSceneId(scenes.GetBackgroundScene()->GetId());
    _showBackground->SetFocusedElementId(scenes.GetBackgroundFocusedElementId());
    _showBackground->Completed = {this, &HideExplorationScene::Complete};
    _showBackground->Invoke();
}

void HideExplorationScene::OnExplorationShown(Ptr<Scene> scene) {
    GetEngineRoot()->GetScenes()->RestoreBackgroundOf(*scene);
    Complete();
}

} // namespace Zemra::Zarar::ViewModels::Actions
