/*
 * Checks the launcher's dialogue windows one controller at a time. Each test builds only the
 * objects its controller uses, shows the window, presses buttons by calling OnClick directly, and
 * reads back texts, positions, raised events and whether the window is still active. Most windows
 * are shown several times within one test, because much of what is checked is what may carry over
 * from one showing to the next: subscribers, callbacks, button lists and texts.
 */
#include "launcher/menu/DialogWindows.h"

#include "launcher/menu/MenuLayout.h"
#include "launcher/menu/MenuTest.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"

using namespace Quintor::Portix::Menu::Scripts;
using namespace Quintor::Portix::Menu::Scripts::MenuLayout;
using Kelvo::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

class DialogWindowsTest : public Testing::MenuTest {
protected:
    // Leaves the window hidden, so that it is InitWarningWindow that has to show it. The second
    // button gets a group of its own because the controller hides that button's parent rather than
    // the button; placed directly in the window, it would take the whole window with it.
    WarningWindowController& MakeWarningWindow() {
        GameObject& window = GameObject::Create("Warning");
        auto& warning = window.AddComponent<WarningWindowController>();
        warning.windowLabel = AddText(window, "Title", {}, "", 20);
        warning.warningText = AddText(window, "Body", {}, "", 20);
        warning.mainButton = AddButton(window, "Main", {}, "");
        warning.buttonLabel = warning.mainButton->GetComponentInChildren<Kelvo::UILabel>();
        GameObject& holder = AddGroup(window, "Second");
        warning.secondButton = AddButton(holder, "SecondButton", {}, "");
        warning.secondButtonLabel = warning.secondButton->GetComponentInChildren<Kelvo::UILabel>();
        warning.backButton = AddButton(window, "Back", {}, "X");
        window.SetActive(false);
        return warning;
    }
};

// Type and Message are what the window is given; the other fields are what it must then show.
struct ShownWarning {
    WarningType Type;
    std::string Message;
    std::string Title;
    std::string MainButton;
    std::string Body;
    bool IsBackShown;
};

} // namespace

TEST_F(DialogWindowsTest, TheWarningWindowShowsEachWarningWithItsTitleButtonAndBody) {
    WarningWindowController& warning = MakeWarningWindow();
    // The cases cover the ways a message is used. A login error shows it as it is, or a default
    // text when it is empty; a failed password reset turns known answers into its own wording; the
    // network and download warnings ignore it and also hide the back button.
    const std::vector<ShownWarning> cases{
        {WarningType::LoginError_WrongEmailOrPassword, "", "LOGIN ERROR", "TRY AGAIN", "Incorrect email or password.",
         true},
        {WarningType::LoginError_WrongEmailOrPassword, "Invalid email or password", "LOGIN ERROR", "TRY AGAIN",
         "Invalid email or password", true},
        {WarningType::ForgotPassword_Failed, "Failed Sending EMAIL to user", "REQUEST ERROR", "BACK TO LOGIN MENU",
         "Unregistered email address.", true},
        {WarningType::ForgotPassword_Failed, "{\"email\":[\"This field may not be blank.\"]}", "REQUEST ERROR",
         "BACK TO LOGIN MENU", "Please provide a valid email address.", true},
        {WarningType::RequestError_NetworkError, "ignored", "CONNECTION LOST", "TRY AGAIN",
         "Please check your internet connection and try again.", false},
        {WarningType::SimDownloadError_Default, "HTTP 404", "DOWNLOAD UNSUCCESSFUL", "GO TO SIMULATION",
         "Simulation download unsuccessful due to an error.", false},
    };
    // One window serves all cases in order, so each showing has to overwrite what the one before
    // it left.
    for (const ShownWarning& shown : cases) {
        warning.InitWarningWindow(shown.Type, shown.Message, false);
        SCOPED_TRACE(shown.Message);
        EXPECT_TRUE(warning.GetGameObject().IsActiveSelf());
        EXPECT_EQ(warning.windowLabel->GetText(), shown.Title);
        EXPECT_EQ(warning.buttonLabel->GetText(), shown.MainButton);
        EXPECT_EQ(warning.warningText->GetText(), shown.Body);
        EXPECT_EQ(warning.backButton->GetGameObject().IsActiveSelf(), shown.IsBackShown);
        EXPECT_FALSE(warning.secondButton->GetTransform().GetParent()->GetGameObject().IsActiveSelf());
    }
    // An empty message of a failed password reset keeps what the body said.
    warning.InitWarningWindow(WarningType::ForgotPassword_Failed, "", false);
    // This is still the body of the last case in the loop, the failed download, although the
    // window now shows a password warning.
    EXPECT_EQ(warning.warningText->GetText(), "Simulation download unsuccessful due to an error.");
}

