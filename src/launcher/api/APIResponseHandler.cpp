/*
 * Reply texts come in through the Handle methods, pass through ParseRecord and leave as records
 * for a callback list or as events. What cannot be read is logged, raised as ResponseError, or
 * both, so parsing exceptions derived from std::exception do not reach the caller.
 * HandleConnection is the gate in front of this path, but the translations, the user regions and
 * OnResponseError go round it and work offline too. The shared state is one vector of callbacks
 * for each kind of record. Listeners run inside the handler's own call, so one that throws ends
 * the round for those after it.
 */
#include "launcher/api/APIResponseHandler.h"

#include "foundation/text/StringExtensions.h"
#include "launcher/api/LanguageManager.h"
#include "platform/system/Application.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
namespace {

using Zemra::Zarar::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace StringExtensions = Zemra::Zarar::Helpers::Extensions::StringExtensions;

// An empty callback is dropped here because the calling loops invoke every entry without testing
// it.
template <class Callback>
void AddListener(std::vector<Callback>& listeners, const Callback& callback) {
    if (callback) {
        listeners.push_back(callback);
    }
}

// Matching relies on the callback type's equality, so the caller must pass a callback that
// compares equal to the one it added.
template <class Callback>
void RemoveListener(std::vector<Callback>& listeners, const Callback& callback) {
    if (const auto found = std::ranges::find(listeners, callback); found != listeners.end()) {
        listeners.erase(found);
    }
}

/// Listeners may go while others run, so the list is walked as it was.
template <class Callback, class... Args>
void CallAll(const std::vector<Callback>& listeners, const Args&... arguments) {
    // The copy keeps the loop's iterators valid when a listener adds or removes callbacks. A
    // listener removed during the round is still called in that round, and one added during it
    // waits for the next reply.
    const std::vector<Callback> snapshot = listeners;
    for (const Callback& listener : snapshot) {
        listener(arguments...);
    }
}

// The whole reply goes into the log, so a caller whose reply may carry tokens uses
// LogTokenParsingError instead.
void LogParsingError(const std::string& reply) {
    DebugHelper::LogError(LogCategory::Platform, "ParsingError " + reply);
}

/// A reply with both tokens must not reach the log.
void LogTokenParsingError() {
    DebugHelper::LogError(LogCategory::Platform, "ParsingError");
}

// Looks at the outer form only, array or object. It decides whether a regions reply is worth
// parsing at all.
bool IsJsonText(std::string_view text) {
    return StringExtensions::IsJsonArray(text) || StringExtensions::IsJsonObject(text);
}

/// The name of a bare region address: its host's first label.
std::string RegionNameOf(std::string_view url) {
    std::string name = StringExtensions::TrimStart(StringExtensions::TrimStart(url, "https://"), "http://");
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

/// Every opening bracket followed by a quote, and every quote followed by a closing bracket, goes with its quote.
std::string UnwrapSingleMessageList(std::string text) {
    // The text ["Unknown user"] loses its opening pair, then its closing pair, and becomes:
    // Unknown user. The pairs are removed wherever they stand, not just at the ends.
    for (const std::string_view pair : {"[\"", "\"]"}) {
        // The search goes on from the place of the cut, since the text after it has moved up
        // there. Each pass shortens the text, so the loop ends.
        for (std::size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at)) {
            text.erase(at, pair.size());
        }
    }
    return text;
}

} // namespace

void APIResponseHandler::Describe(TypeBuilder<APIResponseHandler>&) {}

