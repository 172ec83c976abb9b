/*
 * Assembles two start menus in code, one flat and one for the tablet, and wires their widgets to
 * the menu component on the root. Both builders make sure the process bootstrap exists, create an
 * inactive root, add the menu component, build the panels below a canvas and only then activate
 * the root. Widgets reach the menu in two ways: the flat menu keeps them in its fields, while the
 * tablet menu mostly gets them as arguments of the handlers bound here. The handlers run after
 * building is over, so whatever they capture has to remain valid beyond these functions.
 */
#include "launcher/menu/LauncherScene.h"

#include "engine/startup/Ministrapper.h"
#include "launcher/menu/MainMenu.h"
#include "launcher/menu/MainMenuIpad.h"
#include "launcher/menu/MenuLayout.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

using namespace MenuLayout;
using Kelvo::GameObject;
using Zemra::Zarar::Components::MainMenu;
using Zemra::Zarar::Components::MainMenuIpad;

/// What the tablet's panels move up by while the on-screen keyboard covers their lower half.
constexpr float KeyboardLift = 150;

// The owner is subscribed along with the action because the actions passed here capture the menu
// by plain reference and cannot tell by themselves whether it still exists.
void OnClick(Kelvo::UIButton& button, Kelvo::Component& owner, std::function<void()> action) {
    button.Clicked += {owner, [action = std::move(action)] { action(); }};
}

// The plate is added first, at the panel's origin, and the positions callers give their widgets
// are relative to that same origin.
GameObject& AddMenuPanel(GameObject& canvas, std::string name, int height) {
    GameObject& panel = AddGroup(canvas, std::move(name));
    panel.AddComponent<Kelvo::UIPanel>();
    AddPlate(panel, "Plate", {{0, 0}, 560, height}, Palette::Window);
    return panel;
}

/// A field with a hint of its own in place of the field's placeholder, so that the menus can show and hide it.
std::pair<Kelvo::UIInput*, Kelvo::UILabel*> AddField(GameObject& panel, std::string name, float y, std::string hint,
                                                     bool isPassword) {
    // The built-in placeholder is left empty, otherwise it would be drawn together with the
    // separate hint label that is added next.
    Kelvo::UIInput& input = AddInput(panel, std::move(name), {{0, y}, 440, 58}, "", isPassword);
    Kelvo::UILabel& label = AddText(input.GetGameObject(), "Hint", {{0, 0}, 408, 46}, std::move(hint), 22,
                                    Palette::MutedText, Kelvo::TextAlignment::Left);
    // Pointers, not references, let callers unpack the pair with a structured binding and assign
    // its parts straight to the menu's handles.
    return {&input, &label};
}

/// The menus wait for the process to be initialized, which its bootstrap does.
void EnsureProcessBootstrap() {
    // An existing bootstrap is reused. With none at all, LegacyMenus::LoadSettings would go on
    // yielding frames, since it waits for Ministrapper::IsInitialized.
    if (!Zemra::Zarar::Ministrapper::GetDefault()) {
        GameObject::Create("Ministrapper").AddComponent<Zemra::Zarar::Ministrapper>();
    }
}

// Starts empty. The flat menu collects these labels in LogMessages, and MainMenu::ShowMessage
// fills them with progress and errors.
Kelvo::UILabel& AddStatus(GameObject& panel, float y) {
    return AddText(panel, "Status", {{0, y}, 500, 56}, "", 18, Palette::MutedText);
}

} // namespace

