#pragma once

#include "platform/scene/SceneManager.h"
#include "views/scene/elements/ElementView.h"

namespace Kelvo {
class AssetBundle;
class LightProbes;
class Scene;
class SceneOperation;
class Texture2D;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Views {

/// Ties a scene view model to the 3D content of its bundle: it downloads the bundle, loads the content beside what
/// is there and takes its "SceneRoot" as its object. Hiding it unloads all of that, unless the scene is to be kept.
class SceneView : public ElementView {
    PLAIN_OBJECT(SceneView, ElementView)

public:
    static constexpr std::string_view RootName = "SceneRoot";

    static Ptr<Kelvo::GameObject> GetRootGameObject(Ptr<Kelvo::Scene> scene);

    void Init(ViewModels::Scene& viewModel, Ptr<IView> parent);

    ViewModels::Scene& GetScene() const;

    /// The camera that the scene brings for the player. Fails when there is none.
    Kelvo::GameObject& GetMainCamera();
    Ptr<Kelvo::GameObject> GetCamera() override;

    void Show() override;
    void Hide() override;
    void Destroy() override;

protected:
    virtual void PreloadSceneAsset();
    virtual void OnPreloadSceneAssetCompleted(Interfaces::ILoadRequest& request);
    virtual void OnSceneLoadAction(const std::string& url, const Callback& onDownloadComplete);
    virtual bool IsBatchingShadow() const { return false; }
    virtual Routine LoadScene();

    void PrepareElement() override {}
    void FindMeshGameObject(bool /*adjustPosition*/) override {}
    Ptr<Kelvo::GameObject> DoFindGameObject() override;
    Ptr<Kelvo::GameObject> AutoCreateSceneCamera(const std::string& name) override;

    /// Steps the routine with the rendered frames, which go on while the simulation stands still.
    static void StartFrameRoutine(Routine routine);

    bool HasBundle() const { return IsAlive(_sceneAssetBundle); }
    std::string GetSceneName() const;
    /// False when the load has been started before.
    bool LoadSceneAsync(const std::string& sceneId);
    /// A load was started and has not ended.
    bool IsLoadPending() const;
    void SaveLightmapSettings();
    void LoadLightmapSettings() const;

private:
    void HandleLoadRequest(Interfaces::ILoadRequest& request);
    void OnEngineSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode mode);
    void ActivateLoadedScene(bool wasLoadedBefore);
    void SwitchCursorColliders() const;
    /// Starts the load routine afresh.
    void StartLoading();
    /// Tells the learner that the scene cannot be shown, unless someone waits to be told instead.
    void ReportLoadFailure(const std::exception_ptr& failure);
    /// Fetches the bundle of a scene that could not be shown again, and shows the scene once it is there.
    void RetryShowing();
    /// A hidden scene has nothing more to load, and nothing of the load may come after.
    void StopLoading();
    void HideButDoNotDestroy();
    Routine WaitAndDestroy();
    void StartInterSceneAudio();
    void StopInterSceneAudio();
    void SetupRootContextOnLoad();
    Routine UnloadUnusedAssets();

    /// The load routine, while the scene is shown.
    Routine _loading;
    Ref<Kelvo::SceneOperation> _asyncOp;
    Ref<Kelvo::AssetBundle> _sceneAssetBundle;
    Ref<Interfaces::ILoadRequest> _sceneAssetRequest;
    Weak<Kelvo::Scene> _scene;
    Weak<Kelvo::GameObject> _mainCamera;
    std::vector<Ref<Kelvo::Texture2D>> _currentLightmaps;
    Ref<Kelvo::LightProbes> _currentLightProbes;
    /// The tag that the root carried before this view claimed it; "LabRoom" marks the laboratory.
    std::string _authoredRootTag;
    /// The scene name that the load waits for; empty while no load waits.
    std::string _awaitedSceneName;
};

} // namespace Zemra::Zarar::Views
