#include "launcher/menu/MenuController.h"

#include "content/portix/Context.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/APIResponseHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/download/DataDownloaderComponent.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/DownloadedLabs.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuEvents.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/menu/Snackbar.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/graphics/UILabel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace Quintor::Portix::Menu::Scripts {
namespace {

using DataAndAPI::APIHandler;
using DataAndAPI::APIResponseHandler;
using DataAndAPI::DataController;

constexpr std::string_view LoggedInEmailKey = "LOGGED_IN_EMAIL";

/// What the sign-in form says once the server cannot be reached while labs downloaded here play without it, with
/// why no sign-in from an earlier run lets them reach it: without a keyring a sign-in lasts for its run.
std::string TellWhatPlaysWithoutTheServer() {
    using Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize;
    return Kelvo::CredentialStore::KeepsAcrossRuns()
               ? Localize("The server cannot be reached. The labs downloaded here play offline meanwhile.")
               : Localize("The server cannot be reached. This computer has no keyring to keep a sign-in from one run "
                          "to the next, so the labs downloaded here play offline.");
}

std::vector<std::pair<std::string, TextureList>> ToPairs(const DataAndAPI::TextureTable& table) {
    std::vector<std::pair<std::string, TextureList>> pairs;
    for (const auto& [name, textures] : table) {
        pairs.emplace_back(name, textures);
    }
    return pairs;
}

} // namespace

void SignInWindow::Describe(TypeBuilder<SignInWindow>& type) {
    type.Field("emailInput", &SignInWindow::emailInput)
        .Field("passwordInput", &SignInWindow::passwordInput)
        .Field("signInButton", &SignInWindow::signInButton)
        .Field("statusText", &SignInWindow::statusText)
        .Field("offlineButton", &SignInWindow::offlineButton);
}

void SignInWindow::OnStart() {
    if (signInButton) {
        signInButton->Clicked += {*this, &SignInWindow::Submit};
    }
    if (passwordInput) {
        passwordInput->Submitted += {*this, &SignInWindow::Submit};
    }
    if (emailInput && passwordInput) {
        emailInput->NextOnTab = passwordInput;
    }
    if (offlineButton) {
        offlineButton->Clicked += {*this, [this] { PlayOfflineClicked(); }};
    }
}

void SignInWindow::Show(const std::string& status, bool offersOffline) {
    GetGameObject().SetActive(true);
    SetBusy(false);
    if (offlineButton) {
        offlineButton->GetGameObject().SetActive(offersOffline);
    }
    if (!statusText) {
        return;
    }
    // The menu asks for the password at every start whatever the keyring; what a keyring keeps is the sign-in that a
    // downloaded lab takes with it. Without one, the learner is told before signing in that such a lab played in a
    // later run plays offline.
    statusText->SetText(!status.empty() || Kelvo::CredentialStore::KeepsAcrossRuns()
                            ? status
                            : Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize(
                                  "This computer has no keyring, so a lab you download keeps your sign-in for this "
                                  "run only."));
}

void SignInWindow::Hide() {
    GetGameObject().SetActive(false);
}

void SignInWindow::SetBusy(bool isBusy) {
    if (signInButton) {
        signInButton->SetInteractable(!isBusy);
    }
    const std::string busy = Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize("Signing in...");
    if (statusText && isBusy) {
        statusText->SetText(busy);
    } else if (statusText && statusText->GetText() == busy) {
        // A sign-in that has ended says so no longer, also under the warning that tells how it ended.
        statusText->SetText("");
    }
}

void SignInWindow::ForgetPassword() {
    if (passwordInput) {
        passwordInput->SetValue("");
        passwordInput->SetSelected(true);
    }
}

void SignInWindow::Submit() {
    if (signInButton && !signInButton->IsEnabled()) {
        return;
    }
    SignInClicked(emailInput ? emailInput->GetValue() : "", passwordInput ? passwordInput->GetValue() : "");
}

void MenuController::Describe(TypeBuilder<MenuController>& type) {
    type.Field("signIn", &MenuController::signIn)
        .Field("courseWindow", &MenuController::courseWindow)
        .Field("logoutPrompt", &MenuController::logoutPrompt)
        .Field("regionWindow", &MenuController::regionWindow)
        .Field("warningWindow", &MenuController::warningWindow)
        .Field("notSupportedLanguage", &MenuController::notSupportedLanguage)
        .Field("categories", &MenuController::categories)
        .Field("simulations", &MenuController::simulations)
        .Field("description", &MenuController::description)
        .Field("snackbar", &MenuController::snackbar)
        .Member("Stage", &MenuController::GetStage);
}

