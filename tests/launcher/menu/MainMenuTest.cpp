/*
 * Drives the two start menus, MainMenu and MainMenuIpad, from the outside: pointer and key events
 * go in, and the tests read back the panels, messages, tokens and setup model. A shared fixture
 * runs a loopback server that supplies the settings and the sign-in answer, and registers a scene
 * handler that records how the simulation was entered. Each derived fixture builds its menu,
 * points it at that server and waits for the settings, so a test body begins with a usable menu.
 * The login token and the setup are static, so tests compare the menu's token with the one the
 * server object holds.
 */
#include "launcher/menu/MainMenu.h"

#include "app/Modules.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MainMenuIpad.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/WidgetTest.h"

#include <filesystem>

using namespace Zemra::Zarar;
using Components::MainMenu;
using Components::MainMenuIpad;
using Kelvo::GameObject;
using testing::HasSubstr;

namespace {

// The token written into the settings. A guest keeps it and signing out goes back to it, while a
// successful sign-in on MainMenu replaces it with "learner-token". The two texts differ so that a
// check can tell which one is in force.
constexpr const char* ModelToken = "model-token";

/// A simulation's start menu against a loopback server that knows one learner, driven with the pointer and the keys.
class LegacyMenuTest : public Testing::DrawingTest {
protected:
    LegacyMenuTest() : DrawingTest(1280, 720) {
        Modules::RegisterTypes();
        // Format puts the loopback address in {0} and ModelToken in {1}. The Login path
        // "api/login/" is relative to that address, so requests arrive at "/api/login/", the path
        // that ServeLogin answers. Change the two together, or sign-ins find no answer.
        Server.Serve("/lab/Settings.xml",
                     Format(R"(<Settings EngineXML="Engine_LAB.xml"><Server Url="{0}" Token="{1}">)"
                            R"(<ServerAPI Id="Login" Path="api/login/" CatchError="false"/></Server></Settings>)",
                            Server.UrlOf("/"), ModelToken));
        ServeLogin();
        // Takes the place of the simulation. Entering "MainScene" only counts the entry and keeps
        // a reference to the model in use at that moment, so that a test can still look at
        // EngineXML and IsResume after the menu itself has been destroyed.
        Kelvo::SceneManager::RegisterScene("MainScene", {Testing::Owner(), [this](Kelvo::Scene&) {
                                                             ++SimulationScenes;
                                                             ModelOnArrival = Settings::Setup::Default().GetModel();
                                                         }});
        // Built inactive so that EngineXmlName is already set when the component first becomes
        // active. The name is the same as the EngineXML attribute of the settings served above.
        GameObject& bootstrap = GameObject::Create("Ministrapper");
        bootstrap.SetActive(false);
        bootstrap.AddComponent<Ministrapper>().EngineXmlName = "Engine_LAB.xml";
        bootstrap.SetActive(true);
    }
    ~LegacyMenuTest() override {
        TakeErrors();
        TakeWarnings();
    }

    void ServeLogin() {
        // The body is matched by substring, so the server needs no knowledge of the form's field
        // names. A body with "learner" and "wrong" lacks "secret" and gets "NONE", which the menu
        // reports as a wrong password; with both words present it gets the token. Calling this
        // again puts the normal answer back after a test has replaced it.
        Server.Respond("/api/login/", [](const Testing::LoopbackServer::Request& request) {
            const bool isKnown =
                request.Body.find("learner") != std::string::npos && request.Body.find("secret") != std::string::npos;
            return Testing::LoopbackServer::Reply{.Body = isKnown ? "learner-token" : "NONE"};
        });
    }

    /// Where the pointer must go to hit the middle of an object's widget.
    static Kelvo::Vector2 OnScreen(const GameObject& object) {
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (0, 0) and
        // (200, 80) give (100, 40). The camera then turns that world point into pointer
        // coordinates. The scene needs a camera and the object needs a widget, as neither is
        // checked.
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        const auto corners = object.GetComponent<Kelvo::UIWidget>()->GetWorldCorners();
        const Kelvo::Vector3 point = camera.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        return {point.x, point.y};
    }

    static void ClickOn(const Kelvo::Component& widget) { Testing::Pointer::Click(OnScreen(widget.GetGameObject())); }

