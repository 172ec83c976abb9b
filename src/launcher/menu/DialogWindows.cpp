/*
 * Drives the launcher's dialogs: warnings, the course list, the logout prompt, the choice of a
 * data region and two language windows. Each controller fills its labels, connects its buttons and
 * activates its own game object, and answers come back as events or through a callback given when
 * the window was opened. The windows are reused, so listeners from an earlier showing are cleared
 * before new ones are added. The course window is filled with AddButton before InitWindow measures
 * it, and the region window builds its rows from two template buttons.
 */
#include "launcher/menu/DialogWindows.h"

#include "foundation/text/StringExtensions.h"
#include "launcher/menu/MenuStore.h"
#include "platform/math/Mathf.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIScrollView.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
using Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize;
using Zemra::Zarar::Helpers::Logging::LogCategory;

/// What the warning window shows for one warning; an empty body keeps what the label shows.
struct WarningTexts {
    std::string_view Title;
    std::string_view MainButton;
    std::string_view Body;
    // Entries that leave this out show no back button, so their main button, or the second one
    // where it is enabled, is the way on.
    bool IsBackButtonShown = false;
};

// These texts are English and are translated at the end of InitWarningWindow. Views are enough,
// because string literals live as long as the program.
constexpr std::string_view CheckConnection = "Please check your internet connection and try again.";
constexpr std::string_view NoCoursesText =
    "No courses are linked to your account, which means that your scores will not be tracked if you choose to Play "
    "Privately. If you are using Quintor as part of a course, please refer to your teacher in order to link your "
    "account to that course.";

// Gives the fixed texts of a warning, or nothing for a type that has no case here; FillTexts then
// leaves the labels alone.
std::optional<WarningTexts> FindWarningTexts(WarningType type) {
    switch (type) {
    case WarningType::AuthError_InvalidAccessToken:
        return WarningTexts{"AUTHORIZATION ERROR", "BACK TO LOGIN MENU", "Authentication failed. Please try again."};
    case WarningType::AuthError_AccessTokenExpired:
    case WarningType::AuthError_CannotRefresh:
        return WarningTexts{"AUTHORIZATION ERROR", "BACK TO LOGIN MENU",
                            "Cannot refresh session. Please try logging in again."};
    case WarningType::LoginError_NetworkError:
        return WarningTexts{"LOGIN ERROR", "TRY AGAIN", CheckConnection, true};
    case WarningType::LoginError_OtherError:
        return WarningTexts{"LOGIN ERROR", "TRY AGAIN", "Login with Google unsuccessful. Please try again.", true};
    // These four share an empty body, because BodyFromMessage supplies it. RequestError_Other
    // becomes REQUEST ERROR with TRY AGAIN, ForgotPassword_Failed REQUEST ERROR with BACK TO LOGIN
    // MENU, and the two login errors LOGIN ERROR with TRY AGAIN.
    case WarningType::LoginError_WrongEmailOrPassword:
    case WarningType::LoginError_UnknownEmailLoginError:
    case WarningType::RequestError_Other:
    case WarningType::ForgotPassword_Failed:
        return WarningTexts{type == WarningType::RequestError_Other || type == WarningType::ForgotPassword_Failed
                                ? "REQUEST ERROR"
                                : "LOGIN ERROR",
                            type == WarningType::ForgotPassword_Failed ? "BACK TO LOGIN MENU" : "TRY AGAIN", "", true};
    case WarningType::LoginError_BadRegionPassword:
        return WarningTexts{"LOGIN ERROR", "INPUT PASSWORD",
                            "The password you typed in earlier does not match with your password for this data "
                            "region. Please type in your password again.",
                            true};
    case WarningType::RequestError_NoCourses:
        return WarningTexts{"SELECT COURSE", "Demo", NoCoursesText, true};
    case WarningType::RequestError_NetworkError:
    case WarningType::DescPageError_NetworkError:
        return WarningTexts{"CONNECTION LOST", "TRY AGAIN", CheckConnection};
    case WarningType::ExitWarning_ExitCategoriesWhileDownloading:
        return WarningTexts{"WARNING!", "YES",
                            "A simulation download is still in progress - going back will cancel it. Do you still "
                            "wish to go back?"};
    // BodyFromMessage has no case for this type, so the fixed sentence is shown and not the
    // message that came with the error.
    case WarningType::SimDownloadError_Default:
        return WarningTexts{"DOWNLOAD UNSUCCESSFUL", "GO TO SIMULATION",
                            "Simulation download unsuccessful due to an error."};
    case WarningType::ForgotPassword_Successful:
        return WarningTexts{"SUCCESSFUL", "BACK TO LOGIN MENU",
                            "Check your email and open the link to reset password."};
    }
    return std::nullopt;
}

