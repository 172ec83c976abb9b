#include "launcher/api/APIHandler.h"

#include "core/IoCContainer.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/service/TranslationServiceLocalizationLoader.h"
#include "net/http/WebForm.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/system/Application.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
namespace {

using Zemra::Zarar::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace StringExtensions = Zemra::Zarar::Helpers::Extensions::StringExtensions;
namespace Translation = Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading;
namespace UwrCoroutines = Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines;

std::string WithFinalSlash(std::string url) {
    return StringExtensions::EnsureEndsWith(url, "/");
}

bool HasFailed(const Kelvo::WebRequest& request) {
    return !request.GetError().empty();
}

/// Tells what the failure of a page's own fetch means to the learner. Offline it is the lost connection, told as it
/// is for a reply that came: whether the server answered before the transfer gave up is a matter of timing. A fetch
/// that found no server while the network is up leaves the page going on with what the device has, such as a
/// downloaded simulation that plays without the server, so that a warning about signing in would only mislead and
/// block it. True for a fetch that found no server.
bool RoutePageFetchFailure(APIResponseHandler& responses, const Kelvo::WebRequest& request, std::string_view what) {
    const std::string reply = request.GetText();
    if (!Kelvo::Application::IsInternetReachable()) {
        DebugHelper::LogWarning(LogCategory::Platform, Format("{0} failed offline: {1}", what, request.GetError()));
    } else if (request.GetResponseCode() == 0) {
        DebugHelper::LogWarning(LogCategory::Platform, Format("{0} found no server: {1}", what, request.GetError()));
        return true;
    } else {
        DebugHelper::LogError(LogCategory::Platform, Format("{0} failed: {1}", what, request.GetError()));
    }
    responses.HandleRequestError(reply, request.GetError(), false);
    return false;
}

/// Whether a failed transfer that went out brought no answer of the server's, refused, dropped or given up on as
/// silent, while the network is up: no server was reached. One that this computer could not send says so itself.
bool FoundNoServer(const Kelvo::WebRequest& request) {
    constexpr std::int64_t FirstErrorStatus = 400;
    return request.HasGoneOut() && request.GetResponseCode() < FirstErrorStatus &&
           Kelvo::Application::IsInternetReachable();
}

/// Tells what the failure of a menu request means to the learner. One that found no server is the lost connection,
/// told in the words of `lostConnection`, where the transfer's own text, such as "Couldn't connect to server", under
/// the title of a failed sign-in told the learner nothing of what to do. The warning carries that text, which its
/// window does not show, as the mark of a server not found. Offline, the connection check tells of the network as it
/// does for any reply.
void RouteRequestFailure(const Kelvo::WebRequest& request, WarningType lostConnection,
                         bool isMultipleRegionUser = false) {
    if (FoundNoServer(request)) {
        DebugHelper::LogWarning(LogCategory::Platform, Format("No server answered: {0}", request.GetError()));
        APIResponseHandler::Instance().OnResponseError(lostConnection, request.GetError());
        return;
    }
    APIResponseHandler::Instance().HandleRequestError(request.GetText(), request.GetError(), isMultipleRegionUser);
}

/// The failure routing of the sign-in steps.
void WWWErrorResponseFlowControl(const Kelvo::WebRequest& request, std::string_view operationName,
                                 const std::function<void()>& onError, const std::function<void()>& onSuccess) {
    if (HasFailed(request)) {
        DebugHelper::LogError(LogCategory::Platform,
                              "ERROR on " + std::string(operationName) + " => " + request.GetError() + ".");
        onError();
    } else {
        DebugHelper::Log(LogCategory::Platform, "SUCCESS on " + std::string(operationName) + ".");
        onSuccess();
    }
}

/// A reply is handled a frame after its request at the soonest, never inside the call that issued it: a server on
/// this machine can answer before the pass that sends the request has returned, and the issuer, or a store that starts
/// in the next frame, would not yet listen for what the reply brings.
Routine WaitFor(Ref<Kelvo::WebRequest> request) {
    do {
        co_yield NextFrame;
    } while (!request->IsDone());
}

APIResponseHandler& Responses() {
    return APIResponseHandler::Instance();
}

} // namespace

void APIHandler::Describe(TypeBuilder<APIHandler>& type) {
    type.Member("IsIssuingGetSimulationDetailRequest", &APIHandler::IsIssuingGetSimulationDetailRequest)
        .Member("IsIssuingGetSavePointsRequest", &APIHandler::IsIssuingGetSavePointsRequest);
}