void MenuController::OnStart() {
    if (!std::exchange(_isHooked, true)) {
        HookScreens();
        HookWebClient();
        Kelvo::SceneManager::SceneLoaded() += {*this, &MenuController::OnSceneLoaded};
        // The category page offers these languages; a first run starts in the desktop's where it is one of them.
        ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().AllLanguagesReceived +=
            {*this, &MenuController::OnLanguagesReceived};
        APIHandler::Instance().IssueAllLanguagesRequest();
    }
    ShowSignIn();
}

void MenuController::OnDestroy() {
    Kelvo::SceneManager::SceneLoaded() -= {*this, &MenuController::OnSceneLoaded};
    using ::Portix::Menu::Scripts::DataAndAPI::LanguageManager;
    if (LanguageManager::HasInstance()) {
        LanguageManager::Instance().AllLanguagesReceived.RemoveAllOf(*this);
    }
    if (APIResponseHandler::HasInstance()) {
        APIResponseHandler& responses = APIResponseHandler::Instance();
        responses.ResponseError.RemoveAllOf(*this);
        responses.UserRegionDecisionNeeded.RemoveAllOf(*this);
    }
    if (DataController::HasInstance()) {
        DataController& store = DataController::Instance();
        store.AccessTokenInitialized.RemoveAllOf(*this);
        store.CoursesDataInitialized.RemoveAllOf(*this);
        store.SimulationsDataInitialized.RemoveAllOf(*this);
    }
}

void MenuController::HookScreens() {
    signIn->SignInClicked += {*this, &MenuController::OnSignInClicked};
    signIn->PlayOfflineClicked += {*this, &MenuController::PlayOffline};
    courseWindow->BackButtonClicked += {*this, [this] {
                                            // Back from the courses signs out: the next learner types a password.
                                            ShowSignIn();
                                            signIn->ForgetPassword();
                                        }};
    regionWindow->OnRegionSelectionFinished += {*this, [this](const std::string& name) { _regionName = name; }};
    if (regionWindow->backButton) {
        // Back from the regions ends the sign-in, which waits for no region then; the form is there to start anew.
        regionWindow->backButton->Clicked += {*this, [this] {
                                                  regionWindow->GetGameObject().SetActive(false);
                                                  ShowSignIn();
                                              }};
    }
    warningWindow->ContinueAfterErrorClicked += {*this, &MenuController::OnWarningContinue};
    warningWindow->SecondButtonClicked += {*this, &MenuController::OnWarningSecond};
    warningWindow->BackButtonClicked += {*this, &MenuController::OnWarningBack};
    categories->CategoryClicked += {*this, &MenuController::OnCategoryClicked};
    categories->OnLanguageChosen += {*this, &MenuController::OnLanguageChosen};
    categories->ReturnClicked += {*this, &MenuController::OnCategoriesReturn};
    simulations->SimulationButtonClicked += {*this, &MenuController::OnSimulationClicked};
    simulations->ReturnButtonClicked += {*this, &MenuController::OnSimulationsReturn};
    categories->SearchTyped += {*this, &MenuController::OnSearchTyped};
    simulations->SearchTyped += {*this, &MenuController::OnSearchTyped};
    description->BackButtonClicked += {*this, &MenuController::OnDescriptionBack};
    description->DownloadClicked += {*this, &MenuController::OnDownloadClicked};
    description->CancelDownloadClicked += {*this, &MenuController::OnCancelClicked};
    description->ResumeClicked += {*this, &MenuController::OnResumeClicked};
    description->DownloadError += {*this, &MenuController::OnDownloadError};
    description->StartClicked += {*this, [this](const std::string& id, const DescWindowView::CheckFunction&,
                                                CheckNewAssetsResult&) { OnStartClicked(id); }};
    snackbar->GoToButtonClicked += {*this, &MenuController::OnSnackbarGoTo};
    if (notSupportedLanguage) {
        notSupportedLanguage->OnConfirmLanguageClicked +=
            {*this, [](const std::string& name) {
                 ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().ConfirmCurrentLanguageAsNotSupported(
                     name);
             }};
    }
}