/// The body of a warning whose text comes from the server's message; none leaves the label as it is.
std::optional<std::string> BodyFromMessage(WarningType type, const std::string& message) {
    // A returned text, even an empty one, replaces the label; no value at all lets FillTexts fall
    // back to the fixed body.
    switch (type) {
    case WarningType::LoginError_WrongEmailOrPassword:
        return message.empty() ? "Incorrect email or password." : message;
    case WarningType::LoginError_UnknownEmailLoginError:
    case WarningType::RequestError_Other:
        // Passed on as it came, so an empty message empties the label.
        return message;
    case WarningType::ForgotPassword_Failed: {
        if (message.empty()) {
            return std::nullopt;
        }
        // The lower-case copy serves the comparisons alone, so "Failed sending email" is
        // recognised in any spelling. A message that matches none of them is returned unchanged.
        const std::string lower = Text::ToLower(message);
        if (Text::Contains(lower, "failed sending email")) {
            return "Unregistered email address.";
        }
        if (Text::Contains(lower, "this field may not be blank") ||
            Text::Contains(lower, "enter a valid email address")) {
            return "Please provide a valid email address.";
        }
        return message;
    }
    default:
        return std::nullopt;
    }
}

// The view is copied into a string for the label, so the caller's text need not outlive the call.
void SetText(const Weak<Kelvo::UILabel>& label, std::string_view text) {
    if (label) {
        label->SetText(std::string(text));
    }
}

// Uses the text that the label shows as the lookup text, so it has to run after the English text
// was set.
void Translate(const Weak<Kelvo::UILabel>& label) {
    if (label) {
        label->SetText(Localize(label->GetText()));
    }
}

void ShowObject(const Weak<Kelvo::UIButton>& button, bool isShown) {
    if (button) {
        button->GetGameObject().SetActive(isShown);
    }
}

} // namespace

void WarningWindowController::Describe(TypeBuilder<WarningWindowController>& type) {
    type.Field("mainButton", &WarningWindowController::mainButton)
        .Field("secondButton", &WarningWindowController::secondButton)
        .Field("backButton", &WarningWindowController::backButton)
        .Field("buttonLabel", &WarningWindowController::buttonLabel)
        .Field("secondButtonLabel", &WarningWindowController::secondButtonLabel)
        .Field("warningText", &WarningWindowController::warningText)
        .Field("windowLabel", &WarningWindowController::windowLabel);
}

// Shows a warning, also in place of one that is still open. The labels are filled in English first
// and translated last, and the buttons are wired anew for this type and message.
void WarningWindowController::InitWarningWindow(WarningType warningType, const std::string& errorMessage,
                                                bool secondButtonActive) {
    if (secondButton) {
        if (const Ptr<Kelvo::Transform> parent = secondButton->GetTransform().GetParent()) {
            // The parent of the second button is switched, so whatever else lies under that parent
            // appears and disappears with it.
            parent->GetGameObject().SetActive(secondButtonActive);
        }
    }
    // Hidden first, so that a type without texts shows no back button; FillTexts shows it again
    // where the entry asks for it.
    ShowObject(backButton, false);
    // A warning that takes the place of one still shown gives its buttons new meanings where they stand: a click meant
    // for the first one's YES would answer the next one's GO TO SIMULATION.
    if (GetGameObject().IsActiveSelf()) {
        Kelvo::UICamera::RenewAim(GetGameObject());
    }
    GetGameObject().SetActive(true);
    _currentWarning = warningType;
    FillTexts(warningType, errorMessage);
    (void)StartRoutine(RefreshBody());
    WireButtons(warningType, errorMessage, secondButtonActive);
    // The translations come after FillTexts, which writes the English texts. Done earlier, they
    // would be overwritten.
    Translate(buttonLabel);
    Translate(windowLabel);
    Translate(warningText);
    Translate(secondButtonLabel);
}

