#include "settings/SettingsCredentials.h"

#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "platform/system/CredentialStore.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Settings::SettingsCredentials {
namespace {

std::string KeyOf(std::string_view simulationCode) {
    return "Settings/" + Text::ToLower(simulationCode);
}

std::string NameOf(const ServerAPIModel& entry) {
    return "ServerAPI/" + entry.GetIdSerialized();
}

} // namespace

void MoveToStore(SetupModel& model, std::string_view simulationCode) {
    if (!model.Server) {
        return;
    }
    ServerModel& server = *model.Server;
    Json tokens = {{"Token", std::exchange(server.Token, std::nullopt).value_or("")},
                   {"AccessToken", std::exchange(server.AccessToken, std::nullopt).value_or("")}};
    for (const Ptr<ServerAPIModel> entry : *server.ServerAPI) {
        // Of several entries for one API, calls use the first.
        tokens.emplace(NameOf(*entry), std::exchange(entry->Token, {}));
    }
    Kelvo::CredentialStore::Set(KeyOf(simulationCode), WriteJson(tokens));
}

void Restore(SetupModel& model, std::string_view simulationCode) {
    const std::optional<Json> tokens = TryParseJson(Kelvo::CredentialStore::Get(KeyOf(simulationCode)).value_or(""));
    if (!tokens || !model.Server) {
        return;
    }
    ServerModel& server = *model.Server;
    if (Text::IsNullOrEmpty(server.Token)) {
        server.Token = ReadJsonString(*tokens, "Token");
    }
    if (Text::IsNullOrEmpty(server.AccessToken)) {
        server.AccessToken = ReadJsonString(*tokens, "AccessToken");
    }
    for (const Ptr<ServerAPIModel> entry : *server.ServerAPI) {
        if (entry->Token.empty()) {
            entry->Token = ReadJsonString(*tokens, NameOf(*entry)).value_or("");
        }
    }
}

void Delete(std::string_view simulationCode) {
    Kelvo::CredentialStore::Delete(KeyOf(simulationCode));
}

} // namespace Zemra::Zarar::Settings::SettingsCredentials