void MenuController::HookWebClient() {
    APIResponseHandler& responses = APIResponseHandler::Instance();
    responses.ResponseError += {*this, &MenuController::OnResponseError};
    responses.UserRegionDecisionNeeded += {*this, &MenuController::OnRegionDecisionNeeded};
    DataController& store = DataController::Instance();
    store.AccessTokenInitialized += {*this, &MenuController::OnAccessToken};
    store.CoursesDataInitialized += {*this, &MenuController::OnCourses};
    store.SimulationsDataInitialized += {*this, &MenuController::OnSimulationsReady};
}

void MenuController::ShowSignIn(const std::string& status, bool offersOffline) {
    _stage = Stage::SigningIn;
    _isRetryingRegionPassword = false;
    _isLeavingCatalogue = false;
    courseWindow->DeactivateWindow();
    categories->DeactivatePage();
    simulations->DeactivateSimulationsPage(false);
    description->GetGameObject().SetActive(false);
    signIn->Show(status, offersOffline);
}

std::pair<std::string, bool> MenuController::TellWhatPlaysOffline() const {
    const bool playsOffline = !DownloadedLabs::FindRecords().empty();
    return {playsOffline ? TellWhatPlaysWithoutTheServer() : "", playsOffline};
}

void MenuController::OnSignInClicked(const std::string& email, const std::string& password) {
    // The password of the region chosen goes to that region; another address asks for its regions anew.
    const bool isRetryingRegionPassword = std::exchange(_isRetryingRegionPassword, false) && email == _email;
    _email = email;
    signIn->SetBusy(true);
    MenuEventsDispatcher::Instance().OnLoginClicked();
    APIHandler::Instance().IssueEmailLoginRequest(email, password, isRetryingRegionPassword);
}

void MenuController::PlayOffline() {
    // The password typed for a sign-in that could not be made waits for nobody in the form while the labs play: the
    // next learner at this computer would sign in with it.
    if (signIn->passwordInput) {
        signIn->passwordInput->SetValue("");
    }
    signIn->Hide();
    _stage = Stage::Browsing;
    // The catalogue's event shows its categories.
    DataController::Instance().ShowTheLabsOfThisDevice(DownloadedLabs::FindRecords());
}

bool MenuController::IsOffline() const {
    return DataController::Instance().IsShowingTheLabsOfThisDevice();
}

void MenuController::ShowRegionPasswordForm() {
    ShowSignIn(
        Format(Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize("SELECTED REGION: {0}{1}EMAIL: {2}"),
               _regionName, "\n", _email));
    signIn->ForgetPassword();
    _isRetryingRegionPassword = true;
}

void MenuController::OnRegionDecisionNeeded(DataAndAPI::APIResponseHandler& /*handler*/,
                                            const DataAndAPI::UserRegionDecisionNeededEventArgs& arguments) {
    regionWindow->ShowRegionSelection(arguments.ReceivedRegionServers, arguments.OnUserRegionDecided);
}

void MenuController::OnResponseError(WarningType type, const std::optional<std::string>& message,
                                     bool hasSecondButton) {
    if (_stage == Stage::SigningIn) {
        signIn->SetBusy(false);
        MenuEventsDispatcher::Instance().OnLoginResult(false);
    }
    warningWindow->InitWarningWindow(type, message.value_or(""), hasSecondButton);
}

void MenuController::OnAccessToken() {
    if (_stage == Stage::SigningIn) {
        Kelvo::PlayerPrefs::SetString(std::string(LoggedInEmailKey), _email);
        MenuEventsDispatcher::Instance().OnLoginResult(true);
        signIn->Hide();
        _stage = Stage::ChoosingCourse;
        APIHandler::Instance().IssueGetCoursesRequest();
    } else if (_stage == Stage::ActivatingCourse) {
        // The client asks for the catalogue of the course itself once the course's tokens have come.
        _stage = Stage::Browsing;
    }
}

void MenuController::OnCourses() {
    const std::vector<Ref<DataAndAPI::Course>>& courses = DataController::Instance().CourseArr;
    if (courses.empty()) {
        warningWindow->InitWarningWindow(WarningType::RequestError_NoCourses, "", false);
        return;
    }
    _isLeavingCatalogue = false;
    courseWindow->ClearButtons();
    for (const Ref<DataAndAPI::Course>& course : courses) {
        courseWindow->AddButton(course->name, {*this, &MenuController::OnCourseChosen}, course->id);
    }
    courseWindow->InitWindow(false);
    MenuEventsDispatcher::Instance().OnCourseSelectionMenuAppears();
}

