#pragma once

#include "addons/animviewer/AssetDownloader.h"
#include "addons/animviewer/ViewerControllers.h"
#include "addons/animviewer/ViewerControls.h"
#include "model/Enums.h"

namespace Kelvo {
class Light;
} // namespace Kelvo

namespace WebGLAnimViewer {

/// The animation viewer's root: it owns the downloader and the scene, template, camera and input controllers,
/// makes the viewer's own camera, wires the controls and keys, and switches panels and cameras as content loads.
/// It shows nothing loaded, a loaded animation or interactive scene, or a placed template.
class MainGUI : public Kelvo::Component {
    OBJECT(MainGUI, Kelvo::Component)

public:
    static constexpr std::string_view RequiredFolderName = "Required";
    static constexpr std::string_view AssetListFileName = "AssetList.txt";
    static constexpr std::string_view MainCameraName = "MainCamera";
    static constexpr std::string_view BackgroundRootName = "SceneRoot_Background";

    // The controls, which the viewer's scene sets; those not set are skipped, apart from the main panel,
    // the hierarchy panel and the time slider.
    Weak<ViewerButton> LoadButton;
    Weak<ViewerButton> RestartButton;
    Weak<ViewerToggle> AutoResumeToggle;
    Weak<ViewerSlider> TimeSlider;
    Weak<ViewerLabel> TimeSliderValueLabel;
    Weak<ViewerDropdown> EventListDropdown;
    Weak<ViewerButton> SendButton;
    Weak<ViewerButton> ResumeButton;
    Weak<ViewerLabel> MessageLabel;
    Weak<ViewerDropdown> CameraListDropdown;
    Weak<ViewerDropdown> BackgroundSceneDropDown;
    /// The entries of the content list, of which the load button fetches the chosen one.
    Weak<ViewerDropdown> AssetListDropdown;
    Weak<Kelvo::GameObject> MainPanel;
    Weak<Kelvo::GameObject> MessagePanel;
    Weak<Kelvo::GameObject> AnimationPanel;
    Weak<Kelvo::GameObject> ScenePanel;
    Weak<Kelvo::GameObject> TemplatePanel;
    Weak<Kelvo::GameObject> HierarchyPanel;

    Ptr<Kelvo::Camera> GetActiveCamera() const { return _activeCamera; }
    void SetActiveCamera(Ptr<Kelvo::Camera> camera);
    Ptr<Kelvo::Camera> GetMainCamera() const { return _mainCamera; }
    Ptr<Kelvo::GameObject> GetBackgroundRoot() const { return _backgroundRoot; }
    const std::string& GetCurrentBackgroundScene() const { return _currentBackgroundScene; }
    const std::vector<std::string>& GetAssetRealPathList() const { return _assetRealPathList; }
    const std::vector<std::string>& GetBackgroundSceneRealPathList() const { return _backgroundSceneRealPathList; }
    Ptr<Kelvo::AssetBundle> GetLoadedAssetBundle() const { return _loadedAssetBundle; }
    SceneController& GetSceneController() const { return *_sceneController; }
    PrefabController& GetPrefabController() const { return *_prefabController; }
    CameraController& GetCameraController() const { return *_cameraController; }

    void OnAssetListDownloaded(std::vector<std::string> assetList);
    void OnBackgroundSceneListLoaded(std::vector<std::string> list);
    void OnBackgroundSceneDropDownValueChanged(int value);
    void OnBackgroundSceneDownloaded(std::string name, Ptr<Kelvo::AssetBundle> bundle);
    void OnAssetDownloaded(std::string name, Ptr<Kelvo::AssetBundle> bundle);

    void SceneControllerOnAnimationSceneLoaded();
    void SceneControllerOnInteractiveSceneLoaded(bool hasSceneCameras);
    void SceneControllerOnEventListUpdated(std::vector<std::string> list);
    void SceneControllerOnRestarting();
    void SceneControllerOnResume();
    void PrefabControllerOnPrefabLoaded(Ptr<Kelvo::GameObject> sceneCamera);

    void OnLoadButtonClicked();
    void OnRestartButtonClicked();
    void OnAutoResumeToggled(bool value);
    void OnTimeSliderChanged(float value);
    void OnEventSendButtonClicked();
    void OnCameraListChanged(int id);
    void BroadcastNotification(Zemra::Zarar::Model::Enums::Notification notification, std::string parameter);

    void Reset();
    void ShowPanels(bool show);
    /// Shows a fault of the content on the screen, in the message panel, and logs it.
    void ShowError(const std::string& message);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void WireControls();
    void SubscribeNotifications();
    void UnsubscribeNotifications();
    void RequestBackground(const std::string& shownName);
    void FrameTemplate(Kelvo::GameObject& placed);
    void PlaceMainCamera(Kelvo::Vector3 position, Kelvo::Quaternion rotation, float near, float far);
    Routine PlaceBackground(Ref<Kelvo::AssetBundle> bundle);
    Routine PlaceContent(Ref<Kelvo::AssetBundle> bundle);

    Ref<AssetDownloader> _downloader;
    Ref<CameraController> _cameraController = Make<CameraController>();
    Ref<SceneController> _sceneController;
    Ref<PrefabController> _prefabController;
    Ref<InputController> _inputController;
    std::vector<Weak<Kelvo::GameObject>> _panels;
    Weak<Kelvo::Camera> _mainCamera;
    /// Lights a placed template while no background scene does.
    Weak<Kelvo::Light> _viewerLight;
    Weak<Kelvo::Camera> _activeCamera;
    std::vector<std::string> _assetRealPathList;
    std::vector<std::string> _backgroundSceneRealPathList;
    Ref<Kelvo::AssetBundle> _loadedAssetBundle;
    std::string _currentBackgroundScene;
    Weak<Kelvo::GameObject> _backgroundRoot;
};

} // namespace WebGLAnimViewer
