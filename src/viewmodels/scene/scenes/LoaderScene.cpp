#include "viewmodels/scene/scenes/LoaderScene.h"

namespace Zemra::Zarar::ViewModels {

const Property<float> LoaderScene::LoadProgressProperty{{.Flags = Flag::NonPersistent}};

void LoaderScene::Describe(TypeBuilder<LoaderScene>& type) {
    type.Property("LoadProgress", LoadProgressProperty)
        .Member("IsFirstLoadingScene", &LoaderScene::IsFirstLoadingScene, &LoaderScene::SetIsFirstLoadingScene)
        .Member("IsUsingExternalAsset", &LoaderScene::IsUsingExternalAsset);
}

} // namespace Zemra::Zarar::ViewModels
