/*
 * Defines the loading screen's scene, which differs from a plain scene in its progress value and
 * in marking its model as a loading screen.
 */
#include "viewmodels/scene/scenes/LoaderScene.h"

#include "model/scene/SceneModels.h"

namespace Zemra::Zarar::ViewModels {

const Property<float> LoaderScene::LoadProgressProperty{{.Flags = Flag::NonPersistent}};

void LoaderScene::Describe(TypeBuilder<LoaderScene>& type) {
    type.Property("LoadProgress", LoadProgressProperty)
        .Member("IsFirstLoadingScene", &LoaderScene::IsFirstLoadingScene, &LoaderScene::SetIsFirstLoadingScene)
        .Member("IsUsingExternalAsset", &LoaderScene::IsUsingExternalAsset);
}

void LoaderScene::Init(Model::SceneModel& model, Ptr<IViewModel> parent) {
    // Set before the base `Init`, so that anything reading the model there already finds the mark.
    model.IsLoadingScreen = true;
    Super::Init(model, parent);
}

} // namespace Zemra::Zarar::ViewModels