    static void TypeInto(Kelvo::UIInput& input, const std::string& text) {
        ClickOn(input);
        Testing::Pointer::Type(text);
    }

    /// Where the learner's saved game lies, without the "file://" of its location.
    static std::string SaveFilePath() { return Helpers::WWWLoaderHelper::GetSaveGamePathAndFilename().substr(7); }

    // False for an object that has been destroyed as well as for a hidden one. It looks at the
    // whole hierarchy, so a button counts as hidden when the panel above it is inactive.
    static bool IsShown(const Weak<GameObject>& object) { return object && object->IsActiveInHierarchy(); }

    Testing::LogCapture Log;
    Testing::LoopbackServer Server;
    int SimulationScenes = 0;
    Ref<Settings::SetupModel> ModelOnArrival;
};

class MainMenuTest : public LegacyMenuTest {
protected:
    // SettingsPrefix is set before the first wait on the network, so the settings come from the
    // loopback server. The two extra frames let the menu react to the loaded settings before a
    // test looks at it. The check is an EXPECT because the ASSERT macros return from the function
    // and cannot be used in a constructor.
    MainMenuTest() {
        GameObject& root = Quintor::Portix::Menu::Scripts::BuildMainMenuScene();
        Menu = root.GetComponent<MainMenu>();
        Menu->SettingsPrefix = Server.UrlOf("/");
        EXPECT_TRUE(Testing::AwaitNetwork([] { return Settings::Setup::Default().IsLoaded(); }));
        RunFrames(2);
    }

    std::string Message() const { return Menu->LogMessages.at(0)->GetText(); }
    Kelvo::Color MessageColor() const { return Menu->LogMessages.at(0)->GetColor(); }

    // Goes from the main panel through the whole form and returns when the server has answered,
    // whether it accepted the learner or not. The main panel must be showing, since the first
    // click goes to its first button. The function returns void because ASSERT needs that, and a
    // failed ASSERT leaves only this helper, not the test that called it.
    void SignIn(const std::string& email, const std::string& password) {
        ClickOn(*Menu->MainLoginPanel->GetComponentInChildren<Kelvo::UIButton>());
        ASSERT_TRUE(IsShown(Menu->LoginPanel));
        TypeInto(*Menu->Email, email);
        Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
        RunSeconds(0.3);
        ASSERT_TRUE(Menu->Password->IsSelected()) << "Return in the e-mail goes on to the password";
        // Typed without a click on the field: the text reaches the password only because Return
        // has moved the selection there.
        Testing::Pointer::Type(password);
        ClickOn(*Menu->LoginButton);
        EXPECT_EQ(Message(), "Processing, please wait...");
        EXPECT_FALSE(Menu->LoginButton->IsEnabled());
        // The button is disabled from the click until the answer has been handled, so its return
        // to enabled marks the end for success and failure alike.
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Menu->LoginButton->IsEnabled(); }));
    }

    Weak<MainMenu> Menu;
};

} // namespace

TEST_F(MainMenuTest, StartsOnTheMainPanelAndEnablesSignInOnceTheSettingsHaveLoaded) {
    EXPECT_TRUE(IsShown(Menu->MainLoginPanel));
    EXPECT_FALSE(IsShown(Menu->LoginPanel));
    EXPECT_FALSE(IsShown(Menu->StartLabPanel));
    EXPECT_TRUE(Menu->LoginButton->IsEnabled());
    EXPECT_TRUE(Menu->SkipLoginButton->IsEnabled());
    EXPECT_TRUE(Log.Contains("Init complete"));
}

TEST_F(MainMenuTest, APlaceholderShowsOnlyWhileItsFieldIsEmptyAndNotSelected) {
    Menu->ShowLoginPanel();
    RunFrames();
    EXPECT_TRUE(Menu->EnterEmail->IsEnabled());
    // Selecting the e-mail hides its hint. Moving on to the password brings that hint back,
    // because the e-mail is still empty, and hides the password's own. Once "x" has been typed,
    // the password's hint stays hidden even after the selection has left the field.
    ClickOn(*Menu->Email);
    EXPECT_FALSE(Menu->EnterEmail->IsEnabled());
    ClickOn(*Menu->Password);
    EXPECT_TRUE(Menu->EnterEmail->IsEnabled());
    EXPECT_FALSE(Menu->EnterPassword->IsEnabled());
    Testing::Pointer::Type("x");
    ClickOn(*Menu->Email);
    EXPECT_FALSE(Menu->EnterPassword->IsEnabled()) << "a field with text shows no placeholder";
}