// This method and the ones down to HandleConnection differ only in the vector they use. An Add and
// its Remove must name the same vector, or a listener could never be taken out again.
void APIResponseHandler::AddListenerForAccessTokenResponseData(AccessTokenCallback callback) {
    AddListener(_accessTokenResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerForAccessTokenResponseData(AccessTokenCallback callback) {
    RemoveListener(_accessTokenResponseClbs, callback);
}
void APIResponseHandler::AddListenerForSimulationsResponseData(SimulationsCallback callback) {
    AddListener(_simulationsRequestResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerForSimulationsResponseData(SimulationsCallback callback) {
    RemoveListener(_simulationsRequestResponseClbs, callback);
}
void APIResponseHandler::AddListenerCoursesResponseData(CoursesCallback callback) {
    AddListener(_coursesRequestResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerCoursesResponseData(CoursesCallback callback) {
    RemoveListener(_coursesRequestResponseClbs, callback);
}
void APIResponseHandler::AddListenerSavePointsResponseData(SavePointsCallback callback) {
    AddListener(_savePointsRequestResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerSavePointsResponseData(SavePointsCallback callback) {
    RemoveListener(_savePointsRequestResponseClbs, callback);
}
void APIResponseHandler::AddListenerGetAllLanguagesResponseData(LanguagesCallback callback) {
    AddListener(_allLanguagesRequestResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerForGetAllLanguagesResponseData(LanguagesCallback callback) {
    RemoveListener(_allLanguagesRequestResponseClbs, callback);
}
void APIResponseHandler::AddListenerForGetTranslationsResponseData(TranslationsCallback callback) {
    AddListener(_translationsRequestResponseClbs, callback);
}
void APIResponseHandler::RemoveListenerForGetTranslationsResponseData(TranslationsCallback callback) {
    RemoveListener(_translationsRequestResponseClbs, callback);
}

// A false result means that the network warning has already been raised, so callers just return
// and add no warning of their own.
bool APIResponseHandler::HandleConnection() {
    DebugHelper::Log(LogCategory::Platform, "Handling Connection");
    if (Kelvo::Application::IsInternetReachable()) {
        DebugHelper::Log(LogCategory::Platform, "Connection is on");
        return true;
    }
    ResponseError(WarningType::RequestError_NetworkError, std::nullopt, false);
    DebugHelper::LogError(LogCategory::Platform, "Request network error");
    return false;
}

// Has one of two outcomes while online: the listeners get a record with a non-empty access token,
// or ResponseError is raised with whenUnreadable. The reply text is not logged on either path.
void APIResponseHandler::HandleAuthRequest(const std::string& reply, WarningType whenUnreadable) {
    if (!HandleConnection()) {
        return;
    }
    // The optional stays outside the try block so that a parsing failure and an empty token meet
    // in the same test below. A reply such as {"token_type":"x"} does not throw, because missing
    // members are allowed, and is caught by that test.
    std::optional<AccessTokenResponseData> data;
    try {
        data = ParseRecord<AccessTokenResponseData>(reply);
    } catch (const std::exception&) {
        data.reset();
    }
    // A reply that brings no token is no token either: the tokens kept for the learner are not replaced by empty ones.
    if (!data || data->access_token.empty()) {
        LogTokenParsingError();
        // Whoever waits for the token, a sign-in, a course or a refresh, hears that none will come.
        ResponseError(whenUnreadable, std::string(INVALID_SERVER_RESPONSE_MSG), false);
        return;
    }
    CallAll(_accessTokenResponseClbs, *data);
}

// Shared path of the course, simulation and save point lists. The record's type and the member
// name must fit together, since ParseRecord looks for that exact name. The call argument lets a
// caller hand its listeners more than the record, as the save points do with simId.
template <class Record, class Listener>
void APIResponseHandler::HandleListReply(const std::string& reply, std::string_view member, bool isAwaited,
                                         std::vector<Listener>& listeners, const auto& call) {
    if (!HandleConnection()) {
        return;
    }
    // The server sends a bare list while the records expect an object with a named member. For the
    // member "Courses", the reply [] becomes {"Courses":[]}. A reply of null becomes a null
    // member, which reads as an empty list and still reaches the listeners.
    const std::string wrapped = "{\"" + std::string(member) + "\":" + reply + "}";
    DebugHelper::Log(LogCategory::Platform, wrapped);
    Record record;
    try {
        record = ParseRecord<Record>(wrapped);
    } catch (const std::exception&) {
        // Only the reply itself is logged here, since the wrapped text went to the log before
        // parsing.
        LogParsingError(reply);
        // When nobody waits for the list, the log entry is the only sign of the failure; the
        // listeners are not called in either case.
        if (isAwaited) {
            // The courses or the catalogue will not come: the screen that waits for them is left to try again.
            ResponseError(WarningType::LoginError_UnknownEmailLoginError, std::string(INVALID_SERVER_RESPONSE_MSG),
                          false);
        }
        return;
    }
    // Copied for the same reason as in CallAll, which cannot be used here because the arguments
    // are put together by call.
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot) {
        call(listener, record);
    }
}

void APIResponseHandler::HandleCourseRequest(const std::string& reply) {
    HandleListReply<CoursesRequestResponseData>(reply, "Courses", true, _coursesRequestResponseClbs,
                                                [](const auto& listener, const auto& record) { listener(record); });
}

void APIResponseHandler::HandleSimulationsRequest(const std::string& reply) {
    HandleListReply<SimulationsRequestResponseData>(reply, "Simulations", true, _simulationsRequestResponseClbs,
                                                    [](const auto& listener, const auto& record) { listener(record); });
}

// The reply does not say which simulation its save points belong to, so simId is passed along to
// each listener. Capturing it by reference is enough, as the lambda is used only during this call.
void APIResponseHandler::HandleSavePointsRequest(const std::string& reply, const std::string& simId) {
    HandleListReply<SavePointsRequestResponseData>(
        reply, "SavePoints", false, _savePointsRequestResponseClbs,
        [&simId](const auto& listener, const auto& record) { listener(record, simId); });
}

// An unreadable reply is only logged: neither event is raised and no warning follows.
void APIResponseHandler::HandleSimulationDetailsRequest(const std::string& reply) {
    if (!HandleConnection()) {
        return;
    }
    Ref<Simulation> simulation;
    try {
        simulation = ParseRecord<Ref<Simulation>>(reply);
    } catch (const std::exception&) {
        LogParsingError(reply);
        return;
    }
    DebugHelper::Log(LogCategory::Platform, simulation->description + " simDetailsREsponse");
    // Tells an absent list from an empty one: with "attempts":[] the event is raised with no
    // attempts, and without the member it is not raised. It comes before the description event, so
    // handlers of the latter may already have seen the attempts.
    if (simulation->attempts) {
        AttemptsObtained(*simulation->attempts, simulation->name);
    }
    LongDescriptionObtained(simulation->description, simulation->name, simulation->settings_xml);
}

// The reply is not read. It only marks the moment at which the list from LanguageManager is passed
// on.
void APIResponseHandler::HandleReceivedAllLanguages(const std::string&) {
    if (!HandleConnection()) {
        return;
    }
    CallAll(_allLanguagesRequestResponseClbs, ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::GetAllLanguages());
}

// The listeners get an empty map along with the slug and the error. There is no connection check,
// so they hear of the error while offline as well.
void APIResponseHandler::HandleReceivedTranslations(const std::string& slug, const std::string& error) {
    CallAll(_translationsRequestResponseClbs, OrderedMap<std::string, std::string>(), slug, error);
}

// Accepts a bare array of addresses, a bare array of name and url objects, or an object whose
// first member is RegionServerList. The decision callback is not called here; it travels with the
// event to whoever makes the choice.
void APIResponseHandler::HandleReceivedUserRegions(const std::string& reply, const RegionDecision& onRegionDecided) {
    const std::string trimmed = Text::Trim(reply);
    RegionServers regions;
    // Text that is not JSON, such as an error page, skips parsing and leaves the list empty, which
    // leads to the warning below.
    if (IsJsonText(trimmed)) {
        // An object that already carries the list is read as it is; anything else becomes its value. Blanks are
        // kept, for they belong to region names such as "North America".
        const bool isWrapped = StringExtensions::IsJsonObject(trimmed) &&
                               Text::TrimStart(std::string_view(trimmed).substr(1)).starts_with("\"RegionServerList\"");
        try {
            // A lone object without the list is wrapped too, but then the member holds an object
            // instead of an array, so parsing throws and the reply counts as unreadable.
            regions = ParseRecord<RegionServers>(isWrapped ? trimmed : "{\"RegionServerList\":" + trimmed + "}");
        } catch (const std::exception&) {
            // Clearing the list lets a failed parse and a reply without regions share the next
            // test.
            regions = {};
        }
    }
    if (regions.RegionServerList.empty()) {
        ResponseError(WarningType::LoginError_UnknownEmailLoginError, std::string(INVALID_SERVER_RESPONSE_MSG), false);
        return;
    }
    const bool anyUnnamed = std::ranges::any_of(regions.RegionServerList,
                                                [](const RegionServerInfo& region) { return region.name.empty(); });
    if (anyUnnamed && StringExtensions::IsJsonArray(trimmed)) {
        regions.RegionServerList.clear();
        for (const std::string& url :
             StringExtensions::GetJsonArrayStringValues(trimmed, true).value_or(std::vector<std::string>())) {
            regions.RegionServerList.push_back({RegionNameOf(url), url});
        }
    }
    if (UserRegionDecisionNeeded.HasHandlers()) {
        UserRegionDecisionNeeded(*this, UserRegionDecisionNeededEventArgs{regions, onRegionDecided});
    }
}

// Sorts a failed request into one warning, and the order of the tests matters: a non-empty
// "detail" member decides first, then the wrong password text, then the general case. The password
// text is therefore looked for only in replies without a usable detail.
void APIResponseHandler::HandleRequestError(const std::string& errorMessage, const std::string& errorCode,
                                            bool isMultipleRegionError) {
    if (!HandleConnection()) {
        return;
    }
    const std::string firstValue = StringExtensions::GetFirstJsonMemberValue(errorMessage);
    std::optional<ResourceRequestErrorMessage> parsed;
    try {
        parsed = ParseRecord<ResourceRequestErrorMessage>(errorMessage);
    } catch (const std::exception&) {
        // A reply that is not an object, or whose detail is not text, is no failure here; the
        // later tests work on the raw text.
        parsed.reset();
    }
    if (parsed && !parsed->detail.empty()) {
        const std::string& detail = parsed->detail;
        DebugHelper::Log(LogCategory::Platform, detail + " parsedError");
        // The detail must match a known message exactly. "Access token has expired" gives
        // AuthError_AccessTokenExpired, while the same words with a full stop added give the
        // general login error.
        const WarningType type = detail == TOKEN_EXPIRED_ERROR_MSG ? WarningType::AuthError_AccessTokenExpired
                                 : detail == INVALID_ACCESS_TOKEN_ERROR_MSG
                                     ? WarningType::AuthError_InvalidAccessToken
                                     : WarningType::LoginError_UnknownEmailLoginError;
        ResponseError(type, detail, false);
        return;
    }
    // An exchange that failed before any reply came logs what failed in place of the reply.
    LogParsingError(errorMessage.empty() && !errorCode.empty() ? "(no reply: " + errorCode + ")" : errorMessage);
    // Searches the raw text, so the message is found whatever member or list it stands in.
    if (Text::Contains(errorMessage, WRONG_EMAIL_OR_PASSWORD_ERROR_MSG)) {
        // With several regions, the password was refused by the region, so a fixed message
        // replaces the server's own.
        if (isMultipleRegionError) {
            ResponseError(WarningType::LoginError_BadRegionPassword, std::string(INVALID_REGION_PASSWORD), false);
        } else {
            ResponseError(WarningType::LoginError_WrongEmailOrPassword, firstValue, false);
        }
        return;
    }
    // The transport's text steps in when the reply yields no value: an empty first value with the
    // error code "timeout" warns with "timeout".
    ResponseError(WarningType::LoginError_UnknownEmailLoginError, firstValue.empty() ? errorCode : firstValue, false);
}

void APIResponseHandler::HandleForgotPasswordRequestError(const std::string& errorText) {
    if (!HandleConnection()) {
        return;
    }
    ResponseError(WarningType::ForgotPassword_Failed, UnwrapSingleMessageList(errorText), false);
}

void APIResponseHandler::HandleRefreshTokenRequesteError(const std::string& errorText) {
    if (!HandleConnection()) {
        return;
    }
    try {
        // Parsed only to test its shape, and the result is dropped. An object without an "error"
        // member passes too, and the listeners of ResponseError then get the raw text.
        ParseRecord<RefreshTokenRequestErrorMessage>(errorText);
    } catch (const std::exception&) {
        LogTokenParsingError();
        // A refusal that is no refusal, such as a gateway's page, ends the session all the same.
        ResponseError(WarningType::AuthError_CannotRefresh, std::string(INVALID_SERVER_RESPONSE_MSG), false);
        return;
    }
    ResponseError(WarningType::AuthError_CannotRefresh, errorText, false);
}

// Lets other code raise a warning through the same event, without the connection check and without
// a second button.
void APIResponseHandler::OnResponseError(WarningType type, std::optional<std::string> message) {
    ResponseError(type, message, false);
}

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
