/*
 * Keeps the learner's language in PlayerPrefs as a name and a code, and carries it to the menu,
 * the simulations and the setup. The table of offered languages arrives as a reply; ChangeLanguage
 * finds the code of a name in it, stores both and switches the LocalizationHelper. Menu and
 * catalogue texts are requested separately, each with one pending callback, and both replies end
 * in OnTranslationsReceived. A simulation takes the chosen language only if its record lists it: a
 * download then falls back to the default language, and an existing settings file is left as it
 * is.
 */
#include "launcher/api/LanguageManager.h"

#include "content/portix/Context.h"
#include "content/portix/EnvironmentMediator.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/translations/PortixMenuStrings.h"
#include "localization/LocalizationHelper.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"

namespace Portix::Menu::Scripts::Translations {

// Both halves are needed: the key to look a text up and a label that still exists to show it.
bool TextMenuTranslation::IsInitialized() const {
    return !Key.empty() && TextComponent.Get();
}

} // namespace Portix::Menu::Scripts::Translations

namespace Portix::Menu::Scripts::DataAndAPI {
namespace {

using Zemra::Zarar::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace StringExtensions = Zemra::Zarar::Helpers::Extensions::StringExtensions;
using Quintor::Portix::Menu::Scripts::DataAndAPI::DataController;
using Quintor::Portix::Menu::Scripts::DataAndAPI::Simulation;

// Shared by the static accessors, so debug mode can be set before a LanguageManager exists.
struct LanguageState {
    bool IsDebugMode = false;
};

// Without a scene root the session counts as production, which leaves Danish out of
// GetAllLanguages.
bool IsProductionSession() {
    const Ptr<Quintor::Portix::Menu::Scripts::PortixScene> root =
        Quintor::Portix::Menu::Scripts::PortixScene::Instance();
    return !root || root->IsProductionSession();
}

/// The first two letters, ignoring case.
bool SameLanguage(std::string_view left, std::string_view right) {
    // The region does not count: "en_IN" and "en_US" match on "en". A code of fewer than two
    // letters matches nothing, not even itself.
    return left.size() >= 2 && right.size() >= 2 && Text::EqualsIgnoreCase(left.substr(0, 2), right.substr(0, 2));
}

/// The name of the desktop's language, as the platform reads it from the locale; empty where it is none of these.
std::string SystemLanguageName() {
    // The names must be spelled as in GetAllLanguages, because the result is looked up by name in
    // the language table.
    static const std::vector<std::pair<std::string_view, std::string_view>> names = {
        {"en", "English"}, {"zh", "Chinese"},    {"ko", "Korean"}, {"ja", "Japanese"},
        {"es", "Spanish"}, {"pt", "Portuguese"}, {"da", "Danish"}, {"de", "German"}};
    const std::string code = Kelvo::SystemInfo::ReadLanguage();
    for (const auto& [prefix, name] : names) {
        // Compared as a whole, so only the bare two-letter code is recognised; "de" gives
        // "German", "de_DE" gives an empty name.
        if (code == prefix) {
            return std::string(name);
        }
    }
    return {};
}

} // namespace

void LanguageManager::Describe(TypeBuilder<LanguageManager>& type) {
    type.Member("CurrentLanguage", &LanguageManager::GetCurrentLanguage)
        .Member("CurrentLanguageCode", &LanguageManager::GetCurrentLanguageCode)
        .Member("IsLanguageSet", &LanguageManager::IsLanguageSet);
}

bool LanguageManager::IsDebugMode() {
    return Global<LanguageState>().IsDebugMode;
}

void LanguageManager::SetDebugMode(bool value) {
    Global<LanguageState>().IsDebugMode = value;
}

// A choice stored under the earlier default name is read as the present default, so that it can be
// found in the language table. The stored value itself is not changed.
std::string LanguageManager::GetCurrentLanguage() const {
    const std::string name = Kelvo::PlayerPrefs::GetString(LanguageNameKey, DefaultLanguageName);
    return name == EarlierDefaultLanguageName ? DefaultLanguageName : name;
}

// Stores the name only. The code has a key of its own, so set both together or the menu and the
// simulations would disagree about the language.
void LanguageManager::SetCurrentLanguage(const std::string& name) {
    Kelvo::PlayerPrefs::SetString(LanguageNameKey, name);
}

std::string LanguageManager::GetCurrentLanguageCode() const {
    return Kelvo::PlayerPrefs::GetString(LanguageCodeKey, DefaultLanguageCode);
}

void LanguageManager::SetCurrentLanguageCode(const std::string& code) {
    Kelvo::PlayerPrefs::SetString(LanguageCodeKey, code);
}

// Tells a real choice from the defaults that the getters return when nothing is stored. A name
// without a code, or the reverse, does not count as a choice.
bool LanguageManager::IsLanguageSet() const {
    return Kelvo::PlayerPrefs::HasKey(LanguageNameKey) && Kelvo::PlayerPrefs::HasKey(LanguageCodeKey);
}

// Maps display names to codes. The default language and "English" are separate rows with different
// regions, "en_IN" and "en_US"; testing sessions also get Danish.
LanguageManager::LanguageTable LanguageManager::GetAllLanguages() {
    if (IsProductionSession()) {
        // German, which the sample lab is translated to, as the testing table has it.
        return {{DefaultLanguageName, "en_IN"}, {"English", "en_US"}, {"Chinese", "zh_CN"},    {"Korean", "ko_KR"},
                {"Japanese", "ja_JP"},          {"Spanish", "es_ES"}, {"Portuguese", "pt_BR"}, {"German", "de_DE"}};
    }
    return {{DefaultLanguageName, "en_IN"}, {"English", "en_US"},    {"Danish", "da_DK"},
            {"Chinese", "zh_CN"},           {"Korean", "ko_KR"},     {"Japanese", "ja_JP"},
            {"Spanish", "es_ES"},           {"Portuguese", "pt_BR"}, {"German", "de_DE"}};
}

// The function installed at the end captures nothing and asks Instance() at each call, so a
// download gets the language chosen at that moment, not the one at start.
void LanguageManager::OnStart() {
    Quintor::Portix::Menu::Scripts::DataAndAPI::APIResponseHandler& responses =
        Quintor::Portix::Menu::Scripts::DataAndAPI::APIResponseHandler::Instance();
    responses.AddListenerGetAllLanguagesResponseData({this, &LanguageManager::OnReceivedAllLanguages});
    responses.AddListenerForGetTranslationsResponseData({this, &LanguageManager::OnTranslationsReceived});
    // Tells OnDestroy that the listeners were really added; a component destroyed before its start
    // has none to remove.
    _isListening = true;
    // Downloads take the language of each simulation from here.
    Zemra::Zarar::Components::Portix::EnvironmentMediator::SetDefaultLanguageFunction(
        [](const std::string& engineXmlName) { return Instance().GetSimulationLanguageCode(engineXmlName); });
}

void LanguageManager::OnDestroy() {
    using Quintor::Portix::Menu::Scripts::DataAndAPI::APIResponseHandler;
    // The response handler may already be gone, and its listeners with it.
    if (!_isListening || !APIResponseHandler::HasInstance()) {
        return;
    }
    APIResponseHandler& responses = APIResponseHandler::Instance();
    responses.RemoveListenerForGetAllLanguagesResponseData({this, &LanguageManager::OnReceivedAllLanguages});
    responses.RemoveListenerForGetTranslationsResponseData({this, &LanguageManager::OnTranslationsReceived});
}

void LanguageManager::ChangeLanguage(const std::string& name) {
    // Until the server's table arrives, only the default language and "English" can be chosen;
    // OnReceivedAllLanguages later replaces this stand-by table.
    if (!AllSupportedLanguages) {
        AllSupportedLanguages = LanguageTable{{DefaultLanguageName, DefaultLanguageCode}, {"English", "en_US"}};
    }
    const std::string* code = AllSupportedLanguages->Find(name);
    // An unknown name changes nothing. Before the table arrives "German" is refused and the old
    // language stays; afterwards it is found and "de_DE" is stored.
    if (name.empty() || !code) {
        return;
    }
    SetCurrentLanguage(name);
    SetCurrentLanguageCode(*code);
    SetLocalizationHelperLanguage(*code);
}

// False as long as there is no table, and for a desktop language that SystemLanguageName does not
// know.
bool LanguageManager::OffersTheSystemLanguage() const {
    return AllSupportedLanguages && AllSupportedLanguages->Find(SystemLanguageName());
}

// Takes the desktop's language if the table offers it: "ja" becomes "Japanese" and is stored with
// "ja_JP", while "fr" has no name here and gives the default. Only the stored choice changes; the
// LocalizationHelper is not switched.
void LanguageManager::SetDefaultLanguage() {
    const std::string name = SystemLanguageName();
    if (const std::string* code = AllSupportedLanguages ? AllSupportedLanguages->Find(name) : nullptr) {
        SetCurrentLanguage(name);
        SetCurrentLanguageCode(*code);
    } else {
        SetCurrentLanguage(DefaultLanguageName);
        SetCurrentLanguageCode(DefaultLanguageCode);
    }
}

void LanguageManager::SetLocalizationHelperLanguage(const std::string& code) {
    using Zemra::Zarar::Helpers::LocalizationHelper;
    Ptr<LocalizationHelper> helper = _localizationHelper.Get();
    // An existing default helper is preferred. One made here is installed as the default, so that
    // others who ask for the default share it and follow later language changes.
    if (!helper) {
        helper = LocalizationHelper::GetDefault();
        if (!helper) {
            const Ref<LocalizationHelper> made = Make<LocalizationHelper>(code, true);
            LocalizationHelper::SetDefault(made);
            helper = made;
        }
        _localizationHelper = helper;
    }
    helper->SetLanguageCode(code);
}

// The code is looked up in the new table by the stored name, so the helper follows the server's
// table rather than the stored code. With no stored choice, or a name that is missing from the
// table, the helper stays as it was.
void LanguageManager::OnReceivedAllLanguages(const LanguageTable& table) {
    AllSupportedLanguages = table;
    if (IsLanguageSet()) {
        if (const std::string* code = table.Find(GetCurrentLanguage())) {
            SetLocalizationHelperLanguage(*code);
        }
    }
    // Raised in every case, also when no language has been chosen yet.
    AllLanguagesReceived();
}

// A simulation without a record or without a language list counts as not supporting the language.
// Otherwise one entry of the same language is enough, whatever its region: a listed "en_US"
// supports a current "en_IN".
bool LanguageManager::SupportsCurrentLanguage(const SimulationObject& simulationObject) const {
    const Ptr<Simulation> record = simulationObject.SimulationData;
    if (!record || !record->translation_whitelist) {
        return false;
    }
    const std::string current = GetCurrentLanguageCode();
    return std::ranges::any_of(*record->translation_whitelist,
                               [&](const auto& language) { return SameLanguage(language.code, current); });
}

Ptr<SimulationObject> LanguageManager::GetSimulationObject(std::string_view simName) const {
    return DataController::Instance().FindSimulationObject(simName);
}

// True only while the language is neither supported nor already confirmed by the learner. An
// unknown simulation gives false, so no notice is shown for it.
bool LanguageManager::ShouldShowLanguageNotSupported(std::string_view simName) const {
    const Ptr<SimulationObject> object = GetSimulationObject(simName);
    if (!object) {
        DebugHelper::LogWarning(LogCategory::Platform, "Simulation object not found for " + std::string(simName) + ".");
        return false;
    }
    return !SupportsCurrentLanguage(*object) && !IsNotSupportedLanguageConfirmed(*object);
}

// Confirmations are compared by the full code, unlike support. Confirming "ko_KR" does not silence
// the notice after a change to "ja_JP".
bool LanguageManager::IsNotSupportedLanguageConfirmed(const SimulationObject& simulationObject) const {
    return std::ranges::find(simulationObject.ConfirmedNotSupportedLanguageCodes, GetCurrentLanguageCode()) !=
           simulationObject.ConfirmedNotSupportedLanguageCodes.end();
}

void LanguageManager::ConfirmCurrentLanguageAsNotSupported(std::string_view simName) {
    const Ptr<SimulationObject> object = GetSimulationObject(simName);
    if (!object) {
        DebugHelper::LogWarning(LogCategory::Platform, "Simulation object not found for " + std::string(simName) +
                                                           ". Confirmed language not set");
        return;
    }
    // Keeps the list free of duplicates when the learner confirms the same language again.
    if (!IsNotSupportedLanguageConfirmed(*object)) {
        object->ConfirmedNotSupportedLanguageCodes.push_back(GetCurrentLanguageCode());
    }
}

// Called when a download needs its language. The engine document name is matched ignoring case
// among the created components. With "ja_JP" chosen and only "en_US" listed, the result is the
// default code, as it is for a document that no component has.
std::string LanguageManager::GetSimulationLanguageCode(std::string_view engineXmlName) const {
    for (const Ref<SimulationObject>& object : DataController::Instance().CreatedSimulationObjects) {
        if (Text::EqualsIgnoreCase(object->EngineXmlName, engineXmlName)) {
            return SupportsCurrentLanguage(*object) ? GetCurrentLanguageCode() : DefaultLanguageCode;
        }
    }
    return DefaultLanguageCode;
}

// Writes the chosen language into the settings file of a simulation in the local data folder.
void LanguageManager::SetSimulationLanguage(const SimulationObject& simulationObject) {
    // Also guarantees a record: SupportsCurrentLanguage is false without one, and SimulationData
    // is dereferenced below.
    if (!SupportsCurrentLanguage(simulationObject)) {
        return;
    }
    // The caller does not learn of a failure: a standard exception from checking the code,
    // reading, parsing or writing is logged, and the method returns normally.
    try {
        // The code comes from the catalogue, so it must name a folder of its own.
        const std::string code = Zemra::Zarar::Components::Portix::Context::CheckedSimulationCode(
            simulationObject.SimulationData->engine_xml);
        const std::string path = Kelvo::Application::GetPersistentDataPath() + "/" + code + "/" + SettingsFile;
        XmlDocument document = XmlDocument::Parse(File::ReadAllText(path));
        const std::string current = GetCurrentLanguageCode();
        const std::string* language = document.GetRoot().FindAttribute(LanguageAttribute);
        // The file is left untouched when it already has this language. A root without the
        // attribute goes on and receives it.
        if (language && *language == current) {
            return;
        }
        document.GetRoot().SetAttribute(LanguageAttribute, current);
        File::WriteAtomically(path, document.ToString());
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, "The language of the simulation could not be set.", failure);
    }
}

