#include "kit/io/File.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "localization/LocalizationHelper.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/PlayerPrefs.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <cstdlib>
#include <optional>

namespace {

using namespace Quintor::Portix::Menu::Scripts;
using namespace Quintor::Portix::Menu::Scripts::DataAndAPI;
using Portix::Menu::Scripts::DataAndAPI::LanguageManager;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;

Ref<Simulation> Record(std::string id, std::string name, std::string category, std::vector<std::string> codes = {}) {
    const Ref<Simulation> simulation = Make<Simulation>();
    simulation->id = std::move(id);
    simulation->name = std::move(name);
    simulation->category = std::move(category);
    simulation->engine_xml = "Engine_" + simulation->id + "_Lab.xml";
    simulation->translation_whitelist.emplace();
    for (std::string& code : codes) {
        simulation->translation_whitelist->push_back({"", std::move(code)});
    }
    return simulation;
}

std::vector<std::string> NamesOf(const TextureTable& table) {
    return table.GetKeys();
}

class CatalogueStoreTest : public Testing::SceneTest {
protected:
    CatalogueStoreTest() { Kelvo::Application::SetInternetReachable(true); }
    ~CatalogueStoreTest() override {
        TakeWarnings();
        TakeErrors();
    }

    void Receive(std::vector<Ref<Simulation>> simulations) { Store.OnReceivedSimulationList({std::move(simulations)}); }