// Writes title, button and body for the type. An unknown type returns early and leaves the labels
// with what they showed before.
void WarningWindowController::FillTexts(WarningType warningType, const std::string& errorMessage) {
    const std::optional<WarningTexts> texts = FindWarningTexts(warningType);
    if (!texts) {
        return;
    }
    SetText(windowLabel, texts->Title);
    SetText(buttonLabel, texts->MainButton);
    // A body made from the message comes first and the fixed one second. With neither, as for
    // ForgotPassword_Failed without a message, the label keeps its text.
    if (const auto body = BodyFromMessage(warningType, errorMessage)) {
        SetText(warningText, *body);
    } else if (!texts->Body.empty()) {
        SetText(warningText, texts->Body);
    }
    ShowObject(backButton, texts->IsBackButtonShown);
    // The exit warning is the one type that names its second button here; for the others that
    // label keeps its earlier text.
    if (warningType == WarningType::ExitWarning_ExitCategoriesWhileDownloading) {
        SetText(secondButtonLabel, "NO");
    }
}

// Switches the body label off and on again 0.2 seconds after opening, by which time
// InitWarningWindow has filled and translated it. The label is tested after the wait, since it may
// be gone by then.
Routine WarningWindowController::RefreshBody() {
    co_yield WaitForSeconds{0.2f};
    if (warningText) {
        warningText->SetEnabled(false);
        warningText->SetEnabled(true);
    }
}

// Connects the buttons to this warning. The listeners keep copies of the type and the message,
// because they run long after the arguments of this call have ended.
void WarningWindowController::WireButtons(WarningType warningType, const std::string& errorMessage,
                                          bool secondButtonActive) {
    // An earlier warning may have closed by another button and left its listeners behind; without
    // this they would answer along with the new ones.
    for (const Weak<Kelvo::UIButton>& button : {mainButton, secondButton, backButton}) {
        if (button) {
            button->Clicked.Clear();
        }
    }
    if (mainButton) {
        mainButton->Clicked += {*this, [this, warningType, errorMessage] {
                                    // The event is raised while the window is still open; the
                                    // listener is dropped and the window closed after the
                                    // receivers have returned.
                                    ContinueAfterErrorClicked(warningType, errorMessage);
                                    mainButton->Clicked.Clear();
                                    DeactivateWindow();
                                }};
    }
    // Wired only when the second button is shown; otherwise it stays without a listener.
    if (secondButton && secondButtonActive) {
        secondButton->Clicked += {*this, [this, warningType, errorMessage] {
                                      SecondButtonClicked(warningType, errorMessage);
                                      secondButton->Clicked.Clear();
                                      DeactivateWindow();
                                  }};
    }
    if (backButton) {
        // Unlike the other two, the back button does not close the window itself. It raises its
        // event and drops its listener.
        backButton->Clicked += {*this, [this, warningType, errorMessage] {
                                    BackButtonClicked(warningType, errorMessage);
                                    backButton->Clicked.Clear();
                                }};
    }
}

// Answers also while the window is closed, with the type shown last, and logs a warning then,
// because that type may be long out of date.
WarningType WarningWindowController::GetCurrentWarningType() const {
    if (!IsActiveAndEnabled()) {
        DebugHelper::LogWarning(LogCategory::Platform, "Requesting Warning type when Warning Controller is not "
                                                       "active. Last active state will be returned.");
    }
    return _currentWarning;
}

void WarningWindowController::DeactivateWindow() {
    GetGameObject().SetActive(false);
}

void SmallWindowController::Describe(TypeBuilder<SmallWindowController>& type) {
    type.Field("buttonTemplate", &SmallWindowController::buttonTemplate)
        .Field("scrollView", &SmallWindowController::scrollView)
        .Field("scrollRect", &SmallWindowController::scrollRect)
        .Field("mainLayoutElement", &SmallWindowController::mainLayoutElement)
        .Field("backButton", &SmallWindowController::backButton);
}

