/*
 * Stores a serialized simulation either as a file on disk or as an upload, and reports the end of
 * a save through a task. Both ways ask CanSave first, and a refusal completes the task with no
 * entry. The disk way hands path and text to SaveWriter and completes the task from its callback.
 * The server way starts a coroutine that waits for its turn, makes up to MaxAttempts tries and
 * completes the task from the answer. Init must come first, because both CanSave methods and the
 * uploads reach everything else through the engine it sets.
 */
#include "save/SaveControllers.h"

#include "engine/IEngine.h"
#include "foundation/files/FileIoHelper.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/json/Json.h"
#include "net/http/WebRequest.h"
#include "save/SaveWriter.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/SavingInfo.h"

namespace Zemra::Zarar::Helpers::Serialization {
namespace {

using ViewModels::SavingInfo;
using SaveSource = TaskSource<std::optional<SaveEntry>>;

// Both CanSave and Save of the disk controller take the path from here, so the path that is judged
// is the one that is written.
std::string GetSaveUrl(const SavingInfo& savingInfo) {
    return WWWLoaderHelper::Default().GenerateSaveGamePath(savingInfo.GetFileFullPath());
}

// Logs before it completes the task, so the entry is in the log before any code that awaits the
// save reacts to the failure.
void FailServerSave(const SaveSource& result, const std::exception_ptr& failure) {
    DebugHelper::LogError(LogCategory::General, "ServerSaveController: an error occured while saving.", failure);
    result.SetException(failure);
}

void CompleteServerSave(const SaveSource& result, ILoadRequest& request) {
    try {
        result.SetResult(SaveEntry::FromJson(ParseJson(request.GetResultAsText())));
    } catch (const FormatException&) {
        FailServerSave(result, std::current_exception());
    }
}

// Serves both the request that is already finished and the one that ends later. The error is
// checked before the text, which is parsed only for a request that succeeded.
std::vector<SaveEntry> ReadSaveList(ILoadRequest& request) {
    if (request.HasError()) {
        DebugHelper::LogError(LogCategory::General, Format("Cannot get savegame list: {0}", request.GetError()),
                              Exception("Cannot get savegame"));
        return {};
    }
    try {
        std::vector<SaveEntry> entries;
        // A bare value such as `null` or `5` is valid JSON but holds no entries, so it gives an
        // empty list without a log entry.
        if (const Json root = ParseJson(request.GetResultAsText()); root.is_structured()) {
            std::ranges::transform(root, std::back_inserter(entries), SaveEntry::FromJson);
        }
        return entries;
    } catch (const FormatException&) {
        DebugHelper::LogError(LogCategory::General, "Savegame list is not in JSON format");
        return {};
    }
}

} // namespace

void SaveControllerBase::Init(IEngine& engine) {
    Super::Init();
    // Held weakly because the engine owns this controller; an owning reference would keep both
    // alive in a cycle.
    _currentEngine = engine;
}

void LocalDiskSaveController::Save(std::string_view contents, std::string_view fullFilePath) {
    FileIoHelper::Default().SaveTextData(contents, fullFilePath);
}

bool LocalDiskSaveController::CanSave(const SavingInfo& savingInfo) const {
    return !GetCurrentEngine().GetSetup()->IsZSpaceMode() && PathHelper::IsLocalPath(GetSaveUrl(savingInfo));
}

// The file is written while the lab goes on, and the task ends once it is on disk: a task that ended before would
// tell of a save that may still fail.
LocalDiskSaveController::SaveTask LocalDiskSaveController::Save(const SavingInfo& savingInfo) {
    // Copies of the source complete the same task, so the callback below can hold one after this
    // method has returned.
    const SaveSource result;
    try {
        if (!CanSave(savingInfo)) {
            result.SetResult(std::nullopt);
            return result.GetTask();
        }
        std::string path = Kelvo::WebRequest::ToLocalPath(GetSaveUrl(savingInfo));
        DebugHelper::Log(LogCategory::General, "SaveAsync In Progress...");
        // The text is shared rather than copied, and the writing thread reads it in place. The
        // call itself can block while MostWaiting saves are queued. The callback runs on the main
        // thread, from SaveWriter's Deliver.
        SaveWriter::Write(std::move(path), savingInfo.GetModelSerializedShared(), [result](std::exception_ptr failure) {
            if (failure) {
                result.SetException(std::move(failure));
            } else {
                // An entry with empty fields still differs from `nullopt`: the first means stored,
                // the second declined.
                result.SetResult(SaveEntry{});
            }
        });
    } catch (...) {
        result.SetException(std::current_exception());
    }
    return result.GetTask();
}

bool ServerSaveController::CanSave(const SavingInfo& savingInfo) const {
    return GetCurrentEngine().GetServer()->GetSaveGame().CheckSaveAPI(savingInfo.ServerApi);
}

ServerSaveController::SaveTask ServerSaveController::Save(const SavingInfo& savingInfo) {
    const SaveSource result;
    if (CanSave(savingInfo)) {
        // The coroutine can outlive `savingInfo`, so everything that a later try needs is gathered
        // here first.
        Upload upload{savingInfo.ServerApi, savingInfo.GetModelSerializedInBytes(), savingInfo.AdditionalInfos,
                      savingInfo.FileName};
        // Drawn by the call itself, so the numbers follow the order of the Save calls: the first
        // gets 0, the next 1.
        const std::uint64_t turn = _uploads->NextTurn++;
        GetCurrentEngine().GetCoroutineManager()->StartCoroutine(
            GetCompletedLoadRequest(std::move(upload), result, _uploads, turn));
    } else {
        result.SetResult(std::nullopt);
    }
    return result.GetTask();
}

// The parameters are taken by value because the coroutine keeps them in its frame across each
// `co_yield`; references to Save's locals would dangle once Save returns.
Routine ServerSaveController::GetCompletedLoadRequest(Upload upload, SaveSource result,
                                                      std::shared_ptr<UploadLine> line, std::uint64_t turn) {
    line->Waiting.insert(turn);
    // However this upload ends, the next one may go. One that ends with its engine, before the server has answered,
    // is told, since nobody waits for it any more.
    const Finally leaveTheLine{[line, turn, result] {
        line->Waiting.erase(turn);
        if (!result.GetTask().IsCompleted()) {
            DebugHelper::LogWarning(LogCategory::General, "The simulation ended before its save reached the server, "
                                                          "so the server may not have the progress of that save.");
        }
    }};
    // The lowest number goes first: with 3, 4 and 5 waiting, 4 and 5 yield each frame until 3 has
    // left. The set cannot be empty here, since this upload's own turn stays in it until the guard
    // above removes it.
    while (*line->Waiting.begin() != turn) {
        co_yield NextFrame;
    }
    std::exception_ptr failure;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        Ref<ILoadRequest> request;
        try {
            request = StartUpload(upload);
        } catch (...) {
            failure = std::current_exception();
            DebugHelper::LogError(LogCategory::General, "An error occured while creating save request.", failure);
        }
        // Empty only after a caught exception, since StartUpload throws rather than return null.
        // The pause uses up this try and also holds back the uploads behind it.
        if (!request) {
            co_yield WaitForSeconds{1};
            continue;
        }
        // A caught failure stays incomplete until the learner's retry has gone through.
        while (!request->IsCompleted()) {
            co_yield NextFrame;
        }
        // A request without an error ends the tries whatever its text holds. An answer that is not
        // JSON fails the task, but the save is not sent a second time.
        if (!request->HasError()) {
            CompleteServerSave(result, *request);
            co_return;
        }
        const std::string message = Format("Cannot save game. Error message: {0}", request->GetError());
        failure = std::make_exception_ptr(PlatformException(message, request->GetErrorAsException()));
    }
    // Reached once all tries have failed. Each failed try sets `failure`, so the task carries the
    // last one.
    FailServerSave(result, failure);
}

Ref<ILoadRequest> ServerSaveController::StartUpload(const Upload& upload) {
    Ref<ILoadRequest> request = GetCurrentEngine().GetServer()->GetSaveGame().SendSaveFile(
        upload.ServerApi, upload.Data, upload.AdditionalInfos, upload.FileName);
    // Throwing makes a null request count as a failed try, which the loop in
    // GetCompletedLoadRequest catches and repeats.
    if (!request) {
        throw PlatformException("Engine.Default.Server.SaveGame.SendSaveFile cannot return null!");
    }
    return request;
}

void ServerSaveController::GetSaveGameList(const SaveListHandler& onResult) {
    const Ref<ILoadRequest> request = GetCurrentEngine().GetServer()->GetSaveGame().GetSaveGameList();
    if (!request) {
        // `onResult` can run before this method returns, here and for a request that has already
        // completed.
        onResult({});
    } else if (request->IsCompleted()) {
        onResult(ReadSaveList(*request));
    } else {
        // Captures a copy of `onResult`, because the caller's reference may be gone when the
        // download ends.
        request->DownloadCompleted += {this, [onResult](ILoadRequest& finished) { onResult(ReadSaveList(finished)); }};
    }
}

} // namespace Zemra::Zarar::Helpers::Serialization