void MenuController::OnCourseChosen(const std::string& courseId) {
    _courseId = courseId;
    courseWindow->DeactivateWindow();
    _stage = Stage::ActivatingCourse;
    APIHandler::Instance().IssuePostContextActivationRequest(courseId);
}

void MenuController::PlayPrivately() {
    _stage = Stage::Browsing;
    APIHandler::Instance().IssueGetSimulationsRequest();
}

void MenuController::OnSimulationsReady() {
    if (_stage == Stage::Browsing) {
        ShowCategories();
    }
    // A language chosen in an earlier run shows again once the catalogue it translates has come.
    if (::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().IsLanguageSet()) {
        RequestTranslations();
    }
}

void MenuController::ShowCategories() {
    simulations->DeactivateSimulationsPage(true);
    description->GetGameObject().SetActive(false);
    categories->ActivatePage(DataController::Instance().CategoryList);
    MenuEventsDispatcher::Instance().OnCategorySelectionMenuAppears();
}

void MenuController::OnCategoryClicked(const std::string& category) {
    _category = category;
    MenuEventsDispatcher::Instance().OnCategoryClicked(category);
    categories->DeactivatePage();
    simulations->ResetPage();
    simulations->ActivateSimulationsPage(ToPairs(DataController::Instance().GetDataForSimulationsPage(category)));
}

/// The simulations whose category or name holds the search, on the simulations page, where the learner types on.
void MenuController::OnSearchTyped(const std::string& query) {
    categories->DeactivatePage();
    simulations->ResetPage();
    simulations->ActivateSimulationsPage(ToPairs(DataController::Instance().GetSearchQueryData(query)));
    simulations->ShowSearch(query);
}

void MenuController::OnCategoriesReturn() {
    if (DataController::Instance().SimObjectBeingDownloaded) {
        warningWindow->InitWarningWindow(WarningType::ExitWarning_ExitCategoriesWhileDownloading, "", true);
        return;
    }
    MenuEventsDispatcher::Instance().OnReturnToCourseSelectionMenuClicked();
    categories->DeactivatePage();
    if (IsOffline()) {
        // No course was chosen for the labs of this computer: back is the form, to sign in once the server is back,
        // which offers them again meanwhile.
        const auto [status, offersOffline] = TellWhatPlaysOffline();
        ShowSignIn(status, offersOffline);
        return;
    }
    _stage = Stage::ChoosingCourse;
    _isLeavingCatalogue = true;
    APIHandler::Instance().IssueGetCoursesRequest();
}

void MenuController::OnSimulationClicked(const std::string& name) {
    const Ptr<DataAndAPI::Simulation> record = DataController::Instance().GetSimulationDescPageData(name);
    if (!record) {
        return;
    }
    MenuEventsDispatcher::Instance().OnSimulationClicked(name);
    simulations->DeactivateSimulationsPage(true);
    // The labs of this computer are described by what was kept of them; the server would only fail to answer.
    if (!IsOffline()) {
        APIHandler::Instance().IssueGetSimulationDetailsRequest(record->id);
    }
    description->InitializeDescPage(*record);
}

void MenuController::OnSimulationsReturn() {
    MenuEventsDispatcher::Instance().OnReturnToCategorySelectionMenuClicked();
    simulations->DeactivateSimulationsPage(false);
    categories->ActivatePage();
}

void MenuController::OnDescriptionBack() {
    if (description->TryClosePopUp()) {
        return;
    }
    MenuEventsDispatcher::Instance().OnReturnToSimulationSelectionMenuClicked();
    // The details of a page left would tell of their failure over whatever the learner looks at next.
    APIHandler::Instance().CancelGetSimulationDetails();
    description->DeactivateDescPage();
    simulations->ActivateSimulationPage();
}

