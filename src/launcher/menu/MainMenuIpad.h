#pragma once

#include "launcher/menu/MainMenu.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UIButton;
class UIInput;
class UILabel;
class UITweener;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// The tablet's start menu of a single simulation, with panels to sign in, sign up and reset a password. Its requests
/// only imitate a server: nothing is sent, any password signs in, and no token is obtained.
class MainMenuIpad : public Kelvo::Component {
    OBJECT(MainMenuIpad, Kelvo::Component)

public:
    static constexpr float FadeSeconds = 0.5f;

    /// A panel that slides up out of the way of the on-screen keyboard.
    struct PanelTweener {
        VALUE_TYPE(PanelTweener)
        static void Describe(TypeBuilder<PanelTweener>& type);

        bool isMovedUpward = false;
        Weak<Kelvo::UITweener> panelTweener;
    };

    /// The signed-in e-mail address; it outlives the menu's scene.
    static const std::string& GetUserEmail();

    int LabId = 1;
    std::vector<Weak<Kelvo::GameObject>> Panels;
    std::vector<PanelTweener> PanelTweeners;
    std::string TermAndConditionURL;
    /// Where the simulation's settings lie; empty for the data folder.
    std::string SettingsPrefix;

    void SignInAndValidate(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput, Kelvo::UILabel& errorLabel,
                           Kelvo::GameObject& loadingSprite, Kelvo::UILabel& signedInUserLabel,
                           Kelvo::UIButton& continueButton, Kelvo::GameObject& welcomePanel);
    void SignUpAndValidate(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput, Kelvo::UILabel& errorLabel,
                           Kelvo::GameObject& loadingSprite);
    void SignUpAndValidateEmail(Kelvo::UIInput& emailInput, Kelvo::UILabel& errorLabel,
                                Kelvo::GameObject& loadingSprite);
    void SignUpAndValidatePassword(Kelvo::UIInput& nameInput, Kelvo::UIInput& passwordInput, Kelvo::UILabel& errorLabel,
                                   Kelvo::GameObject& loadingSprite);
    void ResetPasswordAndValidate(Kelvo::UIInput& emailInput, Kelvo::UILabel& errorLabel,
                                  Kelvo::GameObject& loadingSprite, Kelvo::GameObject& resetPasswordSentPanel);

    void SignInToAccount(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput, Kelvo::GameObject& loadingSprite,
                         Kelvo::UILabel& signedInUserLabel, Kelvo::UIButton& continueButton,
                         Kelvo::GameObject& welcomePanel);
    void SignUpUsingEmailAndPassword(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput,
                                     Kelvo::GameObject& loadingSprite);
    void SignUpSendEmail(Kelvo::UIInput& emailInput, Kelvo::GameObject& loadingSprite);
    void SignUpSendNameAndPassword(Kelvo::UIInput& nameInput, Kelvo::UIInput& passwordInput,
                                   Kelvo::GameObject& loadingSprite);
    void SendResetPasswordLinkToEmail(Kelvo::UIInput& emailInput, Kelvo::GameObject& loadingSprite,
                                      Kelvo::GameObject& resetPasswordSentPanel);

    void SignOut(Kelvo::GameObject& mainLoginPanel);
    void ShowPanel(Kelvo::GameObject& panel);
    /// False, with the reason in the label, for an empty or malformed address.
    bool ValidateEmail(Kelvo::UIInput& input, Kelvo::UILabel& errorLabel);
    void ShowOrHideDefaultInputLabel(Kelvo::UIInput& input, Kelvo::UILabel& label);
    void ShowPasswordCharacters(Kelvo::UIInput& input);
    void SetInputFocus(Kelvo::UIInput& input);
    void SelectAllTextInside(Kelvo::UIInput& input);
    void SlidePanelsUpward();
    void SlidePanelsDownward();
    void OpenTermsAndConditionsURL();
    void StartNewGame();
    void ContinueGame();

    static bool ValidateEmailAddress(const std::string& email, Kelvo::UILabel& errorLabel);
    /// An empty new password passes; a short one does not.
    static bool ValidateNewPassword(const std::string& password, Kelvo::UILabel& errorLabel);

protected:
    void OnStart() override;

private:
    Routine Initialize();
    Routine SignIn(std::string email, Weak<Kelvo::GameObject> loadingSprite, Weak<Kelvo::UILabel> signedInUserLabel,
                   Weak<Kelvo::UIButton> continueButton, Weak<Kelvo::GameObject> welcomePanel);
    Routine SignUpByEmail(Weak<Kelvo::GameObject> loadingSprite);
    Routine SignUpQuietly();
    Routine ResetPassword(Weak<Kelvo::GameObject> loadingSprite, Weak<Kelvo::GameObject> resetPasswordSentPanel);

    void Welcome(const std::string& email, Kelvo::UILabel& signedInUserLabel, Kelvo::UIButton& continueButton,
                 Kelvo::GameObject& welcomePanel);
    void FadeOutPanelsAndHide();
    void FadeInPanelAndShow(Kelvo::GameObject& panel);

    Ref<LegacyMenus::SavedGame> _savedGame = Make<LegacyMenus::SavedGame>();
};

} // namespace Zemra::Zarar::Components