// The stored callback doubles as the mark of a pending request. A second call before the reply is
// refused, and its callback is dropped without being called.
void LanguageManager::RequestMenuTranslations(std::function<void()> callback) {
    if (_menuTranslationsReceived) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                "Requesting menu translations while another request is undergoing");
        return;
    }
    // Stored before the request goes out, so that the reply finds it however soon it comes.
    _menuTranslationsReceived = std::move(callback);
    Quintor::Portix::Menu::Scripts::DataAndAPI::APIHandler::Instance().IssueTranslationsRequest(
        GetAllKeys(), GetCurrentLanguageCode(), MenusTranslationsSlug);
}

void LanguageManager::RequestCatalogTranslations(std::function<void()> callback) {
    // Has its own slot, so a catalogue request and a menu request may be pending at the same time.
    if (_catalogTranslationsReceived) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                "Requesting catalog translations while another request is undergoing");
        return;
    }
    _catalogTranslationsReceived = std::move(callback);
    std::vector<std::string> keys;
    // Sends each text once: ten simulations in "Biology" add that category a single time. Empty
    // texts are left out, such as a description whose own reply has not come yet.
    const auto add = [&keys](const std::string& text) {
        if (!text.empty() && std::ranges::find(keys, text) == keys.end()) {
            keys.push_back(text);
        }
    };
    // Goes through the shown list only, so simulations that demo mode hides are not sent for
    // translation.
    for (const Ref<Simulation>& simulation : DataController::Instance().ActiveSimulationsArr) {
        add(simulation->category);
        add(simulation->name);
        add(simulation->short_description);
        add(simulation->description);
    }
    Quintor::Portix::Menu::Scripts::DataAndAPI::APIHandler::Instance().IssueTranslationsRequest(
        keys, GetCurrentLanguageCode(), CategoryTranslationsSlug);
}

