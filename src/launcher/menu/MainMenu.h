#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UIButton;
class UIInput;
class UILabel;
} // namespace Kelvo

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components {

namespace LegacyMenus {

inline constexpr const char* SimulationSceneName = "MainScene";

/// The saved game of the process's simulation as a menu offers it: deleted for a new game, or resumed by the
/// simulation that the menu hands over to.
class SavedGame : public Object {
    PLAIN_OBJECT(SavedGame, Object)

public:
    /// Looks for the learner's saved game, logs whether it exists, and tells; a found one is resumed unless a new
    /// game is started.
    bool Find();
    void StartNewGame();
    void Continue();

private:
    void OnSettingsLoaded(Settings::SetupModel& model);
    void StopWaitingForSettings();

    /// A plain path.
    std::string _saveFilePath;
    bool _isWaitingForSettings = false;
};

/// Destroys every object of the scene and the assets they own, lets go of the assets that nothing uses any more, and
/// loads the named scene.
void ChangeScene(const std::string& sceneName);
/// Starts loading the settings of the process's simulation once the process is initialized, and waits for them.
Routine LoadSettings(Weak<Kelvo::Component> owner, std::string prefix);

} // namespace LegacyMenus

/// The flat start menu of a single simulation: it signs the learner in through the simulation's own server, or as
/// a guest, then offers a new game or, when there is a saved one, to continue it, and hands over to the simulation.
class MainMenu : public Kelvo::Component {
    OBJECT(MainMenu, Kelvo::Component)

public:
    static constexpr Kelvo::Color ERROR_LOG_COLOR{1, 0, 0, 1};
    static constexpr Kelvo::Color NORMAL_LOG_COLOR{1, 1, 1, 1};

    /// The token of the signed-in learner; it outlives the menu's scene.
    static const std::string& GetLoginToken();
    /// The name shown in the welcome.
    static const std::string& GetUsername();

    Weak<Kelvo::UIInput> Email;
    Weak<Kelvo::UIInput> Password;
    Weak<Kelvo::UILabel> EnterEmail;
    Weak<Kelvo::UILabel> EnterPassword;
    Weak<Kelvo::UIButton> LoginButton;
    Weak<Kelvo::UIButton> SkipLoginButton;
    Weak<Kelvo::UIButton> LogoutButton;
    Weak<Kelvo::UIButton> ContinueButton;
    Weak<Kelvo::GameObject> MainLoginPanel;
    Weak<Kelvo::GameObject> LoginPanel;
    Weak<Kelvo::GameObject> StartLabPanel;
    Weak<Kelvo::UILabel> WelcomeLabel;
    /// Every one of them shows the same status message.
    std::vector<Weak<Kelvo::UILabel>> LogMessages;
    /// Where the simulation's settings lie; empty for the data folder.
    std::string SettingsPrefix;

    void Login();
    void SkipLogin();
    void Logout();
    void ShowMainLoginPanel();
    void ShowLoginPanel();
    void HideAllPanels();
    void StartNewGame();
    void ContinueGame();
    void ChangeScene();
    void SelectPasswordInput();
    void AfterLogin();
    void ShowMessage(const std::string& text, Kelvo::Color color);

protected:
    void OnStart() override;

private:
    Routine Initialize();
    Routine SignIn(std::string username, std::string password, bool isGuest);
    Routine FocusPasswordSoon();
    void SetSignInEnabled(bool isEnabled);
    void WatchPlaceholder(Kelvo::UIInput& input);
    void OnInputSelected(Kelvo::GameObject& input, bool isSelected);

    Ref<LegacyMenus::SavedGame> _savedGame = Make<LegacyMenus::SavedGame>();
};

} // namespace Zemra::Zarar::Components
