/*
 * Runs the viewer's window: it fills the drop-downs from two downloaded lists, loads the chosen
 * bundle, and ties controls, keys and mouse to the controllers that do the work. A click on the
 * load button leads through the downloader to PlaceContent, which clears the old content and
 * passes the bundle to the scene or the prefab controller. Their events come back here, where the
 * camera and the panels for that kind of content are chosen. OnCreate must run before OnStart,
 * because the controls are wired to controllers made there. The camera in use is kept in
 * _activeCamera and changed through SetActiveCamera, so that the camera controller follows.
 */
#include "addons/animviewer/MainGUI.h"

#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "platform/assets/AssetBundle.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/media/IMediaManager.h"

namespace WebGLAnimViewer {
namespace {

using Zemra::Zarar::Interfaces::AnimationEvents;
using Zemra::Zarar::Model::Enums::Notification;

// Also the direction from which FrameTemplate looks at a model; there its length does not count.
constexpr Kelvo::Vector3 MainCameraPosition{0, 0.25f, -0.5f};
/// Of the camera's own: the main camera's clip planes until a template is framed.
constexpr float MainNearPlane = 0.3f;
constexpr float MainFarPlane = 1000;
/// How much room a framed template leaves around itself.
constexpr float FrameMargin = 1.2f;

// A line feed at the end of a list file leaves an empty last line, which would otherwise become an
// option. The lines that stay are not trimmed here; that happens when they are shown.
std::vector<std::string> WithoutBlankLines(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) { return Kit::Text::Trim(line).empty(); });
    return lines;
}

/// A background entry as the drop-down shows it, and as it is fetched: a bare bundle name.
std::string ShownName(const std::string& entry) {
    // An entry such as "Rooms/Lab.kelvo3d" gives "Lab". The same short name is later put after the
    // required folder to form the request.
    return Kit::Path::GetFileNameWithoutExtension(Kit::Text::Trim(entry));
}

void SetShown(const Weak<Kelvo::GameObject>& panel, bool isShown) {
    if (panel) {
        panel->SetActive(isShown);
    }
}

void SetCameraEnabled(Ptr<Kelvo::Camera> camera, bool isEnabled) {
    if (camera) {
        camera->SetEnabled(isEnabled);
    }
}

} // namespace

void MainGUI::Describe(TypeBuilder<MainGUI>& type) {
    type.Field("LoadButton", &MainGUI::LoadButton)
        .Field("RestartButton", &MainGUI::RestartButton)
        .Field("AutoResumeToggle", &MainGUI::AutoResumeToggle)
        .Field("TimeSlider", &MainGUI::TimeSlider)
        .Field("TimeSliderValueLabel", &MainGUI::TimeSliderValueLabel)
        .Field("EventListDropdown", &MainGUI::EventListDropdown)
        .Field("SendButton", &MainGUI::SendButton)
        .Field("ResumeButton", &MainGUI::ResumeButton)
        .Field("MessageLabel", &MainGUI::MessageLabel)
        .Field("CameraListDropdown", &MainGUI::CameraListDropdown)
        .Field("BackgroundSceneDropDown", &MainGUI::BackgroundSceneDropDown)
        .Field("AssetListDropdown", &MainGUI::AssetListDropdown)
        .Field("MainPanel", &MainGUI::MainPanel)
        .Field("MessagePanel", &MainGUI::MessagePanel)
        .Field("AnimationPanel", &MainGUI::AnimationPanel)
        .Field("ScenePanel", &MainGUI::ScenePanel)
        .Field("TemplatePanel", &MainGUI::TemplatePanel)
        .Field("HierarchyPanel", &MainGUI::HierarchyPanel);
}