std::string APIHandler::NormalizeVersion(std::string_view version) {
    std::vector<std::string> numbers;
    std::string current;
    for (const char c : std::string(version) + ".") {
        if (c >= '0' && c <= '9') {
            current += c;
        } else if (!current.empty()) {
            numbers.push_back(std::exchange(current, {}));
        }
    }
    numbers.resize(3);
    for (std::string& number : numbers) {
        number = number.empty() ? "0" : number;
    }
    return numbers[0] + "." + numbers[1] + "." + numbers[2];
}

void APIHandler::LoadBaseUrls() {
    const std::string path = WithFinalSlash(Kelvo::Application::GetPersistentDataPath()) + BaseUrlDataFileName;
    try {
        if (File::Exists(path)) {
            const XmlDocument document = XmlDocument::Parse(File::ReadAllText(path));
            const auto readInto = [&](std::string_view name, std::optional<std::string>& field) {
                if (const XmlElement* element = document.GetRoot().FindElement(name)) {
                    if (std::string text = element->GetText(); !text.empty()) {
                        field = std::move(text);
                    }
                }
            };
            if (document.GetRoot().GetName() == "APISettings") {
                readInto("BaseURL", _baseUrl);
                readInto("AltBaseURL", _altBaseUrl);
            }
        }
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, "The base URL file could not be read.", failure);
    }
    const LauncherSettings& settings = LauncherSettings::Current();
    if (!_baseUrl || _baseUrl->empty()) {
        _baseUrl = settings.DefaultBaseUrl;
    }
    if (!_altBaseUrl || _altBaseUrl->empty()) {
        _altBaseUrl = settings.DefaultAltBaseUrl;
    }
}

const std::string& APIHandler::GetBaseUrl() {
    if (!_baseUrl || _baseUrl->empty() || !_altBaseUrl || _altBaseUrl->empty()) {
        LoadBaseUrls();
    }
    DebugHelper::Log(LogCategory::Platform, "Base : " + *_baseUrl);
    DebugHelper::Log(LogCategory::Platform, "AltBase : " + *_altBaseUrl);
    const Ptr<PortixScene> root = PortixScene::Instance();
    const bool isProduction = !root || root->IsProductionSession();
    _baseUrlInUse = WithFinalSlash(isProduction ? *_baseUrl : *_altBaseUrl);
    return _baseUrlInUse;
}

bool APIHandler::IsUsingDefaultProduction() {
    return GetBaseUrl() == WithFinalSlash(LauncherSettings::Current().DefaultBaseUrl);
}

bool APIHandler::IsUsingDefaultContentDev() {
    return GetBaseUrl() == WithFinalSlash(LauncherSettings::Current().DefaultAltBaseUrl);
}

std::string APIHandler::GetRequestUrl(std::string_view endpointPath, bool regionQuery) {
    const std::string base = regionQuery || _regionalizedBaseUrl.empty() ? GetBaseUrl() : _regionalizedBaseUrl;
    return WithFinalSlash(base) + std::string(endpointPath);
}

std::string APIHandler::Authenticate(std::string_view credentials) {
    return std::string(AuthKeyword) + " " + std::string(credentials);
}

std::string APIHandler::GetSettingsXmlUrl(const Simulation& sim) {
    return sim.settings_xml;
}

bool APIHandler::ReissueLastRequest() {
    if (!_lastIssuedRequest) {
        return false;
    }
    const std::function<void()> request = _lastIssuedRequest;
    request();
    return true;
}

Ref<Kelvo::WebRequest> APIHandler::MakeRequest(const std::string& url, const std::string& method, const Form& form,
                                               bool isBearer) {
    const Ref<Kelvo::WebRequest> request = Make<Kelvo::WebRequest>(url, method);
    request->StallTimeout = UwrCoroutines::GetStallTimeout();
    if (method == "POST") {
        Kelvo::WebForm body;
        for (const auto& [name, value] : form) {
            body.AddField(name, value);
        }
        request->Body = body.GetData();
        for (const auto& [name, value] : body.GetHeaders()) {
            request->Headers.Set(name, value);
        }
    }
    if (isBearer) {
        request->Headers.Set("Authorization", Authenticate(DataController::Instance().AccessToken.access_token));
    }
    request->Send();
    return request;
}

void APIHandler::IssueEmailLoginRequest(std::string email, std::string password, bool isRetryingRegionPassword) {
    StartRoutine(GetEmailLoginRequest(email, password, isRetryingRegionPassword));
    _lastIssuedRequest = [this, email, password, isRetryingRegionPassword] {
        IssueEmailLoginRequest(email, password, isRetryingRegionPassword);
    };
}

