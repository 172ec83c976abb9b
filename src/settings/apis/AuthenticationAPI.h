/*
 * Keeps three tokens as plain text fields, where empty means absent, and offers the calls that
 * obtain them. UpdateModel takes the first two from the settings; a login grant or a refresh
 * yields an answer that the caller must pass to SaveDataToLocalStorage, since the calls themselves
 * only queue a request.
 */
#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

/// Holds the learner's tokens, and gets new ones.
class AuthenticationAPI : public APIControl, public Interfaces::Server::IAuthenticationAPI {
    PLAIN_OBJECT(AuthenticationAPI, APIControl)

public:
    /// Refuses an online server without any token.
    void UpdateModel(ServerModel& serverModel) override;

    const std::string& GetToken() const override { return _token; }
    void SetToken(std::string token) override { _token = std::move(token); }
    const std::string& GetAccessToken() const override { return _accessToken; }
    // Changes the copy in memory only; the credential store is written by SaveDataToLocalStorage
    // alone.
    void SetAccessToken(std::string token) override { _accessToken = std::move(token); }
    const std::string& GetRefreshToken() const override { return _refreshToken; }
    void SetRefreshToken(std::string token) override { _refreshToken = std::move(token); }
    // Tells that a token is present, not that the server still accepts it.
    bool HasAccessToken() const override { return !_accessToken.empty(); }

    Ref<ILoadRequest> SendLogin(const std::string& email, const std::string& password) override;
    Ref<ILoadRequest> Authenticate(const std::string& grantToken) override;
    Ref<ILoadRequest> RefreshAuthentication(const std::string& refreshToken) override;
    void SaveDataToLocalStorage(const Json& json) override;
    Ref<ILoadRequest> GetNewVersion() override { return Call({.Id = Api::Version}); }

private:
    std::string _token;
    std::string _accessToken;
    std::string _refreshToken;
};

} // namespace Zemra::Zarar::Settings::APIs
