/*
 * Runs the flat start menu from loading the settings to entering the simulation, and holds the
 * saved-game and scene-change steps under LegacyMenus. OnStart launches Initialize, which locks
 * the sign-in buttons until the settings have loaded. Login and SkipLogin then both go through the
 * SignIn routine, and its success leads to AfterLogin, which looks for a saved game. From there
 * the learner starts anew or continues, and either way the current scene's roots are destroyed and
 * the simulation scene is loaded. Token and user name live in a shared state outside the
 * component, so a menu started later with a token goes straight to AfterLogin.
 */
#include "launcher/menu/MainMenu.h"

#include "engine/startup/Ministrapper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "net/errors/FatalError.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "views/scene/components/EventRelays.h"

namespace Zemra::Zarar::Components {
namespace {

namespace DebugHelper = Helpers::Logging::DebugHelper;

struct MainMenuState {
    std::string LoginToken;
    std::string Username;
};

MainMenuState& MenuState() {
    return Global<MainMenuState>();
}

// Throws instead of returning null, so callers use the result without a test. The server comes
// from the settings, so the settings have to be loaded first.
IServer& GetServer() {
    const Ptr<IServer> server = Settings::Setup::Default().GetServer();
    if (!server) {
        throw InvalidOperationException("The settings have no server yet.");
    }
    return *server;
}

// Hides the whole list before showing one, so two panels are not left visible together. A null
// `shown` leaves them all hidden, which HideAllPanels relies on; handles that are empty are
// skipped.
void ShowOnly(const std::vector<Weak<Kelvo::GameObject>>& panels, Ptr<Kelvo::GameObject> shown) {
    for (const Weak<Kelvo::GameObject>& panel : panels) {
        if (panel) {
            panel->SetActive(false);
        }
    }
    if (shown) {
        shown->SetActive(true);
    }
}

} // namespace

// Besides answering whether a save exists, this arms the resume: it subscribes to the next loading
// of settings, so that they can be pointed at the save.
bool LegacyMenus::SavedGame::Find() {
    // The location comes as "file://" and a path.
    const std::string location = Helpers::WWWLoaderHelper::GetSaveGamePathAndFilename();
    _saveFilePath = location.size() > 7 ? location.substr(7) : std::string();
    const bool exists = !_saveFilePath.empty() && File::Exists(_saveFilePath);
    DebugHelper::Log(LogCategory::Platform, Format("isSaveFileExist {0} {1}", _saveFilePath, exists));
    // AfterLogin can run several times, for example after a logout, and the flag keeps the handler
    // from being subscribed twice.
    if (exists && !_isWaitingForSettings) {
        Settings::Setup::Default().OnLoadSettings += {*this, &SavedGame::OnSettingsLoaded};
        _isWaitingForSettings = true;
    }
    return exists;
}

// Unsubscribes first, so one found save redirects one loading of settings and not the later ones.
// The prefix that Find removed is put back, since EngineXML takes a location and not a bare path.
void LegacyMenus::SavedGame::OnSettingsLoaded(Settings::SetupModel& model) {
    StopWaitingForSettings();
    model.EngineXML = "file://" + _saveFilePath;
    model.IsResume = true;
}

void LegacyMenus::SavedGame::StopWaitingForSettings() {
    Settings::Setup::Default().OnLoadSettings -= {*this, &SavedGame::OnSettingsLoaded};
    _isWaitingForSettings = false;
}

// The resume is disarmed before the file is deleted; otherwise the next loading of settings would
// be directed to a save that no longer exists.
void LegacyMenus::SavedGame::StartNewGame() {
    StopWaitingForSettings();
    if (!_saveFilePath.empty() && File::Exists(_saveFilePath)) {
        File::Delete(_saveFilePath);
    }
    ChangeScene(SimulationSceneName);
}

void LegacyMenus::SavedGame::Continue() {
    // Settings that are already loaded are not read again by the next scene: the resume applies to them now.
    Settings::Setup& settings = Settings::Setup::Default();
    // Applies the resume by hand when the settings are loaded. If they are not, the subscription
    // is left in place and does the same once they load. Without a save the flag is false and the
    // settings stay as they are.
    if (_isWaitingForSettings && settings.IsLoaded()) {
        OnSettingsLoaded(settings.GetModel());
    }
    ChangeScene(SimulationSceneName);
}

void LegacyMenus::ChangeScene(const std::string& sceneName) {
    // Whatever is destroyed here is freed at the end of the frame, so the caller's object outlives this call.
    for (const Ptr<Kelvo::GameObject> root : Kelvo::SceneManager::GetAllRoots()) {
        // The list is walked while its objects are being destroyed, so a root may already be gone
        // when its turn comes.
        if (root && !root->IsDestroyed()) {
            root->DestroyImmediate();
        }
    }
    (void)Kelvo::SceneManager::UnloadUnusedAssets();
    (void)Kelvo::SceneManager::LoadSceneAsync(sceneName);
}

// Waits twice: for the process to be initialized, then for the settings. It also ends on a fatal
// error, so callers must check IsLoaded afterwards. Owner and prefix are taken by value because a
// coroutine keeps its own copies across each co_yield, while a reference could dangle.
Routine LegacyMenus::LoadSettings(Weak<Kelvo::Component> owner, std::string prefix) {
    while (!Ministrapper::IsInitialized()) {
        co_yield NextFrame;
    }
    // Tested only after the wait, during which the owner may have been destroyed.
    if (owner) {
        const Ptr<Ministrapper> bootstrap = Ministrapper::GetDefault();
        (void)owner->StartRoutine(
            Settings::Setup::Default().LoadSettings(owner, bootstrap ? bootstrap->EngineXmlName : std::string(),
                                                    Ministrapper::GetLoadController(), std::move(prefix)));
    }
    while (!Settings::Setup::Default().IsLoaded() && !FatalError::HasDefault()) {
        co_yield NextFrame;
    }
}

const std::string& MainMenu::GetLoginToken() {
    return MenuState().LoginToken;
}

const std::string& MainMenu::GetUsername() {
    return MenuState().Username;
}

// The registered names are plain strings, so renaming a member in C++ does not change them; the
// two have to be kept in step by hand.
void MainMenu::Describe(TypeBuilder<MainMenu>& type) {
    type.Field("Email", &MainMenu::Email)
        .Field("Password", &MainMenu::Password)
        .Field("EnterEmail", &MainMenu::EnterEmail)
        .Field("EnterPassword", &MainMenu::EnterPassword)
        .Field("LoginButton", &MainMenu::LoginButton)
        .Field("SkipLoginButton", &MainMenu::SkipLoginButton)
        .Field("LogoutButton", &MainMenu::LogoutButton)
        .Field("ContinueButton", &MainMenu::ContinueButton)
        .Field("MainLoginPanel", &MainMenu::MainLoginPanel)
        .Field("LoginPanel", &MainMenu::LoginPanel)
        .Field("StartLabPanel", &MainMenu::StartLabPanel)
        .Field("WelcomeLabel", &MainMenu::WelcomeLabel)
        .Field("LogMessages", &MainMenu::LogMessages)
        .Field("SettingsPrefix", &MainMenu::SettingsPrefix)
        .Method("Login", &MainMenu::Login)
        .Method("SkipLogin", &MainMenu::SkipLogin)
        .Method("Logout", &MainMenu::Logout)
        .Method("ShowMainLoginPanel", &MainMenu::ShowMainLoginPanel)
        .Method("ShowLoginPanel", &MainMenu::ShowLoginPanel)
        .Method("HideAllPanels", &MainMenu::HideAllPanels)
        .Method("StartNewGame", &MainMenu::StartNewGame)
        .Method("ContinueGame", &MainMenu::ContinueGame)
        .Method("ChangeScene", &MainMenu::ChangeScene)
        .Method("SelectPasswordInput", &MainMenu::SelectPasswordInput)
        .Method("AfterLogin", &MainMenu::AfterLogin);
}

void MainMenu::OnStart() {
    for (const Weak<Kelvo::UIInput>& input : {Email, Password}) {
        if (input) {
            WatchPlaceholder(*input);
        }
    }
    (void)StartRoutine(Initialize());
}

// Reuses a broadcast component that the input already has, and adds one only if there is none.
void MainMenu::WatchPlaceholder(Kelvo::UIInput& input) {
    auto& broadcast = input.GetGameObject().GetOrAddComponent<EventBroadcast>();
    broadcast.OnSelected += {*this, &MainMenu::OnInputSelected};
}

// One handler serves both fields and tells them apart by the object's address; whatever is not the
// e-mail field is treated as the password.
void MainMenu::OnInputSelected(Kelvo::GameObject& input, bool isSelected) {
    const bool isEmail = Email && &Email->GetGameObject() == &input;
    const Weak<Kelvo::UIInput>& field = isEmail ? Email : Password;
    const Weak<Kelvo::UILabel>& placeholder = isEmail ? EnterEmail : EnterPassword;
    if (field && placeholder) {
        // The hint shows only while the field is both unselected and empty: selecting an empty
        // field hides it, leaving it empty brings it back, and leaving it with "a" typed keeps it
        // hidden.
        placeholder->SetEnabled(!isSelected && field->GetValue().empty());
    }
}

// The buttons are locked before the wait because signing in needs the server from the settings. If
// loading ends in a fatal error, the routine stops here and they remain locked.
Routine MainMenu::Initialize() {
    ShowMainLoginPanel();
    SetSignInEnabled(false);
    co_yield LegacyMenus::LoadSettings(this, SettingsPrefix);
    if (!Settings::Setup::Default().IsLoaded()) {
        co_return;
    }
    SetSignInEnabled(true);
    // A token from an earlier menu skips the sign-in. This has to follow the loading of the
    // settings.
    if (!MenuState().LoginToken.empty()) {
        AfterLogin();
    }
    DebugHelper::Log(LogCategory::Platform, "Init complete");
}

void MainMenu::SetSignInEnabled(bool isEnabled) {
    for (const Weak<Kelvo::UIButton>& button : {LoginButton, SkipLoginButton}) {
        if (button) {
            button->SetInteractable(isEnabled);
        }
    }
}

void MainMenu::Login() {
    (void)StartRoutine(
        SignIn(Email ? Email->GetValue() : std::string(), Password ? Password->GetValue() : std::string(), false));
}

void MainMenu::SkipLogin() {
    (void)StartRoutine(SignIn("Guest", Password ? Password->GetValue() : std::string(), true));
}

// Shared by learners and guests. Both send a login, but they differ in how a missing request and
// the reply are judged. The strings are taken by value, since the routine outlives the call that
// started it.
Routine MainMenu::SignIn(std::string username, std::string password, bool isGuest) {
    // Locked while the request runs, so a second click cannot start another sign-in.
    SetSignInEnabled(false);
    ShowMessage("Processing, please wait...", NORMAL_LOG_COLOR);
    MenuState().Username = username;
    // A simulation without a server sends nothing: a guest plays all the same, a learner cannot sign in.
    const Ref<ILoadRequest> request = GetServer().GetAuthentication().SendLogin(username, password);
    while (request && !request->IsCompleted()) {
        co_yield NextFrame;
    }
    // Unlocked before the result is examined, so that the early returns below leave the buttons
    // usable for another try.
    SetSignInEnabled(true);
    // Three cases: a request gives its own error or none, a guest without a request passes, and a
    // learner without one gets a message.
    const std::string error = request   ? request->GetError().value_or("")
                              : isGuest ? ""
                                        : "The simulation has no server to sign in with.";
    if (!error.empty()) {
        ShowMessage("Unable to login. Please check your internet connection and try again.\n" + error, ERROR_LOG_COLOR);
        co_return;
    }
    IServer& server = GetServer();
    std::string token = request ? request->GetResultAsText() : std::string();
    // A guest's token comes from the model whatever the server replied. For a learner the reply
    // itself is the token, except that "none" in upper or lower case means the sign-in was
    // refused.
    if (isGuest) {
        token = server.GetTokenFromModel();
    } else if (Text::ToLower(token) == "none") {
        ShowMessage("Wrong e-mail or password. Please try again.", ERROR_LOG_COLOR);
        co_return;
    }
    ShowMessage("", NORMAL_LOG_COLOR);
    // Stored in the shared state for later menus and given to the authentication for further
    // requests. Both happen before AfterLogin lets the learner start a simulation.
    MenuState().LoginToken = token;
    server.GetAuthentication().SetToken(token);
    server.SetLabId(40);
    AfterLogin();
}

// Reached from SignIn and, with a token already present, from Initialize. The save is looked up
// anew on each call, since an earlier StartNewGame may have deleted it.
void MainMenu::AfterLogin() {
    DebugHelper::Log(LogCategory::Platform, "Login successful");
    ShowOnly({MainLoginPanel, LoginPanel, StartLabPanel}, StartLabPanel);
    if (WelcomeLabel) {
        WelcomeLabel->SetText(Format("Welcome, {0}!", MenuState().Username));
    }
    const bool exists = _savedGame->Find();
    if (ContinueButton) {
        ContinueButton->GetGameObject().SetActive(exists);
    }
}

// Does not clear the token but returns to the one from the model, in the shared state and in the
// authentication alike.
void MainMenu::Logout() {
    IServer& server = GetServer();
    MenuState().LoginToken = server.GetTokenFromModel();
    server.GetAuthentication().SetToken(MenuState().LoginToken);
    ShowMainLoginPanel();
}

void MainMenu::HideAllPanels() {
    ShowOnly({MainLoginPanel, LoginPanel, StartLabPanel}, nullptr);
}

void MainMenu::ShowMainLoginPanel() {
    ShowOnly({MainLoginPanel, LoginPanel, StartLabPanel}, MainLoginPanel);
}

void MainMenu::ShowLoginPanel() {
    ShowOnly({MainLoginPanel, LoginPanel, StartLabPanel}, LoginPanel);
}

void MainMenu::StartNewGame() {
    _savedGame->StartNewGame();
}

// Goes through this class's own ChangeScene, which resumes the saved game before the scene is
// replaced; StartNewGame takes the other path and deletes the save.
void MainMenu::ContinueGame() {
    ChangeScene();
}

void MainMenu::ChangeScene() {
    _savedGame->Continue();
}

void MainMenu::SelectPasswordInput() {
    (void)StartRoutine(FocusPasswordSoon());
}

// Moves the focus a quarter of a second after the e-mail was submitted, not within that event. The
// field is tested after the wait because it may be gone by then.
Routine MainMenu::FocusPasswordSoon() {
    co_yield WaitForSeconds{0.25f};
    if (Password) {
        Kelvo::UICamera::SetSelectedObject(Password->GetGameObject());
    }
}

// Writes to the status line of every panel in LogMessages, so the message can be read whichever of
// them is open. An empty text clears them.
void MainMenu::ShowMessage(const std::string& text, Kelvo::Color color) {
    for (const Weak<Kelvo::UILabel>& label : LogMessages) {
        if (label) {
            label->SetText(text);
            label->SetColor(color);
        }
    }
}

} // namespace Zemra::Zarar::Components
