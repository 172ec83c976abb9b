#include "viewmodels/progression/engine/Engine.h"

#include "core/IoCContainer.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/TaskManager.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IPlayerView.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/PathHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "foundation/scheduling/DeferredCall.h"
#include "foundation/text/StringExtensions.h"
#include "localization/LocalizationHelper.h"
#include "model/EngineModel.h"
#include "net/queue/ILoadController.h"
#include "platform/audio/AudioListener.h"
#include "save/ISerializationStrategy.h"
#include "save/SaveWriter.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/LoaderScene.h"

namespace Zemra::Zarar::ViewModels {

namespace {

struct DefaultEngine {
    Ref<Engine> Instance;
};

/// The saves whose latest attempt failed, by the file they write, with why, in the order they failed. A later save
/// of the same file that succeeds holds everything the failed one would have, so it takes the file off the list.
struct FailedSaves {
    std::vector<std::pair<std::string, std::string>> Reasons;

    void Fail(const std::string& file, const std::string& reason) {
        Succeed(file);
        Reasons.emplace_back(file, reason);
    }
    void Succeed(const std::string& file) {
        std::erase_if(Reasons, [&](const auto& entry) { return entry.first == file; });
    }
};

void Retire(Base& viewModel) {
    if (viewModel.IsActive()) {
        viewModel.Deactivate();
    }
    viewModel.Destroy();
}

} // namespace

void Engine::Describe(TypeBuilder<Engine>& type) {
    type.Member("IsAssetsLoadingStarted", &Engine::IsAssetsLoadingStarted)
        .Member("ReloadCommand", &Engine::_reloadCommand)
        .Method("Reload", &Engine::Reload)
        .Method("SaveGame", [](Engine& self) { self.SaveGame(); });
}

void Engine::Init(Model::EngineModel& engineModel, const Collaborators& collaborators, FileMetaData metaData,
                  Interfaces::ITimeProvider& timeProvider) {
    // Before anything else, because construction reseeds the generator of the engine that is running.
    if (HasDefault()) {
        throw Exception("Cannot load a second EngineViewModel. One engine has already been loaded");
    }
    _timeProvider = timeProvider;
    _metaData = std::move(metaData);
    Super::Init(engineModel, collaborators);

    _gameState = Make<GameState>(GetSaveController());
    if (const auto factory = GetIoCContainer()->GetInstance<Interfaces::IPlayHistoryFactory>()) {
        _playHistorySaver = factory->CreateSaver(*this, GetPlayHistoryRecording());
    }
    SetIsLoadingScene(true);
    PlayerStart += {this, &Engine::OnPlayerStart};
    GetConversationManager()->SetIsCorrectAnswerShown(Helpers::KelvoHelper::IsEditor());
    _reloadCommand = Core::Command::Create({this, &Engine::Reload});
}

bool Engine::HasDefault() {
    return static_cast<bool>(Global<DefaultEngine>().Instance);
}

Engine& Engine::GetDefault() {
    if (!HasDefault()) {
        throw Exception("Trying to access default Engine, before engine has been loaded. Please check the loading "
                        "order, and only access the Engine after it has been initialized.");
    }
    return *Global<DefaultEngine>().Instance;
}

void Engine::SetDefault(Engine& engine) {
    if (HasDefault()) {
        throw Exception("Trying to set the default Engine, when it has already been set. The Engine is a Singleton and "
                        "can only be initialized once.");
    }
    Global<DefaultEngine>().Instance = engine;
}

Ptr<ILoadController> Engine::GetLoadController() const {
    return GetIoCContainer()->GetInstance<ILoadController>();
}

Ptr<Interfaces::IPerformanceController> Engine::GetPerformanceController() const {
    const auto host = Interfaces::IEngineHost::GetDefault();
    return host ? host->GetPerformanceController() : nullptr;
}

Ptr<IServer> Engine::GetServer() const {
    return GetSetup()->GetServer();
}

Ptr<Helpers::External::IExternalCaller> Engine::GetExternalCaller() const {
    return Make<Helpers::External::ExternalCaller>();
}

Ptr<Helpers::External::IJsonHelper> Engine::GetJsonHelper() const {
    return Make<Helpers::External::JsonHelper>();
}

int Engine::GetScreenWidth() const {
    return Helpers::KelvoHelper::GetScreenWidth();
}

int Engine::GetScreenHeight() const {
    return Helpers::KelvoHelper::GetScreenHeight();
}

float Engine::GetTimeScale() const {
    return Helpers::KelvoHelper::GetTimeScale();
}

void Engine::SetTimeScale(float value) {
    Helpers::KelvoHelper::SetTimeScale(value);
}

float Engine::GetAudioListenerVolume() const {
    return Kelvo::AudioListener::GetVolume();
}

void Engine::SetAudioListenerVolume(float value) {
    Kelvo::AudioListener::SetVolume(value);
}

Ptr<Kelvo::Camera> Engine::GetPlayerCamera() const {
    const auto view = Cast<Views::IPlayerView>(GetPlayer()->GetView());
    return view ? view->GetCamera() : nullptr;
}

Kelvo::Vector3 Engine::GetPlayerEyeWorldPosition() const {
    const auto view = Cast<Views::IPlayerView>(GetPlayer()->GetView());
    return view ? view->GetEyeWorldPosition() : Kelvo::Vector3();
}

void Engine::InitiateSave(const std::string& missionId) {
    GetSerializationStrategy()->Save(*this, this, missionId);
}

void Engine::SaveGame() {
    SaveGame(std::string());
}

void Engine::SaveGame(const std::string& missionId) {
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        return;
    }
    const auto checkpoint = Make<ModelSavingInfo>(GetPathHelper()->GetSimulationPath(""), *GetModel());
    checkpoint->ServerApi = Model::Enums::Api::SaveGame;
    checkpoint->IsCompressed = true;
    checkpoint->AdditionalInfos.Add("missionId", missionId);
    SaveGame(*checkpoint, {});
}