TEST_F(DialogWindowsTest, TheExitWarningsButtonsRaiseTheirEventsOnceWithTheWarningAndHideTheWindow) {
    WarningWindowController& warning = MakeWarningWindow();
    std::vector<std::pair<std::string, WarningType>> raised;
    warning.ContinueAfterErrorClicked +=
        {Testing::Owner(), [&](WarningType type, const std::string&) { raised.emplace_back("continue", type); }};
    warning.SecondButtonClicked +=
        {Testing::Owner(), [&](WarningType type, const std::string&) { raised.emplace_back("second", type); }};
    const WarningType exit = WarningType::ExitWarning_ExitCategoriesWhileDownloading;
    warning.InitWarningWindow(exit, "", true);
    EXPECT_EQ(warning.buttonLabel->GetText(), "YES");
    EXPECT_EQ(warning.secondButtonLabel->GetText(), "NO");
    warning.mainButton->OnClick();
    EXPECT_FALSE(warning.GetGameObject().IsActiveSelf());
    // The first click has already raised the event and hidden the window, so this one must raise
    // nothing until InitWarningWindow is called again. Otherwise "continue" would be listed twice
    // below.
    warning.mainButton->OnClick();
    warning.InitWarningWindow(exit, "", true);
    warning.secondButton->OnClick();
    EXPECT_THAT(raised, ElementsAre(Pair("continue", exit), Pair("second", exit)));

    warning.InitWarningWindow(WarningType::RequestError_NoCourses, "", false);
    EXPECT_EQ(warning.buttonLabel->GetText(), "Demo");
    EXPECT_EQ(warning.secondButtonLabel->GetText(), "NO");
    EXPECT_EQ(warning.GetCurrentWarningType(), WarningType::RequestError_NoCourses);
    // The type can still be read once the window is hidden, but the read then logs a warning. Only
    // one warning is expected, so the same read a moment earlier, with the window open, has to
    // stay silent.
    warning.DeactivateWindow();
    EXPECT_EQ(warning.GetCurrentWarningType(), WarningType::RequestError_NoCourses);
    EXPECT_THAT(Log.Warnings(),
                ElementsAre(HasSubstr("Requesting Warning type when Warning Controller is not active")));
}

TEST_F(DialogWindowsTest, TheCourseWindowGrowsWithItsButtonsUpToItsLargestSize) {
    GameObject& window = GameObject::Create("Courses");
    auto& courses = window.AddComponent<SmallWindowController>();
    courses.mainLayoutElement = AddPlate(window, "Plate", {{0, 0}, 600, 400}, Palette::Window);
    courses.scrollView = AddGroup(window, "List").GetTransform();
    courses.buttonTemplate = GameObject::CreateTemplate("CourseButton");
    AddButton(*courses.buttonTemplate, "Button", {{0, 0}, 400, 100}, "");
    std::vector<std::string> chosen;
    // Three buttons fit the plate's own height of 400. A fifth adds 140.1 to the height for four,
    // 540.5 to 680.6. Going from five to seven adds two buttons but again only 140.1, up to 820.7,
    // so the growth has stopped by then.
    for (const int count : {3, 4, 5, 7}) {
        // Without clearing, the buttons of earlier rounds would stay in the list, and buttons[6]
        // below would not be the seventh course.
        courses.ClearButtons();
        for (int index = 0; index < count; ++index) {
            // The label and the id are separate: the button shows the first text, and its handler
            // receives the last one.
            courses.AddButton(Format("Course {0}", index),
                              {Testing::Owner(), [&](const std::string& id) { chosen.push_back(id); }},
                              Format("id-{0}", index));
        }
        courses.InitWindow(false);
        SCOPED_TRACE(count);
        EXPECT_FLOAT_EQ(courses.GetPreferredHeight(), count == 3   ? 400
                                                      : count == 4 ? 540.5f
                                                      : count == 5 ? 680.6f
                                                                   : 820.7f);
    }
    courses.buttons[6]->OnClick();
    EXPECT_THAT(chosen, ElementsAre("id-6"));
    EXPECT_EQ(courses.buttons[6]->GetComponentInChildren<Kelvo::UILabel>()->GetText(), "Course 6");
    TakeErrors();
}

