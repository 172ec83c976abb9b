#include "launcher/menu/MainMenuIpad.h"

#include "addons/effects/TweenFade.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Application.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/Setup.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Components {
namespace {

struct TabletMenuState {
    std::string UserEmail;
};

// A hyphen inside a class is spelled escaped; the set of characters is the same.
constexpr const char* EmailPattern =
    R"(^([\w\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([\w\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)";

void ShowError(Kelvo::UILabel& label, const std::string& text) {
    label.SetText(text);
    label.GetGameObject().SetActive(true);
}

void HideError(Kelvo::UILabel& label) {
    label.GetGameObject().SetActive(false);
}

void SetShown(const Weak<Kelvo::GameObject>& object, bool isShown) {
    if (object) {
        object->SetActive(isShown);
    }
}

IServer& GetTabletServer() {
    const Ptr<IServer> server = Settings::Setup::Default().GetServer();
    if (!server) {
        throw InvalidOperationException("The settings have no server yet.");
    }
    return *server;
}

} // namespace

void MainMenuIpad::PanelTweener::Describe(TypeBuilder<PanelTweener>& type) {
    type.Field("isMovedUpward", &PanelTweener::isMovedUpward).Field("panelTweener", &PanelTweener::panelTweener);
}

const std::string& MainMenuIpad::GetUserEmail() {
    return Global<TabletMenuState>().UserEmail;
}

void MainMenuIpad::Describe(TypeBuilder<MainMenuIpad>& type) {
    type.Field("LabId", &MainMenuIpad::LabId)
        .Field("Panels", &MainMenuIpad::Panels)
        .Field("PanelTweeners", &MainMenuIpad::PanelTweeners)
        .Field("TermAndConditionURL", &MainMenuIpad::TermAndConditionURL)
        .Field("SettingsPrefix", &MainMenuIpad::SettingsPrefix)
        .Method("SlidePanelsUpward", &MainMenuIpad::SlidePanelsUpward)
        .Method("SlidePanelsDownward", &MainMenuIpad::SlidePanelsDownward)
        .Method("OpenTermsAndConditionsURL", &MainMenuIpad::OpenTermsAndConditionsURL)
        .Method("StartNewGame", &MainMenuIpad::StartNewGame)
        .Method("ContinueGame", &MainMenuIpad::ContinueGame);
}

void MainMenuIpad::OnStart() {
    (void)StartRoutine(Initialize());
}

Routine MainMenuIpad::Initialize() {
    for (const PanelTweener& tweener : PanelTweeners) {
        if (tweener.panelTweener) {
            tweener.panelTweener->SetEnabled(false);
        }
    }
    co_yield NextFrame;
    co_yield LegacyMenus::LoadSettings(this, SettingsPrefix);
}

bool MainMenuIpad::ValidateEmailAddress(const std::string& email, Kelvo::UILabel& errorLabel) {
    static const Kit::Regex pattern(EmailPattern);
    if (email.empty()) {
        ShowError(errorLabel, "* Please fill the email address");
        return false;
    }
    if (!pattern.IsMatch(email)) {
        ShowError(errorLabel, "* Invalid email address");
        return false;
    }
    HideError(errorLabel);
    return true;
}

bool MainMenuIpad::ValidateNewPassword(const std::string& password, Kelvo::UILabel& errorLabel) {
    if (!password.empty() && Text::Utf16Length(password) <= 5) {
        ShowError(errorLabel, "* Password minimum is 6 characters");
        return false;
    }
    return true;
}

bool MainMenuIpad::ValidateEmail(Kelvo::UIInput& input, Kelvo::UILabel& errorLabel) {
    return ValidateEmailAddress(input.GetValue(), errorLabel);
}

void MainMenuIpad::SignInAndValidate(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput,
                                     Kelvo::UILabel& errorLabel, Kelvo::GameObject& loadingSprite,
                                     Kelvo::UILabel& signedInUserLabel, Kelvo::UIButton& continueButton,
                                     Kelvo::GameObject& welcomePanel) {
    if (!ValidateEmail(emailInput, errorLabel)) {
        return;
    }
    if (passwordInput.GetValue().empty()) {
        ShowError(errorLabel, "* Please fill in the password");
        return;
    }
    HideError(errorLabel);
    SignInToAccount(emailInput, passwordInput, loadingSprite, signedInUserLabel, continueButton, welcomePanel);
}

