#pragma once

#include "app/startup/BuilderEngineLoading.h"
#include "engine/services/IEngineHost.h"
#include "foundation/measurement/IKelvoBehaviourObservable.h"
#include "model/EngineModel.h"
#include "net/errors/FatalError.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/system/Debug.h"

namespace Kelvo {
class Camera;
}

namespace Zemra::Zarar::Core {
class IoCContainer;
class XmlMigrationManager;

namespace PlayHistory {
struct ReplayVerdict;
}
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Interfaces {
class IAutomatedTestRunner;
class ILoadRequest;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Model {
class EngineModel;
class IPlayHistoryModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar {

/// Brings one simulation from the first frame of its scene to a running engine, and then stays as the engine's
/// link to the platform: it builds the persistent scene roots, forwards every fixed step and frame to the engine,
/// and leaves for the launcher through the reloader. There is one for each simulation.
class Bootstrapper : public Kelvo::Component,
                     public Interfaces::IKelvoBehaviourObservable,
                     public Interfaces::IEngineHost,
                     public Components::FatalError::ISimulationHost,
                     public Builder::Core::EngineLoading::IBootstrapper {
    OBJECT(Bootstrapper, Kelvo::Component)

public:
    /// The document version that the engine requires.
    static constexpr int RequiredXmlVersion = 85;
    static constexpr int UILayer = 29;
    static constexpr float UICameraDepth = 35;

    /// Set by the first step of the start-up.
    static Ptr<Bootstrapper> GetDefault();

    // The scene roots, which the views hang their objects under.
    static Ptr<Kelvo::GameObject> GetAssetRootObject();
    static Ptr<Kelvo::GameObject> GetBindingHost();
    static Ptr<Kelvo::GameObject> GetGUIRootObject();
    static Ptr<Kelvo::GameObject> GetGUICamera();
    static Ptr<Kelvo::Camera> GetMainGUICamera();
    static Ptr<Kelvo::GameObject> GetGuiAnchorObject();
    static Ptr<Kelvo::Transform> GetPopupRootTransform();

    /// Adds the objects to those that survive, and starts a reload into the launcher.
    static void ReloadEngine(const std::vector<Ptr<Kelvo::GameObject>>& exclusions);

    void SetSettingsPrefix(std::string prefix) { SettingsPrefix = std::move(prefix); }

    /// The start-up; creation starts it.
    Routine Initialize();
    /// Logs the failure of a start-up step and shows the fatal-error screen.
    void InitializeFailed(const std::exception_ptr& failure);
    /// In merge mode only: a failed download ends the start-up.
    void DetectInitializeFailure(Interfaces::ILoadRequest& request) const;
    /// Fetches and migrates the engine document that a resumed run began with, into `_authoredXml`.
    Routine ReadAuthoredDocument(std::string name, Ref<Core::XmlMigrationManager> migration);
    /// Whether `save` was made with another version of the lab's content than the one `atHand`.
    static bool IsSaveOfAnotherContentVersion(const Model::EngineModel& save, const std::string& atHand);
    /// Tells that the save `save` cannot be resumed with the content at hand, and offers a start from the beginning.
    void RefuseSaveOfAnotherContentVersion(const std::string& save, const Model::EngineModel& model,
                                           const std::string& atHand);
    void StartAfresh();

    void CleanupScene() override;
    void RegisterLogCallback();
    void DisableSwipingDuringLoadingFlaskInGearVR();
    void PrepareMainScene();

    // What the engine asks of its host.
    Ptr<Kelvo::GameObject> GetAssetRoot() const override { return GetAssetRootObject(); }
    Ptr<Kelvo::GameObject> GetGUIRoot() const override { return GetGUIRootObject(); }
    Ptr<Kelvo::GameObject> GetGuiAnchor() const override { return GetGuiAnchorObject(); }
    Ptr<Kelvo::AudioSource> GetInterSceneAudio() const override { return InterSceneAudio; }
    Ptr<Interfaces::IPerformanceController> GetPerformanceController() const override;
    bool IsMergeExternalXmlMode() const override { return MergeExternalXmlMode; }
    void InvokeMergeExternalXmlFinished(const std::exception_ptr& /*failure*/) override {}
    void ReloadEngine() override { ReloadEngine({}); }
    void ReturnToMainMenu() override;
    /// In an automated run only: hands the verdict to the test runner.
    void FinishAutomatedTest(int exitCode, const std::string& message) override;

    // What the fatal-error screen asks.
    bool IsReturningToLauncher() const override { return IsReturningToMainMenu; }
    bool IsRunningAutomatedTest() const override { return IsAutomated && !IsAutomatedTestFinished; }
    /// A start that failed, at whatever step, is begun again from the settings on, with the same hand-over: one that
    /// asked for what is not there shows the same message again, and one whose folder was mended starts.
    void OnRetryWithoutAction() override;

    // What the authoring link's loader calls in builder mode.
    Ptr<Interfaces::IPerformanceController> GetPerformanceControllerInstance() const override {
        return GetPerformanceController();
    }
    void DontDestroyOnLoadSelf() override;
    void PrepareMainScene(bool /*isOVRMode*/) override { PrepareMainScene(); }
    void InitializeFontManager() override;
    void InitializeDispatchers(ViewModels::Engine& engine) override;
    void SetRootContext(ViewModels::Engine& engine) override;
    void PrepareGUIForBuilder(ViewModels::Engine& engine) override;
    void InitializeBuilderDispatchers() override;
    void AddEventSystemForBuilder() override;

    // Set in the simulation scene.
    Weak<Kelvo::AudioSource> InterSceneAudio;
    /// A settings document to use in place of the downloaded one.
    std::string OverrideSettings;
    std::string SettingsPrefix;
    bool IsAutomated = false;
    bool IsLegacyPhMode = false;
    bool MergeExternalXmlMode = false;

    /// Copied from the launcher's hand-over when there is one.
    std::string EngineXmlName;

    bool IsReturningToMainMenu = false;
    bool IsAutomatedTestFinished = false;

    /// Before the engine is torn down on the way back to the launcher.
    Event<> BeforeReturnToMainMenu;

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    /// Tells the engine of a new size of the screen.
    void FollowScreenSize(ViewModels::Engine& engine);
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool isPaused) override;

private:
    void OnLogMessage(const std::string& message, const std::string& stackTrace, Kelvo::LogType type);
    Ptr<Interfaces::IAutomatedTestRunner> FindTestRunner() const;

    void OnModelDeserialized(Ptr<Model::EngineModel> model) { _engineModel = model; }
    void OnReplayVerdict(const Core::PlayHistory::ReplayVerdict& verdict);

    /// Between the deserialization and the construction of the engine.
    Ref<Model::EngineModel> _engineModel;
    bool _isLoadAutosave = false;
    std::optional<std::string> _authoredXml;
    bool _isLogCallbackRegistered = false;
    bool _isStartUpOver = false;
    bool _hasStartFailed = false;
    /// The scene that brought this bootstrapper, which a start that failed loads again.
    std::string _sceneName;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

} // namespace Zemra::Zarar