TEST_F(DialogWindowsTest, TheRegionWindowAnswersAtOnceForOneRegionAndAddsARowForEveryTwoMore) {
    GameObject& window = GameObject::Create("Regions");
    auto& regions = window.AddComponent<RegionSelectionWindowController>();
    regions.buttonsParent = AddGroup(window, "Buttons").GetTransform();
    regions.leftTemplateButton = AddButton(regions.buttonsParent->GetGameObject(), "Left", {{-250, 80}, 460, 120}, "");
    regions.rightTemplateButton = AddButton(regions.buttonsParent->GetGameObject(), "Right", {{250, 80}, 460, 120}, "");
    regions.backButton = AddButton(window, "Back", {{0, -725}, 300, 90}, "BACK");
    // Hidden beforehand, so the check after the first call shows that a single region does not
    // open the window.
    window.SetActive(false);
    std::vector<std::pair<std::string, bool>> decisions;
    std::vector<std::string> finished;
    // The event reports the region's name, while the callback passed to ShowRegionSelection gets
    // its URL and whether it was the only choice. Both must fire for each selection, the automatic
    // one included.
    regions.OnRegionSelectionFinished += {Testing::Owner(), [&](const std::string& name) { finished.push_back(name); }};
    const auto decide = [&](const std::string& url, bool isOnly) { decisions.emplace_back(url, isOnly); };

    // With one region there is nothing to ask: the callback runs inside this call with isOnly set
    // to true.
    regions.ShowRegionSelection({{{"Europe", "https://eu.example/"}}}, decide);
    EXPECT_FALSE(window.IsActiveSelf());
    regions.ShowRegionSelection({{{"Europe", "https://eu.example/"},
                                  {"India", "https://in.example/"},
                                  {"United States", "https://us.example/"}}},
                                decide);
    EXPECT_TRUE(window.IsActiveSelf());
    EXPECT_FLOAT_EQ(regions.GetPreferredHeight(), 762);
    // Regions fill left and right in turn, so the third starts a second row 147 below the first:
    // 80 - 147 = -67. The back button moves down by the same step, from -725 to -872.
    EXPECT_THAT(regions.backButton->GetTransform().GetLocalPosition(), Testing::IsNear({0, -872, 0}));
    ASSERT_EQ(regions.regionButtons.size(), 3);
    EXPECT_THAT(regions.regionButtons[2]->GetTransform().GetLocalPosition(), Testing::IsNear({-250, -67, 0}));
    EXPECT_EQ(regions.regionButtons[2]->GetComponentInChildren<Kelvo::UILabel>()->GetText(), "United States");
    regions.regionButtons[1]->OnClick();
    EXPECT_FALSE(window.IsActiveSelf());

    // Takes no arguments, so the regions and the callback of the last selection have to outlive
    // the click that closed the window. A count of three, not six, shows that the old buttons are
    // not kept beside new ones.
    regions.ShowPreviousRegionSelection();
    EXPECT_EQ(regions.regionButtons.size(), 3);
    regions.regionButtons[2]->OnClick();
    EXPECT_THAT(decisions, ElementsAre(Pair("https://eu.example/", true), Pair("https://in.example/", false),
                                       Pair("https://us.example/", false)));
    EXPECT_THAT(finished, ElementsAre("Europe", "India", "United States"));
}