void MainMenuIpad::SignUpAndValidate(Kelvo::UIInput& emailInput, Kelvo::UIInput& passwordInput,
                                     Kelvo::UILabel& errorLabel, Kelvo::GameObject& loadingSprite) {
    if (ValidateEmail(emailInput, errorLabel) && ValidateNewPassword(passwordInput.GetValue(), errorLabel)) {
        SignUpUsingEmailAndPassword(emailInput, passwordInput, loadingSprite);
    }
}

void MainMenuIpad::SignUpAndValidateEmail(Kelvo::UIInput& emailInput, Kelvo::UILabel& errorLabel,
                                          Kelvo::GameObject& loadingSprite) {
    if (ValidateEmail(emailInput, errorLabel)) {
        SignUpSendEmail(emailInput, loadingSprite);
    }
}

void MainMenuIpad::SignUpAndValidatePassword(Kelvo::UIInput& nameInput, Kelvo::UIInput& passwordInput,
                                             Kelvo::UILabel& errorLabel, Kelvo::GameObject& loadingSprite) {
    if (ValidateNewPassword(passwordInput.GetValue(), errorLabel)) {
        SignUpSendNameAndPassword(nameInput, passwordInput, loadingSprite);
    }
}

void MainMenuIpad::ResetPasswordAndValidate(Kelvo::UIInput& emailInput, Kelvo::UILabel& errorLabel,
                                            Kelvo::GameObject& loadingSprite,
                                            Kelvo::GameObject& resetPasswordSentPanel) {
    if (ValidateEmail(emailInput, errorLabel)) {
        SendResetPasswordLinkToEmail(emailInput, loadingSprite, resetPasswordSentPanel);
    }
}

void MainMenuIpad::SignInToAccount(Kelvo::UIInput& emailInput, Kelvo::UIInput& /*passwordInput*/,
                                   Kelvo::GameObject& loadingSprite, Kelvo::UILabel& signedInUserLabel,
                                   Kelvo::UIButton& continueButton, Kelvo::GameObject& welcomePanel) {
    (void)StartRoutine(SignIn(emailInput.GetValue(), loadingSprite, signedInUserLabel, continueButton, welcomePanel));
}

void MainMenuIpad::SignUpUsingEmailAndPassword(Kelvo::UIInput& /*emailInput*/, Kelvo::UIInput& /*passwordInput*/,
                                               Kelvo::GameObject& /*loadingSprite*/) {
    (void)StartRoutine(SignUpQuietly());
}

void MainMenuIpad::SignUpSendEmail(Kelvo::UIInput& /*emailInput*/, Kelvo::GameObject& loadingSprite) {
    (void)StartRoutine(SignUpByEmail(loadingSprite));
}

void MainMenuIpad::SignUpSendNameAndPassword(Kelvo::UIInput& /*nameInput*/, Kelvo::UIInput& /*passwordInput*/,
                                             Kelvo::GameObject& /*loadingSprite*/) {
    (void)StartRoutine(SignUpQuietly());
}

void MainMenuIpad::SendResetPasswordLinkToEmail(Kelvo::UIInput& /*emailInput*/, Kelvo::GameObject& loadingSprite,
                                                Kelvo::GameObject& resetPasswordSentPanel) {
    (void)StartRoutine(ResetPassword(loadingSprite, resetPasswordSentPanel));
}

Routine MainMenuIpad::SignIn(std::string email, Weak<Kelvo::GameObject> loadingSprite,
                             Weak<Kelvo::UILabel> signedInUserLabel, Weak<Kelvo::UIButton> continueButton,
                             Weak<Kelvo::GameObject> welcomePanel) {
    SetShown(loadingSprite, true);
    co_yield NextFrame;
    SetShown(loadingSprite, false);
    GetTabletServer().SetLabId(LabId);
    if (signedInUserLabel && continueButton && welcomePanel) {
        Welcome(email, *signedInUserLabel, *continueButton, *welcomePanel);
    }
}

