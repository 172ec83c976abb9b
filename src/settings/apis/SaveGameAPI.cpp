#include "settings/apis/SaveGameAPI.h"

#include "net/pipeline/UwrCoroutines.h"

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
    // The launcher waits for these settings with a learner in front of its page: a server that takes the connection
    // and never answers fails the check within the launcher's limit on a silent transfer, not an hour later.
    return Call({.Id = Api::SettingsXml,
                 .Query = query,
                 .StallLimit = static_cast<float>(Core::DataLoading::Web::UwrCoroutines::GetStallTimeout())});
}

} // namespace Zemra::Zarar::Settings::APIs