// With onReturn the window just reappears, with the size and the back listener it already has.
// Otherwise it is measured first, so the buttons have to be added before this call.
void SmallWindowController::InitWindow(bool onReturn) {
    if (!onReturn) {
        AdjustWindowSize();
        if (backButton) {
            backButton->Clicked.Clear();
            backButton->Clicked += {*this, [this] { BackButtonClicked(); }};
        }
    }
    GetGameObject().SetActive(true);
}

// Copies the template into the list and connects the copy, which hands id back to the callback
// when clicked.
void SmallWindowController::AddButton(const std::string& label, Delegate<void(const std::string&)> callback,
                                      const std::string& id) {
    // Both are needed to make a button at all, so a window set up without them fails loudly
    // instead of opening empty.
    if (!buttonTemplate || !scrollView) {
        throw InvalidOperationException("The course window has no button template or no place for its buttons.");
    }
    Kelvo::GameObject& copy = buttonTemplate->Instantiate(*scrollView);
    copy.SetActive(true);
    // The list has to be laid out again for the new entry; a list without a layout component
    // leaves the copy where it was made.
    if (const Ptr<Kelvo::UIChildLayout> layout = scrollView->GetComponent<Kelvo::UIChildLayout>()) {
        layout->RequestReposition();
    }
    const Ptr<Kelvo::UIButton> button = copy.GetComponentInChildren<Kelvo::UIButton>(true);
    if (button) {
        // The callback and the id are captured by value, since both have to last until the click.
        button->Clicked += {*this, [callback, id] { callback(id); }};
        // AdjustWindowSize counts this list and ClearButtons walks it.
        buttons.emplace_back(button);
    }
    if (const Ptr<Kelvo::UILabel> text = copy.GetComponentInChildren<Kelvo::UILabel>(true)) {
        text->SetText(label);
        DebugHelper::Log(LogCategory::Platform, "Course button label: " + text->GetGameObject().GetName());
    }
}

// Removes the copies made by AddButton, so that the list can be filled anew. Buttons that are
// already gone are skipped.
void SmallWindowController::ClearButtons() {
    for (const Weak<Kelvo::UIButton>& button : buttons) {
        if (!button) {
            continue;
        }
        // The whole copy of the template goes, which the button may lie inside, so that the list lays out only the
        // buttons that it shows.
        Ptr<Kelvo::Transform> made = &button->GetTransform();
        // Climbs from the button to the direct child of the list. For list, copy, panel, button it
        // goes from the button to the panel and then to the copy, whose parent is the list.
        // Without a list, the button's own object is removed.
        while (scrollView && made->GetParent() && made->GetParent() != scrollView.Get()) {
            made = made->GetParent();
        }
        made->GetGameObject().DestroyImmediate();
    }
    buttons.clear();
}

// Four buttons give MINSIZE, five give MINSIZE + BTNSIZE, and six or more give MAXSIZE with
// scrolling switched on. Three or fewer choose no height and leave the one from before.
void SmallWindowController::AdjustWindowSize() {
    const int count = static_cast<int>(buttons.size());
    if (count >= 4 && count <= 5) {
        _preferredHeight = MINSIZE + static_cast<float>(count - 4) * BTNSIZE;
    } else if (count >= 6) {
        _preferredHeight = MAXSIZE;
        if (scrollRect) {
            scrollRect->SetEnabled(true);
        }
    }
    // Without a chosen height the layout element keeps the height it was set up with.
    if (_preferredHeight && mainLayoutElement) {
        mainLayoutElement->SetHeight(Kelvo::Mathf::RoundToInt(*_preferredHeight));
    }
}

// Falls back to the element's own height while none has been chosen, and to 0 where there is no
// element either.
float SmallWindowController::GetPreferredHeight() const {
    if (_preferredHeight) {
        return *_preferredHeight;
    }
    return mainLayoutElement ? static_cast<float>(mainLayoutElement->GetHeight()) : 0;
}

void SmallWindowController::DeactivateWindow() {
    GetGameObject().SetActive(false);
}

void LogoutPromptWindowController::Describe(TypeBuilder<LogoutPromptWindowController>& type) {
    type.Field("switchAccountButton", &LogoutPromptWindowController::switchAccountButton)
        .Field("continueButton", &LogoutPromptWindowController::continueButton)
        .Field("backButton", &LogoutPromptWindowController::backButton)
        .Field("confirmationText", &LogoutPromptWindowController::confirmationText);
}

