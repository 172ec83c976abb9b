#pragma once

#include "launcher/api/ApiRecords.h"
#include "platform/scene/Component.h"

#include <functional>

namespace Kelvo {
class UIButton;
class UIInput;
class UILabel;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

class CategoryViewController;
class CheckNewAssetsResult;
class DescWindowView;
class LogoutPromptWindowController;
class NotSupportedLanguageController;
class RegionSelectionWindowController;
class SimulationObject;
class SimulationsViewController;
class SmallWindowController;
class Snackbar;
class WarningWindowController;

namespace DataAndAPI {
struct UserRegionDecisionNeededEventArgs;
class APIResponseHandler;
} // namespace DataAndAPI

/// The sign-in form: e-mail, password and the button that sends them.
class SignInWindow : public Kelvo::Component {
    OBJECT(SignInWindow, Kelvo::Component)

public:
    Weak<Kelvo::UIInput> emailInput;
    Weak<Kelvo::UIInput> passwordInput;
    Weak<Kelvo::UIButton> signInButton;
    Weak<Kelvo::UILabel> statusText;
    /// Offered where the server cannot be reached and labs were downloaded here: it opens their catalogue.
    Weak<Kelvo::UIButton> offlineButton;

    /// With the e-mail and the password.
    Event<const std::string&, const std::string&> SignInClicked;
    Event<> PlayOfflineClicked;

    void Show(const std::string& status, bool offersOffline = false);
    void Hide();
    void SetBusy(bool isBusy);
    /// Empties the password field and gives it the keyboard, for a password that was refused; the e-mail stays.
    void ForgetPassword();

protected:
    void OnStart() override;

private:
    void Submit();
};

/// Leads the learner through the menu's screens: sign-in, region and course, categories, simulations and a
/// simulation's page, then starts the simulation. It listens to the screens and the web client, and calls the next
/// screen; the screens themselves know nothing of each other.
class MenuController : public Kelvo::Component {
    OBJECT(MenuController, Kelvo::Component)

public:
    /// The scene that a started simulation plays in.
    static constexpr std::string_view SimulationSceneName = "MainSceneZurozu";

    Weak<SignInWindow> signIn;
    Weak<SmallWindowController> courseWindow;
    Weak<LogoutPromptWindowController> logoutPrompt;
    Weak<RegionSelectionWindowController> regionWindow;
    Weak<WarningWindowController> warningWindow;
    Weak<NotSupportedLanguageController> notSupportedLanguage;
    Weak<CategoryViewController> categories;
    Weak<SimulationsViewController> simulations;
    Weak<DescWindowView> description;
    Weak<Snackbar> snackbar;

    ENUM(Stage, SigningIn, ChoosingCourse, ActivatingCourse, Browsing, Playing);
    Stage GetStage() const { return _stage; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HookScreens();
    void HookWebClient();
    void ShowSignIn(const std::string& status = {}, bool offersOffline = false);
    /// What the form says and offers while the server cannot be reached: the labs downloaded here, where there are any.
    std::pair<std::string, bool> TellWhatPlaysOffline() const;
    /// The form again, for the password of the data region chosen, which refused the one typed.
    void ShowRegionPasswordForm();
    void OnSignInClicked(const std::string& email, const std::string& password);
    /// The catalogue of the labs downloaded here, which play without the server.
    void PlayOffline();
    /// Whether the catalogue shown is that of the labs downloaded here, the server out of reach.
    bool IsOffline() const;
    void OnRegionDecisionNeeded(DataAndAPI::APIResponseHandler& handler,
                                const DataAndAPI::UserRegionDecisionNeededEventArgs& arguments);
    void OnResponseError(WarningType type, const std::optional<std::string>& message, bool hasSecondButton);
    void OnAccessToken();
    void OnCourses();
    void OnCourseChosen(const std::string& courseId);
    void PlayPrivately();
    void OnSimulationsReady();
    void OnCategoryClicked(const std::string& category);
    void OnSearchTyped(const std::string& query);
    void OnCategoriesReturn();
    void OnSimulationClicked(const std::string& name);
    void OnSimulationsReturn();
    void OnDescriptionBack();
    void OnWarningContinue(WarningType type, const std::string& message);
    void OnWarningSecond(WarningType type, const std::string& message);
    void OnLanguagesReceived();
    void OnLanguageChosen(const std::string& name);
    /// Asks for the menu's texts and the catalogue's in the current language.
    void RequestTranslations();
    /// Shows the category page again once the catalogue's translations have come.
    void RequestCatalogueTranslations();
    void OnWarningBack(WarningType type, const std::string& message);
    /// Back on the form that the warning came from: the sign-in form, or the choice of course.
    void ReturnToForm(WarningType type);
    /// Whether a page of the catalogue shows: the categories, a category's simulations or a simulation's page.
    bool IsCatalogueShown() const;
    void OnDownloadClicked(const std::string& simulationId);
    void OnCancelClicked(const std::string& simulationId);
    void OnStartClicked(const std::string& simulationId);
    /// When the shown simulation has no translation for the learner's language, and the learner has not yet accepted
    /// that it plays in English, tells so and runs `goOn` once the learner confirms; true when it told.
    bool TellsOfMissingTranslation(std::function<void()> goOn);
    void OnResumeClicked(const std::string& simulationId);
    /// Waits while the shown simulation's attempts and save points are on their way, then resumes.
    Routine ResumeOnceTheSavePointsHaveCome(std::string simulationId);
    /// Whether a resume asked for on this simulation's page, when `startCount` simulations had been started, may
    /// still start it: the learner, browsing the catalogue, looks at that page and has started none since.
    bool IsResumeWanted(const Ptr<DataAndAPI::Simulation>& simulation, int startCount) const;
    void OnDownloadError(WarningType type, const std::string& message, bool hasSecondButton);
    /// Opens the page of the simulation whose download the snackbar follows.
    void OnSnackbarGoTo();
    /// Whether the page of the simulation whose download the snackbar follows is the one shown.
    bool IsDownloadingSimulationShown() const;
    void OnSimulationDownloadEnded(const std::string& engineXmlName);
    void OnSimulationDownloadFailed(const std::string& engineXmlName, const std::string& message);
    void OnSimulationDownloadCancelled(const std::string& engineXmlName);
    /// Whether the notification of an object's download comes from the download that runs.
    bool IsRunningDownload(const std::string& engineXmlName) const;
    void OnSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode mode);
    Ptr<SimulationObject> FindShownSimulationObject() const;
    void StartSimulation(SimulationObject& simulation, bool isResume = false);
    void ShowCategories();

    Stage _stage = Stage::SigningIn;
    std::string _email;
    /// The data region last chosen for the e-mail, and whether the form asks for the password of that region.
    std::string _regionName;
    bool _isRetryingRegionPassword = false;
    /// The course last chosen, whose activation TRY AGAIN sends again.
    std::string _courseId;
    /// Whether the courses on their way were asked for on leaving the catalogue, which a failure leads back to.
    bool _isLeavingCatalogue = false;
    std::string _category;
    /// The name of the simulation whose download the snackbar follows.
    std::string _downloadingName;
    /// Its object while the download runs; the same object also fails its content checks.
    Weak<SimulationObject> _downloading;
    bool _isHooked = false;
    /// A click on RESUME waits for the save points.
    bool _isResumeAwaitingSavePoints = false;
    /// The simulations started from the menu in this run.
    int _startCount = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