    Testing::LogCapture Log;
    DataController& Store = DataController::Instance();
};

TEST_F(CatalogueStoreTest, CategoriesKeepTheirFirstOrderAndAnEmptyOneIsBiology) {
    int rebuilt = 0;
    Store.SimulationsDataInitialized += {Testing::Owner(), [&] { ++rebuilt; }};
    Receive({Record("1", "Titration", "Chemistry"), Record("2", "Osmosis", ""), Record("3", "Lenses", "Physics"),
             Record("4", "Buffers", "Chemistry")});
    EXPECT_THAT(Store.CategoryList, ElementsAre("Chemistry", "Biology", "Physics"));
    EXPECT_THAT(NamesOf(Store.GetDataForSimulationsPage("Chemistry")), ElementsAre("Buffers", "Titration"));
    EXPECT_THAT(NamesOf(Store.GetDataForSimulationsPage("Biology")), ElementsAre("Osmosis"));
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(CatalogueStoreTest, SearchGivesCategoriesFirstAndEachSimulationOnce) {
    Receive({Record("1", "Titration", "Chemistry"), Record("2", "Chemistry of soap", "Chemistry"),
             Record("3", "Osmosis", "Biology")});
    EXPECT_THAT(NamesOf(Store.GetSearchQueryData("CHEM")), ElementsAre("Chemistry of soap", "Titration"));
    EXPECT_THAT(NamesOf(Store.GetSearchQueryData("")), ElementsAre("Chemistry of soap", "Titration", "Osmosis"));
    EXPECT_THAT(NamesOf(Store.GetSearchQueryData("osm")), ElementsAre("Osmosis"));
}

TEST_F(CatalogueStoreTest, DemoModeShowsOnlyTheDemoCategory) {
    PortixScene& root = Kelvo::GameObject::Create("Root").AddComponent<PortixScene>();
    root.SetDemoMode(true);
    Receive({Record("1", "Intro", "demo"), Record("2", "Lenses", "Physics")});
    EXPECT_THAT(Store.CategoryList, ElementsAre("demo"));
    ASSERT_EQ(Store.ActiveSimulationsArr.size(), 1u);
    EXPECT_EQ(Store.ActiveSimulationsArr[0]->name, "Intro");
}

TEST_F(CatalogueStoreTest, TokensGoToTheCredentialStoreAndADebugTokenNeedsADefaultBase) {
    Store.OnReceivedAccessToken({"signed-in", "Bearer", 60, "refresh-me"});
    EXPECT_EQ(Kelvo::CredentialStore::Get("ID_TOKEN"), "signed-in");
    EXPECT_EQ(Kelvo::CredentialStore::Get("REFRESH_TOKEN"), "refresh-me");

    Quintor::Portix::LauncherSettings settings;
    settings.DefaultBaseUrl = "https://api.example.org/";
    settings.DefaultAltBaseUrl = "https://dev.example.org/";
    settings.ACCESS_TOKEN = "debug-production";
    Quintor::Portix::LauncherSettings::Set(settings);
    EXPECT_TRUE(Store.GetDebugToken());
    EXPECT_EQ(Store.AccessToken.access_token, "debug-production");
}

TEST_F(CatalogueStoreTest, ADebugSignInAgainstAnotherBaseFallsBackToTheNormalOne) {
    Quintor::Portix::LauncherSettings settings;
    settings.DefaultBaseUrl = "https://api.example.org/";
    settings.ACCESS_TOKEN = "debug-production";
    Quintor::Portix::LauncherSettings::Set(settings);
    File::Write(Kelvo::Application::GetPersistentDataPath() + "/baseurl.xml",
                "<APISettings><BaseURL>https://custom.example.org/</BaseURL></APISettings>");
    EXPECT_FALSE(Store.GetDebugToken());
    EXPECT_THAT(Log.Warnings(),
                testing::Contains(HasSubstr("No Access Token found for server URL "
                                            "https://custom.example.org/. Normal Login will be used.")));
    EXPECT_TRUE(Store.AccessToken.access_token.empty());
}

TEST_F(CatalogueStoreTest, ADescriptionAndAttemptsAreWrittenIntoTheShownRecord) {
    Receive({Record("1", "Titration", "Chemistry")});
    std::vector<std::string> updated;
    Store.SimulationDescriptionUpdated += {Testing::Owner(), [&](const std::string& name) { updated.push_back(name); }};
    Store.OnReceivedLongDescription("All about acids.", "Titration", "https://x/Settings.xml");
    Store.OnReceivedLongDescription("Nobody reads this.", "Unknown", "");
    EXPECT_THAT(updated, ElementsAre("Titration"));
    EXPECT_EQ(Store.ActiveSimulationsArr[0]->description, "All about acids.");
    EXPECT_EQ(Store.AllSimulationsArr[0]->settings_xml, "https://x/Settings.xml");

    // The newest attempt is finished, so no save points are asked for, even though an older one has some.
    Store.OnReceivedAttemptList({{.id = 4, .completion = 30, .is_savepoint = true}, {.id = 5, .is_completed = true}},
                                "Titration");
    EXPECT_FALSE(APIHandler::Instance().IsIssuingGetSavePointsRequest);
    EXPECT_TRUE(Store.ActiveSimulationsArr[0]->HasAttempts());
}

TEST_F(CatalogueStoreTest, AFailedDownloadEndsTheBookkeepingAsACancelledOneDoes) {
    Receive({Record("1", "Titration", "Chemistry"), Record("2", "Osmosis", "Biology")});
    SimulationObject& titration = Store.GetSimulationObject("Titration");
    EXPECT_EQ(&Store.GetSimulationObject("Titration"), &titration);
    std::vector<std::string> ended;
    Store.OtherSimulationDownloadCanceledOrDownloaded +=
        {Testing::Owner(), [&](const std::string& name) { ended.push_back(name); }};
    Store.OnSimDownloadStarted("Titration");
    EXPECT_EQ(Store.SimObjectBeingDownloaded.Get(), &titration);
    titration.OnDownloadError->Invoke("Engine_1_Lab.xml", "The archive could not be downloaded");
    EXPECT_FALSE(Store.SimObjectBeingDownloaded.Get());
    EXPECT_THAT(ended, ElementsAre("Titration"));
}

class LanguageTest : public CatalogueStoreTest {
protected:
    LanguageManager& Languages = LanguageManager::Instance();
};

TEST_F(LanguageTest, TheStoredLanguageDefaultsToIndianEnglishAndChangesOnlyToOfferedNames) {
    EXPECT_EQ(Languages.GetCurrentLanguage(), "English India");
    EXPECT_EQ(Languages.GetCurrentLanguageCode(), "en_IN");
    EXPECT_FALSE(Languages.IsLanguageSet());

    // The default is a name of both tables, and the name that earlier versions stored for it reads as that name.
    PortixScene& root = Kelvo::GameObject::Create("Root").AddComponent<PortixScene>();
    for (const bool isProduction : {true, false}) {
        root.SetProductionSession(isProduction);
        EXPECT_TRUE(LanguageManager::GetAllLanguages().Find(Languages.GetCurrentLanguage())) << isProduction;
        EXPECT_TRUE(LanguageManager::GetAllLanguages().Find("German")) << isProduction;
    }
    Kelvo::PlayerPrefs::SetString(LanguageManager::LanguageNameKey, "English Indian");
    EXPECT_EQ(Languages.GetCurrentLanguage(), "English India");

    Languages.OnReceivedAllLanguages(LanguageManager::GetAllLanguages());
    Languages.ChangeLanguage("English Indian");
    EXPECT_FALSE(Languages.IsLanguageSet());
    Languages.ChangeLanguage("Japanese");
    EXPECT_EQ(Languages.GetCurrentLanguageCode(), "ja_JP");
    Languages.ChangeLanguage("Klingon");
    EXPECT_EQ(Languages.GetCurrentLanguage(), "Japanese");
    EXPECT_TRUE(Languages.IsLanguageSet());
}

TEST_F(LanguageTest, ASimulationSupportsALanguageByItsFirstTwoLetters) {
    Receive({Record("abc", "Titration", "Chemistry", {"en_US"})});
    SimulationObject& object = Store.GetSimulationObject("Titration");
    EXPECT_TRUE(Languages.SupportsCurrentLanguage(object));
    EXPECT_EQ(Languages.GetSimulationLanguageCode("ENGINE_ABC_LAB.XML"), "en_IN");
    Kelvo::PlayerPrefs::SetString("LanguageCode", "zh_CN");
    EXPECT_FALSE(Languages.SupportsCurrentLanguage(object));
    EXPECT_TRUE(Languages.ShouldShowLanguageNotSupported("Titration"));
    Languages.ConfirmCurrentLanguageAsNotSupported("Titration");
    EXPECT_FALSE(Languages.ShouldShowLanguageNotSupported("Titration"));
    EXPECT_EQ(Languages.GetSimulationLanguageCode("Engine_abc_Lab.xml"), "en_IN");
    // Without a simulation object the answer is the default, not a failure.
    EXPECT_EQ(Languages.GetSimulationLanguageCode("Engine_XYZ.xml"), "en_IN");
    EXPECT_FALSE(Languages.ShouldShowLanguageNotSupported("Unknown"));
}

TEST_F(LanguageTest, TheSettingsLanguageIsWrittenOnlyWhenItDiffers) {
    Testing::ExpectLogged("The language of the simulation could not be set.");
    Receive({Record("abc", "Titration", "Chemistry", {"ja_JP"})});
    SimulationObject& object = Store.GetSimulationObject("Titration");
    Kelvo::PlayerPrefs::SetString("LanguageCode", "ja_JP");

    // A missing settings file is logged and nothing is written.
    Languages.SetSimulationLanguage(object);
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("could not be set")));

