/*
 * Fills one process-wide settings record from a JSON file and the protected credential store. Load
 * builds a fresh record, copies the string members through a table of names and member pointers,
 * takes the catalogue inline or from a second file, and then fills secrets that are still empty
 * from the store. Only its last step replaces the shared record, so readers of Current keep the
 * previous values until then, also when Load throws.
 */
#include "launcher/api/LauncherSettings.h"

#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"

namespace Quintor::Portix {
namespace {

struct SettingsState {
    LauncherSettings Settings;
};

/// The members of the file by name, so that a new setting is one row.
const std::vector<std::pair<std::string_view, std::string LauncherSettings::*>>& Members() {
    static const std::vector<std::pair<std::string_view, std::string LauncherSettings::*>> members = {
        {"DefaultBaseUrl", &LauncherSettings::DefaultBaseUrl},
        {"DefaultAltBaseUrl", &LauncherSettings::DefaultAltBaseUrl},
        {"TranslationServiceAPI", &LauncherSettings::TranslationServiceAPI},
        {"RefreshClientCredential", &LauncherSettings::RefreshClientCredential},
        {"ACCESS_TOKEN", &LauncherSettings::ACCESS_TOKEN},
        {"CONTENT_ACCESS_TOKEN", &LauncherSettings::CONTENT_ACCESS_TOKEN},
        {"REFRESH_TOKEN", &LauncherSettings::REFRESH_TOKEN},
        {"SetupUrl", &LauncherSettings::SetupUrl},
        {"TtsUrl", &LauncherSettings::TtsUrl},
        {"SetupToken", &LauncherSettings::SetupToken},
        {"UserName", &LauncherSettings::UserName},
        {"Password", &LauncherSettings::Password},
    };
    return members;
}

} // namespace

// The part after the slash is the member's name in the JSON file, so "Password" is kept under
// "Launcher/Password".
std::string LauncherSettings::SecretKey(std::string_view name) {
    return "Launcher/" + std::string(name);
}

LauncherSettings& LauncherSettings::Current() {
    return Global<SettingsState>().Settings;
}

void LauncherSettings::Set(LauncherSettings settings) {
    Global<SettingsState>().Settings = std::move(settings);
}

LauncherSettings& LauncherSettings::Load(std::string_view path) {
    const std::string file =
        path.empty() ? Kelvo::Application::GetPersistentDataPath() + "/" + FileName : std::string(path);
    LauncherSettings settings;
    if (File::Exists(file)) {
        const Json json = ParseJson(File::ReadAllText(file));
        // A file whose top level is an array or a string ends here, before Set, so the shared
        // settings stay as they were.
        if (!json.is_object()) {
            throw FormatException("The launcher settings in {0} are no JSON object.", file);
        }
        for (const auto& [name, member] : Members()) {
            // A name without a string value leaves the member at its default, which is empty for
            // each row of the table.
            if (const std::optional<std::string> value = ReadJsonString(json, name)) {
                settings.*member = *value;
            }
        }
        // An inline catalogue wins, and "CatalogueFile" is then not even read. With neither
        // present the text stays "[]", an empty list of records.
        if (const Json* catalogue = FindJsonMember(json, "Catalogue")) {
            settings.CatalogueJson = WriteJson(*catalogue);
        } else if (const std::optional<std::string> catalogueFile = ReadJsonString(json, "CatalogueFile")) {
            // A relative name lies beside the settings file.
            const std::string folder = file.substr(0, file.find_last_of('/') + 1);
            // For "/data/launcher.json" the folder is "/data/", so "labs.json" is read from
            // "/data/labs.json". A settings path without a slash gives an empty folder, and the
            // name is then relative to the working directory.
            settings.CatalogueJson =
                File::ReadAllText(catalogueFile->starts_with('/') ? *catalogueFile : folder + *catalogueFile);
        }
    }
    // A deployment may keep its secrets out of the file, in the protected credential store.
    for (const auto member :
         {&LauncherSettings::Password, &LauncherSettings::RefreshClientCredential, &LauncherSettings::ACCESS_TOKEN,
          &LauncherSettings::CONTENT_ACCESS_TOKEN, &LauncherSettings::REFRESH_TOKEN, &LauncherSettings::SetupToken}) {
        // Finds the row by its member pointer to recover the JSON name, so that the file and the
        // store share one spelling.
        const auto named =
            std::ranges::find(Members(), member, &std::pair<std::string_view, std::string LauncherSettings::*>::second);
        // A value from the file takes precedence over the store. This loop also runs when the file
        // is missing, so the secrets alone can come from the store.
        if ((settings.*member).empty() && named != Members().end()) {
            settings.*member = Kelvo::CredentialStore::Get(SecretKey(named->first)).value_or("");
        }
    }
    Set(std::move(settings));
    return Current();
}

} // namespace Quintor::Portix
