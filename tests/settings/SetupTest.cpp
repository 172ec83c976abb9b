/*
 * Runs settings loads end to end: a case puts a document in the persistent data folder, on the
 * local test server or straight into the setup as an override, then loads and reads the result.
 * Every case works on the one default setup, so a load has to clear what the load before it left
 * there. A load finishes either with the settings loaded or with the default fatal error present,
 * and the cases check one or the other. Two cases work on the document alone, without a load or
 * before one: what it writes out again, and what is left once its tokens have moved to the store.
 */
#include "settings/Setup.h"

#include "core/Deserializer.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "kit/text/Culture.h"
#include "platform/system/Application.h"
#include "settings/SettingsCredentials.h"
#include "settings/server/IServer.h"
#include "support/NetworkTest.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Settings;
using Components::FatalError;
using Model::Enums::Api;
using testing::AllOf, testing::EndsWith, testing::FieldsAre, testing::HasSubstr, testing::Not, testing::Optional;
using SettingsXml = Core::Deserializer<SetupModel>;

namespace {

class SetupTest : public Testing::NetworkTest {
protected:
    // Files written here are what a load with an empty prefix reads, so `path` starts with the
    // folder that the engine name leads to, such as "abc/".
    static void WriteData(const std::string& path, std::string_view text) {
        File::Write(Kelvo::Application::GetPersistentDataPath() + '/' + path, text);
    }

    // The attributes go into the root element as they stand, so they must be well-formed XML. The
    // offline server lets the document load without a token; a bare `<Server/>` fails with "Token
    // is empty."
    static std::string Offline(std::string_view attributes) {
        return Format(R"(<Settings {0}><Server IsOffline="true"/></Settings>)", attributes);
    }

    /// Tells whether the settings have loaded.
    bool Load(const std::string& engineXmlName, const std::string& prefix = "") {
        // The setup is shared, so without this `IsLoaded` could still answer for the load before.
        Settings.Destroy();
        // An error left from an earlier load would end the wait below at once and pass for the
        // outcome of this one.
        if (FatalError::HasDefault()) {
            FatalError::GetDefault()->OnErrorButtonClicked();
        }
        Testing::RoutineHost().StartRoutine(
            Settings.LoadSettings(Testing::RoutineHost(), engineXmlName, nullptr, prefix));
        // Either outcome ends the wait, so a load that fails returns false here instead of running
        // into the time limit.
        EXPECT_TRUE(Testing::AwaitNetwork([this] { return Settings.IsLoaded() || FatalError::HasDefault(); }));
        return Settings.IsLoaded();
    }

