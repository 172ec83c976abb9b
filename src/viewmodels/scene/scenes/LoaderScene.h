#pragma once

#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::ViewModels {

/// What the learner sees while the content downloads. It never takes the focus.
class LoaderScene final : public Scene {
    OBJECT(LoaderScene, Scene)

public:
    /// From 0 to 1.
    static const Property<float> LoadProgressProperty;

    void Init(Model::SceneModel& model, Ptr<IViewModel> parent);

    float GetLoadProgress() const { return Get(LoadProgressProperty); }
    void SetLoadProgress(float value) { Set(LoadProgressProperty, value); }

    bool IsFirstLoadingScene() const { return _isFirstLoadingScene; }
    void SetIsFirstLoadingScene(bool value) { _isFirstLoadingScene = value; }
    /// Its surroundings come from a bundle, rather than being the built-in ones.
    bool IsUsingExternalAsset() const { return !GetAssetPath().empty(); }
    /// Empty without a bundle.
    std::string GetUrl() override { return IsUsingExternalAsset() ? Super::GetUrl() : std::string(); }
    void Focus(bool /*instant*/ = false, const Callback& /*onTransitionCompleted*/ = nullptr) override {}

private:
    bool _isFirstLoadingScene = false;
};

} // namespace Zemra::Zarar::ViewModels