GameObject& BuildMainMenuScene() {
    EnsureProcessBootstrap();
    GameObject& root = GameObject::Create("MainMenu");
    // Inactive until the end, so that the menu does not start with half its fields bound: OnStart
    // reads Email and Password, and Initialize switches the panels.
    root.SetActive(false);
    auto& menu = root.AddComponent<MainMenu>();
    GameObject& canvas = BuildMenuCanvas(root);

    GameObject& main = AddMenuPanel(canvas, "MainLoginPanel", 420);
    AddText(main, "Title", {{0, 140}, 460, 60}, "QUINTOR", 48);
    AddText(main, "Subtitle", {{0, 90}, 460, 32}, "Sign in to save your progress, or play as a guest", 20,
            Palette::MutedText);
    OnClick(AddButton(main, "SignInButton", {{0, 10}, 400, 62}, "SIGN IN"), menu, [&menu] { menu.ShowLoginPanel(); });
    // This button is kept in a field because MainMenu::SetSignInEnabled locks it while settings
    // load or a sign-in runs. The SIGN IN button above only switches panels and needs no lock.
    menu.SkipLoginButton = AddButton(main, "SkipLoginButton", {{0, -70}, 400, 62}, "PLAY AS GUEST", Palette::Secondary);
    OnClick(*menu.SkipLoginButton, menu, [&menu] { menu.SkipLogin(); });
    // The main panel needs a status line of its own, as a guest signs in from here without ever
    // opening the login panel.
    menu.LogMessages.emplace_back(AddStatus(main, -150));
    menu.MainLoginPanel = main;

    GameObject& login = AddMenuPanel(canvas, "LoginPanel", 460);
    AddText(login, "Title", {{0, 170}, 460, 50}, "SIGN IN", 36);
    // AddField returns the input first and its hint second; the hint goes to EnterEmail or
    // EnterPassword, which OnInputSelected shows and hides.
    const auto [email, enterEmail] = AddField(login, "Email", 90, "E-mail", false);
    const auto [password, enterPassword] = AddField(login, "Password", 14, "Password", true);
    menu.Email = email;
    menu.EnterEmail = enterEmail;
    menu.Password = password;
    menu.EnterPassword = enterPassword;
    email->NextOnTab = password;
    // Submitting the e-mail moves on to the password, and submitting the password signs in just as
    // the LOG IN button does.
    email->Submitted += {menu, [&menu] { menu.SelectPasswordInput(); }};
    password->Submitted += {menu, [&menu] { menu.Login(); }};
    // The two buttons share the width of the 440 unit fields: this one spans 105 - 115 = -10 to
    // 220, and BACK spans -120 - 100 = -220 to -20, which leaves a gap of 10.
    menu.LoginButton = AddButton(login, "LoginButton", {{105, -72}, 230, 62}, "LOG IN");
    OnClick(*menu.LoginButton, menu, [&menu] { menu.Login(); });
    OnClick(AddButton(login, "BackButton", {{-120, -72}, 200, 62}, "BACK", Palette::Secondary), menu,
            [&menu] { menu.ShowMainLoginPanel(); });
    menu.LogMessages.emplace_back(AddStatus(login, -160));
    menu.LoginPanel = login;

    GameObject& start = AddMenuPanel(canvas, "StartLabPanel", 420);
    // Empty until AfterLogin writes the greeting, because the user's name is not known while the
    // menu is being built.
    menu.WelcomeLabel = AddText(start, "Welcome", {{0, 140}, 500, 50}, "", 34);
    AddText(start, "Subtitle", {{0, 92}, 460, 32}, "Start the lab anew, or go on where you left off", 20,
            Palette::MutedText);
    OnClick(AddButton(start, "NewGameButton", {{0, 16}, 400, 62}, "NEW GAME"), menu, [&menu] { menu.StartNewGame(); });
    // Kept in a field so that AfterLogin can hide it when there is no saved game to go on with.
    menu.ContinueButton = AddButton(start, "ContinueButton", {{0, -62}, 400, 62}, "CONTINUE");
    OnClick(*menu.ContinueButton, menu, [&menu] { menu.ContinueGame(); });
    menu.LogoutButton = AddButton(start, "LogoutButton", {{0, -150}, 240, 50}, "LOG OUT", Palette::Secondary, 20);
    OnClick(*menu.LogoutButton, menu, [&menu] { menu.Logout(); });
    menu.StartLabPanel = start;

    // No panel has been hidden here. Initialize does that through ShowMainLoginPanel once the menu
    // starts, which is why the three panel fields must be set by now.
    root.SetActive(true);
    return root;
}

