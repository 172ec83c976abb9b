/*
 * Sends a play history away by one of two independent routes. SavePlayHistoryFile passes the
 * recording's model to the game state's save, with a target that CreateSavingInfo picks;
 * TryDownload serializes the engine's own history in the older form and hands it to the host page.
 * The first asks the setup's record and replay modes at each call, while the second goes by a flag
 * that Init sets from those modes and that can be toggled later. Both need Init to have run.
 */
#include "playhistory/PlayHistorySaver.h"

#include "core/Deserializer.h"
#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "foundation/host/External.h"
#include "foundation/logging/DebugHelper.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "playhistory/recording/PlayHistoryRecorder.h"
#include "playhistory/recording/RecordingHelper.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/GameState.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/library/PlayHistory.h"

namespace Zemra::Zarar::Core::PlayHistory {

const Property<bool> PlayHistorySaver::IsSavingProperty{{.Flags = Flag::NonPersistent}};

void PlayHistorySaver::Describe(TypeBuilder<PlayHistorySaver>& type) {
    type.Property("IsSaving", IsSavingProperty).Member("IsDownloadEnabled", &PlayHistorySaver::IsDownloadEnabled);
}

void PlayHistorySaver::Init(IEngine& engine, Ptr<ActionBased::IRecording> recording) {
    Super::Init();
    _engine = engine;
    _recording = recording;
    // Has to follow the assignment of _engine, which IsSendingToTolv reads. The value is a
    // starting point: later changes of the modes do not reach it.
    _isDownloadEnabled = IsSendingToTolv();
}

bool PlayHistorySaver::IsSendingToTolv() const {
    return _engine->GetSetup()->IsPlayHistoryRecordMode() && !_engine->GetSetup()->IsPlayHistoryReplayMode();
}

PlayHistorySaver::SaveTask PlayHistorySaver::SavePlayHistoryFile() {
    try {
        if (IsSendingToTolv()) {
            // SetIsSaving goes along as a callback, through which the save can update
            // IsSavingProperty.
            const SaveTask saving =
                _engine->GetGameState()->Save(CreateSavingInfo(), {this, &PlayHistorySaver::SetIsSaving});
            // Awaited inside the try, so that a failure during the save is caught here too;
            // returning the task unawaited would pass it on to the caller.
            co_return co_await saving;
        }
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::General, "An error occured during SavePlayHistoryFile", failure);
    }
    // Reached both after a failure and when the run is not to be sent, so a caller cannot tell the
    // two apart by the result.
    co_return std::nullopt;
}

bool PlayHistorySaver::TryDownload() {
    if (_isDownloadEnabled) {
        const std::string xml =
            Deserializer<Model::PlayHistoryModel>::GetSerializer().Serialize(_engine->GetPlayHistory()->GetModel());
        const std::string fileName = RecordingHelper::GetPlayHistoryName(_engine->GetSetup()->GetEngineXML());
        _engine->GetExternalCaller()->ExternalCall("Zarar.PlayHistory.Save", {fileName, xml});
    }
    // Tells whether the download was enabled, not whether the page stored the file.
    return _isDownloadEnabled;
}

Ref<ViewModels::SavingInfo> PlayHistorySaver::CreateSavingInfo() const {
    const auto paths = _engine->GetPathHelper();
    const auto info =
        Make<ViewModels::ModelSavingInfo>(paths->GetSimulationPath(""), *_recording->GetPlayHistoryModel());
    info->ServerApi = Model::Enums::Api::PlayHistorySave;
    info->IsCompressed = true;
    // The saving info's ServerApi is the key for this lookup, so it is set before. With a server
    // entry the file goes there under a descriptive name; without one it goes to SaveDirectory
    // under the recorder's own file name.
    if (_engine->GetServer()->GetServerAPI(info->ServerApi)) {
        AttachAdditionalInformationForApi(*info);
    } else {
        info->SetFilePath(paths->GetSimulationPath(SaveDirectory));
        info->FileName = PlayHistoryRecorder::GetPlayHistoryFileName(*_engine);
    }
    return info;
}

void PlayHistorySaver::AttachAdditionalInformationForApi(ViewModels::SavingInfo& info) const {
    const auto release = _engine->GetSetup()->GetReleaseInformation();
    const std::string creator = _engine->GetSetup()->GetPlayHistoryCreator().value_or("");
    info.SetFilePath("");
    // Simulation "12", release "3" and creator "ann" give "Simulation_12_release_3_ann.xml";
    // without release information the name is "Simulation_ann.xml" and both ids are sent as
    // "unknown".
    info.FileName = release ? Format(FileNameFormat, release->SimulationId, release->ReleaseId, creator)
                            : "Simulation_" + creator + ".xml";
    info.AdditionalInfos = {{"release.simulation.id", release ? release->SimulationId : "unknown"},
                            {"release.id", release ? release->ReleaseId : "unknown"},
                            {"creator", creator}};
}

} // namespace Zemra::Zarar::Core::PlayHistory
