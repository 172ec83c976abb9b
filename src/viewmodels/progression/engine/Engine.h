#pragma once

#include "engine/EngineBase.h"
#include "foundation/measurement/LogTime.h"
#include "viewmodels/progression/engine/GameState.h"

namespace Zemra::Zarar::Core::DataLoading {
struct DownloadedManifest;
}

namespace Zemra::Zarar::ViewModels {

class LoaderScene;

/// The root of a running simulation. On top of `EngineBase` it downloads the assets, brings the learner from the
/// loader scene into the lab, and saves checkpoints. There is one at a time.
class Engine : public Core::EngineBase {
    OBJECT(Engine, Core::EngineBase)

public:
    /// What the server said of the engine document.
    struct FileMetaData {
        std::optional<std::string> Date;
        std::int64_t Size = 0;
        std::optional<std::string> Etag;
    };

    void Init(Model::EngineModel& engineModel, const Collaborators& collaborators, FileMetaData metaData,
              Interfaces::ITimeProvider& timeProvider);

    static bool HasDefault();
    static Engine& GetDefault();
    /// Keeps the engine until it is destroyed.
    static void SetDefault(Engine& engine);
    /// Why a save of this process failed, while no later save of the same file has succeeded: the progress that the
    /// run would leave behind is then not on disk, and the run ends with an error.
    static std::optional<std::string> GetFailedSave();

    const FileMetaData& GetMetaData() const { return _metaData; }
    bool IsAssetsLoadingStarted() const { return _isAssetsLoadingStarted; }
    /// Whoever waits for `IsAssetsLoadingStarted` gives up once this is set.
    const std::exception_ptr& GetDownloadFailure() const { return _downloadFailure; }
    /// Its start-up routine ended in an exception: the engine is there, but only in part.
    bool HasFailedToStart() const { return _hasFailedToStart; }
    Ptr<Core::Command> GetReloadCommand() const { return _reloadCommand; }

    Ptr<Interfaces::IGameState> GetGameState() const override { return _gameState; }
    Ptr<Interfaces::ILoadController> GetLoadController() const override;
    Ptr<Interfaces::IPerformanceController> GetPerformanceController() const override;
    Ptr<Interfaces::IServer> GetServer() const override;
    Ptr<Helpers::External::IExternalCaller> GetExternalCaller() const override;
    Ptr<Helpers::External::IJsonHelper> GetJsonHelper() const override;
    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    float GetTimeScale() const override;
    void SetTimeScale(float value) override;
    float GetAudioListenerVolume() const override;
    void SetAudioListenerVolume(float value) override;
    float GetCurrentSecond() const override { return _timeProvider->GetCurrentSecond(); }
    float GetCurrentSecondFixed() const override { return _timeProvider->GetCurrentSecondFixed(); }
    Ptr<Kelvo::Camera> GetPlayerCamera() const override;
    Kelvo::Vector3 GetPlayerEyeWorldPosition() const override;

    // Start-up, in this order; `PreInitialize` follows the first and `Activate` the second.
    void StartDownloadAssets();
    Kit::Task<> LoadExternalFiles();
    void StartInitialize() override;

    /// These run once for each frame rather than each fixed step, and a failure faults the task.
    Kit::Task<> StartDownloadingAssetsAsync();
    Kit::Task<> InitializeAsync();

    void UpdateAssetLoadingProgress(float progress);

    void InitiateSave(const std::string& missionId) override;
    void SaveGame() override;
    void SaveGame(const std::string& missionId) override;
    void SaveGame(SavingInfo& savingInfo, const Interfaces::IGameState::SavingStatusHandler& onSavingStatusUpdated);
    /// A failure is logged and told to the learner, and does not fault the task.
    Kit::Task<> SaveGameRoutine(Ref<SavingInfo> savingInfo,
                                Interfaces::IGameState::SavingStatusHandler onSavingStatusUpdated);
    Interfaces::ISaveController::SaveTask SavePlayHistory() override;

    void Reload();
    void FinishAutomatedTest(int exitCode, const std::string& message) override;
    void OnExitCleanUp() override;
    void Destroy() override;

private:
    Routine Initialize();
    void BeginLoading();
    bool IsContentLoaded() const;
    void PrepareInterface();
    void PreparePlayer();
    bool IsFirstPhraseAwaited() const;
    bool HasPlayerArrived() const;
    void AnnounceReadiness();
    void DetectInitializeFailure() const;
    void ShowLoaderScene();
    void OnLoaderSceneDeactivated();
    void OnPlayerStart();
    Routine LoadExternalFilesRoutine();

    Routine DownloadAssets();
    void InitAssetLoader(const Core::DataLoading::DownloadedManifest& manifest);
    Routine UpdateAssetLoadingProgressRoutine();
    void OnAssetLoadingStarted();

    void InitializeFailed(const std::exception_ptr& failure);
    void DownloadFailed(const std::exception_ptr& failure);
    static void Failed(std::string_view method, const std::exception_ptr& failure);
    void TellOfLanguageNotShown();
    void TellOfFailedSave(const std::string& reason);
    bool IsFailedSaveNoticeShowing() const;
    void ShowFailedSaveNotice();
    void ShowFailedSaveNoticeOnceFree();
    void OnMessageDialogVisibilityChanged(bool isVisible);
    void OnFailedSaveNoticeAnswered();

    void DestroyContent();
    void ReleaseViewModels();

    FileMetaData _metaData;
    Ref<Interfaces::IGameState> _gameState;
    Ref<Interfaces::ITimeProvider> _timeProvider;
    Ref<LoaderScene> _loaderScene;
    Ref<Core::Command> _reloadCommand;
    std::exception_ptr _downloadFailure;
    bool _hasFailedToStart = false;
    std::exception_ptr _sceneFailure;
    bool _isDownloadStarted = false;
    bool _isAssetsLoadingStarted = false;
    bool _isDefaultSceneLoaded = false;
    /// How far the close has come: it settles the saves with the lab whole, then takes the lab down. A close that
    /// failed halfway stays where it failed.
    enum class Closing : std::uint8_t { Open, Settling, TakingDown };
    Closing _closing = Closing::Open;
    /// The notice of a failed save, until the learner has answered it, and its text as the message dialog shows it.
    std::optional<std::string> _failedSaveNotice;
    std::optional<std::string> _shownFailedSaveNotice;
    /// The time that each step of the initialization took.
    Utils::LogTime _initializationSteps;
};

} // namespace Zemra::Zarar::ViewModels
