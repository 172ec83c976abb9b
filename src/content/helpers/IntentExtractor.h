#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// Reads the deep link with which the application was opened: a one-time grant token, the authentication service
/// and the settings document. Parsing never throws; `ErrorMessage` is none for a valid link.
class IntentExtractor {
public:
    /// The link host inside the prefix is a setting of the build.
    static std::string GetScheme();
    static void SetLinkHost(std::string host);
    /// Where the platform's bridge hands over the link data of the launch intent; none without one.
    static void SetIntentSource(std::function<std::optional<std::string>()> source);

    IntentExtractor();

    static std::optional<std::string> GetIntentUri();
    void ExtractData(const std::optional<std::string>& data);
    void ClearGrantToken() { GrantToken.reset(); }
    static std::string GetRightSide(std::string_view part);

    bool HasIntent = false;
    std::optional<std::string> ErrorMessage;
    std::optional<std::string> GrantToken;
    std::optional<std::string> AuthUrl;
    std::optional<std::string> SettingsUrl;
    std::optional<std::string> IntentUri;
};

/// The keys under which the sign-in values are stored; the first three in the protected credential store.
struct TokenKey {
    static constexpr const char* AccessToken = "data1";
    static constexpr const char* RefreshToken = "data2";
    static constexpr const char* IdToken = "data3";
    static constexpr const char* AuthUrl = "data4";
    static constexpr const char* SettingsUrl = "data5";
};

/// The passwords of the Android signing configuration, part of the build settings; the application never reads them.
struct AndroidKey {
    std::string KeyStorePassword;
    std::string KeyAliasPassword;
};

/// The tablet guide alert that a task shows and the voice speaks.
struct InstructionMessage {
    static constexpr const char* KivtabGuideAlertMessage = "Click on the Kivtab for more information.";
    static constexpr const char* KivtabGuideAlertMessageVR =
        "Click the app button to raise your Kivtab for more information.";
};

} // namespace Zemra::Zarar::Helpers