// Joins the keys of the menu labels with the fixed menu strings, each once and in order of first
// appearance. Entries of AllMenuTexts that hold nothing are skipped.
std::vector<std::string> LanguageManager::GetAllKeys() const {
    std::vector<std::string> keys;
    const auto add = [&keys](std::string_view text) {
        if (std::ranges::find(keys, text) == keys.end()) {
            keys.emplace_back(text);
        }
    };
    for (const std::optional<Translations::TextMenuTranslation>& entry : AllMenuTexts) {
        if (entry) {
            add(entry->Key);
        }
    }
    for (const std::string_view text : Translations::PortixMenuStrings::All()) {
        add(text);
    }
    return keys;
}

// The table in the reply is not used here; labels get their text through Localize.
void LanguageManager::OnTranslationsReceived(const LanguageTable&, const std::string& slug, const std::string& error) {
    // Only the requests pending when the reply came are complete: a callback may ask for translations again.
    const bool isMenuReply = !error.empty() || slug == MenusTranslationsSlug;
    // An error counts as the reply to both requests, whatever its slug, so neither slot stays
    // occupied and blocks later requests. Without an error only the request with the matching slug
    // is completed.
    const bool isCatalogReply = !error.empty() || slug == CategoryTranslationsSlug;
    const std::function<void()> menuCallback =
        isMenuReply ? std::exchange(_menuTranslationsReceived, nullptr) : nullptr;
    const std::function<void()> catalogCallback =
        isCatalogReply ? std::exchange(_catalogTranslationsReceived, nullptr) : nullptr;
    // The labels are set before the callbacks run, so a menu callback already finds them up to
    // date. This also happens after an error.
    if (isMenuReply) {
        TranslateStaticKeys();
    }
    if (menuCallback) {
        menuCallback();
    }
    if (catalogCallback) {
        catalogCallback();
    }
}