// Makes the controllers and subscribes to their events before anything can be loaded, then builds
// the viewer's own camera and light.
void MainGUI::OnCreate() {
    _sceneController = Make<SceneController>(*this);
    _sceneController->OnAnimationSceneLoaded += {this, &MainGUI::SceneControllerOnAnimationSceneLoaded};
    _sceneController->OnInteractiveSceneLoaded += {this, &MainGUI::SceneControllerOnInteractiveSceneLoaded};
    _sceneController->OnEventListUpdated += {this, &MainGUI::SceneControllerOnEventListUpdated};
    _sceneController->OnRestarting += {this, &MainGUI::SceneControllerOnRestarting};
    _sceneController->OnResume += {this, &MainGUI::SceneControllerOnResume};

    _prefabController = Make<PrefabController>();
    _prefabController->OnPrefabLoaded += {this, &MainGUI::PrefabControllerOnPrefabLoaded};

    Kelvo::GameObject& cameraObject = Kelvo::GameObject::Create(std::string(MainCameraName));
    cameraObject.SetTag(std::string(Kelvo::Camera::MainTag));
    cameraObject.GetTransform().SetPosition(MainCameraPosition);
    _mainCamera = cameraObject.AddComponent<Kelvo::Camera>();
    // Needs _mainCamera to be set, as it does nothing without it; besides the position it sets the
    // rotation and clip planes.
    PlaceMainCamera(MainCameraPosition, Kelvo::Quaternion::Identity, MainNearPlane, MainFarPlane);
    // As a child of the camera the lamp turns with the view, so the side facing the viewer stays
    // lit. It starts switched off, and OnUpdate decides when it burns.
    Kelvo::GameObject& lamp = Kelvo::GameObject::Create("ViewerLight", cameraObject.GetTransform());
    lamp.GetTransform().SetLocalRotation(Kelvo::Quaternion::Euler(30, -20, 0));
    Kelvo::Light& light = lamp.AddComponent<Kelvo::Light>();
    light.Kind = Kelvo::LightType::Directional;
    light.SetEnabled(false);
    _viewerLight = light;

    _inputController = Make<InputController>();
    // The keys go to both controllers: one moves the placed template, the other the camera's
    // initial position.
    _inputController->NavigationKeyPressed += {this, [this](float x, float y) {
                                                   _prefabController->MoveObject(x, y);
                                                   _cameraController->MoveInitialPosition(x, y);
                                               }};
    _inputController->XKeyPressed += {this, [this] { _cameraController->Reset(); }};
    _inputController->MouseScrolled += {this, [this](float scale) { _cameraController->Scale(scale); }};
    _inputController->AltMouse0Dragged += {this, [this](Kelvo::Vector3 delta) { _cameraController->Rotate(delta); }};
    _inputController->ControleMouse0Dragged +=
        {this, [this](Kelvo::Vector3 delta) { _cameraController->Orbit(delta); }};
    _inputController->Mouse2Dragged += {this, [this](Kelvo::Vector3 delta) { _cameraController->Pan(delta); }};

    SetActiveCamera(_mainCamera);
}

void MainGUI::OnStart() {
    // The download queue has no routines of its own to run on, so it borrows this component's
    // StartRoutine.
    _downloader = Make<AssetDownloader>(Zemra::Zarar::Interfaces::ILoadController::RoutineStarter{
        this, [this](Routine routine) { StartRoutine(std::move(routine)); }});
    _downloader->LoadAssetListAsync(AssetListFileName, {this, &MainGUI::OnAssetListDownloaded});
    // The backgrounds have a list of the same file name, in the required folder.
    _downloader->LoadAssetListAsync(Format("{0}/{1}", RequiredFolderName, AssetListFileName),
                                    {this, &MainGUI::OnBackgroundSceneListLoaded});
    WireControls();

    SetShown(MessagePanel, false);
    SetShown(AnimationPanel, false);
    SetShown(ScenePanel, false);
    // Just these two panels are switched together by ShowPanels. The template and hierarchy panels
    // are handled one by one.
    _panels = {AnimationPanel, ScenePanel};
    SetShown(TemplatePanel, false);
    SetShown(HierarchyPanel, false);
}

// Empties each control's event before adding the handler, so that nothing attached earlier answers
// too and a second call would not double the handler. The buttons, the toggle and the camera list
// may be left unset, but TimeSlider must be there, both here and in Reset.
void MainGUI::WireControls() {
    if (LoadButton) {
        LoadButton->Clicked = {};
        LoadButton->Clicked += {this, &MainGUI::OnLoadButtonClicked};
    }
    if (RestartButton) {
        RestartButton->Clicked = {};
        RestartButton->Clicked += {this, &MainGUI::OnRestartButtonClicked};
    }
    if (AutoResumeToggle) {
        AutoResumeToggle->ValueChanged = {};
        // Set while the event has no handlers, so that showing the initial state does not run
        // OnAutoResumeToggled.
        AutoResumeToggle->SetIsOn(_sceneController->IsAutoResume);
        AutoResumeToggle->ValueChanged += {this, &MainGUI::OnAutoResumeToggled};
    }
    TimeSlider->ValueChanged = {};
    TimeSlider->ValueChanged += {this, &MainGUI::OnTimeSliderChanged};
    if (SendButton) {
        SendButton->Clicked = {};
        SendButton->Clicked += {this, &MainGUI::OnEventSendButtonClicked};
    }
    if (ResumeButton) {
        ResumeButton->Clicked = {};
        ResumeButton->Clicked += {this, [this] { _sceneController->Resume(); }};
    }
    if (CameraListDropdown) {
        CameraListDropdown->ValueChanged = {};
        CameraListDropdown->ValueChanged += {this, &MainGUI::OnCameraListChanged};
    }
}

