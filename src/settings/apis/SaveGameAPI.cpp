#include "settings/apis/SaveGameAPI.h"

namespace Zemra::Zarar::Settings::APIs {

Ref<ILoadRequest> SaveGameAPI::SendSaveFile(Api serverApi, const Bytes& data,
                                            const OrderedMap<std::string, std::string>& additionalInfos,
                                            const std::string& fileName) {
    Kelvo::WebForm form;
    form.AddFile(serverApi == Api::PlayHistorySave ? "path" : "data", data, fileName);
    for (const auto& [name, value] : additionalInfos) {
        if (!value.empty()) {
            form.AddField(name, value);
        }
    }
    return Call({.Id = serverApi, .Form = std::move(form)});
}

Ref<ILoadRequest> SaveGameAPI::GetSettingsXml(std::optional<int> resumeSavePointId, std::optional<int> lastAttemptId) {
    Fields query;
    if (resumeSavePointId) {
        query.Add("resumepoint", resumeSavePointId);
    } else if (lastAttemptId) {
        query.Add("attempt", lastAttemptId);
    }
    return Call({.Id = Api::SettingsXml, .Query = query});
}

} // namespace Zemra::Zarar::Settings::APIs