void MenuController::OnWarningContinue(WarningType type, const std::string& message) {
    switch (type) {
    case WarningType::AuthError_InvalidAccessToken:
    case WarningType::AuthError_AccessTokenExpired:
    case WarningType::AuthError_CannotRefresh:
        // A session that the server ended is signed in to again with a password typed anew.
        ShowSignIn();
        signIn->ForgetPassword();
        break;
    case WarningType::ForgotPassword_Successful:
    case WarningType::ForgotPassword_Failed:
        ShowSignIn();
        break;
    case WarningType::LoginError_BadRegionPassword:
        // INPUT PASSWORD: the password is typed anew for the region chosen. The region's choice would send the
        // refused password again.
        ShowRegionPasswordForm();
        break;
    case WarningType::RequestError_NoCourses:
        PlayPrivately();
        break;
    case WarningType::RequestError_NetworkError:
        // Still offline, or with no server found, which the warning's message tells, the same request would only fail
        // the same way and bring this warning back for good, with no other way out: the learner goes back to where
        // they were, the form to try again from, or the page, which offers what this device holds, such as START for a
        // lab downloaded before.
        if (!Kelvo::Application::IsInternetReachable() || !message.empty()) {
            ReturnToForm(type);
            break;
        }
        // A course's activation that found the connection lost has since asked for the catalogue, which is the last
        // request; that would come with the tokens of no course, and the menu would wait for the course's for good.
        if (_stage == Stage::ActivatingCourse) {
            OnCourseChosen(_courseId);
            break;
        }
        [[fallthrough]];
    case WarningType::RequestError_Other:
        if (!APIHandler::Instance().ReissueLastRequest() && _stage == Stage::SigningIn) {
            ShowSignIn();
        }
        break;
    case WarningType::SimDownloadError_Default:
        // GO TO SIMULATION: the page of the simulation that failed, which offers its download again.
        if (!IsDownloadingSimulationShown()) {
            OnSnackbarGoTo();
        }
        break;
    case WarningType::ExitWarning_ExitCategoriesWhileDownloading:
        if (const Ptr<SimulationObject> downloading = DataController::Instance().SimObjectBeingDownloaded.Get()) {
            downloading->CancelDownload();
        }
        snackbar->DeactivateSnackbar();
        OnCategoriesReturn();
        break;
    default:
        // A failed sign-in is tried again from the form; the description page shows its own state.
        ReturnToForm(type);
        break;
    }
}

void MenuController::OnLanguagesReceived() {
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    // Where the desktop's language is not offered, the language stays unchosen, read as the default, until the learner
    // chooses one.
    if (languages.IsLanguageSet() || !languages.OffersTheSystemLanguage()) {
        return;
    }
    languages.SetDefaultLanguage();
    // A catalogue that has come already is shown again in it; one still on its way asks for it as it comes.
    if (!DataController::Instance().CategoryList.empty()) {
        RequestTranslations();
    }
}

void MenuController::OnLanguageChosen(const std::string& name) {
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    const std::string before = languages.GetCurrentLanguageCode();
    languages.ChangeLanguage(name);
    if (languages.GetCurrentLanguageCode() != before) {
        RequestTranslations();
    }
}

void MenuController::RequestTranslations() {
    if (Quintor::Portix::LauncherSettings::Current().TranslationServiceAPI.empty()) {
        return;
    }
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    // The translations go into the localization store, which a language kept from an earlier run has not made yet.
    languages.SetLocalizationHelperLanguage(languages.GetCurrentLanguageCode());
    // The menu's texts are asked for first and the catalogue's once they have come: a failed request completes every
    // pending one, so a failed menu request would otherwise show the categories before their translations came.
    // A language chosen while the menu's texts were on their way finds its own request dropped, so it is asked for
    // once they have come.
    const Weak<MenuController> self = this;
    languages.RequestMenuTranslations([self, asked = languages.GetCurrentLanguageCode()] {
        if (!self) {
            return;
        }
        if (::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().GetCurrentLanguageCode() != asked) {
            self->RequestTranslations();
        } else {
            self->RequestCatalogueTranslations();
        }
    });
}

void MenuController::RequestCatalogueTranslations() {
    // A language chosen while the catalogue's texts were on their way finds its own request for them dropped, so both
    // are asked for again in it once they have come.
    const Weak<MenuController> self = this;
    auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    languages.RequestCatalogTranslations([self, asked = languages.GetCurrentLanguageCode()] {
        if (!self) {
            return;
        }
        if (::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().GetCurrentLanguageCode() != asked) {
            self->RequestTranslations();
        } else if (self->categories->GetGameObject().IsActiveSelf()) {
            self->categories->ActivatePage(DataController::Instance().CategoryList);
            self->categories->ActivatePage();
        }
    });
}

void MenuController::OnWarningSecond(WarningType /*type*/, const std::string& /*message*/) {}

