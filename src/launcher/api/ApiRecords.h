#pragma once

#include "kit/Kit.h"
#include "kit/json/JsonFwd.h"
#include "kit/time/DateTime.h"

/// The warnings of the launcher menu, by which the warning window picks its texts.
ENUM(WarningType, AuthError_InvalidAccessToken, AuthError_AccessTokenExpired, AuthError_CannotRefresh,
     LoginError_NetworkError, LoginError_OtherError, LoginError_WrongEmailOrPassword, LoginError_UnknownEmailLoginError,
     LoginError_BadRegionPassword, RequestError_NoCourses, RequestError_Other, RequestError_NetworkError,
     DescPageError_NetworkError, ExitWarning_ExitCategoriesWhileDownloading, SimDownloadError_Default,
     ForgotPassword_Successful, ForgotPassword_Failed);

/// The JSON records that the launcher exchanges with the learning platform's web API. Each is read from an object
/// whose member names are the field names; other members are ignored and missing ones leave the field empty. A
/// member of the wrong kind makes the whole record unreadable (`ParseRecord` throws).
namespace Quintor::Portix::Menu::Scripts::DataAndAPI {

/// The token reply of sign-in, refresh and context activation.
struct AccessTokenResponseData {
    std::string access_token;
    std::string token_type;
    int expires_in = 0;
    std::string refresh_token;
};

class Course : public Object {
    OBJECT(Course, Object)

public:
    std::string id;
    std::string name;
    std::string institution;
};

struct SavePoint {
    std::string date;
    std::string mission_id;
    int id = 0;

    std::optional<DateTime> date_DateTime() const;
};

struct Attempt {
    int id = 0;
    int score = 0;
    int completion = 0;
    bool is_current = false;
    bool is_completed = false;
    bool is_savepoint = false;
    std::string completed_at;
    std::string created_at;
    std::string modified_at;

    std::optional<DateTime> created_at_DateTime() const;
};

struct LanguageInfo {
    std::string name;
    /// Such as "en_US"; a built-in row joins several with ",".
    std::string code;
};

struct RegionServerInfo {
    std::string name;
    std::string url;
};

struct RegionServers {
    std::vector<RegionServerInfo> RegionServerList;
};

struct ResourceRequestErrorMessage {
    std::string detail;
};

struct RefreshTokenRequestErrorMessage {
    std::string error;
};

/// One catalogue entry; also the reply of the simulation-details request. The store shares one record between
/// its lists and writes descriptions, attempts and save points into it in place.
class Simulation : public Object {
    OBJECT(Simulation, Object)

public:
    std::string id;
    /// The display name, by which the store looks simulations up.
    std::string name;
    /// The engine document name; its second "_"-separated part is the code of the local content folder.
    std::string engine_xml;
    std::string short_description;
    std::string description;
    std::string category;
    std::string subcategory;
    std::vector<std::string> screenshots;
    std::string screenshot360;
    std::string save_game_xml;
    std::string settings_xml;
    std::string learning_goals;
    /// Absent when the reply has no such member; in the server's order.
    std::optional<std::vector<Attempt>> attempts;
    std::optional<std::vector<LanguageInfo>> translation_whitelist;
    /// Of the last resumable attempt; filled by the store from the save-points reply.
    std::vector<SavePoint> SavePoints;

    bool HasAttempts() const { return attempts && !attempts->empty(); }
    std::optional<int> GetLastAttemptId() const;
    /// The newest attempt, when it is unfinished and has a save point; an older one is never chosen.
    std::optional<Attempt> GetLastAttemptWithSavePoint() const;
};

struct SimulationsRequestResponseData {
    std::vector<Ref<Simulation>> Simulations;
};

struct CoursesRequestResponseData {
    std::vector<Ref<Course>> Courses;
};

struct SavePointsRequestResponseData {
    std::vector<SavePoint> SavePoints;
};

/// Throws `FormatException` for a text that is no JSON object of the record's shape.
template <class T>
T ParseRecord(std::string_view text);

template <>
AccessTokenResponseData ParseRecord<AccessTokenResponseData>(std::string_view text);
template <>
Ref<Simulation> ParseRecord<Ref<Simulation>>(std::string_view text);
template <>
RegionServers ParseRecord<RegionServers>(std::string_view text);
template <>
ResourceRequestErrorMessage ParseRecord<ResourceRequestErrorMessage>(std::string_view text);
template <>
RefreshTokenRequestErrorMessage ParseRecord<RefreshTokenRequestErrorMessage>(std::string_view text);
template <>
SimulationsRequestResponseData ParseRecord<SimulationsRequestResponseData>(std::string_view text);
template <>
CoursesRequestResponseData ParseRecord<CoursesRequestResponseData>(std::string_view text);
template <>
SavePointsRequestResponseData ParseRecord<SavePointsRequestResponseData>(std::string_view text);

/// The same from a tree, as the host's messages carry records.
Ref<Simulation> ReadSimulation(const Json& json);
/// Every member of the record, as the server would send it.
Json ToJson(const Simulation& simulation);

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
