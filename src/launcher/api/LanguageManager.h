#pragma once

#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UILabel;
}

namespace Zemra::Zarar::Helpers {
class LocalizationHelper;
}

namespace Zemra::Zarar::Settings {
class Setup;
}

namespace Quintor::Portix::Menu::Scripts {
class SimulationObject;
}

namespace Portix::Menu::Scripts::Interfaces {

/// What the menu's voice-over components need of the launcher's language.
class ILanguageManager {
public:
    virtual ~ILanguageManager() = default;

    virtual std::string GetCurrentLanguage() const = 0;
    virtual std::string GetCurrentLanguageCode() const = 0;
    virtual void UpdateSetupLanguage(Zemra::Zarar::Settings::Setup& setup) = 0;
};

} // namespace Portix::Menu::Scripts::Interfaces

namespace Portix::Menu::Scripts::Translations {

/// A fixed text of the menu and its key, which is also its English text.
struct TextMenuTranslation {
    std::string Key;
    Weak<Kelvo::UILabel> TextComponent;

    bool IsInitialized() const;
};

} // namespace Portix::Menu::Scripts::Translations

namespace Portix::Menu::Scripts::DataAndAPI {

using Quintor::Portix::Menu::Scripts::SimulationObject;

/// The launcher's language: the chosen name and code, kept across runs; the languages offered; whether a
/// simulation is translated into it; the translations of the menu's and the catalogue's texts; and the language
/// of a downloaded simulation's settings.
class LanguageManager : public Kelvo::Component,
                        public Quintor::Portix::Menu::Scripts::KelvoBehaviourSingleton<LanguageManager>,
                        public Interfaces::ILanguageManager {
    OBJECT(LanguageManager, Kelvo::Component)

public:
    using LanguageTable = OrderedMap<std::string, std::string>;

    /// The name of Indian English in the tables of languages, so that the language a launcher starts in is one of
    /// those it lists.
    static constexpr const char* DefaultLanguageName = "English India";
    /// What earlier versions stored for it, read as the default.
    static constexpr const char* EarlierDefaultLanguageName = "English Indian";
    static constexpr const char* DefaultLanguageCode = "en_IN";
    static constexpr const char* LanguageNameKey = "LanguageName";
    static constexpr const char* LanguageCodeKey = "LanguageCode";
    static constexpr const char* SettingsFile = "Settings.xml";
    static constexpr const char* LanguageAttribute = "Language";
    static constexpr const char* MenusTranslationsSlug = "CommonStrings";
    static constexpr const char* CategoryTranslationsSlug = "Catalog";

    static bool IsDebugMode();
    static void SetDebugMode(bool value);

    std::string GetCurrentLanguage() const override;
    void SetCurrentLanguage(const std::string& name);
    std::string GetCurrentLanguageCode() const override;
    void SetCurrentLanguageCode(const std::string& code);
    bool IsLanguageSet() const;

    static LanguageTable GetAllLanguages();
    void ChangeLanguage(const std::string& name);
    void SetDefaultLanguage();
    /// Whether the language of the desktop, as `SetDefaultLanguage` reads it, is one of those offered.
    bool OffersTheSystemLanguage() const;
    void SetLocalizationHelperLanguage(const std::string& code);

    bool SupportsCurrentLanguage(const SimulationObject& simulationObject) const;
    bool ShouldShowLanguageNotSupported(std::string_view simName) const;
    bool IsNotSupportedLanguageConfirmed(const SimulationObject& simulationObject) const;
    void ConfirmCurrentLanguageAsNotSupported(std::string_view simName);
    Ptr<SimulationObject> GetSimulationObject(std::string_view simName) const;
    /// "en_IN" for a name that has no simulation object.
    std::string GetSimulationLanguageCode(std::string_view engineXmlName) const;
    /// A missing or malformed settings file is logged and left alone.
    void SetSimulationLanguage(const SimulationObject& simulationObject);

    void RequestMenuTranslations(std::function<void()> callback);
    void RequestCatalogTranslations(std::function<void()> callback);
    std::vector<std::string> GetAllKeys() const;
    void TranslateStaticKeys();

    void UpdateSetupLanguage(Zemra::Zarar::Settings::Setup& setup) override;

    void OnReceivedAllLanguages(const LanguageTable& table);
    void OnTranslationsReceived(const LanguageTable& table, const std::string& slug, const std::string& error);

    std::optional<LanguageTable> AllSupportedLanguages;
    std::vector<std::optional<Translations::TextMenuTranslation>> AllMenuTexts;
    Event<> AllLanguagesReceived;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Weak<Zemra::Zarar::Helpers::LocalizationHelper> _localizationHelper;
    std::function<void()> _menuTranslationsReceived;
    std::function<void()> _catalogTranslationsReceived;
    bool _isListening = false;
};

} // namespace Portix::Menu::Scripts::DataAndAPI