    // A reference to the shared default, not a copy: what a case changes here is what other users
    // of the default setup see.
    Zemra::Zarar::Settings::Setup& Settings = Zemra::Zarar::Settings::Setup::Default();
};

TEST_F(SetupTest, TheDocumentOmitsItsDefaultsAndKeepsItsEntries) {
    // Ids match by exact case: "wiki" is read as Unknown and stays in the list, while "Wiki" is
    // the entry that `Find` returns with path "w".
    const auto model = SettingsXml::GetObjectFromXML(std::string_view(R"(<Settings Language="en_US" CameraMode="ZSpace">
        <Server Url="u"><ServerAPI Id="wiki"/><ServerAPI Id="Wiki" Path="w" CatchError="false"/></Server></Settings>)"));
    EXPECT_EQ(model->Server->Find(Api::Wiki)->Path, "w");
    // `Language` is dropped because it holds its default, yet `SendEvents`, `NextEventIndex` and
    // `IsOffline` are written although the input lacks them. The first pattern starts with the
    // closing quote of the attribute before it and ends with the bracket, so nothing may follow
    // `NextEventIndex`.
    EXPECT_THAT(
        SettingsXml::GetSerializer().Serialize(*model),
        AllOf(HasSubstr(R"(" CameraMode="ZSpace" SendEvents="None" NextEventIndex="0">)"), Not(HasSubstr("Language")),
              HasSubstr(R"(<Server Url="u" IsOffline="false">)"), HasSubstr(R"(<ServerAPI Id="Unknown" />)"),
              HasSubstr(R"(<ServerAPI Id="Wiki" Path="w" CatchError="false" />)")));
}

TEST_F(SetupTest, TheDocumentLiesInTheFolderOfTheSimulationCode) {
    // The folder is the part after "Engine_" up to the next underscore or the extension, in lower
    // case. A name without that prefix is taken whole, and an empty name leads to the root folder.
    const std::pair<std::string, std::string> cases[] = {
        {"Engine_ABC_Title.xml", "abc/"}, {"Engine_DEF.xml", "def/"}, {"Lab", "lab/"}, {"", ""}};
    for (const auto& [name, folder] : cases) {
        // Each document names its own folder in the prefix, so the path generated below tells
        // which document was read: "abc/" gives "/in/abc/a.png".
        WriteData(folder + "Settings.xml", Offline("SimulationUrlPrefix='in/" + folder + "'"));
        EXPECT_TRUE(Load(name));
        EXPECT_THAT(Helpers::WWWLoaderHelper::Default().GeneratePath("a.png"), EndsWith("/in/" + folder + "a.png"));
    }
}

TEST_F(SetupTest, TheSavedAssetPrefixReplacesAllButALocalOne) {
    // The saved file lies in the local folder while the main document comes from the server. Its
    // language must not be taken over, which the last check in the loop shows.
    WriteData("abc/SavedSettings.xml", R"(<Settings AssetUrlPrefix="https://saved/" Language="de"/>)");
    for (const auto& [own, expected] : {std::pair{"Assets/", "https://saved/"}, {"file:///a/", "file:///a/"}}) {
        Server.Serve("/abc/Settings.xml", Offline(Format("AssetUrlPrefix='{0}'", own)));
        EXPECT_TRUE(Load("Engine_ABC.xml", Server.UrlOf()));
        EXPECT_EQ(Settings.GetAssetUrlPrefix(), expected);
        EXPECT_TRUE(Settings.IsDefaultLanguage());
    }
}

TEST_F(SetupTest, SettingsThatCannotBeUsedEndOnTheErrorScreen) {
    // Only the name "Engine_Saved.xml" leads to this folder, so the broken saved file spoils that
    // one case and not the others.
    WriteData("saved/SavedSettings.xml", "<Settings");
    // In the last two cases the document is good and the name is at fault: it would give ".." or a
    // text with a slash as the folder.
    const struct {
        std::string Name, Document, Shown;
    } cases[] = {
        {"Engine_A.xml", "<Settings", "Settings.xml could not be read"},
        {"Engine_Saved.xml", Offline(""), "SavedSettings.xml could not be read"},
        {"Engine_A.xml", "<Settings/>", "no Server"},
        {"Engine_A.xml", "<Settings><Server/></Settings>", "Token is empty."},
        {"Engine_A.xml", Offline("Error='x'"), "cannot find the case"},
        {"Engine_.._A.xml", Offline(""), "not valid"},
        {"Engine_a/b.xml", Offline(""), "not valid"},
    };
    for (const auto& [name, document, shown] : cases) {
        SCOPED_TRACE(shown);
        // Both messages are announced before the load that logs them, and verified within the same
        // pass, so that a later case cannot supply a message missing here.
        Testing::ExpectLogged(shown);
        Testing::ExpectLogged("FATAL ERROR: ");
        // The override is set before `Load`, which destroys the setup first, so it has to outlast
        // `Destroy`.
        Settings.SetOverriddenSettings(document);
        EXPECT_FALSE(Load(name)) << shown;
        EXPECT_THAT(AwaitErrorScreen().ErrorDesc, HasSubstr(shown));
        // Loading again would meet the same settings, so the error must offer no retry.
        EXPECT_FALSE(FatalError::RetryAction().HasHandlers());
        Testing::VerifyLogged();
    }
}

TEST_F(SetupTest, TokensComeBackFromTheCredentialStore) {
    const auto model = SettingsXml::GetObjectFromXML(std::string_view(
        R"(<Settings><Server Token="s1" AccessToken="s2"><ServerAPI Id="SaveGame" Token="s3"/></Server></Settings>)"));
    SettingsCredentials::MoveToStore(*model, "ABC");
    // This one text rules out `AccessToken` as well, and the token of the SaveGame entry.
    EXPECT_THAT(SettingsXml::GetSerializer().Serialize(*model), Not(HasSubstr("Token")));
    // Set after the move, so the store still holds "s2" while the document says "own": the
    // document's value has to win.
    model->Server->AccessToken = "own";
    WriteData("abc/Settings.xml", SettingsXml::GetSerializer().Serialize(*model));

    // The store was filled under "ABC", the code that this name yields. A failed load stops the
    // test here, before the server is dereferenced.
    ASSERT_TRUE(Load("Engine_ABC.xml"));
    EXPECT_EQ(Settings.GetToken(), "s1");
    // Wiki has no entry of its own and falls back on the server's access token, sent as a bearer
    // token. SaveGame has a token, which is sent bare.
    EXPECT_EQ(Settings.GetServer()->AddCustomHeaders(Api::Wiki).Get("Authorization"), "Bearer own");
    EXPECT_EQ(Settings.GetServer()->AddCustomHeaders(Api::SaveGame).Get("Authorization"), "s3");
}

TEST_F(SetupTest, ThePageAddressOverridesReplay) {
    Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
    // The speed counts only in replay mode and is held between 0.5 and 5: 10 becomes 5 and 0.1
    // becomes 0.5. Text that is no number leaves the document's 2. "true" counts in any case but
    // "1" does not, and a history path turns replay on by itself.
    const std::tuple<std::string, bool, float> cases[] = {{"replay=1&speed=3", false, 2},
                                                          {"replay=true&speed=x", true, 2},
                                                          {"replay=TRUE&speed=10", true, 5},
                                                          {"speed=0.1&playhistorypath=a%2Fb", true, 0.5f},
                                                          {"replay=false&speed=3", false, 2}};
    for (const auto& [query, isReplay, speed] : cases) {
        Kelvo::Application::SetAbsoluteUrl("https://host/lab/index.html?" + query);
        Testing::LoadSetup("ReplaySpeed='2'");
        EXPECT_EQ(Settings.IsPlayHistoryReplayMode(), isReplay) << query;
        EXPECT_EQ(Settings.GetReplaySpeed(), speed) << query;
    }
    // The last address names no path: this one comes from the fourth case, decoded from "a%2Fb",
    // and has outlived the load after it.
    EXPECT_EQ(Settings.GetPlayHistoryPath(), "a/b");
    // The prefix is the folder of the page, without "index.html" and the query.
    EXPECT_EQ(Settings.GetURLPrefix(), "https://host/lab/");
}

// The culture is worked out once for a language and kept, so each case changes what it depends on between reads.
TEST_F(SetupTest, TheCultureFollowsTheLanguageAndTheModel) {
    Testing::LoadSetup(R"(Language="de_DE")");
    EXPECT_EQ(Settings.GetCulture().Name, "de-DE");
    EXPECT_EQ(Settings.GetCulture().Name, "de-DE");
    // The change goes through the model, past any setter of the setup, so the kept culture has to
    // be checked against the language at each read.
    Settings.GetModel().Language = "fr_FR";
    EXPECT_EQ(Settings.GetCulture().Name, "fr-FR");
    // An unknown code fails at every read, and leaves nothing behind for the code after it.
    Settings.GetModel().Language = "xx_XX";
    EXPECT_THROW(Settings.GetCulture(), Exception);
    EXPECT_THROW(Settings.GetCulture(), Exception);
    Settings.GetModel().Language = "fr_FR";
    EXPECT_EQ(Settings.GetCulture().Name, "fr-FR");
    // Here the whole model is replaced, so a culture kept from the old one must not be returned.
    const Ref<SetupModel> other = Make<SetupModel>();
    other->Language = "ja_JP";
    Settings.SetModel(*other);
    EXPECT_EQ(Settings.GetCulture().Name, "ja-JP");
}

TEST_F(SetupTest, EventIndicesAndTheReleaseBelongToOneLoad) {
    // Nothing has been loaded in this test yet, and an index is refused rather than counted from
    // zero.
    EXPECT_THROW(Settings.GetNextEventIndex(), Exception);
    // The second pass must start at 100 again, not go on at 120, and must report release 4 instead
    // of the 3 found before.
    for (const std::string release : {"3", "4"}) {
        Testing::LoadSetup("NextEventIndex='100' EngineXML='https://h/simulation/12/r" + release + "/Engine_A.xml'");
        EXPECT_EQ(Settings.GetNextEventIndex(), 100);
        // Each call hands out the current index and moves it on by ten.
        EXPECT_EQ(Settings.GetNextEventIndex(), 110);
        EXPECT_THROW(Settings.SetNextEventIndex(0), Exception);
        // The parts come from the address: "/simulation/12/r3/" gives "12" and "3", without the
        // "r".
        EXPECT_THAT(Settings.GetReleaseInformation(), Optional(FieldsAre("12", release)));
    }
}

} // namespace