namespace {

/// Builds the tablet menu's panels and binds their widgets.
class TabletMenuBuilder {
public:
    TabletMenuBuilder(MainMenuIpad& menu, GameObject& canvas) : _menu(menu), _canvas(canvas) {}

    // Creates the panels before filling them, because the navigation buttons need their target to
    // exist: the main panel leads forward to sign-in, sign-up and reset, and those lead back to
    // it.
    void Build() {
        GameObject& main = Panel("MainPanel", 420);
        GameObject& signIn = Panel("SignInPanel", 480);
        GameObject& signUp = Panel("SignUpPanel", 480);
        GameObject& reset = Panel("ResetPasswordPanel", 400);
        GameObject& resetSent = Panel("ResetPasswordSentPanel", 320);
        GameObject& welcome = Panel("WelcomePanel", 420);

        AddText(main, "Title", {{0, 140}, 460, 60}, "QUINTOR", 48);
        Go(AddButton(main, "SignInButton", {{0, 40}, 400, 62}, "SIGN IN"), signIn);
        Go(AddButton(main, "SignUpButton", {{0, -40}, 400, 62}, "CREATE AN ACCOUNT", Palette::Secondary), signUp);
        Go(AddButton(main, "ForgotButton", {{0, -130}, 400, 44}, "Forgot your password?", Palette::Window, 20), reset);

        AddText(signIn, "Title", {{0, 180}, 460, 50}, "SIGN IN", 36);
        Kelvo::UIInput& signInEmail = Field(signIn, "Email", 100, "E-mail", false);
        Kelvo::UIInput& signInPassword = Field(signIn, "Password", 24, "Password", true);
        // Tab is linked in one direction only, from e-mail to password.
        signInEmail.NextOnTab = signInPassword;
        Kelvo::UILabel& signInError = Error(signIn, -40);
        GameObject& signInLoading = Loading(signIn, -170);
        Kelvo::UIButton& signInButton = AddButton(signIn, "SignInButton", {{105, -104}, 230, 62}, "SIGN IN");
        Back(signIn, main, -104);

        AddText(welcome, "Title", {{0, 150}, 460, 44}, "Signed in as", 24, Palette::MutedText);
        Kelvo::UILabel& signedIn = AddText(welcome, "SignedInUser", {{0, 106}, 500, 44}, "", 30);
        // A local reference for the lambdas to capture. Naming _menu inside them would capture
        // this, and the builder is a temporary that is gone when the buttons are clicked.
        MainMenuIpad& menu = _menu;
        OnClick(AddButton(welcome, "NewGameButton", {{0, 20}, 400, 62}, "NEW GAME"), menu,
                [&menu] { menu.StartNewGame(); });
        Kelvo::UIButton& continueButton = AddButton(welcome, "ContinueButton", {{0, -58}, 400, 62}, "CONTINUE");
        OnClick(continueButton, menu, [&menu] { menu.ContinueGame(); });
        // SignOut is told which panel to return to, as the main panel is not stored in a named
        // field of the menu.
        const Weak<GameObject> mainPanel = main;
        OnClick(AddButton(welcome, "SignOutButton", {{0, -146}, 240, 50}, "SIGN OUT", Palette::Secondary, 20), menu,
                [&menu, mainPanel] { menu.SignOut(*mainPanel); });

        // The handlers stay subscribed after Build has returned, so they hold weak handles to the
        // widgets instead of references to them.
        const Weak<Kelvo::UIInput> email = signInEmail;
        const Weak<Kelvo::UIInput> password = signInPassword;
        const Weak<Kelvo::UILabel> error = signInError;
        const Weak<GameObject> loading = signInLoading;
        const Weak<Kelvo::UILabel> user = signedIn;
        const Weak<Kelvo::UIButton> resume = continueButton;
        const Weak<GameObject> welcomePanel = welcome;
        // One action serves both the button and the submitted password, so the two ways to sign in
        // cannot drift apart. It also carries the widgets of the welcome panel: the label for the
        // user, the continue button and the panel itself.
        const auto signInNow = [&menu, email, password, error, loading, user, resume, welcomePanel] {
            menu.SignInAndValidate(*email, *password, *error, *loading, *user, *resume, *welcomePanel);
        };
        OnClick(signInButton, menu, signInNow);
        signInPassword.Submitted += {menu, signInNow};

        AddText(signUp, "Title", {{0, 180}, 460, 50}, "CREATE AN ACCOUNT", 32);
        Kelvo::UIInput& signUpEmail = Field(signUp, "Email", 100, "E-mail", false);
        Kelvo::UIInput& signUpPassword = Field(signUp, "Password", 24, "Password, 6 characters or more", true);
        signUpEmail.NextOnTab = signUpPassword;
        // The error label and the loading text belong to this panel alone; the sign-in and reset
        // panels pass their own pair, so a message appears where the request was made.
        Kelvo::UILabel& signUpError = Error(signUp, -40);
        GameObject& signUpLoading = Loading(signUp, -200);
        const Weak<Kelvo::UIInput> newEmail = signUpEmail;
        const Weak<Kelvo::UIInput> newPassword = signUpPassword;
        const Weak<Kelvo::UILabel> newError = signUpError;
        const Weak<GameObject> newLoading = signUpLoading;
        OnClick(AddButton(signUp, "SignUpButton", {{105, -104}, 230, 62}, "SIGN UP"), menu,
                [&menu, newEmail, newPassword, newError, newLoading] {
                    menu.SignUpAndValidate(*newEmail, *newPassword, *newError, *newLoading);
                });
        // Uses the same y as SIGN UP, which puts both buttons in one row.
        Back(signUp, main, -104);
        OnClick(AddButton(signUp, "TermsButton", {{0, -180}, 400, 40}, "Terms and conditions", Palette::Window, 18),
                menu, [&menu] { menu.OpenTermsAndConditionsURL(); });

        AddText(reset, "Title", {{0, 140}, 460, 50}, "RESET PASSWORD", 32);
        Kelvo::UIInput& resetEmail = Field(reset, "Email", 60, "E-mail", false);
        Kelvo::UILabel& resetError = Error(reset, 0);
        GameObject& resetLoading = Loading(reset, -150);
        const Weak<Kelvo::UIInput> lostEmail = resetEmail;
        const Weak<Kelvo::UILabel> lostError = resetError;
        const Weak<GameObject> lostLoading = resetLoading;
        // Handed to ResetPasswordAndValidate together with the form's widgets, since no button
        // leads to this panel.
        const Weak<GameObject> sentPanel = resetSent;
        OnClick(AddButton(reset, "SendButton", {{105, -70}, 230, 62}, "SEND LINK"), menu,
                [&menu, lostEmail, lostError, lostLoading, sentPanel] {
                    menu.ResetPasswordAndValidate(*lostEmail, *lostError, *lostLoading, *sentPanel);
                });
        Back(reset, main, -70);

        AddText(resetSent, "Text", {{0, 50}, 480, 90}, "A link to reset your password is on its way to you.", 24);
        Back(resetSent, main, -70);

        // Hidden last, when their contents are complete. The main panel is left out of the list
        // and is therefore the one the learner sees first.
        for (GameObject* panel : {&signIn, &signUp, &reset, &resetSent, &welcome}) {
            panel->SetActive(false);
        }
    }

private:
    // Registers the panel in Panels and its tween in PanelTweeners, in the same order, so equal
    // indexes belong to the same panel. A panel made without this method would be missing from
    // both lists.
    GameObject& Panel(std::string name, int height) {
        GameObject& panel = AddMenuPanel(_canvas, std::move(name), height);
        _menu.Panels.emplace_back(panel);
        auto& slide = panel.AddComponent<Kelvo::TweenPosition>();
        // Only the target is set here: y = 150, reached in a quarter of a second.
        slide.To = {0, KeyboardLift, 0};
        slide.Duration = 0.25f;
        // Disabled, so that the panel does not slide up as soon as the menu is activated; the
        // slide belongs to the moment a field is selected.
        slide.SetEnabled(false);
        _menu.PanelTweeners.push_back({.panelTweener = slide});
        return panel;
    }

