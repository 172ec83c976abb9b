/*
 * Moves sign-in tokens between a settings model and the credential store, as one JSON text for
 * each simulation code. MoveToStore empties the model into the store and Restore fills the gaps of
 * a freshly read model from it. When Restore returns false, the caller can turn to
 * PlayWithoutTheWeb, which changes the model for offline play.
 */
#include "settings/SettingsCredentials.h"

#include "foundation/text/StringExtensions.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "platform/system/CredentialStore.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Settings::SettingsCredentials {
namespace {

std::string KeyOf(std::string_view simulationCode) {
    // Lower case makes "ABC" and "abc" share the entry "Settings/abc".
    return "Settings/" + Text::ToLower(simulationCode);
}

std::string NameOf(const ServerAPIModel& entry) {
    // The prefix keeps an API's id from clashing with the names "Token" and "AccessToken".
    return "ServerAPI/" + entry.GetIdSerialized();
}

} // namespace

void MoveToStore(SetupModel& model, std::string_view simulationCode) {
    if (!model.Server) {
        return;
    }
    ServerModel& server = *model.Server;
    // The exchange takes a token out of the model in the same step that copies it.
    Json tokens = {{"Token", std::exchange(server.Token, std::nullopt).value_or("")},
                   {"AccessToken", std::exchange(server.AccessToken, std::nullopt).value_or("")}};
    // The exchange runs before emplace looks for the name, so the token of a repeated entry is
    // cleared from the model too, though it is not kept.
    for (const Ptr<ServerAPIModel> entry : *server.ServerAPI) {
        // Of several entries for one API, calls use the first.
        tokens.emplace(NameOf(*entry), std::exchange(entry->Token, {}));
    }
    Kelvo::CredentialStore::Set(KeyOf(simulationCode), WriteJson(tokens));
}

bool Restore(SetupModel& model, std::string_view simulationCode) {
    // An absent entry and one that is not valid JSON are treated alike.
    const std::optional<Json> tokens = TryParseJson(Kelvo::CredentialStore::Get(KeyOf(simulationCode)).value_or(""));
    if (!tokens || !model.Server) {
        // The result tells whether the store had an entry, not whether a token was filled in.
        return static_cast<bool>(tokens);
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
    return true;
}

std::optional<std::string> PlayWithoutTheWeb(SetupModel& model) {
    using Helpers::Extensions::StringExtensions::IsAbsolutePath;
    using Helpers::Extensions::StringExtensions::IsHTTP;
    using Helpers::Extensions::StringExtensions::Localize;
    if (!model.Server || model.Server->IsOffline || !Text::IsNullOrEmpty(model.Server->Token) ||
        !Text::IsNullOrEmpty(model.Server->AccessToken)) {
        return std::nullopt;
    }
    ServerModel& server = *model.Server;
    server.IsOffline = true;
    const bool isServerOnTheWeb = IsHTTP(server.Url.value_or(""));
    // The loop runs over a copy because Remove changes the list itself.
    for (const Ptr<ServerAPIModel> entry :
         std::vector<Ptr<ServerAPIModel>>(server.ServerAPI->begin(), server.ServerAPI->end())) {
        const std::string path = entry->Path.value_or("");
        // A relative path counts as a web call when the server's URL is on the web: "scores" goes
        // with an HTTP server and stays with a local one.
        if (IsHTTP(path) || (!IsAbsolutePath(path) && isServerOnTheWeb)) {
            server.ServerAPI->Remove(entry);
        }
    }
    const std::string why =
        Kelvo::CredentialStore::KeepsAcrossRuns()
            ? Localize("The sign-in that came with this lab is no longer in this computer's keyring.")
            : Localize("This computer has no keyring, so the sign-in that came with this lab lasted "
                       "only for the run that downloaded it.");
    return why + "\n\n" + Localize("The lab plays offline: what you do in it stays on this computer.");
}

void Delete(std::string_view simulationCode) {
    Kelvo::CredentialStore::Delete(KeyOf(simulationCode));
}

} // namespace Zemra::Zarar::Settings::SettingsCredentials
