#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "kit/io/Bytes.h"
#include "model/Enums.h"
#include "save/ISaveController.h"

namespace Zemra::Zarar::Interfaces {
class IEngine;
class ILoadRequest;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Helpers::Serialization {

/// A save controller of one engine, which owns it.
class SaveControllerBase : public Object, public Interfaces::ISaveController {
    PLAIN_OBJECT(SaveControllerBase, Object)

public:
    void Init(Interfaces::IEngine& engine);

protected:
    Interfaces::IEngine& GetCurrentEngine() const { return *_currentEngine; }

private:
    Weak<Interfaces::IEngine> _currentEngine;
};

/// Writes a save into the player's folder. Whatever happens meanwhile, the previous save stays readable.
class LocalDiskSaveController : public SaveControllerBase {
    PLAIN_OBJECT(LocalDiskSaveController, SaveControllerBase)

public:
    static void Save(std::string_view contents, std::string_view fullFilePath);

    bool CanSave(const ViewModels::SavingInfo& savingInfo) const override;
    SaveTask Save(const ViewModels::SavingInfo& savingInfo) override;
    void GetSaveGameList(const SaveListHandler& onResult) override { onResult({}); }
};

/// Sends a save to the web API that it names. Saves go one after another, in the order they were made: the server's
/// last save is where the learner resumes, so an earlier save that needs another try must not arrive after a later one.
class ServerSaveController : public SaveControllerBase {
    PLAIN_OBJECT(ServerSaveController, SaveControllerBase)

public:
    static constexpr int MaxAttempts = 3;

    bool CanSave(const ViewModels::SavingInfo& savingInfo) const override;
    SaveTask Save(const ViewModels::SavingInfo& savingInfo) override;
    void GetSaveGameList(const SaveListHandler& onResult) override;

private:
    struct Upload {
        Model::Enums::Api ServerApi;
        Bytes Data;
        OrderedMap<std::string, std::string> AdditionalInfos;
        std::string FileName;
    };

    /// The turns of the uploads not yet ended, in the order their saves were made; shared with the uploads, which may
    /// end after the controller.
    struct UploadLine {
        std::uint64_t NextTurn = 0;
        std::set<std::uint64_t> Waiting;
    };

    Routine GetCompletedLoadRequest(Upload upload, TaskSource<std::optional<SaveEntry>> result,
                                    std::shared_ptr<UploadLine> line, std::uint64_t turn);
    Ref<Interfaces::ILoadRequest> StartUpload(const Upload& upload);

    std::shared_ptr<UploadLine> _uploads = std::make_shared<UploadLine>();
};

} // namespace Zemra::Zarar::Helpers::Serialization