TEST_F(MainMenuTest, AWrongPasswordOrAServerThatIsDownSaysSoAndCanBeTriedAgain) {
    SignIn("learner@example.org", "wrong");
    (void)Testing::CapturePicture("start-menu-wrong-password");
    EXPECT_EQ(Message(), "Wrong e-mail or password. Please try again.");
    EXPECT_EQ(MessageColor(), MainMenu::ERROR_LOG_COLOR);
    EXPECT_TRUE(IsShown(Menu->LoginPanel));
    EXPECT_TRUE(MainMenu::GetLoginToken().empty());

    // From here the server fails instead of refusing. The form still holds the e-mail and the
    // wrong password, so one more click is enough, and the message must now blame the connection
    // rather than the password.
    Server.On("/api/login/", {{.Status = 503, .Body = "down"}});
    ClickOn(*Menu->LoginButton);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Menu->LoginButton->IsEnabled(); }));
    EXPECT_THAT(Message(), HasSubstr("Unable to login. Please check your internet connection and try again.\n"));
    // The message must be longer than its fixed sentence, which shows that some detail follows the
    // line break. The detail itself is left open because it depends on how the request failed.
    EXPECT_GT(Message().size(), std::string_view("Unable to login. Please check your internet connection and try "
                                                 "again.\n")
                                    .size());
    EXPECT_TRUE(MainMenu::GetLoginToken().empty());
    TakeErrors();
    TakeWarnings();

    // With the normal answer back, only the password is replaced; the e-mail is still in the form
    // from the first attempt. The wait is for the next panel, as that appears only after a sign-in
    // that worked.
    ServeLogin();
    Menu->Password->SetValue("secret");
    ClickOn(*Menu->LoginButton);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsShown(Menu->StartLabPanel); }));
    EXPECT_EQ(MainMenu::GetLoginToken(), "learner-token");
}

TEST_F(MainMenuTest, ASignInWelcomesTheLearnerOffersContinueOnlyForASaveAndNewGameDeletesIt) {
    SignIn("learner@example.org", "secret");
    ASSERT_TRUE(IsShown(Menu->StartLabPanel));
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Menu->WelcomeLabel->GetText(), "Welcome, learner@example.org!");
    EXPECT_EQ(MainMenu::GetLoginToken(), "learner-token");
    IServer& server = *Settings::Setup::Default().GetServer();
    EXPECT_EQ(server.GetAuthentication().GetToken(), "learner-token");
    EXPECT_EQ(server.GetLabId(), 40);
    EXPECT_FALSE(IsShown(Menu->ContinueButton->GetGameObject()));
    EXPECT_TRUE(Log.Contains("Login successful"));

    // The path is asked for after the sign-in, when the server object has its lab id, and must
    // equal the one the menu logged when it looked for a save and found none.
    const std::string save = SaveFilePath();
    EXPECT_TRUE(Log.Contains("isSaveFileExist " + save + " False"));
    File::Write(save, "<Engine/>");
    // Signing out must put the settings' token back in both places, the menu's static and the
    // server's authentication. Signing in again then makes the menu look for the save afresh, and
    // this time the file is there and Continue appears.
    ClickOn(*Menu->LogoutButton);
    EXPECT_TRUE(IsShown(Menu->MainLoginPanel));
    EXPECT_EQ(MainMenu::GetLoginToken(), ModelToken);
    EXPECT_EQ(server.GetAuthentication().GetToken(), ModelToken);

    SignIn("learner@example.org", "secret");
    (void)Testing::CapturePicture("start-menu-welcome");
    ASSERT_TRUE(IsShown(Menu->ContinueButton->GetGameObject()));
    // The first button of the panel starts a new game. The save is gone as soon as the click
    // returns, while the scene change needs the frames that follow. Afterwards the weak Menu is
    // empty, because the menu's scene has been replaced.
    ClickOn(*Menu->StartLabPanel->GetComponentInChildren<Kelvo::UIButton>());
    EXPECT_FALSE(File::Exists(save));
    RunFrames(2);
    EXPECT_EQ(SimulationScenes, 1);
    EXPECT_FALSE(ModelOnArrival->IsResume);
    EXPECT_FALSE(Menu);
}