    const std::string path = Kelvo::Application::GetPersistentDataPath() + "/abc/Settings.xml";
    File::Write(path, R"(<Settings Language="en_US"><Server IsOffline="true"/></Settings>)");
    Languages.SetSimulationLanguage(object);
    EXPECT_THAT(File::ReadAllText(path), HasSubstr(R"(Language="ja_JP")"));
    const std::string written = File::ReadAllText(path);
    File::Write(path, written + "<!-- untouched -->");
    Languages.SetSimulationLanguage(object);
    EXPECT_THAT(File::ReadAllText(path), HasSubstr("untouched"));
}

TEST_F(LanguageTest, TheMenuKeysHoldEveryFixedTextOnceAfterTheScenesTexts) {
    Languages.AllMenuTexts = {Portix::Menu::Scripts::Translations::TextMenuTranslation{"Play", {}}, std::nullopt,
                              Portix::Menu::Scripts::Translations::TextMenuTranslation{"START", {}}};
    const std::vector<std::string> keys = Languages.GetAllKeys();
    EXPECT_EQ(keys.front(), "Play");
    EXPECT_EQ(keys[1], "START");
    EXPECT_EQ(std::ranges::count(keys, std::string("START")), 1);
    EXPECT_EQ(std::ranges::count(keys, std::string("RESUME ")), 1);
    EXPECT_EQ(keys.size(), 2u + 84u - 1u);

    Languages.TranslateStaticKeys();
    EXPECT_THAT(Log.Warnings(),
                ElementsAre(HasSubstr("Index : 0"), HasSubstr("Index : Unknown"), HasSubstr("Index : 2")));
}

