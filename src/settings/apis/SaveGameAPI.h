/*
 * Queues the upload of saves, the download of their list and the download of settings, each as one
 * call of the base.
 */
#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

/// Uploads saves, lists them, and fetches the settings with which one is resumed.
class SaveGameAPI : public APIControl, public Interfaces::Server::ISaveGameAPI {
    PLAIN_OBJECT(SaveGameAPI, APIControl)

public:
    bool CheckSaveAPI(Api api) override { return static_cast<bool>(GetServerAPI(api)); }
    Ref<ILoadRequest> SendSaveFile(Api serverApi, const Bytes& data,
                                   const OrderedMap<std::string, std::string>& additionalInfos,
                                   const std::string& fileName) override;
    Ref<ILoadRequest> GetSaveGameList() override { return Call({.Id = Api::SaveGame}); }
    // A resume point wins over an attempt when both are given. The default arguments stand on the
    // interface only, so a call through this class must pass both.
    Ref<ILoadRequest> GetSettingsXml(std::optional<int> resumeSavePointId, std::optional<int> lastAttemptId) override;
};

} // namespace Zemra::Zarar::Settings::APIs