void MainMenuIpad::Welcome(const std::string& email, Kelvo::UILabel& signedInUserLabel, Kelvo::UIButton& continueButton,
                           Kelvo::GameObject& welcomePanel) {
    const bool exists = _savedGame->Find();
    FadeOutPanelsAndHide();
    FadeInPanelAndShow(welcomePanel);
    Global<TabletMenuState>().UserEmail = email;
    signedInUserLabel.SetText(email);
    continueButton.SetInteractable(exists);
}

Routine MainMenuIpad::SignUpByEmail(Weak<Kelvo::GameObject> loadingSprite) {
    SetShown(loadingSprite, true);
    co_yield NextFrame;
}

Routine MainMenuIpad::SignUpQuietly() {
    co_yield NextFrame;
}

Routine MainMenuIpad::ResetPassword(Weak<Kelvo::GameObject> loadingSprite,
                                    Weak<Kelvo::GameObject> resetPasswordSentPanel) {
    SetShown(loadingSprite, true);
    co_yield NextFrame;
    SetShown(loadingSprite, false);
    FadeOutPanelsAndHide();
    if (resetPasswordSentPanel) {
        FadeInPanelAndShow(*resetPasswordSentPanel);
    }
}

void MainMenuIpad::FadeOutPanelsAndHide() {
    for (const Weak<Kelvo::GameObject>& panel : Panels) {
        if (panel && panel->IsActiveInHierarchy()) {
            auto& fade = panel->GetOrAddComponent<TweenFade>();
            fade.Reset();
            fade.AttachFadeout(FadeSeconds, true);
        }
    }
}

void MainMenuIpad::FadeInPanelAndShow(Kelvo::GameObject& panel) {
    auto& fade = panel.GetOrAddComponent<TweenFade>();
    fade.Reset();
    panel.SetActive(true);
    fade.AttachFadeIn(FadeSeconds);
}

void MainMenuIpad::ShowPanel(Kelvo::GameObject& panel) {
    FadeOutPanelsAndHide();
    FadeInPanelAndShow(panel);
}

void MainMenuIpad::SignOut(Kelvo::GameObject& mainLoginPanel) {
    IServer& server = GetTabletServer();
    server.GetAuthentication().SetToken(server.GetTokenFromModel());
    ShowPanel(mainLoginPanel);
}

void MainMenuIpad::ShowOrHideDefaultInputLabel(Kelvo::UIInput& input, Kelvo::UILabel& label) {
    label.GetGameObject().SetActive(input.GetValue().empty());
}

void MainMenuIpad::ShowPasswordCharacters(Kelvo::UIInput& input) {
    input.SetPassword(true);
}

void MainMenuIpad::SetInputFocus(Kelvo::UIInput& input) {
    Kelvo::UICamera::SetSelectedObject(input.GetGameObject());
}

void MainMenuIpad::SelectAllTextInside(Kelvo::UIInput& input) {
    input.SetSelection(0, static_cast<int>(Text::ToCodePoints(input.GetValue()).size()) - 1);
}

void MainMenuIpad::SlidePanelsUpward() {
    for (PanelTweener& tweener : PanelTweeners) {
        if (tweener.panelTweener && tweener.panelTweener->GetGameObject().IsActiveInHierarchy() &&
            !tweener.isMovedUpward) {
            tweener.panelTweener->PlayForward();
            tweener.isMovedUpward = true;
        }
    }
}

void MainMenuIpad::SlidePanelsDownward() {
    for (PanelTweener& tweener : PanelTweeners) {
        if (tweener.panelTweener && tweener.panelTweener->GetGameObject().IsActiveInHierarchy() &&
            tweener.isMovedUpward) {
            tweener.panelTweener->PlayReverse();
            tweener.isMovedUpward = false;
        }
    }
}

void MainMenuIpad::OpenTermsAndConditionsURL() {
    Kelvo::Application::OpenUrl(TermAndConditionURL);
}

void MainMenuIpad::StartNewGame() {
    _savedGame->StartNewGame();
}

void MainMenuIpad::ContinueGame() {
    _savedGame->Continue();
}

} // namespace Zemra::Zarar::Components