TEST_F(LanguageTest, AFailedTranslationRequestCompletesBothPendingRequestsOnce) {
    RunFrames(1);
    int menu = 0;
    int catalogue = 0;
    // Without a translation service the request fails at once, and its failure completes what waits.
    Languages.RequestMenuTranslations([&] { ++menu; });
    Languages.RequestCatalogTranslations([&] { ++catalogue; });
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(catalogue, 1);

    // Each callback is cleared with its answer, so a later answer calls nothing again.
    Languages.OnTranslationsReceived({}, "CommonStrings", "");
    Languages.OnTranslationsReceived({}, "Catalog", "");
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(catalogue, 1);
}

} // namespace

/// Sets a variable of the system locale, LANG unless named, for one test and puts the old value back.
class SystemLocale {
public:
    explicit SystemLocale(const char* value, const char* variable = "LANG") : _variable(variable) {
        if (const char* old = std::getenv(variable)) {
            _old = old;
        }
        value ? setenv(variable, value, 1) : unsetenv(variable);
    }
    ~SystemLocale() { _old ? setenv(_variable, _old->c_str(), 1) : unsetenv(_variable); }
    SystemLocale(const SystemLocale&) = delete;
    SystemLocale& operator=(const SystemLocale&) = delete;

private:
    const char* _variable;
    std::optional<std::string> _old;
};