// The back button is wired once here, while Fill wires the other two at each showing. This one
// raises its event before hiding the window; the other two hide it first.
void LogoutPromptWindowController::OnStart() {
    if (backButton) {
        backButton->Clicked += {*this, [this] {
                                    OnBackButtonClicked();
                                    GetGameObject().SetActive(false);
                                }};
    }
}

// Fill is called here as well as in OnEnable, so that a prompt that is already open also shows the
// current account. Filling twice does no harm, because Fill clears the listeners before it adds
// them.
void LogoutPromptWindowController::Show() {
    GetGameObject().SetActive(true);
    Fill();
}

void LogoutPromptWindowController::OnEnable() {
    Fill();
}

void LogoutPromptWindowController::Fill() {
    if (confirmationText) {
        confirmationText->SetHasMarkup(true);
        // Read at each filling, so the prompt follows a change of account; without a stored
        // address the place stays empty.
        const std::string email = Kelvo::PlayerPrefs::GetString("LOGGED_IN_EMAIL", "");
        // The text is translated with its placeholders still in it and filled in afterwards. Done
        // the other way round, the lookup would meet a different text for each account. {0} is the
        // address and {1} a line break.
        confirmationText->SetText(
            Format(Localize("You are currently logged in as:{1}<b>{0}</b>{1}{1}If this is the correct account, please "
                            "press continue. If not, please logout and login to the correct account.{1}{1}Any attempts "
                            "and scores will be logged under the account you have logged in with."),
                   email, "\n"));
    }
    // Connects a button to one of this window's events. The event is captured by reference, which
    // holds because the two passed in below are members of this object.
    const auto wire = [this](const Weak<Kelvo::UIButton>& button, Event<>& raised) {
        if (!button) {
            return;
        }
        button->Clicked.Clear();
        button->Clicked += {*this, [this, &raised] {
                                // The window is hidden before the event is raised, so a receiver
                                // can open another one or show this one again without its being
                                // closed afterwards.
                                GetGameObject().SetActive(false);
                                raised.RaiseAndClear();
                            }};
    };
    wire(continueButton, OnContinueButtonClicked);
    wire(switchAccountButton, OnSwitchAccountButtonClicked);
}

void RegionSelectionWindowController::Describe(TypeBuilder<RegionSelectionWindowController>& type) {
    type.Field("layoutElement", &RegionSelectionWindowController::layoutElement)
        .Field("buttonsParent", &RegionSelectionWindowController::buttonsParent)
        .Field("leftTemplateButton", &RegionSelectionWindowController::leftTemplateButton)
        .Field("rightTemplateButton", &RegionSelectionWindowController::rightTemplateButton)
        .Field("backButton", &RegionSelectionWindowController::backButton);
}

void RegionSelectionWindowController::OnCreate() {
    // Registers this window as the instance of its class, through which other code can reach it.
    SetInstance(this);
}

// Destroys the copies made for the third and later regions. The two templates are in regionButtons
// too but not in _copies, so they survive to be used again.
void RegionSelectionWindowController::ClearCopies() {
    for (const Weak<Kelvo::GameObject>& copy : _copies) {
        if (copy) {
            copy->DestroyImmediate();
        }
    }
    _copies.clear();
    regionButtons.clear();
}

// Gives the button for a place in a grid two wide. Places 0 and 1 are the templates themselves,
// and later ones are copies. Both templates have to be set, as they are used without a test.
Kelvo::UIButton& RegionSelectionWindowController::ButtonFor(int index) {
    Kelvo::UIButton& templateButton = *(index % 2 == 0 ? leftTemplateButton : rightTemplateButton);
    if (index < 2) {
        return templateButton;
    }
    // Without a parent of their own, the copies go beside the template.
    Kelvo::Transform& parent = buttonsParent ? *buttonsParent : *templateButton.GetTransform().GetParent();
    Kelvo::GameObject& copy = templateButton.GetGameObject().Instantiate(parent);
    const Kelvo::Vector3 origin = templateButton.GetTransform().GetLocalPosition();
    // Even places copy the left template and odd ones the right, each index / 2 rows below it.
    // Place 5 is a copy of the right template, 5 / 2 = 2 rows down.
    copy.GetTransform().SetLocalPosition(origin -
                                         Kelvo::Vector3{0, RowOfButtonsHeight * static_cast<float>(index / 2), 0});
    // Recorded so that ClearCopies can remove it before the next list is shown.
    _copies.emplace_back(copy);
    return *copy.GetComponent<Kelvo::UIButton>();
}