void MenuController::OnWarningBack(WarningType type, const std::string& /*message*/) {
    warningWindow->DeactivateWindow();
    ReturnToForm(type);
}

bool MenuController::IsCatalogueShown() const {
    return categories->GetGameObject().IsActiveSelf() || simulations->GetGameObject().IsActiveSelf() ||
           description->GetGameObject().IsActiveSelf();
}

void MenuController::ReturnToForm(WarningType type) {
    if (_stage == Stage::ActivatingCourse || (_stage == Stage::Browsing && !IsCatalogueShown())) {
        // A course that the server did not open, or whose catalogue did not come, is chosen anew, from the courses
        // that came before.
        _stage = Stage::ChoosingCourse;
        OnCourses();
        return;
    }
    if (_stage == Stage::ChoosingCourse && !courseWindow->GetGameObject().IsActiveSelf() && _isLeavingCatalogue) {
        // The courses asked for on the way back from the catalogue did not come: the learner stays signed in, on the
        // catalogue they left, whose labs on this device still start without the server.
        _stage = Stage::Browsing;
        ShowCategories();
        return;
    }
    if (_stage == Stage::ChoosingCourse && !courseWindow->GetGameObject().IsActiveSelf()) {
        // The courses did not come: signing in fetches them again.
        ShowSignIn();
    } else if (_stage != Stage::SigningIn) {
        return;
    }
    // A sign-in that found no server cannot be passed until it is back; a lab downloaded before need not wait for it.
    const bool isConnectionLost =
        type == WarningType::LoginError_NetworkError || type == WarningType::RequestError_NetworkError;
    const auto [status, offersOffline] = isConnectionLost ? TellWhatPlaysOffline() : std::pair<std::string, bool>();
    signIn->Show(status, offersOffline);
    // As sign-in forms do, a refused password is typed anew.
    if (type == WarningType::LoginError_WrongEmailOrPassword) {
        signIn->ForgetPassword();
    }
}

Ptr<SimulationObject> MenuController::FindShownSimulationObject() const {
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    return shown ? DataController::Instance().GetSimulationObject(shown->name) : Ptr<SimulationObject>();
}

void MenuController::OnDownloadClicked(const std::string& /*simulationId*/) {
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    if (!shown) {
        return;
    }
    SimulationObject& simulation = DataController::Instance().GetSimulationObject(shown->name);
    _downloadingName = shown->name;
    _downloading = simulation;
    // Once for a download tried again on the same object, so that a failure is told once.
    simulation.OnDownloadProgress->Listeners -= {*snackbar, &Snackbar::SetProgressBarValue};
    simulation.OnDownloadCompleted->Listeners -= {*this, &MenuController::OnSimulationDownloadEnded};
    simulation.OnDownloadError->Listeners -= {*this, &MenuController::OnSimulationDownloadFailed};
    simulation.OnDownloadCancelled->Listeners -= {*this, &MenuController::OnSimulationDownloadCancelled};
    simulation.OnDownloadProgress->Listeners += {*snackbar, &Snackbar::SetProgressBarValue};
    simulation.OnDownloadCompleted->Listeners += {*this, &MenuController::OnSimulationDownloadEnded};
    simulation.OnDownloadError->Listeners += {*this, &MenuController::OnSimulationDownloadFailed};
    simulation.OnDownloadCancelled->Listeners += {*this, &MenuController::OnSimulationDownloadCancelled};
    snackbar->SetProgressBarValue("", 0);
    snackbar->ActivateSnackbarWhileDownloading();
    MenuEventsDispatcher::Instance().OnSimulationDownloadStarted(shown->name);
    simulation.StartDownload(APIHandler::GetSettingsXmlUrl(*shown), shown->GetLastAttemptId(),
                             DataController::Instance().AccessToken.access_token);
}

void MenuController::OnSimulationDownloadEnded(const std::string& /*engineXmlName*/) {
    _downloading = nullptr;
    // What the catalogue said of the lab stays with it, for a later run that cannot reach the server.
    if (const Ptr<DataAndAPI::Simulation> record =
            DataController::Instance().GetSimulationDescPageData(_downloadingName)) {
        DownloadedLabs::Keep(*record);
    }
    snackbar->OnDownloadCompleted();
}

bool MenuController::IsRunningDownload(const std::string& engineXmlName) const {
    const Ptr<SimulationObject> downloading = _downloading.Get();
    return downloading && downloading->EngineXmlName == engineXmlName;
}

