#pragma once

#include "launcher/api/ApiRecords.h"
#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UIButton;
class UILabel;
class UIPopupList;
class UIScrollView;
class UIWidget;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// Turns a launcher warning into a title, a message and buttons, and tells which button the user chose.
class WarningWindowController : public Kelvo::Component {
    OBJECT(WarningWindowController, Kelvo::Component)

public:
    using WarningEvent = Event<WarningType, const std::string&>;

    Weak<Kelvo::UIButton> mainButton;
    Weak<Kelvo::UIButton> secondButton;
    Weak<Kelvo::UIButton> backButton;
    Weak<Kelvo::UILabel> buttonLabel;
    Weak<Kelvo::UILabel> secondButtonLabel;
    Weak<Kelvo::UILabel> warningText;
    Weak<Kelvo::UILabel> windowLabel;

    WarningEvent ContinueAfterErrorClicked;
    WarningEvent SecondButtonClicked;
    WarningEvent BackButtonClicked;

    void InitWarningWindow(WarningType warningType, const std::string& errorMessage, bool secondButtonActive);
    /// The warning last shown; asked while the window is hidden, it says so in the log.
    WarningType GetCurrentWarningType() const;
    void SetCurrentWarningType(WarningType type) { _currentWarning = type; }
    void DeactivateWindow();

private:
    void FillTexts(WarningType warningType, const std::string& errorMessage);
    void WireButtons(WarningType warningType, const std::string& errorMessage, bool secondButtonActive);
    Routine RefreshBody();

    WarningType _currentWarning = WarningType::RequestError_Other;
};

/// Lists the user's courses as buttons.
class SmallWindowController : public Kelvo::Component {
    OBJECT(SmallWindowController, Kelvo::Component)

public:
    static constexpr float MINSIZE = 540.5f;
    static constexpr float MAXSIZE = 820.7f;
    static constexpr float BTNSIZE = 140.1f;

    Ref<Kelvo::GameObject> buttonTemplate;
    Weak<Kelvo::Transform> scrollView;
    Weak<Kelvo::UIScrollView> scrollRect;
    /// Its height is the window's preferred height.
    Weak<Kelvo::UIWidget> mainLayoutElement;
    Weak<Kelvo::UIButton> backButton;
    std::vector<Weak<Kelvo::UIButton>> buttons;

    Event<> BackButtonClicked;

    void InitWindow(bool onReturn);
    void AddButton(const std::string& label, Delegate<void(const std::string&)> callback, const std::string& id);
    void ClearButtons();
    void AdjustWindowSize();
    void DeactivateWindow();
    /// The height that the window asks for.
    float GetPreferredHeight() const;

private:
    std::optional<float> _preferredHeight;
};

/// Shows the signed-in account and lets the user go on with it or switch.
class LogoutPromptWindowController : public Kelvo::Component,
                                     public KelvoBehaviourSingleton<LogoutPromptWindowController> {
    OBJECT(LogoutPromptWindowController, Kelvo::Component)

public:
    Weak<Kelvo::UIButton> switchAccountButton;
    Weak<Kelvo::UIButton> continueButton;
    Weak<Kelvo::UIButton> backButton;
    Weak<Kelvo::UILabel> confirmationText;

    /// Their subscribers are dropped after each raising: subscribe anew for each showing.
    Event<> OnSwitchAccountButtonClicked;
    Event<> OnContinueButtonClicked;
    Event<> OnBackButtonClicked;

    void Show();

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    void Fill();
};

/// Lets the user pick the data region of an e-mail address that several regions know.
class RegionSelectionWindowController : public Kelvo::Component,
                                        public KelvoBehaviourSingleton<RegionSelectionWindowController> {
    OBJECT(RegionSelectionWindowController, Kelvo::Component)

public:
    static constexpr float DefaultPreferredHeight = 615;
    static constexpr float RowOfButtonsHeight = 147;
    static constexpr Kelvo::Vector3 BackButtonHome{0, -725, 0};

    using RegionCallback = std::function<void(const std::string& url, bool isOnlyRegion)>;

    Weak<Kelvo::UIWidget> layoutElement;
    Weak<Kelvo::Transform> buttonsParent;
    Weak<Kelvo::UIButton> leftTemplateButton;
    Weak<Kelvo::UIButton> rightTemplateButton;
    std::vector<Weak<Kelvo::UIButton>> regionButtons;
    Weak<Kelvo::UIButton> backButton;

    Event<const std::string&> OnRegionSelectionFinished;

    void ShowRegionSelection(const DataAndAPI::RegionServers& regions, RegionCallback callback);
    void ShowPreviousRegionSelection();
    float GetPreferredHeight() const { return _preferredHeight; }

protected:
    void OnCreate() override;

private:
    Kelvo::UIButton& ButtonFor(int index);
    void ClearCopies();

    DataAndAPI::RegionServers _regions;
    RegionCallback _callback;
    float _preferredHeight = DefaultPreferredHeight;
    std::vector<Weak<Kelvo::GameObject>> _copies;
};

/// Welcomes the user and lets them pick the launcher's language.
class ChooseLanguageController : public Kelvo::Component {
    OBJECT(ChooseLanguageController, Kelvo::Component)

public:
    Weak<Kelvo::UILabel> titleText;
    Weak<Kelvo::UILabel> bodyText;
    Weak<Kelvo::UIButton> selectButton;
    Weak<Kelvo::UILabel> selectButtonLabel;
    Weak<Kelvo::UIPopupList> languageDropdown;

    Event<const std::string&> OnLanguageChosen;

    void ShowLanguageWindow(const std::string& chosenLanguage, const std::vector<std::string>& languageNames);
    std::string GetCurrentLanguage() const;
    /// Selects the first option equal to the value, ignoring case; the selection stays without one.
    void SetCurrentLanguage(const std::string& language);

private:
    void OnSelect();
};

/// Tells that a simulation has no translation for the chosen language, and lets the user go on in English.
class NotSupportedLanguageController : public Kelvo::Component {
    OBJECT(NotSupportedLanguageController, Kelvo::Component)

public:
    using ConfirmAction = std::function<void(const std::string& simulationName)>;

    Weak<Kelvo::UILabel> bodyText;
    Weak<Kelvo::UIButton> confirmButton;
    Weak<Kelvo::UIButton> backButton;
    Weak<Kelvo::UILabel> confirmLabel;
    Weak<Kelvo::UILabel> backLabel;

    Event<> OnBackClicked;
    Event<const std::string&> OnConfirmLanguageClicked;

    void Show(const std::string& simulationName, ConfirmAction extraConfirmAction);

private:
    void OnConfirm();
    void OnBack();

    std::string _simulationName;
    ConfirmAction _extraConfirmAction;
};

} // namespace Quintor::Portix::Menu::Scripts