// Lets the user choose a region, and reports the choice first to the callback and then through
// OnRegionSelectionFinished. Each call rebuilds the grid from the templates, so lists of different
// lengths can follow each other.
void RegionSelectionWindowController::ShowRegionSelection(const DataAndAPI::RegionServers& regions,
                                                          RegionCallback callback) {
    // A single region leaves nothing to choose: it is reported at once and the window does not
    // open. The callback's true tells this from a choice by click, which passes false. The list
    // and the callback are not stored.
    if (regions.RegionServerList.size() == 1) {
        const DataAndAPI::RegionServerInfo& only = regions.RegionServerList.front();
        callback(only.url, true);
        OnRegionSelectionFinished(only.name);
        return;
    }
    _regions = regions;
    _callback = std::move(callback);
    ClearCopies();
    // Height and back button start from their home values each time, because the loop below adds
    // to them; otherwise a second showing would grow on top of the first.
    _preferredHeight = DefaultPreferredHeight;
    if (backButton) {
        backButton->GetTransform().SetLocalPosition(BackButtonHome);
    }
    for (int index = 0; index < static_cast<int>(_regions.RegionServerList.size()); ++index) {
        // The third, fifth and every second region after that begin a new row. Five regions add
        // rows at 2 and 4, so the window grows by twice RowOfButtonsHeight and the back button
        // moves down as far.
        if (index >= 2 && index % 2 == 0) {
            _preferredHeight += RowOfButtonsHeight;
            if (backButton) {
                backButton->GetTransform().SetLocalPosition(backButton->GetTransform().GetLocalPosition() -
                                                            Kelvo::Vector3{0, RowOfButtonsHeight, 0});
            }
        }
        // Copied, because the listener keeps it until the click, when _regions may hold another
        // list.
        const DataAndAPI::RegionServerInfo region = _regions.RegionServerList[static_cast<std::size_t>(index)];
        Kelvo::UIButton& button = ButtonFor(index);
        button.GetGameObject().SetActive(true);
        if (const Ptr<Kelvo::UILabel> text = button.GetComponentInChildren<Kelvo::UILabel>(true)) {
            text->SetText(region.name);
        }
        // The templates are reused and still carry the listener of the previous showing.
        button.Clicked.Clear();
        button.Clicked += {*this, [this, region] {
                               // Taken as a copy, since the callback may call ShowRegionSelection
                               // again, which replaces _callback while the old one is still
                               // running.
                               const RegionCallback chosen = _callback;
                               // Hidden before the callback runs, so that a window the callback
                               // opens again stays open.
                               GetGameObject().SetActive(false);
                               if (chosen) {
                                   chosen(region.url, false);
                               }
                               OnRegionSelectionFinished(region.name);
                           }};
        regionButtons.emplace_back(button);
    }
    if (_regions.RegionServerList.size() < 2 && rightTemplateButton) {
        rightTemplateButton->GetGameObject().SetActive(false);
    }
    if (layoutElement) {
        layoutElement->SetHeight(Kelvo::Mathf::RoundToInt(_preferredHeight));
    }
    GetGameObject().SetActive(true);
}

void RegionSelectionWindowController::ShowPreviousRegionSelection() {
    // Opens the last list that was stored, with its callback. A copy is passed, because
    // ShowRegionSelection assigns its argument to _regions.
    ShowRegionSelection(DataAndAPI::RegionServers(_regions), _callback);
}

void ChooseLanguageController::Describe(TypeBuilder<ChooseLanguageController>& type) {
    type.Field("titleText", &ChooseLanguageController::titleText)
        .Field("bodyText", &ChooseLanguageController::bodyText)
        .Field("selectButton", &ChooseLanguageController::selectButton)
        .Field("selectButtonLabel", &ChooseLanguageController::selectButtonLabel)
        .Field("languageDropdown", &ChooseLanguageController::languageDropdown);
}