TEST_F(DialogWindowsTest, TheLogoutPromptNamesTheAccountAndRaisesContinueToThoseWhoSubscribedForThisShowing) {
    // The prompt is not handed the account; it reads the address from this preference, so the
    // value must be stored before Show.
    Kelvo::PlayerPrefs::SetString("LOGGED_IN_EMAIL", "ada@example.com");
    GameObject& window = GameObject::Create("Prompt");
    window.SetActive(false);
    auto& prompt = window.AddComponent<LogoutPromptWindowController>();
    prompt.confirmationText = AddText(window, "Text", {{0, 0}, 600, 300}, "", 20);
    prompt.continueButton = AddButton(window, "Continue", {}, "CONTINUE");
    prompt.switchAccountButton = AddButton(window, "Logout", {}, "LOGOUT");
    int continued = 0;
    // The subscription is made before Show and has to survive it, since clearing happens only
    // after the showing is over.
    prompt.OnContinueButtonClicked += {Testing::Owner(), [&] { ++continued; }};
    prompt.Show();
    EXPECT_THAT(prompt.confirmationText->GetText(), HasSubstr("logged in as:\n<b>ada@example.com</b>\n\nIf this"));
    prompt.continueButton->OnClick();
    EXPECT_FALSE(window.IsActiveSelf());
    prompt.Show();
    prompt.continueButton->OnClick();
    // The second showing had no new subscriber, so the count stays at one. A caller therefore has
    // to subscribe again for each showing.
    EXPECT_EQ(continued, 1);
}

TEST_F(DialogWindowsTest, TheUnsupportedLanguageNoticeRunsOnlyTheExtraActionOfTheShowingThatIsConfirmed) {
    GameObject& window = GameObject::Create("NotSupported");
    auto& notice = window.AddComponent<NotSupportedLanguageController>();
    notice.bodyText = AddText(window, "Body", {}, "", 20);
    notice.confirmButton = AddButton(window, "Confirm", {}, "");
    notice.backButton = AddButton(window, "Back", {}, "");
    std::vector<std::string> actions;
    notice.Show("Titration", [&](const std::string& name) { actions.push_back("first " + name); });
    // Going back has to discard the first action as well as hide the window; otherwise the
    // confirmation of the next showing would run both.
    notice.backButton->OnClick();
    EXPECT_FALSE(window.IsActiveSelf());
    notice.Show("Microscope", [&](const std::string& name) { actions.push_back("second " + name); });
    EXPECT_THAT(notice.bodyText->GetText(), HasSubstr("translations for this simulation are not yet supported."));
    notice.confirmButton->OnClick();
    // A showing without an extra action is allowed: confirming it adds nothing to the list, and
    // the action from the showing before is not run again.
    notice.Show("Microscope", nullptr);
    notice.confirmButton->OnClick();
    EXPECT_THAT(actions, ElementsAre("second Microscope"));
}

TEST_F(DialogWindowsTest, TheLanguageWindowSelectsTheChosenLanguageIgnoringCaseAndTellsTheSelection) {
    GameObject& window = GameObject::Create("Language");
    auto& chooser = window.AddComponent<ChooseLanguageController>();
    chooser.selectButton = AddButton(window, "Select", {}, "");
    GameObject& dropdownObject = AddGroup(window, "Dropdown");
    chooser.languageDropdown = dropdownObject.AddComponent<Kelvo::UIPopupList>();
    std::vector<std::string> chosen;
    chooser.OnLanguageChosen += {Testing::Owner(), [&](const std::string& name) { chosen.push_back(name); }};
    chooser.ShowLanguageWindow("english indian", {"Deutsch", "English Indian", "Español"});
    // The list's own spelling comes back, not the lower-case text that was asked for.
    EXPECT_EQ(chooser.GetCurrentLanguage(), "English Indian");
    // A language that is not on the list leaves the current selection as it was.
    chooser.SetCurrentLanguage("Klingon");
    EXPECT_EQ(chooser.GetCurrentLanguage(), "English Indian");
    // The match has to fold letters beyond ASCII too, because the capital Ñ must find the ñ of the
    // listed name. The event then carries the listed spelling.
    chooser.SetCurrentLanguage("ESPAÑOL");
    chooser.selectButton->OnClick();
    EXPECT_THAT(chosen, ElementsAre("Español"));
    EXPECT_FALSE(window.IsActiveSelf());
}