void APIHandler::IssueForgotPasswordRequest(std::string email, bool isRetryingRegionPassword) {
    StartRoutine(GetForgotPasswordRequest(email, isRetryingRegionPassword));
    _lastIssuedRequest = [this, email, isRetryingRegionPassword] {
        IssueForgotPasswordRequest(email, isRetryingRegionPassword);
    };
}

void APIHandler::IssuePostRefreshTokenRequest() {
    StartRoutine(PostRefreshTokenRequest());
    _lastIssuedRequest = [this] { IssuePostRefreshTokenRequest(); };
}

void APIHandler::IssuePostContextActivationRequest(std::string courseId) {
    StartRoutine(PostContextActivationRequest(courseId));
    _lastIssuedRequest = [this, courseId] { IssuePostContextActivationRequest(courseId); };
}

void APIHandler::IssueGetCoursesRequest() {
    StartRoutine(GetCoursesRequest());
    _lastIssuedRequest = [this] { IssueGetCoursesRequest(); };
}

void APIHandler::IssueGetSimulationsRequest() {
    StartRoutine(GetSimulationsRequest());
    _lastIssuedRequest = [this] { IssueGetSimulationsRequest(); };
}

void APIHandler::IssueGetSimulationDetailsRequest(std::string simId) {
    // The page that asked before has been left: its details would be read as this page's, and its failure told over
    // it. A cancellation of that request has nothing left to end.
    _isCancellingGetSimulationDetail = false;
    IsIssuingGetSimulationDetailRequest = true;
    HasSimulationDetailsFoundNoServer = false;
    StartRoutine(GetSimulationDetails(simId, ++_simulationDetailsGeneration));
    _lastIssuedRequest = [this, simId] { IssueGetSimulationDetailsRequest(simId); };
}

void APIHandler::IssueGetSavePointsRequest(std::string simId, int attemptId) {
    ++_savePointsRequestsInFlight;
    IsIssuingGetSavePointsRequest = true;
    StartRoutine(GetSavePointsRequest(simId, attemptId));
    _lastIssuedRequest = [this, simId, attemptId] { IssueGetSavePointsRequest(simId, attemptId); };
}

void APIHandler::IssueAllLanguagesRequest() {
    StartRoutine(GetAllLanguagesRequest());
    _lastIssuedRequest = [this] { IssueAllLanguagesRequest(); };
}

void APIHandler::IssueTranslationsRequest(std::vector<std::string> keys, std::string targetLanguage, std::string slug) {
    StartRoutine(GetTranslationsRequest(keys, targetLanguage, slug));
    _lastIssuedRequest = [this, keys, targetLanguage, slug] { IssueTranslationsRequest(keys, targetLanguage, slug); };
}

Routine APIHandler::GetEmailLoginRequest(std::string email, std::string password, bool isRetryingRegionPassword) {
    if (email.empty() || password.empty()) {
        co_yield NextFrame;
        Responses().HandleRequestError(APIResponseHandler::WRONG_EMAIL_OR_PASSWORD_ERROR_MSG, "", false);
        co_return;
    }
    if (isRetryingRegionPassword) {
        co_yield DoEmailLoginAsync(email, password, true);
        co_return;
    }
    // The decision may come later, from the region window; the login it starts is awaited here.
    auto login = std::make_shared<std::optional<Kelvo::StartedRoutine>>();
    const RegionDecision decide = [this, email, password, login](const std::string& regionUrl,
                                                                 bool isSingleRegionUser) {
        _regionalizedBaseUrl = regionUrl;
        *login = StartRoutine(DoEmailLoginAsync(email, password, !isSingleRegionUser));
    };
    co_yield GetUserRegionServer(email, decide, false);
    if (*login) {
        co_yield **login;
    } else {
        co_yield NextFrame;
    }
}

Routine APIHandler::GetUserRegionServer(std::string email, RegionDecision onRegionDecided, bool isGoogleAuthQuery) {
    const std::string endpoint = isGoogleAuthQuery ? GoogleOAuth2RegionQueryEndpoint : EmailAuthRegionsQueryEndpoint;
    const Ref<Kelvo::WebRequest> request =
        MakeRequest(GetRequestUrl(endpoint + StringExtensions::GetSha512String(email) + "/", true), "GET");
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    WWWErrorResponseFlowControl(
        *request, "User's region server query",
        [&] { RouteRequestFailure(*request, WarningType::LoginError_NetworkError); },
        [&] { Responses().HandleReceivedUserRegions(reply, onRegionDecided); });
}