TEST_F(MainMenuTest, ContinueResumesTheSavedGame) {
    SignIn("learner@example.org", "secret");
    const std::string save = SaveFilePath();
    File::Write(save, "<Engine/>");
    ClickOn(*Menu->LogoutButton);
    SignIn("learner@example.org", "secret");
    ClickOn(*Menu->ContinueButton);
    RunFrames(2);
    ASSERT_EQ(SimulationScenes, 1);
    EXPECT_EQ(ModelOnArrival->EngineXML, "file://" + save);
    EXPECT_TRUE(ModelOnArrival->IsResume);
    EXPECT_TRUE(File::Exists(save));
}

TEST_F(MainMenuTest, AGuestUsesTheConfiguredTokenWhateverTheServerAnswersAndIsRememberedNextTime) {
    ClickOn(*Menu->SkipLoginButton);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsShown(Menu->StartLabPanel); }));
    EXPECT_EQ(Menu->WelcomeLabel->GetText(), "Welcome, Guest!");
    EXPECT_EQ(MainMenu::GetLoginToken(), ModelToken);

    // A token kept from before skips the sign-in when the menu comes back.
    Menu->GetGameObject().DestroyImmediate();
    RunFrames();
    // The fixture's Menu is empty after the destruction, so the second menu gets its own pointer.
    // Nobody clicks anything here: the token is static and outlives the first menu, and finding it
    // is enough to open the start panel as a guest.
    const Weak<MainMenu> again = Quintor::Portix::Menu::Scripts::BuildMainMenuScene().GetComponent<MainMenu>();
    RunFrames(3);
    EXPECT_TRUE(IsShown(again->StartLabPanel));
    EXPECT_EQ(again->WelcomeLabel->GetText(), "Welcome, Guest!");
}

namespace {

class MainMenuIpadTest : public LegacyMenuTest {
protected:
    MainMenuIpadTest() {
        GameObject& root = Quintor::Portix::Menu::Scripts::BuildMainMenuIpadScene();
        Menu = root.GetComponent<MainMenuIpad>();
        Menu->SettingsPrefix = Server.UrlOf("/");
        EXPECT_TRUE(Testing::AwaitNetwork([] { return Settings::Setup::Default().IsLoaded(); }));
        RunFrames(2);
    }

    // Finds a panel by name whether it is shown or not, which lets tests look at panels that have
    // already faded out. An unknown name throws, so a misspelled panel fails with its name in the
    // message.
    GameObject& Panel(std::string_view name) const {
        for (const Weak<GameObject>& panel : Menu->Panels) {
            if (panel->GetName() == name) {
                return *panel;
            }
        }
        throw InvalidOperationException(Format("No panel {0}.", name));
    }