void MainGUI::OnUpdate() {
    if (Kelvo::Input::GetKeyDown(Kelvo::KeyCode::H)) {
        MainPanel->SetActive(!MainPanel->IsActiveSelf());
    }
    if (Kelvo::Input::GetKeyDown(Kelvo::KeyCode::G)) {
        HierarchyPanel->SetActive(!HierarchyPanel->IsActiveSelf());
    }
    if (_viewerLight) {
        // The weak root must still exist and be active in the hierarchy, so a hidden or unloaded
        // background counts as not shown. The lamp then lights a loaded template that has no
        // background around it.
        const bool isBackgroundShown = _backgroundRoot && _backgroundRoot->IsActiveInHierarchy();
        const bool wantsLight = _prefabController->IsLoaded() && !isBackgroundShown;
        if (_viewerLight->IsEnabled() != wantsLight) {
            _viewerLight->SetEnabled(wantsLight);
        }
    }
    // These controllers are plain objects held by this component, so their per-frame work is
    // driven from here.
    _sceneController->Update();
    _inputController->Update();
}

void MainGUI::OnDestroy() {
    // The notification event is global and can outlive this component, so the handler must be
    // taken off.
    UnsubscribeNotifications();
}

// Records the camera and tells the camera controller, but switches no camera on or off. Callers
// disable the old one before this call, while _activeCamera still points to it, and enable the new
// one after.
void MainGUI::SetActiveCamera(Ptr<Kelvo::Camera> camera) {
    _activeCamera = camera;
    _cameraController->SetActiveCamera(camera);
}

void MainGUI::OnAssetListDownloaded(std::vector<std::string> assetList) {
    // The untrimmed lines are kept, while the drop-down gets trimmed ones. What is later requested
    // is the option's text, whose extension GetBundleAddress evens out.
    _assetRealPathList = WithoutBlankLines(std::move(assetList));
    if (AssetListDropdown) {
        AssetListDropdown->ClearOptions();
        std::vector<std::string> shown;
        for (const std::string& entry : _assetRealPathList) {
            shown.push_back(Kit::Text::Trim(entry));
        }
        AssetListDropdown->AddOptions(shown);
    }
}

void MainGUI::OnBackgroundSceneListLoaded(std::vector<std::string> list) {
    _backgroundSceneRealPathList = WithoutBlankLines(std::move(list));
    if (!BackgroundSceneDropDown) {
        return;
    }
    BackgroundSceneDropDown->ClearOptions();
    std::vector<std::string> shown;
    for (const std::string& entry : _backgroundSceneRealPathList) {
        shown.push_back(ShownName(entry));
    }
    BackgroundSceneDropDown->AddOptions(shown);
    BackgroundSceneDropDown->ValueChanged = {};
    // Attached once the options are in place; the first background is then requested directly
    // rather than through a change of the selection.
    BackgroundSceneDropDown->ValueChanged += {this, &MainGUI::OnBackgroundSceneDropDownValueChanged};
    // With no background listed there is nothing to fetch.
    if (!shown.empty()) {
        RequestBackground(shown.front());
    }
}

void MainGUI::OnBackgroundSceneDropDownValueChanged(int value) {
    const std::vector<std::string>& options = BackgroundSceneDropDown->GetOptions();
    if (value >= 0 && value < static_cast<int>(options.size())) {
        RequestBackground(options[static_cast<size_t>(value)]);
    }
}

// Locks the drop-down while a background is on its way, so the user cannot start a second request
// from it before PlaceBackground unlocks it.
void MainGUI::RequestBackground(const std::string& shownName) {
    _downloader->LoadAssetAsync(Format("{0}/{1}", RequiredFolderName, shownName),
                                {this, &MainGUI::OnBackgroundSceneDownloaded});
    BackgroundSceneDropDown->IsInteractable = false;
}

void MainGUI::OnBackgroundSceneDownloaded(std::string /*name*/, Ptr<Kelvo::AssetBundle> bundle) {
    StartRoutine(PlaceBackground(bundle));
}