void Engine::SaveGame(SavingInfo& savingInfo,
                      const Interfaces::IGameState::SavingStatusHandler& onSavingStatusUpdated) {
    SaveGameRoutine(savingInfo, onSavingStatusUpdated);
}

Kit::Task<> Engine::SaveGameRoutine(Ref<SavingInfo> savingInfo,
                                    Interfaces::IGameState::SavingStatusHandler onSavingStatusUpdated) {
    try {
        GetTaskManager()->SaveTaskTime(GetTime()->GetCurrentTime());
        // The count restarts at once, so that no later save adds these minutes again. A pause has added them
        // already and its own minutes are not played; the end of the pause restarts the count.
        if (GetPauseManager()->GetState() == Helpers::PauseState::Play) {
            GetTime()->UpdateTotalMinutesPlayed();
            GetTime()->SetPlayerTime();
        }

        if (!onSavingStatusUpdated) {
            onSavingStatusUpdated = {this, &Engine::SetIsSaving};
        }
        const auto entry = co_await _gameState->Save(savingInfo, onSavingStatusUpdated);
        // Whoever hears how it went may ask the lab to close, which waits until it is told.
        const KeptWhole telling{this};
        if (entry) {
            Global<FailedSaves>().Succeed(savingInfo->GetFileFullPath());
            // A notice still waiting behind the lab's own message would warn of a loss that this save has undone.
            if (_failedSaveNotice && !IsFailedSaveNoticeShowing()) {
                OnFailedSaveNoticeAnswered();
            }
            GetTaskManager()->AssignCheckpoint(*entry);
        } else if (!GetSetup()->IsPlayHistoryRecordMode() && !GetReplayMode()) {
            throw PlatformException("saveEntry ended up null, the game state could not be saved.");
        }
    } catch (const std::exception& failure) {
        const KeptWhole telling{this};
        DebugHelper::LogError(LogCategory::General, "An exception occured during SaveGame", std::current_exception());
        Global<FailedSaves>().Fail(savingInfo->GetFileFullPath(), failure.what());
        TellOfFailedSave(failure.what());
    }
}

// A learner who goes on after a failed save would lose what they do from here on when the lab closes. The notice
// waits for a message of the lab that is showing, and comes back after one that is shown over it, so that the
// learner reads both and the lab's own buttons still lead on.
void Engine::TellOfFailedSave(const std::string& reason) {
    using Helpers::Extensions::StringExtensions::Localize;
    const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog();
    // A save given as the lab was taken down is heard after it: the log and the run's outcome still tell it.
    if (!dialog || _closing == Closing::TakingDown) {
        return;
    }
    const bool isNoticeShowing = IsFailedSaveNoticeShowing();
    if (!_failedSaveNotice) {
        dialog->AddHandler(Core::MessageDialog::IsVisibleProperty, {this, &Engine::OnMessageDialogVisibilityChanged});
    }
    _failedSaveNotice =
        Format(Localize("The lab goes on, but if you close it now, it cannot start again from here.\n\n{0}"), reason);
    if (isNoticeShowing || !dialog->IsVisible()) {
        ShowFailedSaveNotice();
    }
}

bool Engine::IsFailedSaveNoticeShowing() const {
    const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog();
    return dialog && dialog->IsVisible() && _shownFailedSaveNotice && dialog->GetText() == *_shownFailedSaveNotice;
}