// A missing entry or a lost label is logged and the loop goes on, so one broken reference does not
// leave the rest untranslated.
void LanguageManager::TranslateStaticKeys() {
    const std::string lost =
        "Menu item reference lost. Please check LanguageManager GO for missing drag/drop reference. Index : ";
    for (std::size_t index = 0; index < AllMenuTexts.size(); ++index) {
        const std::optional<Translations::TextMenuTranslation>& entry = AllMenuTexts[index];
        if (!entry) {
            DebugHelper::LogWarning(LogCategory::Platform, lost + "Unknown");
        } else if (const Ptr<Kelvo::UILabel> label = entry->TextComponent.Get()) {
            // Starts from the key, not from the text now on the label, so the menu can be
            // translated again after each change of language.
            label->SetText(StringExtensions::Localize(entry->Key));
        } else {
            DebugHelper::LogWarning(LogCategory::Platform, lost + std::to_string(index));
        }
    }
}

// Hands the current language and the launcher's server settings to a setup.
void LanguageManager::UpdateSetupLanguage(Zemra::Zarar::Settings::Setup& setup) {
    using namespace Zemra::Zarar::Settings;
    const Quintor::Portix::LauncherSettings& settings = Quintor::Portix::LauncherSettings::Current();
    const Ref<SetupModel> model = Make<SetupModel>();
    model->Language = GetCurrentLanguageCode();
    // The model with the language is in place before LoadServer starts, so the load already finds
    // it.
    setup.SetModel(*model);
    const Ref<ServerModel> server = Make<ServerModel>();
    server->Url = settings.SetupUrl;
    server->Token = settings.SetupToken;
    const Ref<ServerAPIModel> tts = Make<ServerAPIModel>();
    tts->Id = Zemra::Zarar::Model::Enums::Api::Tts;
    tts->CatchError = true;
    tts->Path = settings.TtsUrl;
    // The speech entry must be added before the server is handed over in the call below.
    server->ServerAPI->Add(tts);
    setup.LoadServer(this, server);
}

} // namespace Portix::Menu::Scripts::DataAndAPI
