#pragma once

#include <string_view>
#include <vector>

namespace Portix::Menu::Scripts::Translations {

/// The fixed English texts of the launcher menu. Each is shown through the localization lookup, so the text itself
/// is its translation key.
class PortixMenuStrings {
public:
    static constexpr std::string_view WarningWindowNetworkError =
        "Please check your internet connection and try again.";
    static constexpr std::string_view WarningWindowGenericLoginError =
        "Login with Google unsuccessful. Please try again.";
    static constexpr std::string_view WarningWindowTextCannotRefresh =
        "Cannot refresh session. Please try logging in again.";
    static constexpr std::string_view WarningWindowSimDownloadError =
        "Simulation download unsuccessful due to an error.";
    static constexpr std::string_view WarningWindowWrongEmailOrPassword = "Incorrect email or password.";
    static constexpr std::string_view WarningWindowCheckEmail = "Check your email and open the link to reset password.";
    static constexpr std::string_view WarningWindowNoRegisteredEmail = "Unregistered email address.";
    static constexpr std::string_view WarningWindowEmptyEmail = "Please provide a valid email address.";
    static constexpr std::string_view WarningWindowInvalidRegionPassword =
        "The password you typed in earlier does not match with your password for this data region. Please type in your "
        "password again.";
    static constexpr std::string_view WarningWindowNoCourses =
        "No courses are linked to your account, which means that your scores will not be tracked if you choose to Play "
        "Privately. If you are using Quintor as part of a course, please refer to your teacher in order to link your "
        "account to that course.";
    static constexpr std::string_view WarningWindowAuthError = "Authentication failed. Please try again.";
    static constexpr std::string_view WarningWindowExitCategoriesWhileDownloading =
        "A simulation download is still in progress - going back will cancel it. Do you still wish to go back?";
    static constexpr std::string_view WarningWindowIncorrectRegionPassword = "INPUT PASSWORD";
    static constexpr std::string_view WarningWindowBtnLabelTextLoginError = "TRY AGAIN";
    static constexpr std::string_view WarningWindowTextNoCourses = "Demo";
    static constexpr std::string_view WarningWindowLabelTextCannotRefresh = "BACK TO LOGIN MENU";
    static constexpr std::string_view WarningWindowLabelTextSimDownloadError = "GO TO SIMULATION";
    static constexpr std::string_view WarningWindowLabelTextExitCategoriesWhileDownloading = "YES";
    static constexpr std::string_view WarningWindowBtn1LabelTextExitCategoriesWhileDownloading = "NO";
    static constexpr std::string_view WarningWindowLabelErrorText = "LOGIN ERROR";
    static constexpr std::string_view WarningWindowLabelAuthErrorText = "AUTHORIZATION ERROR";
    static constexpr std::string_view WarningWindowLabelNoCoursesText = "SELECT COURSE";
    static constexpr std::string_view WarningWindowLabelRequestErrorText = "REQUEST ERROR";
    static constexpr std::string_view WarningWindowLabelOtherNetworkError = "CONNECTION LOST";
    static constexpr std::string_view WarningWindowLabelExitCategoriesWhileDownloading = "WARNING!";
    static constexpr std::string_view WarningWindowLabelSimDownloadError = "DOWNLOAD UNSUCCESSFUL";
    static constexpr std::string_view WarningWindowLabelSuccessful = "SUCCESSFUL";
    static constexpr std::string_view WarningWindowApiErrorNoRegisteredEmail = "failed sending email";
    static constexpr std::string_view WarningWindowApiErrorBlankEmail = "this field may not be blank";
    static constexpr std::string_view WarningWindowApiErrorInvalidEmail = "enter a valid email address";
    static constexpr std::string_view DescriptionWindowLoading = "RETRIEVING DATA...";
    static constexpr std::string_view DescriptionWindowStart = "START";
    static constexpr std::string_view DescriptionWindowResume = "RESUME ";
    static constexpr std::string_view DescriptionWindowDownloading = "DOWNLOADING";
    static constexpr std::string_view DescriptionWindowNotdownloaded = "DOWNLOAD";
    static constexpr std::string_view DescriptionWindowOtherdownloading = "OTHER DOWNLOAD IN PROGRESS";
    static constexpr std::string_view DescriptionWindowUpdate = "UPDATE";
    static constexpr std::string_view DescriptionWindowNotavailable = "NOT AVAILABLE";
    static constexpr std::string_view LanguageWindowTitleText = "Welcome";
    static constexpr std::string_view LanguageWindowMainText =
        "Please choose your preferred language from the menu below or press continue to confirm the currently selected "
        "language.";
    static constexpr std::string_view LanguageWindowSelectText = "Select";
    static constexpr std::string_view RetryRegionDescriptionFormat = "SELECTED REGION: {0}{1}EMAIL: {2}";
    static constexpr std::string_view NormalLoginTitle = "LOGIN WITH EMAIL";
    static constexpr std::string_view RetryRegionPasswordTitle = "INPUT REGION SPECIFIC PASSWORD";
    static constexpr std::string_view ClickToType = "CLICK TO TYPE";
    static constexpr std::string_view LOGIN_TXT = "LOGIN WITH GOOGLE";
    static constexpr std::string_view LOGOUT_TXT = "LOGOUT";
    static constexpr std::string_view LoggedServerInformationFormat = "{0}Server: {1}";
    static constexpr std::string_view AppVersion = "Quintor App Version : ";
    static constexpr std::string_view ConfirmationTextFormat =
        "You are currently logged in as:{1}<b>{0}</b>{1}{1}If this is the correct account, please press continue. If "
        "not, please logout and login to the correct account.{1}{1}Any attempts and scores will be logged under the "
        "account you have logged in with.";
    static constexpr std::string_view SearchText = "TYPE TO SEARCH";
    static constexpr std::string_view ConfirmText = "Confirm";
    static constexpr std::string_view CancelText = "Cancel";
    static constexpr std::string_view MainTextFormat =
        "{0} translations for this simulation are not yet supported. The simulation will be shown in English";
    static constexpr std::string_view VoiceOverHi = "Hi";
    static constexpr std::string_view VoiceOverClickDot =
        "When you are ready, point at the small dot there and click to get started.";
    static constexpr std::string_view VoiceOverWelcome = "Welcome to the Quintor universe!";
    static constexpr std::string_view VoiceOverHaveALook =
        "Have a look around. This is our brand new science dome, where all your science learning will start from.";
    static constexpr std::string_view VoiceOverDome =
        "In this dome, we can simulate any kind of science experient you can imagine!";
    static constexpr std::string_view VoiceOverFollowTheGuide =
        "To get started, just follow the guide here in front of you";
    static constexpr std::string_view VoiceOverChooseCourse =
        "Ahh great. You already signed up for a course in the real world. Just choose your course here.";
    static constexpr std::string_view VoiceOverChooseCategory =
        "Ok. Ready to go. Now choose the science category you want to learn more about.";
    static constexpr std::string_view VoiceOverDownloadingNow = "Got it. Downloading now.";
    static constexpr std::string_view VoiceOverCountdown = "3. 2. 1. Let's go!";
    static constexpr std::string_view VoiceOverWelcomeBack = "Welcome back! You did great in there! Well done.";
    static constexpr std::string_view VoiceOverHoldOn =
        "Hold on for a few seconds while I load up that simulation for you.";
    static constexpr std::string_view VoiceOverLoadingComplete = "Loading completed.";
    static constexpr std::string_view VoiceOverSimulationReady = "The simulation is ready. Tap the dot to start.";
    static constexpr std::string_view VoiceOverDoneThisBefore = "Ohh. You've done this before.";
    static constexpr std::string_view VoiceOverBiology = "Ahh. Biology. So many amazing things we can learn in here.";
    static constexpr std::string_view VoiceOverChemistry =
        "Chemistry. The wonders of molecules and chemical reactions is quite amazing. I'm sure you'll find something "
        "interesting here.";
    static constexpr std::string_view VoiceOverPhysics =
        "Oh yeah! Black holes! I love how we can simulate anything in here. Just hope it won't suck us right in there.";
    static constexpr std::string_view VoiceOverNothingGood = "Nothing good? Try another category.";
    static constexpr std::string_view VoiceOverYouAreFast = "Woaw you're fast.";
    static constexpr std::string_view VoiceOverYouGotThis = "Yeaa you got this.";
    static constexpr std::string_view VoiceOverYouTotallyGotThis = "You totally got this!.";
    static constexpr std::string_view VoiceOverLetsGetBackToLearning = "Let's get back to learning.";
    static constexpr std::string_view VoiceOverYouHadQuestion = "Ohh. Sorry, you had a question?";
    static constexpr std::string_view VoiceOverLaserPointing =
        "What's up with all this laser pointing? Let's go learn science instead.";
    static constexpr std::string_view VoiceOverExplode = "That's it. I'm going to explode now. You better run!!!";
    static constexpr std::string_view VoiceOverThree = "3.";
    static constexpr std::string_view VoiceOverTwo = "2.";
    static constexpr std::string_view VoiceOverOne = "1.";
    static constexpr std::string_view VoiceOverCouldDoThat = "Ha. You didn't think I could do that.";

    /// Every text above, in declaration order.
    static const std::vector<std::string_view>& All();
};

} // namespace Portix::Menu::Scripts::Translations