// Takes a Ref, so that the bundle is held across the frames the routine waits.
Routine MainGUI::PlaceBackground(Ref<Kelvo::AssetBundle> bundle) {
    // Whatever became of the request, the list can be used again once it is over.
    const Finally usable([weak = Weak<ViewerDropdown>(BackgroundSceneDropDown)] {
        // The drop-down may be destroyed while the scene loads, hence the weak reference.
        if (weak) {
            weak->IsInteractable = true;
        }
    });
    if (!bundle) {
        Kelvo::Debug::LogWarning("The background scene could not be downloaded.");
        co_return;
    }
    // A bundle without scenes leaves the present background as it is.
    if (!bundle->GetScenePaths().empty()) {
        if (!_currentBackgroundScene.empty()) {
            Kelvo::SceneManager::UnloadSceneAsync(_currentBackgroundScene);
            _currentBackgroundScene.clear();
        }
        const std::string sceneName = Kit::Path::GetFileNameWithoutExtension(bundle->GetScenePaths().front());
        const Ref<Kelvo::SceneOperation> loading =
            Kelvo::SceneManager::LoadSceneAsync(sceneName, Kelvo::LoadSceneMode::Additive);
        // Noted before the wait, so the name of the scene being loaded is known from the moment
        // loading starts, and the next background can unload it.
        _currentBackgroundScene = sceneName;
        co_yield loading;
        if (const Ptr<Kelvo::GameObject> root = Kelvo::GameObject::Find("SceneRoot")) {
            // The new name frees "SceneRoot", so that a later search by that name does not find
            // this root again.
            root->SetName(std::string(BackgroundRootName));
            _backgroundRoot = root;
            // Inactive cameras are included, so that one activated later does not start drawing
            // beside the viewer's own.
            for (const Ptr<Kelvo::Camera>& camera : root->GetComponentsInChildren<Kelvo::Camera>(true)) {
                camera->SetEnabled(false);
            }
        }
    }
    // Reached after the wait for the scene, so the bundle is not given up while the scene is still
    // loading from it.
    bundle->Unload(false);
}

// Tells a failed download from an unreadable file by whether the downloader kept a cause. The
// content on show stays, as clearing it is left to PlaceContent.
void MainGUI::OnAssetDownloaded(std::string name, Ptr<Kelvo::AssetBundle> bundle) {
    if (!bundle) {
        const std::string& cause = _downloader->GetReadFailure();
        const std::string message =
            cause.empty() ? Format("The bundle {0} could not be downloaded.", name)
                          : Format("The bundle {0} was downloaded but could not be read: {1}", name, cause);
        Kelvo::Debug::LogWarning(message);
        if (MessageLabel) {
            MessageLabel->Text = message;
        }
        SetShown(MessagePanel, true);
        return;
    }
    StartRoutine(PlaceContent(bundle));
}

// Clears first and loads second: Reset removes the old content, then the old bundle is unloaded,
// then the new one is placed. The first scene in the bundle is loaded if it has one; otherwise the
// bundle goes to the prefab controller.
Routine MainGUI::PlaceContent(Ref<Kelvo::AssetBundle> bundle) {
    Reset();
    // The exchange empties the member, so it does not refer to an unloaded bundle while the new
    // content loads.
    if (const Ref<Kelvo::AssetBundle> previous = std::exchange(_loadedAssetBundle, nullptr)) {
        previous->Unload(false);
    }
    if (!bundle->GetScenePaths().empty()) {
        co_yield StartRoutine(
            _sceneController->Load(Kit::Path::GetFileNameWithoutExtension(bundle->GetScenePaths().front())));
    } else {
        try {
            _prefabController->Load(*bundle);
        } catch (const std::exception& failure) {
            // Comes after Reset, which hides the message panel, so the error stays on view.
            ShowError(failure.what());
        }
        co_yield NextFrame;
    }
    // Held until the next content replaces it.
    _loadedAssetBundle = bundle;
}

void MainGUI::SubscribeNotifications() {
    // Taking the handler off first keeps it subscribed once, however many scenes are loaded in a
    // row.
    UnsubscribeNotifications();
    Global<AnimationEvents>().BroadcastNotification += {this, &MainGUI::BroadcastNotification};
}

void MainGUI::UnsubscribeNotifications() {
    Global<AnimationEvents>().BroadcastNotification -= {this, &MainGUI::BroadcastNotification};
}

void MainGUI::SceneControllerOnAnimationSceneLoaded() {
    SubscribeNotifications();
    SetCameraEnabled(_mainCamera, false);
    // Shows the animation and scene panels together; the next line hides the scene panel again, so
    // the order matters.
    ShowPanels(true);
    SetShown(ScenePanel, false);
    SetShown(TemplatePanel, false);
}