Routine APIHandler::DoEmailLoginAsync(std::string email, std::string password, bool isMultipleRegionUser) {
    const Ref<Kelvo::WebRequest> request =
        MakeRequest(GetRequestUrl(EmailLoginEndpoint, false), "POST", {{"email", email}, {"password", password}});
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    WWWErrorResponseFlowControl(
        *request, "Email login request",
        [&] { RouteRequestFailure(*request, WarningType::LoginError_NetworkError, isMultipleRegionUser); },
        [&] { Responses().HandleAuthRequest(reply); });
}

Routine APIHandler::GetForgotPasswordRequest(std::string email, bool isRetryingRegionPassword) {
    if (isRetryingRegionPassword) {
        co_yield DoForgotPasswordAsync(email);
        co_return;
    }
    auto reset = std::make_shared<std::optional<Kelvo::StartedRoutine>>();
    const RegionDecision decide = [this, email, reset](const std::string& regionUrl, bool) {
        _regionalizedBaseUrl = regionUrl;
        *reset = StartRoutine(DoForgotPasswordAsync(email));
    };
    co_yield GetUserRegionServer(email, decide, false);
    if (*reset) {
        co_yield **reset;
    }
}

Routine APIHandler::DoForgotPasswordAsync(std::string email) {
    const Ref<Kelvo::WebRequest> request =
        MakeRequest(GetRequestUrl(ForgotPasswordEndpoint, false), "POST", {{"email", email}});
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    WWWErrorResponseFlowControl(
        *request, "Reset password request", [&] { Responses().HandleForgotPasswordRequestError(reply); }, [] {});
}

Routine APIHandler::DoGoogleAuthRequest(Form form) {
    const Ref<Kelvo::WebRequest> request = MakeRequest(GetRequestUrl(GoogleOAuth2Endpoint, false), "POST", form);
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    if (HasFailed(*request)) {
        DebugHelper::LogError(LogCategory::Platform, "Google sign-in failed: " + request->GetError());
        RouteRequestFailure(*request, WarningType::LoginError_NetworkError);
    } else {
        Responses().HandleAuthRequest(reply);
    }
}

Routine APIHandler::PostRefreshTokenRequest() {
    const Ref<Kelvo::WebRequest> request = Make<Kelvo::WebRequest>(GetRequestUrl(RefreshTokenEndpoint, false), "POST");
    request->StallTimeout = UwrCoroutines::GetStallTimeout();
    Kelvo::WebForm body;
    body.AddField("grant_type", "refresh_token");
    body.AddField("refresh_token", DataController::Instance().AccessToken.refresh_token);
    request->Body = body.GetData();
    for (const auto& [name, value] : body.GetHeaders()) {
        request->Headers.Set(name, value);
    }
    request->Headers.Set("Authorization", "Basic " + LauncherSettings::Current().RefreshClientCredential);
    request->Send();
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    if (HasFailed(*request)) {
        DebugHelper::LogError(LogCategory::Platform, "Token refresh failed: " + request->GetError());
        // A refresh that reached no server says so; its reply alone would say nothing, since it is no JSON.
        if (FoundNoServer(*request)) {
            RouteRequestFailure(*request, WarningType::RequestError_NetworkError);
        } else {
            Responses().HandleRefreshTokenRequesteError(reply);
        }
    } else {
        // The reply holds both tokens, so only the outcome is logged.
        DebugHelper::Log(LogCategory::Platform, "Form upload complete!");
        Responses().HandleAuthRequest(reply, WarningType::AuthError_CannotRefresh);
    }
}

Routine APIHandler::PostContextActivationRequest(std::string courseId) {
    const Ref<Kelvo::WebRequest> request =
        MakeRequest(GetRequestUrl(ContextActivationEndpoint, false), "POST", {{"context_id", courseId}}, true);
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    if (HasFailed(*request)) {
        DebugHelper::LogError(LogCategory::Platform, "Context activation failed: " + request->GetError());
        RouteRequestFailure(*request, WarningType::RequestError_NetworkError);
    } else {
        DebugHelper::Log(LogCategory::Platform, "Form upload complete!");
        Responses().HandleAuthRequest(reply);
        IssueGetSimulationsRequest();
    }
}

Routine APIHandler::GetCoursesRequest() {
    const Ref<Kelvo::WebRequest> request = MakeRequest(GetRequestUrl(CoursesEndpoint, false), "GET", {}, true);
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    if (HasFailed(*request)) {
        DebugHelper::LogError(LogCategory::Platform, "Courses request failed: " + request->GetError());
        RouteRequestFailure(*request, WarningType::RequestError_NetworkError);
    } else {
        Responses().HandleCourseRequest(reply);
    }
}