    // Adds the tablet's behaviour to the shared field: a changed text updates the hint, and a
    // changed selection moves the panels out of the keyboard's way and back.
    Kelvo::UIInput& Field(GameObject& panel, std::string name, float y, std::string hint, bool isPassword) {
        const auto [input, label] = AddField(panel, std::move(name), y, std::move(hint), isPassword);
        MainMenuIpad& menu = _menu;
        // Copied into weak handles because the structured binding only holds raw pointers, which
        // would not notice that a widget is gone.
        const Weak<Kelvo::UIInput> field = *input;
        const Weak<Kelvo::UILabel> hintLabel = *label;
        input->Changed += {menu, [&menu, field, hintLabel] { menu.ShowOrHideDefaultInputLabel(*field, *hintLabel); }};
        input->SelectionChanged +=
            {menu, [&menu](bool isSelected) { isSelected ? menu.SlidePanelsUpward() : menu.SlidePanelsDownward(); }};
        return *input;
    }

    // Hidden through its game object, not merely left empty, so the menu has to activate it to
    // show an error.
    static Kelvo::UILabel& Error(GameObject& panel, float y) {
        Kelvo::UILabel& label = AddText(panel, "Error", {{0, y}, 440, 30}, "", 18, Palette::Danger);
        label.GetGameObject().SetActive(false);
        return label;
    }