void MainGUI::SceneControllerOnInteractiveSceneLoaded(bool hasSceneCameras) {
    SubscribeNotifications();
    SetShown(_backgroundRoot, false);
    if (hasSceneCameras) {
        if (CameraListDropdown) {
            CameraListDropdown->AddOptions(_sceneController->GetSceneCameraNameList());
        }
        // Must come before SetActiveCamera, which overwrites _activeCamera; the line after then
        // enables the new camera. The first camera of the scene is taken, in line with the list
        // that Reset set back to entry 0.
        SetCameraEnabled(_activeCamera, false);
        SetActiveCamera(_sceneController->GetSceneCamera(0));
        SetCameraEnabled(_activeCamera, true);
    } else {
        SetCameraEnabled(_mainCamera, true);
        SetActiveCamera(_mainCamera);
    }
    ShowPanels(true);
    SetShown(TemplatePanel, false);
}

void MainGUI::SceneControllerOnEventListUpdated(std::vector<std::string> list) {
    if (!EventListDropdown) {
        return;
    }
    // Cleared even for an empty list, so that events of an earlier state cannot be sent.
    EventListDropdown->ClearOptions();
    if (!list.empty()) {
        EventListDropdown->AddOptions(list);
    }
}

void MainGUI::SceneControllerOnRestarting() {
    // Reset also calls Unload on the scene controller, which is the one that raised this event.
    Reset();
}

void MainGUI::SceneControllerOnResume() {
    SetShown(MessagePanel, false);
}

void MainGUI::PrefabControllerOnPrefabLoaded(Ptr<Kelvo::GameObject> sceneCamera) {
    // No camera object, or one without a camera component, leads to the same fallback: the main
    // camera, framed on the template.
    const Ptr<Kelvo::Camera> camera = sceneCamera ? sceneCamera->GetComponent<Kelvo::Camera>() : nullptr;
    if (camera) {
        SetActiveCamera(camera);
        camera->SetEnabled(true);
        SetCameraEnabled(_mainCamera, false);
    } else {
        SetCameraEnabled(_mainCamera, true);
        if (const Ptr<Kelvo::GameObject> placed = _prefabController->GetPrefab()) {
            // Framing precedes SetActiveCamera, so that the camera controller is handed the camera
            // already in its place.
            FrameTemplate(*placed);
        }
        SetActiveCamera(_mainCamera);
    }
    ShowPanels(false);
    SetShown(TemplatePanel, true);
    if (const Ptr<Kelvo::GameObject> placed = _prefabController->GetPrefab()) {
        // Set for either camera, so orbiting goes around the template whichever one is in use.
        _cameraController->OrbitTarget = placed->GetTransform();
    }
}

void MainGUI::OnLoadButtonClicked() {
    if (AssetListDropdown && !AssetListDropdown->GetSelectedText().empty()) {
        _downloader->LoadAssetAsync(AssetListDropdown->GetSelectedText(), {this, &MainGUI::OnAssetDownloaded});
    }
}

void MainGUI::OnRestartButtonClicked() {
    _sceneController->Restart();
}

void MainGUI::OnAutoResumeToggled(bool value) {
    _sceneController->IsAutoResume = value;
}

void MainGUI::OnTimeSliderChanged(float value) {
    Kelvo::Time::SetTimeScale(value);
    if (TimeSliderValueLabel) {
        // Shows the scale read back from Time, that is, the one in force and not merely the one
        // asked for.
        TimeSliderValueLabel->Text = Format("{0}", Kelvo::Time::GetTimeScale());
    }
}

void MainGUI::OnEventSendButtonClicked() {
    if (!EventListDropdown) {
        return;
    }
    const std::string eventName = EventListDropdown->GetSelectedText();
    // Sending the resume event by hand closes the message, whatever the case of its letters; the
    // event itself is still sent below.
    if (Kit::Text::EqualsIgnoreCase(eventName, SceneController::ResumeEventName)) {
        SetShown(MessagePanel, false);
    }
    _sceneController->SendEvent(eventName);
}

void MainGUI::OnCameraListChanged(int id) {
    if (!CameraListDropdown) {
        return;
    }
    const std::vector<std::string>& options = CameraListDropdown->GetOptions();
    if (options.empty() || id < 0 || id >= static_cast<int>(options.size())) {
        return;
    }
    SetCameraEnabled(_activeCamera, false);
    // The camera is looked up by the option's text, not by its position in the list.
    SetActiveCamera(_sceneController->GetSceneCamera(options[static_cast<size_t>(id)]));
    SetCameraEnabled(_activeCamera, true);
}

