#pragma once

#include "kit/Kit.h"

namespace Quintor::Portix {

/// The values of a deployment: where the web API and its helpers live, the demo account of the host-embedded
/// build and its built-in catalogue. Nothing of it is built into the program. They are read from a JSON file
/// ("launcher.json" in the persistent data folder unless another is named), whose members have these names; the
/// built-in catalogue is a JSON array of records in "Catalogue" or in a file named by "CatalogueFile". The password,
/// the client credential and the tokens may instead be kept in the protected credential store (`SecretKey`).
struct LauncherSettings {
    static constexpr const char* FileName = "launcher.json";

    std::string DefaultBaseUrl;
    std::string DefaultAltBaseUrl;
    std::string TranslationServiceAPI;
    /// Base64, for the HTTP Basic authorization of the token refresh.
    std::string RefreshClientCredential;
    /// Debug sign-in tokens of the two default bases, and the refresh token of the debug record.
    std::string ACCESS_TOKEN;
    std::string CONTENT_ACCESS_TOKEN;
    std::string REFRESH_TOKEN;
    /// The production API root, and the text-to-speech service with its token.
    std::string SetupUrl;
    std::string TtsUrl;
    std::string SetupToken;
    /// The demo account of the host-embedded flow.
    std::string UserName;
    std::string Password;
    /// The rows of the built-in catalogue, as JSON simulation records.
    std::string CatalogueJson = "[]";

    bool IsConfigured() const { return !DefaultBaseUrl.empty(); }

    /// Where a secret that the file leaves empty is looked for in the protected credential store.
    static std::string SecretKey(std::string_view name);

    static LauncherSettings& Current();
    /// Reads the file; a missing one leaves everything empty. Throws for a file that is not such an object.
    static LauncherSettings& Load(std::string_view path = {});
    static void Set(LauncherSettings settings);
};

} // namespace Quintor::Portix