void MenuController::OnSimulationDownloadFailed(const std::string& engineXmlName, const std::string& message) {
    // A content check that fails later on the same object is no failed download.
    if (!IsRunningDownload(engineXmlName)) {
        return;
    }
    _downloading = nullptr;
    snackbar->DeactivateSnackbar();
    // The simulation's own page tells of the failure; a learner who has gone elsewhere in the catalogue is told here,
    // or the snackbar would only fade away.
    if (_stage == Stage::Browsing && !IsDownloadingSimulationShown()) {
        warningWindow->InitWarningWindow(WarningType::SimDownloadError_Default, message, false);
    }
}

void MenuController::OnSimulationDownloadCancelled(const std::string& engineXmlName) {
    if (IsRunningDownload(engineXmlName)) {
        _downloading = nullptr;
    }
}

bool MenuController::IsDownloadingSimulationShown() const {
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    return description->GetGameObject().IsActiveSelf() && shown && shown->name == _downloadingName;
}

void MenuController::OnCancelClicked(const std::string& /*simulationId*/) {
    if (const Ptr<SimulationObject> simulation = FindShownSimulationObject()) {
        simulation->CancelDownload();
    }
    snackbar->DeactivateSnackbar();
}

bool MenuController::TellsOfMissingTranslation(std::function<void()> goOn) {
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    // The language manager asks the simulation's object, which the store makes anew after a download.
    if (!shown || !notSupportedLanguage || !FindShownSimulationObject() ||
        !::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().ShouldShowLanguageNotSupported(shown->name)) {
        return false;
    }
    const Weak<MenuController> self = this;
    notSupportedLanguage->Show(shown->name, [self, goOn = std::move(goOn)](const std::string&) {
        if (self) {
            goOn();
        }
    });
    return true;
}

void MenuController::OnStartClicked(const std::string& simulationId) {
    if (TellsOfMissingTranslation([this, simulationId] { OnStartClicked(simulationId); })) {
        return;
    }
    if (const Ptr<SimulationObject> simulation = FindShownSimulationObject()) {
        StartSimulation(*simulation);
    }
}

void MenuController::StartSimulation(SimulationObject& simulation, bool isResume) {
    const std::string name = simulation.GetSimulationData() ? simulation.GetSimulationData()->name : "";
    // A lab downloaded before its record was kept is offered by its record, too, once it has been started online.
    if (simulation.GetSimulationData() && !IsOffline() && simulation.HasCompleteDownload()) {
        DownloadedLabs::Keep(*simulation.GetSimulationData());
    }
    MenuEventsDispatcher::Instance().OnSimulationStarted(name);
    _stage = Stage::Playing;
    _startCount++;
    snackbar->DeactivateSnackbar();
    if (isResume) {
        simulation.PlayFromAutosave();
    } else {
        simulation.Play();
    }
    Kelvo::SceneManager::LoadSceneAsync(SimulationSceneName);
}

void MenuController::OnResumeClicked(const std::string& simulationId) {
    if (TellsOfMissingTranslation([this, simulationId] { OnResumeClicked(simulationId); })) {
        return;
    }
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    const Ptr<SimulationObject> simulation = FindShownSimulationObject();
    if (!shown || !simulation || _isResumeAwaitingSavePoints) {
        return;
    }
    const APIHandler& client = APIHandler::Instance();
    if (shown->SavePoints.empty() &&
        (client.IsIssuingGetSimulationDetailRequest || client.IsIssuingGetSavePointsRequest)) {
        // RESUME shows as soon as the attempts tell of a save point; the learner goes on from it once it has come.
        (void)StartRoutine(ResumeOnceTheSavePointsHaveCome(simulationId));
        return;
    }
    if (shown->SavePoints.empty()) {
        // The attempts told of a save point that the list did not give: the autosave on this device, if any, is all
        // there is to go on from; without one the simulation starts anew, as it does from a save point.
        StartSimulation(*simulation, simulation->HasAutosave());
        return;
    }
    // The save point's settings replace the local ones; the learner's progress itself lies in the simulation's
    // folder, where the player keeps its autosave on this device. Without one the simulation starts anew.
    const Weak<SimulationObject> target = simulation;
    const Weak<MenuController> self = this;
    const int savePointId = shown->SavePoints.back().id;
    const std::string token = DataController::Instance().AccessToken.access_token;
    const int startCount = _startCount;
    const auto resume = [self, target, savePointId, token, shown, startCount] {
        if (!self || !target) {
            return;
        }
        target->PlayFromSaveGame(savePointId, token, [self, target, shown, startCount] {
            // The save point may come late: a learner who has meanwhile started the simulation anew, even one back on
            // its page since, or gone on to another one, is not taken back to it.
            if (self && target && self->IsResumeWanted(shown, startCount)) {
                self->StartSimulation(*target, target->HasAutosave());
            }
        });
    };
    // The store hands out a new object for a simulation whose download has just ended, and the page shows RESUME
    // at once: that object learns where the content lies by checking it first, as the page's check did before.
    if (!simulation->GetDataDownloader().IsInitialized()) {
        simulation->CheckNewAssets(APIHandler::GetSettingsXmlUrl(*shown), shown->GetLastAttemptId(), token,
                                   [resume](bool, bool, const std::string&) { resume(); });
        return;
    }
    resume();
}