void MainGUI::BroadcastNotification(Notification notification, std::string parameter) {
    // Other notifications are ignored; this one carries its text in the parameter.
    if (notification != Notification::ShowMessage) {
        return;
    }
    if (MessageLabel) {
        MessageLabel->Text = parameter;
    }
    SetShown(MessagePanel, true);
}

// Brings the viewer back to its starting state, before new content and on a restart: normal speed,
// background visible, no message, no scene or template, and the main camera at its first place.
void MainGUI::Reset() {
    TimeSlider->SetValue(1);
    // Set directly as well, so the speed is 1 even if the slider already stood at 1 and reports no
    // change.
    Kelvo::Time::SetTimeScale(1);
    SetShown(_backgroundRoot, true);
    SetShown(MessagePanel, false);
    if (CameraListDropdown) {
        CameraListDropdown->SetValue(0);
        CameraListDropdown->ClearOptions();
    }
    // The subscription and the scene's camera are given up when Unload reports true.
    if (_sceneController->Unload()) {
        UnsubscribeNotifications();
        SetActiveCamera(_mainCamera);
    }
    _prefabController->Unload();
    _cameraController->OrbitTarget = nullptr;
    // Undoes the step sizes that FrameTemplate fitted to the last model.
    _cameraController->Step = 1;
    _prefabController->Step = 1;
    PlaceMainCamera(MainCameraPosition, Kelvo::Quaternion::Identity, MainNearPlane, MainFarPlane);
    if (_activeCamera == _mainCamera) {
        // The main camera has just been moved, so it is handed over again for the camera
        // controller to start from the new place.
        SetActiveCamera(_mainCamera);
    }
}

void MainGUI::ShowError(const std::string& message) {
    Kelvo::Debug::LogError(message);
    if (MessageLabel) {
        MessageLabel->Text = message;
    }
    SetShown(MessagePanel, true);
}

/// From its bounds, so that a model in millimetres shows as well as one in metres, seen from where the main camera
/// stands, and with the moves of the keys, the wheel and the drags in proportion to its size.
void MainGUI::FrameTemplate(Kelvo::GameObject& placed) {
    const std::vector<Ptr<Kelvo::Renderer>> renderers = placed.GetComponentsInChildren<Kelvo::Renderer>();
    if (renderers.empty() || !_mainCamera) {
        return;
    }
    // Starts from a real renderer's bounds and not from an empty box, which would draw the world's
    // origin in. Adding the first one again in the loop changes nothing.
    Kelvo::Bounds bounds = renderers.front()->GetBounds();
    for (const Ptr<Kelvo::Renderer>& renderer : renderers) {
        bounds.Encapsulate(renderer->GetBounds());
    }
    // The diagonal of the box, so the model fits however it is turned. The lower limit keeps the
    // distance and the clip planes above zero for a model without extent.
    const float size = std::max(bounds.Size.Magnitude(), 1e-4f);
    const float halfView = _mainCamera->FieldOfView * Kelvo::Mathf::Deg2Rad / 2;
    // The distance at which the diagonal plus its margin fills the field of view. With a size of 2
    // and a view of 60 degrees it is 2 * 1.2 / (2 * 0.577), about 2.08, which puts the clip planes
    // at about 0.02 and 208.
    const float distance = size * FrameMargin / (2 * std::tan(halfView));
    const Kelvo::Vector3 towardsCamera = MainCameraPosition.Normalized();
    PlaceMainCamera(bounds.Center + towardsCamera * distance, Kelvo::Quaternion::LookRotation(-towardsCamera),
                    distance / 100, distance * 100);
    _cameraController->Step = size;
    _prefabController->Step = size;
}

// Does nothing once the main camera is gone.
void MainGUI::PlaceMainCamera(Kelvo::Vector3 position, Kelvo::Quaternion rotation, float near, float far) {
    if (_mainCamera) {
        _mainCamera->GetTransform().SetPositionAndRotation(position, rotation);
        _mainCamera->NearClipPlane = near;
        _mainCamera->FarClipPlane = far;
    }
}

void MainGUI::ShowPanels(bool show) {
    for (const Weak<Kelvo::GameObject>& panel : _panels) {
        SetShown(panel, show);
    }
}

} // namespace WebGLAnimViewer
