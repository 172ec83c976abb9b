#pragma once

#include "launcher/api/APIResponseHandler.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class WebRequest;
}

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {

/// The launcher's client of the learning platform's web API. It picks the base address (production or
/// alternative, perhaps overridden by "baseurl.xml", and the learner's region server once that is known), builds
/// each request, runs it as a routine of this component, and hands the reply or the failure to the response
/// handler. Tokens are sent, never logged.
class APIHandler : public Kelvo::Component, public KelvoBehaviourSingleton<APIHandler> {
    OBJECT(APIHandler, Kelvo::Component)

public:
    static constexpr const char* EmailAuthRegionsQueryEndpoint = "api/regions/email/";
    static constexpr const char* GoogleOAuth2RegionQueryEndpoint = "api/regions/google-oauth2/";
    static constexpr const char* EmailLoginEndpoint = "api/user/login/";
    static constexpr const char* ForgotPasswordEndpoint = "api/user/login/forgot/";
    static constexpr const char* GoogleOAuth2Endpoint = "auth-server/api/login/google-oauth2/";
    static constexpr const char* RefreshTokenEndpoint = "auth-server/api/token/";
    static constexpr const char* ContextActivationEndpoint = "api/user/me/context/activate/";
    static constexpr const char* CoursesEndpoint = "api/user/me/courses/";
    static constexpr const char* SimulationsEndpoint = "api/vr/simulations/";
    static constexpr const char* SimulationEndpoint = "api/simulation/";
    static constexpr const char* PlatformKeyword = "";
    static constexpr const char* AuthKeyword = "Bearer";
    static constexpr const char* BaseUrlDataFileName = "baseurl.xml";
    static constexpr int LastAttemptCountLimit = 5;

    /// Form fields in their order.
    using Form = std::vector<std::pair<std::string, std::string>>;

    /// Three dot-separated numbers: every non-digit separates, missing numbers are "0".
    static std::string NormalizeVersion(std::string_view version);

    const std::string& GetBaseUrl();
    bool IsUsingDefaultProduction();
    bool IsUsingDefaultContentDev();
    std::string GetRequestUrl(std::string_view endpointPath, bool regionQuery);
    static std::string Authenticate(std::string_view credentials);
    static std::string GetSettingsXmlUrl(const Simulation& sim);
    /// Ends the details request in flight without a reply; with none in flight it does nothing, for a cancellation
    /// kept for later would end a request that nobody cancelled.
    void CancelGetSimulationDetails() { _isCancellingGetSimulationDetail = IsIssuingGetSimulationDetailRequest; }
    bool ReissueLastRequest();
    const std::string& GetRegionalizedBaseUrl() const { return _regionalizedBaseUrl; }

    void IssueEmailLoginRequest(std::string email, std::string password, bool isRetryingRegionPassword);
    void IssueForgotPasswordRequest(std::string email, bool isRetryingRegionPassword);
    void IssuePostRefreshTokenRequest();
    void IssuePostContextActivationRequest(std::string courseId);
    void IssueGetCoursesRequest();
    void IssueGetSimulationsRequest();
    void IssueGetSimulationDetailsRequest(std::string simId);
    void IssueGetSavePointsRequest(std::string simId, int attemptId);
    void IssueAllLanguagesRequest();
    void IssueTranslationsRequest(std::vector<std::string> keys, std::string targetLanguage, std::string slug);

    Routine GetUserRegionServer(std::string email, RegionDecision onRegionDecided, bool isGoogleAuthQuery);
    Routine DoGoogleAuthRequest(Form form);

    bool IsIssuingGetSimulationDetailRequest = false;
    bool IsIssuingGetSavePointsRequest = false;
    /// The last details asked for found no server while the network is up: refused, dropped or given up on as silent.
    bool HasSimulationDetailsFoundNoServer = false;

private:
    void LoadBaseUrls();
    Ref<Kelvo::WebRequest> MakeRequest(const std::string& url, const std::string& method, const Form& form = {},
                                       bool isBearer = false);

    Routine GetEmailLoginRequest(std::string email, std::string password, bool isRetryingRegionPassword);
    Routine DoEmailLoginAsync(std::string email, std::string password, bool isMultipleRegionUser);
    Routine GetForgotPasswordRequest(std::string email, bool isRetryingRegionPassword);
    Routine DoForgotPasswordAsync(std::string email);
    Routine PostRefreshTokenRequest();
    Routine PostContextActivationRequest(std::string courseId);
    Routine GetCoursesRequest();
    Routine GetSimulationsRequest();
    Routine GetSimulationDetails(std::string simId, int generation);
    Routine GetSavePointsRequest(std::string simId, int attemptId);
    Routine GetAllLanguagesRequest();
    Routine GetTranslationsRequest(std::vector<std::string> keys, std::string targetLanguage, std::string slug);

    std::optional<std::string> _baseUrl;
    std::optional<std::string> _altBaseUrl;
    std::string _baseUrlInUse;
    std::string _regionalizedBaseUrl;
    bool _isCancellingGetSimulationDetail = false;
    /// The details of one page are asked for at a time: a request for the page opened next ends the one before.
    int _simulationDetailsGeneration = 0;
    /// Save-point requests in flight; `IsIssuingGetSavePointsRequest` holds while any is.
    int _savePointsRequestsInFlight = 0;
    std::function<void()> _lastIssuedRequest;
};

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
