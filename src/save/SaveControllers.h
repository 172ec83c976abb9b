#pragma once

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

/// Sends a save to the web API that it names.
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

    Routine GetCompletedLoadRequest(Upload upload, TaskSource<std::optional<SaveEntry>> result);
    Ref<Interfaces::ILoadRequest> StartUpload(const Upload& upload);
};

} // namespace Zemra::Zarar::Helpers::Serialization