TEST_F(LanguageTest, TheDefaultLanguageIsTheSystemsWhenOfferedAndElseIndianEnglish) {
    struct Case {
        const char* Locale;
        bool HasTable;
        const char* Name;
        const char* Code;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", true, "German", "de_DE"},        {"ja_JP", true, "Japanese", "ja_JP"},
        {"en_GB.UTF-8", true, "English", "en_US"},       {"de_DE.UTF-8", false, "English India", "en_IN"},
        {"fr_FR.UTF-8", true, "English India", "en_IN"}, {"C.UTF-8", true, "English India", "en_IN"},
        {nullptr, true, "English India", "en_IN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale ? c.Locale : "no locale");
        const SystemLocale locale(c.Locale);
        Languages.AllSupportedLanguages.reset();
        if (c.HasTable) {
            Languages.OnReceivedAllLanguages(
                {{"English India", "en_IN"}, {"English", "en_US"}, {"Japanese", "ja_JP"}, {"German", "de_DE"}});
        }
        Languages.SetLocalizationHelperLanguage("ko_KR");
        Languages.SetDefaultLanguage();
        EXPECT_TRUE(Languages.IsLanguageSet());
        EXPECT_EQ(Languages.GetCurrentLanguage(), c.Name);
        EXPECT_EQ(Languages.GetCurrentLanguageCode(), c.Code);
        EXPECT_EQ(Zemra::Zarar::Helpers::LocalizationHelper::GetDefault()->GetLanguageCode(), "ko_KR");
    }
}

/// The desktop's language, as the platform reads it, is that of the first of LC_ALL, LC_MESSAGES and LANG that is set
/// and not empty, even where that one names no language.
TEST_F(LanguageTest, TheDesktopsLanguageIsTheFirstLocaleVariableSet) {
    struct Case {
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Name;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "Japanese"},
        {"", "de_DE.UTF-8", "ja_JP.UTF-8", "German"},
        {nullptr, nullptr, "de_DE@euro", "German"},
        {nullptr, "", "ja", "Japanese"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "English India"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", "English India"},
        {nullptr, "C.UTF-8", "de_DE.UTF-8", "English India"},
        {"POSIX", nullptr, "ja_JP.UTF-8", "English India"},
        {"", "", "de_DE.UTF-8", "German"},
        {nullptr, nullptr, nullptr, "English India"},
    };
    Languages.OnReceivedAllLanguages(
        {{"English India", "en_IN"}, {"English", "en_US"}, {"Japanese", "ja_JP"}, {"German", "de_DE"}});
    for (const Case& c : cases) {
        const auto shown = [](const char* value) { return std::string(value ? value : "(unset)"); };
        SCOPED_TRACE("LC_ALL=" + shown(c.All) + " LC_MESSAGES=" + shown(c.Messages) + " LANG=" + shown(c.Lang));
        const SystemLocale all(c.All, "LC_ALL");
        const SystemLocale messages(c.Messages, "LC_MESSAGES");
        const SystemLocale lang(c.Lang);
        EXPECT_EQ(Languages.OffersTheSystemLanguage(), std::string_view(c.Name) != "English India");
        Languages.SetDefaultLanguage();
        EXPECT_EQ(Languages.GetCurrentLanguage(), c.Name);
    }
}

TEST_F(LanguageTest, TheMenuVoiceRunsInTheLaunchersLanguageAgainstTheSpeechServer) {
    Quintor::Portix::LauncherSettings settings;
    settings.SetupUrl = "https://api.example.org";
    settings.TtsUrl = "https://speech.example.org/api/convert/";
    settings.SetupToken = std::string(40, 'a');
    Quintor::Portix::LauncherSettings::Set(settings);
    Languages.OnReceivedAllLanguages(LanguageManager::GetAllLanguages());
    Languages.ChangeLanguage("Japanese");

    Zemra::Zarar::Settings::Setup& setup = Zemra::Zarar::Settings::Setup::Default();
    setup.GetModel().Language = "da_DK";
    setup.GetModel().CameraMode = Zemra::Zarar::Model::Enums::CameraModes::OculusRift;
    Languages.UpdateSetupLanguage(setup);

    EXPECT_EQ(setup.GetLanguage(), "ja_JP");
    EXPECT_EQ(setup.GetModel().CameraMode, Zemra::Zarar::Model::Enums::CameraModes::Standard);
    const Ptr<Zemra::Zarar::Interfaces::IServer> server = setup.GetServer();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetTokenFromModel(), settings.SetupToken);
    const Ptr<Zemra::Zarar::Settings::ServerAPIModel> tts = server->GetServerAPI(Zemra::Zarar::Model::Enums::Api::Tts);
    ASSERT_TRUE(tts);
    EXPECT_TRUE(tts->CatchError);
    EXPECT_EQ(tts->Path, settings.TtsUrl);
    EXPECT_EQ(server->GetTts().GetTtsServerUrl(), settings.TtsUrl);

    // A later change of language reaches the next request's settings.
    Languages.ChangeLanguage("Spanish");
    Languages.UpdateSetupLanguage(setup);
    EXPECT_EQ(setup.GetLanguage(), "es_ES");
}