Routine APIHandler::GetSimulationsRequest() {
    const std::string url = GetRequestUrl(SimulationsEndpoint, false) + "?platform=" + PlatformKeyword;
    DebugHelper::Log(LogCategory::Platform, url);
    const Ref<Kelvo::WebRequest> request = MakeRequest(url, "GET", {}, true);
    co_yield WaitFor(request);
    const std::string reply = request->GetText();
    if (HasFailed(*request)) {
        DebugHelper::LogError(LogCategory::Platform, "ERROR: " + request->GetError());
        RouteRequestFailure(*request, WarningType::RequestError_NetworkError);
    } else {
        Responses().HandleSimulationsRequest(reply);
    }
}

Routine APIHandler::GetSimulationDetails(std::string simId, int generation) {
    const std::string url = GetRequestUrl(SimulationsEndpoint, false) + simId + "/?platform=" + PlatformKeyword +
                            "&version=" + NormalizeVersion(Kelvo::Application::GetVersion()) +
                            "&attempt_limit=" + std::to_string(LastAttemptCountLimit);
    DebugHelper::Log(LogCategory::Platform, "URL:" + url);
    Ref<Kelvo::WebRequest> request = MakeRequest(url, "GET", {}, true);
    while (true) {
        // As in `WaitFor`, the details are handled a frame after their request at the soonest: a server on this
        // machine can answer inside the issuing call, which would then return with the request no longer in flight.
        co_yield NextFrame;
        if (generation != _simulationDetailsGeneration) {
            request->Abort();
            co_return;
        }
        if (request->IsDone()) {
            if (HasFailed(*request)) {
                HasSimulationDetailsFoundNoServer =
                    RoutePageFetchFailure(Responses(), *request, "Simulation details request");
            } else {
                Responses().HandleSimulationDetailsRequest(request->GetText());
            }
            IsIssuingGetSimulationDetailRequest = false;
            // A cancellation that came too late for this request must not end the next one.
            _isCancellingGetSimulationDetail = false;
            co_return;
        }
        if (_isCancellingGetSimulationDetail) {
            _isCancellingGetSimulationDetail = false;
            request->Abort();
            request = nullptr;
            IsIssuingGetSimulationDetailRequest = false;
            co_return;
        }
    }
}

Routine APIHandler::GetSavePointsRequest(std::string simId, int attemptId) {
    const std::string url =
        GetRequestUrl(SimulationEndpoint, false) + simId + "/attempt/" + std::to_string(attemptId) + "/save/";
    DebugHelper::Log(LogCategory::Platform, url);
    const Ref<Kelvo::WebRequest> request = MakeRequest(url, "GET", {}, true);
    co_yield WaitFor(request);
    if (HasFailed(*request)) {
        (void)RoutePageFetchFailure(Responses(), *request, "Save points request");
    } else {
        Responses().HandleSavePointsRequest(request->GetText(), simId);
    }
    // The save points of a page left may come first; the page shown waits for its own.
    IsIssuingGetSavePointsRequest = --_savePointsRequestsInFlight > 0;
}

Routine APIHandler::GetAllLanguagesRequest() {
    co_yield NextFrame;
    Responses().HandleReceivedAllLanguages();
}

Routine APIHandler::GetTranslationsRequest(std::vector<std::string> keys, std::string targetLanguage,
                                           std::string slug) {
    Task<> task;
    try {
        const auto builder =
            Zemra::Zarar::Ministrapper::GetIoCContainer()
                ->GetInstance<Zemra::Zarar::Core::DataLoading::Web::IHttpRequestBuilder<std::string>>();
        const Ref<Translation::TranslationService> service =
            Make<Translation::TranslationService>(LauncherSettings::Current().TranslationServiceAPI, builder);
        task = Translation::TranslationServiceLocalizationLoader::LoadLocalizations(
            service, Zemra::Zarar::Helpers::LocalizationHelper::GetDefault(), {targetLanguage}, slug, keys);
    } catch (const std::exception& failure) {
        Responses().HandleReceivedTranslations(slug, failure.what());
        co_return;
    }
    while (!task.IsCompleted()) {
        co_yield NextFrame;
    }
    std::string error;
    if (const std::exception_ptr& failure = task.GetException()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& exception) {
            error = exception.what();
        }
    }
    Responses().HandleReceivedTranslations(slug, error);
}

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