    template <class T>
    static T& In(GameObject& panel, std::string_view path) {
        // The path is relative to the panel and may go several levels down, as in "Email/Hint".
        // The object must exist and carry a T, because the result is dereferenced at once.
        return *panel.GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    /// Clicks a button of the panel and lets the fades end.
    void Press(std::string_view panel, std::string_view button) {
        ClickOn(In<Kelvo::UIButton>(Panel(panel), button));
        RunSeconds(0.6);
    }

    std::string ShownError(std::string_view panel) {
        auto& error = In<Kelvo::UILabel>(Panel(panel), "Error");
        // An error counts only while its label is switched on, so text left over in a hidden label
        // reads as "". The test is on the label's own flag, not the hierarchy, and so still works
        // after the panel around it has faded out.
        return error.GetGameObject().IsActiveSelf() ? error.GetText() : "";
    }

    Weak<MainMenuIpad> Menu;
};

} // namespace

TEST_F(MainMenuIpadTest, AddressesAndNewPasswordsAreCheckedAsTheTabletExpects) {
    GameObject& holder = GameObject::Create("Labels");
    auto& label = holder.AddComponent<Kelvo::UILabel>();
    struct Case {
        std::string Email;
        std::string Error;
    };
    // The accepted endings here have three or four letters, "org" and "info", while the six-letter
    // "museum" is refused. A numeric host in square brackets passes too. The label is switched on
    // before each case, so a valid address has to hide it itself.
    for (const Case& test : std::vector<Case>{{"", "* Please fill the email address"},
                                              {"learner@example", "* Invalid email address"},
                                              {"learner@example.museum", "* Invalid email address"},
                                              {"a b@example.org", "* Invalid email address"},
                                              {"learner@example.org", ""},
                                              {"first.last-name@school.example.info", ""},
                                              {"learner@[10.0.0.7]", ""}}) {
        holder.SetActive(true);
        const bool isValid = MainMenuIpad::ValidateEmailAddress(test.Email, label);
        EXPECT_EQ(isValid, test.Error.empty()) << test.Email;
        EXPECT_EQ(holder.IsActiveSelf(), !isValid) << test.Email;
        if (!isValid) {
            EXPECT_EQ(label.GetText(), test.Error) << test.Email;
        }
    }
    // Starting from a hidden label proves that a failed check shows it. Five characters are
    // refused and six accepted. An empty password also passes this check, so it tests only the
    // length of what was entered.
    holder.SetActive(false);
    EXPECT_FALSE(MainMenuIpad::ValidateNewPassword("12345", label));
    EXPECT_EQ(label.GetText(), "* Password minimum is 6 characters");
    EXPECT_TRUE(holder.IsActiveSelf());
    EXPECT_TRUE(MainMenuIpad::ValidateNewPassword("123456", label));
    EXPECT_TRUE(MainMenuIpad::ValidateNewPassword("", label));
}

TEST_F(MainMenuIpadTest, AnyPasswordSignsInAndThePanelsFadeOverHalfASecond) {
    // Clicks directly instead of using Press, whose 0.6 s would skip the fade. After 0.25 of the
    // 0.5 s the old panel is about half transparent, and the wide bounds of 0.2 and 0.8 leave room
    // for whole frames. The new panel is already active by then. Another 0.35 s makes 0.6 s in
    // all, past the end.
    ClickOn(In<Kelvo::UIButton>(Panel("MainPanel"), "SignInButton"));
    RunSeconds(0.25);
    EXPECT_TRUE(Panel("SignInPanel").IsActiveSelf());
    const float fading = Panel("MainPanel").GetComponent<Kelvo::UIPanel>()->GetAlpha();
    EXPECT_GT(fading, 0.2f);
    EXPECT_LT(fading, 0.8f);
    RunSeconds(0.35);
    EXPECT_FALSE(Panel("MainPanel").IsActiveSelf());
    EXPECT_FLOAT_EQ(Panel("SignInPanel").GetComponent<Kelvo::UIPanel>()->GetAlpha(), 1);

    TypeInto(In<Kelvo::UIInput>(Panel("SignInPanel"), "Email"), "learner@example");
    Press("SignInPanel", "SignInButton");
    EXPECT_EQ(ShownError("SignInPanel"), "* Invalid email address");
    // Typing adds to what the field holds, so ".org" completes the address that was just refused,
    // and the next error is about the password.
    TypeInto(In<Kelvo::UIInput>(Panel("SignInPanel"), "Email"), ".org");
    Press("SignInPanel", "SignInButton");
    (void)Testing::CapturePicture("tablet-menu-no-password");
    EXPECT_EQ(ShownError("SignInPanel"), "* Please fill in the password");

    TypeInto(In<Kelvo::UIInput>(Panel("SignInPanel"), "Password"), "anything at all");
    Press("SignInPanel", "SignInButton");
    EXPECT_EQ(ShownError("SignInPanel"), "");
    EXPECT_FALSE(Panel("SignInPanel").IsActiveSelf());
    ASSERT_TRUE(Panel("WelcomePanel").IsActiveSelf());
    (void)Testing::CapturePicture("tablet-menu-welcome");
    EXPECT_EQ(In<Kelvo::UILabel>(Panel("WelcomePanel"), "SignedInUser").GetText(), "learner@example.org");
    EXPECT_EQ(MainMenuIpad::GetUserEmail(), "learner@example.org");
    EXPECT_FALSE(In<Kelvo::UIButton>(Panel("WelcomePanel"), "ContinueButton").IsEnabled()) << "no saved game";
    IServer& server = *Settings::Setup::Default().GetServer();
    EXPECT_EQ(server.GetLabId(), 1);
    EXPECT_TRUE(Server.RequestsTo("/api/login/").empty()) << "the tablet only imitates its server";

    // A foreign token is planted first, so the last check can pass only if signing out really
    // writes the settings' token back.
    server.GetAuthentication().SetToken("someone-else");
    Press("WelcomePanel", "SignOutButton");
    EXPECT_TRUE(Panel("MainPanel").IsActiveSelf());
    EXPECT_EQ(server.GetAuthentication().GetToken(), ModelToken);
}

TEST_F(MainMenuIpadTest, ASavedGameEnablesContinueWhichResumesIt) {
    // The save path is needed before any sign-in has taken place, so the server object is given
    // the menu's lab id by hand. The file must be there before the sign-in below, which decides
    // whether Continue is enabled.
    Settings::Setup::Default().GetServer()->SetLabId(Menu->LabId);
    const std::string save = SaveFilePath();
    File::Write(save, "<Engine/>");
    Press("MainPanel", "SignInButton");
    TypeInto(In<Kelvo::UIInput>(Panel("SignInPanel"), "Email"), "learner@example.org");
    TypeInto(In<Kelvo::UIInput>(Panel("SignInPanel"), "Password"), "x");
    // Return in the password field signs in just as the button does. This skips Press, so the time
    // for the fades has to be run here.
    Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
    RunSeconds(0.6);
    auto& resume = In<Kelvo::UIButton>(Panel("WelcomePanel"), "ContinueButton");
    ASSERT_TRUE(resume.IsEnabled());
    ClickOn(resume);
    RunFrames(2);
    ASSERT_EQ(SimulationScenes, 1);
    EXPECT_EQ(ModelOnArrival->EngineXML, "file://" + save);
    EXPECT_TRUE(ModelOnArrival->IsResume);
}

TEST_F(MainMenuIpadTest, AResetLinkIsSentOnlyForAValidAddress) {
    Press("MainPanel", "ForgotButton");
    Press("ResetPasswordPanel", "SendButton");
    EXPECT_EQ(ShownError("ResetPasswordPanel"), "* Please fill the email address");
    TypeInto(In<Kelvo::UIInput>(Panel("ResetPasswordPanel"), "Email"), "learner@example.org");
    Press("ResetPasswordPanel", "SendButton");
    EXPECT_FALSE(Panel("ResetPasswordPanel").IsActiveSelf());
    EXPECT_TRUE(Panel("ResetPasswordSentPanel").IsActiveSelf());
    EXPECT_FALSE(In<Kelvo::UILabel>(Panel("ResetPasswordPanel"), "Loading").GetGameObject().IsActiveSelf());
}

TEST_F(MainMenuIpadTest, PanelsSlideUpWhileAFieldIsSelectedAndHintsFollowTheText) {
    Press("MainPanel", "SignUpButton");
    GameObject& signUp = Panel("SignUpPanel");
    auto& email = In<Kelvo::UIInput>(signUp, "Email");
    ClickOn(email);
    RunSeconds(0.5);
    // The selected field's panel has moved up by 150, and only that one: the hidden main panel
    // keeps its place. Clearing the selection further down brings the panel back to zero within
    // the same half second.
    EXPECT_THAT(signUp.GetTransform().GetLocalPosition(), Testing::IsNear({0, 150, 0}));
    EXPECT_THAT(Panel("MainPanel").GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, 0}))
        << "a hidden panel stays";
    GameObject& hint = signUp.GetTransform().Find("Email/Hint")->GetGameObject();
    Testing::Pointer::Type("ab");
    EXPECT_FALSE(hint.IsActiveSelf());
    Menu->SelectAllTextInside(email);
    EXPECT_EQ(email.GetSelectionAnchor(), 0);
    EXPECT_EQ(email.GetCursorPosition(), 1);

    Kelvo::UICamera::SetSelectedObject(nullptr);
    RunSeconds(0.5);
    EXPECT_THAT(signUp.GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, 0}));
    Menu->SetInputFocus(email);
    EXPECT_TRUE(email.IsSelected());

    // SetValue replaces the "ab" typed earlier, where typing would have added to it. With a valid
    // address in place, the five-character password is what the sign-up refuses.
    email.SetValue("learner@example.org");
    TypeInto(In<Kelvo::UIInput>(signUp, "Password"), "12345");
    Press("SignUpPanel", "SignUpButton");
    EXPECT_EQ(ShownError("SignUpPanel"), "* Password minimum is 6 characters");
}