    // Returns the game object and not the label, because the text is fixed and the menu only has
    // to switch it on and off.
    static GameObject& Loading(GameObject& panel, float y) {
        Kelvo::UILabel& label = AddText(panel, "Loading", {{0, y}, 440, 30}, "Please wait...", 18, Palette::MutedText);
        label.GetGameObject().SetActive(false);
        return label.GetGameObject();
    }

    // The target is captured as a weak handle of its own; the panel parameter is a reference that
    // is better not kept in a stored handler.
    void Go(Kelvo::UIButton& button, GameObject& panel) {
        MainMenuIpad& menu = _menu;
        const Weak<GameObject> target = panel;
        OnClick(button, menu, [&menu, target] { menu.ShowPanel(*target); });
    }

    // The x of -120 and width of 200 are chosen to fit beside an action button at x = 105 with a
    // width of 230, so y should match that button's row.
    void Back(GameObject& panel, GameObject& main, float y) {
        Go(AddButton(panel, "BackButton", {{-120, y}, 200, 62}, "BACK", Palette::Secondary), main);
    }

    // Both are borrowed: menu and canvas must outlive the builder, which holds in
    // BuildMainMenuIpadScene, where it lives for a single statement.
    MainMenuIpad& _menu;
    GameObject& _canvas;
};

} // namespace

GameObject& BuildMainMenuIpadScene() {
    EnsureProcessBootstrap();
    GameObject& root = GameObject::Create("MainMenuIpad");
    root.SetActive(false);
    auto& menu = root.AddComponent<MainMenuIpad>();
    // The builder can be a temporary because its handlers capture the menu and weak handles, never
    // the builder. Build must finish before the root is activated below.
    TabletMenuBuilder(menu, BuildMenuCanvas(root)).Build();
    root.SetActive(true);
    return root;
}

} // namespace Quintor::Portix::Menu::Scripts
