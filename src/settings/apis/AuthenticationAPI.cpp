/*
 * Builds the login and token calls and keeps the tokens that they bring. Tokens enter from the
 * server model when settings load, and later from a token endpoint's answer, which replaces the
 * access and refresh tokens in memory and in the credential store.
 */
#include "settings/apis/AuthenticationAPI.h"

#include "kit/json/Json.h"
#include "platform/system/CredentialStore.h"

namespace Zemra::Zarar::Settings::APIs {

void AuthenticationAPI::UpdateModel(ServerModel& serverModel) {
    Super::UpdateModel(serverModel);
    // Overwrites a token set earlier, with empty text when the model has none; the refresh token
    // is left as it was.
    _token = serverModel.Token.value_or("");
    _accessToken = serverModel.AccessToken.value_or("");
    if (_token.empty() && _accessToken.empty() && !serverModel.IsOffline) {
        throw Exception("Token is empty. Please specify a Token for Server in Settings.xml.");
    }
}

Ref<ILoadRequest> AuthenticationAPI::SendLogin(const std::string& email, const std::string& password) {
    return Post(Api::Login, {{"email", email}, {"password", password}});
}

Ref<ILoadRequest> AuthenticationAPI::Authenticate(const std::string& grantToken) {
    const Fields query = {
        {"client_id", GetModel().ClientId}, {"grant_type", "authorization_code"}, {"code", grantToken}};
    // The code travels in the URL, so APIControl lists "code" among the query fields to mask.
    return Call({.Id = Api::Authentication, .Query = query});
}

Ref<ILoadRequest> AuthenticationAPI::RefreshAuthentication(const std::string& refreshToken) {
    const Fields query = {
        {"client_id", GetModel().ClientId}, {"grant_type", "refresh_token"}, {"refresh_token", refreshToken}};
    return Call({.Id = Api::RefreshToken, .Query = query});
}

// APIControl calls this before it marks a refresh as answered, so that the waiting requests find
// the new tokens.
void AuthenticationAPI::SaveDataToLocalStorage(const Json& json) {
    _accessToken = ReadJsonString(json, "access_token").value_or("");
    _refreshToken = ReadJsonString(json, "refresh_token").value_or("");
    Kelvo::CredentialStore::Set("data1", _accessToken);
    Kelvo::CredentialStore::Set("data2", _refreshToken);
    Kelvo::CredentialStore::Set("data3", ReadJsonString(json, "id_token").value_or(""));
}

} // namespace Zemra::Zarar::Settings::APIs