Routine MenuController::ResumeOnceTheSavePointsHaveCome(std::string simulationId) {
    const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation();
    const int startCount = _startCount;
    _isResumeAwaitingSavePoints = true;
    const APIHandler& client = APIHandler::Instance();
    while (client.IsIssuingGetSimulationDetailRequest || client.IsIssuingGetSavePointsRequest) {
        co_yield NextFrame;
    }
    _isResumeAwaitingSavePoints = false;
    // The learner may have left the page meanwhile.
    if (IsResumeWanted(shown, startCount)) {
        OnResumeClicked(simulationId);
    }
}

bool MenuController::IsResumeWanted(const Ptr<DataAndAPI::Simulation>& simulation, int startCount) const {
    return _stage == Stage::Browsing && _startCount == startCount && description->GetGameObject().IsActiveSelf() &&
           description->GetCurrentSimulation() == simulation;
}

void MenuController::OnDownloadError(WarningType type, const std::string& message, bool hasSecondButton) {
    warningWindow->InitWarningWindow(type, message, hasSecondButton);
}

void MenuController::OnSnackbarGoTo() {
    const Ptr<DataAndAPI::Simulation> record = DataController::Instance().GetSimulationDescPageData(_downloadingName);
    if (!record || _stage != Stage::Browsing) {
        return;
    }
    categories->DeactivatePage();
    simulations->DeactivateSimulationsPage(true);
    // Another simulation's page is closed first, as BACK closes it: a content check of its own that is still on its
    // way would otherwise count as the new page's, and answer for the other simulation. Its full text, when the
    // learner reads it, would stay over the new page.
    if (description->GetGameObject().IsActiveSelf()) {
        (void)description->TryClosePopUp();
        description->DeactivateDescPage();
    }
    // As from its card: the page's content check waits for the details in flight, which are then this simulation's
    // own rather than those of the page just left, however slow the server is to give those.
    APIHandler::Instance().IssueGetSimulationDetailsRequest(record->id);
    description->InitializeDescPage(*record);
}

void MenuController::OnSceneLoaded(Kelvo::Scene& /*scene*/, Kelvo::LoadSceneMode /*mode*/) {
    if (_stage != Stage::Playing || !Kelvo::SceneManager::GetSceneByName("PortixZurozu")) {
        return;
    }
    // Back from a simulation: the menu shows again where the learner left it. The reload took every picture with
    // it, so the catalogue's pictures are made again, from what came before rather than from the server, which may
    // have gone.
    _stage = Stage::Browsing;
    MenuEventsDispatcher::Instance().OnSimulationExited();
    DataController& store = DataController::Instance();
    if (!store.defaultThumbnailTexture || store.defaultThumbnailTexture->IsDestroyed()) {
        store.defaultThumbnailTexture = MakeDefaultThumbnail();
    }
    AsyncImageLoader::Instance().RestoreDestroyedPictures();
    store.SimulationToTextureDictionary = {};
    AsyncImageLoader::Instance().PopulateWithDefaultImgs();
    if (const Ptr<DataAndAPI::Simulation> shown = description->GetCurrentSimulation()) {
        // What the learner did meanwhile changed the attempts and save points of the simulation.
        description->DeactivateDescPage();
        if (!IsOffline()) {
            APIHandler::Instance().IssueGetSimulationDetailsRequest(shown->id);
        }
        description->InitializeDescPage(*shown);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
