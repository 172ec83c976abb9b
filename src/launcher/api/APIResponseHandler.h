#pragma once

#include "launcher/api/ApiRecords.h"
#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {

/// The chosen region server's address, and whether the learner has that one region only.
using RegionDecision = std::function<void(const std::string& regionUrl, bool isSingleRegionUser)>;

/// Handed to whoever lets the learner pick one of several data regions.
struct UserRegionDecisionNeededEventArgs {
    RegionServers ReceivedRegionServers;
    RegionDecision OnUserRegionDecided;
};

/// Turns the web API's replies into records for its listeners, and its failures into warnings of the menu. The
/// connection is checked first: offline, a reply only raises the network warning.
class APIResponseHandler : public Kelvo::Component, public KelvoBehaviourSingleton<APIResponseHandler> {
    OBJECT(APIResponseHandler, Kelvo::Component)

public:
    static constexpr const char* INVALID_ACCESS_TOKEN_ERROR_MSG = "Invalid access token";
    static constexpr const char* TOKEN_EXPIRED_ERROR_MSG = "Access token has expired";
    static constexpr const char* INVALID_SERVER_RESPONSE_MSG = "Invalid server response";
    static constexpr const char* INVALID_REGION_PASSWORD = "Invalid region password";
    static constexpr const char* WRONG_EMAIL_OR_PASSWORD_ERROR_MSG = "Invalid email or password";

    using AccessTokenCallback = Delegate<void(const AccessTokenResponseData&)>;
    using SimulationsCallback = Delegate<void(const SimulationsRequestResponseData&)>;
    using CoursesCallback = Delegate<void(const CoursesRequestResponseData&)>;
    using SavePointsCallback = Delegate<void(const SavePointsRequestResponseData&, const std::string& simId)>;
    using LanguagesCallback = Delegate<void(const OrderedMap<std::string, std::string>& languages)>;
    using TranslationsCallback = Delegate<void(const OrderedMap<std::string, std::string>& translations,
                                               const std::string& slug, const std::string& error)>;

    // A callback may be added twice; removing takes out its first place; an absent one is ignored.
    void AddListenerForAccessTokenResponseData(AccessTokenCallback callback);
    void RemoveListenerForAccessTokenResponseData(AccessTokenCallback callback);
    void AddListenerForSimulationsResponseData(SimulationsCallback callback);
    void RemoveListenerForSimulationsResponseData(SimulationsCallback callback);
    void AddListenerCoursesResponseData(CoursesCallback callback);
    void RemoveListenerCoursesResponseData(CoursesCallback callback);
    void AddListenerSavePointsResponseData(SavePointsCallback callback);
    void RemoveListenerSavePointsResponseData(SavePointsCallback callback);
    void AddListenerGetAllLanguagesResponseData(LanguagesCallback callback);
    void RemoveListenerForGetAllLanguagesResponseData(LanguagesCallback callback);
    void AddListenerForGetTranslationsResponseData(TranslationsCallback callback);
    void RemoveListenerForGetTranslationsResponseData(TranslationsCallback callback);

    bool HandleConnection();
    /// A reply that is no token warns with `whenUnreadable`: the sign-in's error, or a refresh's.
    void HandleAuthRequest(const std::string& reply,
                           WarningType whenUnreadable = WarningType::LoginError_UnknownEmailLoginError);
    void HandleCourseRequest(const std::string& reply);
    void HandleSimulationsRequest(const std::string& reply);
    void HandleSavePointsRequest(const std::string& reply, const std::string& simId);
    void HandleSimulationDetailsRequest(const std::string& reply);
    void HandleReceivedAllLanguages(const std::string& ignored = {});
    void HandleReceivedTranslations(const std::string& slug, const std::string& error);
    void HandleReceivedUserRegions(const std::string& reply, const RegionDecision& onRegionDecided);
    /// errorMessage is the reply text, errorCode the transport's error text.
    void HandleRequestError(const std::string& errorMessage, const std::string& errorCode, bool isMultipleRegionError);
    void HandleForgotPasswordRequestError(const std::string& errorText);
    void HandleRefreshTokenRequesteError(const std::string& errorText);
    void OnResponseError(WarningType type, std::optional<std::string> message);

    /// The warning, its message (may be absent), and whether the window offers a second button.
    Event<WarningType, const std::optional<std::string>&, bool> ResponseError;
    /// Description, simulation name, settings document URL.
    Event<const std::string&, const std::string&, const std::string&> LongDescriptionObtained;
    /// Attempts, simulation name.
    Event<const std::vector<Attempt>&, const std::string&> AttemptsObtained;
    Event<APIResponseHandler&, const UserRegionDecisionNeededEventArgs&> UserRegionDecisionNeeded;

private:
    /// A list that a screen waits for (`isAwaited`) tells the learner when it cannot be read.
    template <class Record, class Listener>
    void HandleListReply(const std::string& reply, std::string_view member, bool isAwaited,
                         std::vector<Listener>& listeners, const auto& call);

    std::vector<AccessTokenCallback> _accessTokenResponseClbs;
    std::vector<SimulationsCallback> _simulationsRequestResponseClbs;
    std::vector<CoursesCallback> _coursesRequestResponseClbs;
    std::vector<SavePointsCallback> _savePointsRequestResponseClbs;
    std::vector<LanguagesCallback> _allLanguagesRequestResponseClbs;
    std::vector<TranslationsCallback> _translationsRequestResponseClbs;
};

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