// The list is filled before SetCurrentLanguage runs, since that looks for the chosen language
// among its items.
void ChooseLanguageController::ShowLanguageWindow(const std::string& chosenLanguage,
                                                  const std::vector<std::string>& languageNames) {
    if (languageDropdown) {
        languageDropdown->Items = languageNames;
    }
    if (selectButton) {
        selectButton->Clicked.Clear();
        selectButton->Clicked += {*this, &ChooseLanguageController::OnSelect};
    }
    SetText(bodyText, Localize("Please choose your preferred language from the menu below or press continue to "
                               "confirm the currently selected language."));
    SetText(titleText, Localize("Welcome"));
    SetText(selectButtonLabel, Localize("Select"));
    SetCurrentLanguage(chosenLanguage);
    GetGameObject().SetActive(true);
}

// Gives an empty string where there is no list to read from.
std::string ChooseLanguageController::GetCurrentLanguage() const {
    return languageDropdown ? languageDropdown->GetValue() : std::string();
}

// Compares without regard to case but sets the spelling of the list, so "english" selects
// "English". A language that is not in the list leaves the selection as it was.
void ChooseLanguageController::SetCurrentLanguage(const std::string& language) {
    if (!languageDropdown) {
        return;
    }
    const std::string wanted = Text::ToLower(language);
    for (const std::string& option : languageDropdown->Items) {
        if (Text::ToLower(option) == wanted) {
            languageDropdown->SetValue(option);
            return;
        }
    }
}

// The choice is read before the event is raised, and the window closes after the receivers have
// had it.
void ChooseLanguageController::OnSelect() {
    const std::string chosen = GetCurrentLanguage();
    OnLanguageChosen(chosen);
    GetGameObject().SetActive(false);
}

void NotSupportedLanguageController::Describe(TypeBuilder<NotSupportedLanguageController>& type) {
    type.Field("bodyText", &NotSupportedLanguageController::bodyText)
        .Field("confirmButton", &NotSupportedLanguageController::confirmButton)
        .Field("backButton", &NotSupportedLanguageController::backButton)
        .Field("confirmLabel", &NotSupportedLanguageController::confirmLabel)
        .Field("backLabel", &NotSupportedLanguageController::backLabel);
}

// Keeps the simulation's name and an optional action until the user answers. A later call replaces
// both, so an action left from an earlier showing cannot run for the new simulation.
void NotSupportedLanguageController::Show(const std::string& simulationName, ConfirmAction extraConfirmAction) {
    _simulationName = simulationName;
    _extraConfirmAction = std::move(extraConfirmAction);
    if (confirmButton) {
        confirmButton->Clicked.Clear();
        confirmButton->Clicked += {*this, &NotSupportedLanguageController::OnConfirm};
    }
    if (backButton) {
        backButton->Clicked.Clear();
        backButton->Clicked += {*this, &NotSupportedLanguageController::OnBack};
    }
    // The sentence is translated with {0} still in it, and the current language's name is put in
    // afterwards, so one translation serves all languages.
    SetText(bodyText, Format(Localize("{0} translations for this simulation are not yet supported. The simulation "
                                      "will be shown in English"),
                             MenuStore::GetCurrentLanguage()));
    SetText(confirmLabel, Localize("Confirm"));
    SetText(backLabel, Localize("Cancel"));
    GetGameObject().SetActive(true);
}

// The event comes first and the extra action second, both with the name given to Show.
void NotSupportedLanguageController::OnConfirm() {
    // Taken out of the member before anything is raised, so it runs at most once for each showing.
    const ConfirmAction extra = std::exchange(_extraConfirmAction, nullptr);
    OnConfirmLanguageClicked(_simulationName);
    if (extra) {
        extra(_simulationName);
    }
    GetGameObject().SetActive(false);
}

void NotSupportedLanguageController::OnBack() {
    // Dropped before the event is raised: after a cancel the action must not run.
    _extraConfirmAction = nullptr;
    OnBackClicked();
    GetGameObject().SetActive(false);
}

} // namespace Quintor::Portix::Menu::Scripts
