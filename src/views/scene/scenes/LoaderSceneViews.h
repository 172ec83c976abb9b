#pragma once

#include "views/scene/scenes/SceneView.h"

namespace Zemra::Zarar::ViewModels {
class AlwaysOnTopScene;
class LoaderScene;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Helpers::Ploma {
class WexaTextBinding;
}

namespace Zemra::Zarar::Views {

/// The scene shown while the simulation loads. Its object "LoaderSceneRoot" stays across the loading of scenes and
/// shows only while a scene loads; on headsets and 3D desks a label tells how far the loading is.
class LoaderSceneView : public SceneView {
    PLAIN_OBJECT(LoaderSceneView, SceneView)

public:
    static constexpr std::string_view LoaderRootName = "LoaderSceneRoot";

    void Init(ViewModels::LoaderScene& viewModel, Ptr<IView> parent);

    ViewModels::LoaderScene& GetLoaderScene() const;
    Ptr<Helpers::Ploma::WexaTextBinding> GetLoadingTextBinding() const { return _loadingTextBinding; }

protected:
    void PreloadSceneAsset() override {}
    void OnSceneLoadAction(const std::string& url, const Callback& onDownloadComplete) override;
    Routine LoadScene() override;
    Ptr<Kelvo::GameObject> DoFindGameObject() override;

private:
    bool IsHeadsetOrDesk() const;
    void SetupLoadingText();
    void LoadProgressPropertyChanged(float progress);
    void BindToLoading(Kelvo::GameObject& root);

    Weak<Helpers::Ploma::WexaTextBinding> _loadingTextBinding;
};

/// A scene laid over the current one. Its content is loaded in the background as soon as its bundle is there, and
/// kept inactive, so that showing it needs no load.
class AlwaysOnTopSceneView : public SceneView {
    PLAIN_OBJECT(AlwaysOnTopSceneView, SceneView)

public:
    void Init(ViewModels::AlwaysOnTopScene& viewModel, Ptr<IView> parent);

protected:
    void OnPreloadSceneAssetCompleted(Interfaces::ILoadRequest& request) override;

private:
    Routine PreloadScene();
};

} // namespace Zemra::Zarar::Views