void Engine::ShowFailedSaveNotice() {
    using Helpers::Extensions::StringExtensions::Localize;
    const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog();
    dialog->Show(Localize("Your progress was not saved"), *_failedSaveNotice, Model::Enums::MessageDialogButtons::Ok,
                 {this, [this](Model::Enums::MessageDialogButtons) { OnFailedSaveNoticeAnswered(); }});
    _shownFailedSaveNotice = dialog->GetText();
}

// After the clicks of this step, whose triggers may show the lab's next message.
void Engine::OnMessageDialogVisibilityChanged(bool isVisible) {
    if (!isVisible && _failedSaveNotice) {
        Core::DeferredCallManagement::DeferredCall::InvokeLater(0, {this, &Engine::ShowFailedSaveNoticeOnceFree});
    }
}

void Engine::ShowFailedSaveNoticeOnceFree() {
    // Whoever hears the notice again may ask the lab to close, as whoever heard it first.
    const KeptWhole telling{this};
    const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog();
    // The lab may have closed since the learner answered the message that the notice waited behind.
    if (_failedSaveNotice && dialog && !dialog->IsVisible() && _closing == Closing::Open) {
        ShowFailedSaveNotice();
    }
}

void Engine::OnFailedSaveNoticeAnswered() {
    _failedSaveNotice.reset();
    _shownFailedSaveNotice.reset();
    if (const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog()) {
        dialog->RemoveHandler(Core::MessageDialog::IsVisibleProperty,
                              {this, &Engine::OnMessageDialogVisibilityChanged});
    }
}

std::optional<std::string> Engine::GetFailedSave() {
    const auto& reasons = Global<FailedSaves>().Reasons;
    return reasons.empty() ? std::nullopt : std::optional(reasons.front().second);
}

Interfaces::ISaveController::SaveTask Engine::SavePlayHistory() {
    co_return std::nullopt;
}

void Engine::Reload() {
    Interfaces::IEngineHost::GetDefault()->ReloadEngine();
}

void Engine::FinishAutomatedTest(int exitCode, const std::string& message) {
    if (const auto host = Interfaces::IEngineHost::GetDefault()) {
        host->FinishAutomatedTest(exitCode, message);
    }
}

void Engine::OnExitCleanUp() {
    // Whoever hears of the saves that it settles may ask the lab to close.
    const KeptWhole cleaningUp{this};
    Super::OnExitCleanUp();
    if (const auto recording = GetPlayHistoryRecording()) {
        recording->Stop();
    }
}

// A lab is asked to close by whoever holds it, and also by whoever hears of something in it: the notice of a failed
// save, a message it shows in a step, a view model that its teardown deactivates. It closes once: an ask while it
// closes, or after, is that same close.
void Engine::Destroy() {
    if (_closing != Closing::Open) {
        return;
    }
    // Asked from inside a call whose rest would run on what the close takes down, such as a click, a step of the lab
    // or the telling of a save: it closes as the outermost such call is over.
    if (PostponeClose()) {
        return;
    }
    _closing = Closing::Settling;
    // The saves still on their way are heard of while the lab is whole, so that a failure is told on its dialog.
    Helpers::Serialization::SaveWriter::Settle();
    // Whatever a script throws meanwhile, the next simulation must be able to start.
    const Finally withdraw{[&] {
        if (Global<DefaultEngine>().Instance == this) {
            Global<DefaultEngine>().Instance = nullptr;
        }
        ReleaseViewModels();
    }};

    _closing = Closing::TakingDown;
    DestroyContent();
    GetLocalizationHelper()->ResetSimulationTranslations();
    Super::Destroy();
    SetupOnAccessibilityModeChanged(false);
}

// A start-up that failed may have made only some of these.
void Engine::DestroyContent() {
    if (GetAssets()) {
        for (const auto asset : GetAssets()->ToVector()) {
            if (asset->IsActive()) {
                asset->Deactivate();
            }
            if (Helpers::KelvoHelper::IsKelvoAvailable()) {
                asset->Destroy();
            }
        }
    }
    if (GetGUI()) {
        for (const auto panel : GetGUI()->ToVector()) {
            Retire(*panel);
        }
    }
    if (const auto tooltips = std::exchange(_tooltipController, nullptr)) {
        tooltips->Destroy();
    }
    Helpers::ReactionHelper::ForceDisposeTrackers();
    if (GetPlayer()) {
        Retire(*GetPlayer());
    }
}

// Content can make view models refer to each other in circles, which counting alone would never free.
void Engine::ReleaseViewModels() {
    for (const Ref<Object>& object : GetLiveObjects(GetSerial())) {
        const auto member = Cast<Interfaces::IUseEngine>(object);
        if (Is<Base>(object) && member->GetEngineRoot() == this) {
            object->ReleaseReferences();
        }
    }
}

} // namespace Zemra::Zarar::ViewModels
