/*
 * Converts JSON text into the launcher's records, and a simulation back into JSON. Each
 * ParseRecord specialization parses the text and hands it to a RecordReader, directly or through
 * ReadWrapped and the Read functions for single items. Absent members are tolerated and wrong
 * kinds throw, so one bad item in a list rejects the whole list. The records are filled as locals
 * and returned only at the end, so a caller never sees a half-read one. Deciding whether an empty
 * field is acceptable is left to the caller.
 */
#include "launcher/api/ApiRecords.h"

#include "kit/json/Json.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
namespace {

/// Reads the members of one JSON object by their exact names. A member of the wrong kind throws; a missing or null
/// one leaves the field as it was.
class RecordReader {
public:
    // Keeps a reference, not a copy, so the JSON value must outlive the reader. The chains below
    // that start from a parsed temporary meet this, because the temporary lives until the end of
    // the whole statement. A top-level array, text or null is refused before a field is touched.
    explicit RecordReader(const Json& json) : _json(json) {
        if (!json.is_object()) {
            throw FormatException("A JSON object was expected.");
        }
    }

    // Folds an absent member and a null one into nullptr, which is how all the readers below come
    // to treat them alike. The pointer leads into the referenced JSON and owns nothing.
    const Json* Find(std::string_view name) const {
        const auto found = _json.find(name);
        return found == _json.end() || found->is_null() ? nullptr : &*found;
    }

    RecordReader& Text(std::string_view name, std::string& field) {
        if (const Json* member = Find(name)) {
            Require(member->is_string(), name);
            field = member->get<std::string>();
        }
        return *this;
    }

    RecordReader& Integer(std::string_view name, int& field) {
        if (const Json* member = Find(name)) {
            // The kind is tested before the value is fetched, and the value is compared as 64 bits
            // before it is narrowed. So 3000000000 throws instead of turning into some other int,
            // and 2.5 is refused rather than rounded.
            Require(member->is_number_integer() && member->get<std::int64_t>() >= INT32_MIN &&
                        member->get<std::int64_t>() <= INT32_MAX,
                    name);
            field = member->get<int>();
        }
        return *this;
    }

    RecordReader& Truth(std::string_view name, bool& field) {
        if (const Json* member = Find(name)) {
            Require(member->is_boolean(), name);
            field = member->get<bool>();
        }
        return *this;
    }

    // The read function turns one item into a T, and an exception from it passes through. A
    // present list replaces what the field held, while an absent or null one leaves it alone.
    template <class T, class Read>
    RecordReader& Array(std::string_view name, std::vector<T>& field, const Read& read) {
        if (const Json* member = Find(name)) {
            Require(member->is_array(), name);
            field.clear();
            for (const Json& item : *member) {
                field.push_back(read(item));
            }
        }
        return *this;
    }

    // Keeps apart what Array cannot: an absent or null member leaves the optional as it was, while
    // [] gives an optional that holds an empty vector.
    template <class T, class Read>
    RecordReader& OptionalArray(std::string_view name, std::optional<std::vector<T>>& field, const Read& read) {
        if (Find(name)) {
            // The vector must exist before Array can take a reference to it.
            field.emplace();
            Array(name, *field, read);
        }
        return *this;
    }

private:
    // Throws with the member's name, so that the message shows which part of the reply did not
    // fit.
    static void Require(bool isRightKind, std::string_view name) {
        if (!isRightKind) {
            throw FormatException("The member \"{0}\" has the wrong kind of value.", name);
        }
    }

    const Json& _json;
};

// Used for list items, where null is not forgiven as it is for members: ["a", null] makes the
// whole list fail.
std::string ReadText(const Json& json) {
    if (!json.is_string()) {
        throw FormatException("A JSON text was expected.");
    }
    return json.get<std::string>();
}

// Members missing from the reply keep the values that a new Attempt starts with. The three dates
// stay text here.
Attempt ReadAttempt(const Json& json) {
    Attempt attempt;
    RecordReader(json)
        .Integer("id", attempt.id)
        .Integer("score", attempt.score)
        .Integer("completion", attempt.completion)
        .Truth("is_current", attempt.is_current)
        .Truth("is_completed", attempt.is_completed)
        .Truth("is_savepoint", attempt.is_savepoint)
        .Text("completed_at", attempt.completed_at)
        .Text("created_at", attempt.created_at)
        .Text("modified_at", attempt.modified_at);
    return attempt;
}

SavePoint ReadSavePoint(const Json& json) {
    SavePoint savePoint;
    RecordReader(json)
        .Text("date", savePoint.date)
        .Text("mission_id", savePoint.mission_id)
        .Integer("id", savePoint.id);
    return savePoint;
}

LanguageInfo ReadLanguageInfo(const Json& json) {
    LanguageInfo language;
    RecordReader(json).Text("name", language.name).Text("code", language.code);
    return language;
}

// The text of a bare address is not kept. The blank entry holds its place, so the handler sees a
// non-empty list with an unnamed region and fetches the addresses from the reply again.
RegionServerInfo ReadRegionServerInfo(const Json& json) {
    RegionServerInfo region;
    // A bare address stands for a region without a name, which the handler names after its host.
    if (json.is_string()) {
        return region;
    }
    RecordReader(json).Text("name", region.name).Text("url", region.url);
    return region;
}

// The id must be text here, as it is for a simulation; a numeric id throws. Attempts and save
// points are the other way round and need an integer.
Ref<Course> ReadCourse(const Json& json) {
    const Ref<Course> course = Make<Course>();
    RecordReader(json).Text("id", course->id).Text("name", course->name).Text("institution", course->institution);
    return course;
}

// Fills the single list of a wrapper record, chosen by a pointer to member. The text
// {"Courses":[{"id":"7"}]} with the member "Courses" gives a wrapper holding one course with the
// id "7". If the member is absent or null, the list stays as the new wrapper has it.
template <class Wrapper, class Item, class Read>
Wrapper ReadWrapped(std::string_view text, std::string_view member, std::vector<Item> Wrapper::* field,
                    const Read& read) {
    Wrapper wrapper;
    RecordReader(ParseJson(text)).Array(member, wrapper.*field, read);
    return wrapper;
}

} // namespace

void Course::Describe(TypeBuilder<Course>& type) {
    type.Field("id", &Course::id).Field("name", &Course::name).Field("institution", &Course::institution);
}

// Registers the text fields and the HasAttempts method; the lists, such as screenshots, attempts
// and SavePoints, are not registered.
void Simulation::Describe(TypeBuilder<Simulation>& type) {
    type.Field("id", &Simulation::id)
        .Field("name", &Simulation::name)
        .Field("engine_xml", &Simulation::engine_xml)
        .Field("short_description", &Simulation::short_description)
        .Field("description", &Simulation::description)
        .Field("category", &Simulation::category)
        .Field("subcategory", &Simulation::subcategory)
        .Field("screenshot360", &Simulation::screenshot360)
        .Field("save_game_xml", &Simulation::save_game_xml)
        .Field("settings_xml", &Simulation::settings_xml)
        .Field("learning_goals", &Simulation::learning_goals)
        .Member("HasAttempts", &Simulation::HasAttempts);
}

// The record keeps the server's text and parses it anew on each call. The result is optional, so
// callers must be ready for no date.
std::optional<DateTime> SavePoint::date_DateTime() const {
    return DateTime::TryParse(date);
}

std::optional<DateTime> Attempt::created_at_DateTime() const {
    return DateTime::TryParse(created_at);
}

// The last attempt is the one with the highest id, whatever the order of the list: ids 4, 9 and 7
// give 9.
std::optional<int> Simulation::GetLastAttemptId() const {
    // This test has to come first, since neither an absent list nor the maximum of an empty one
    // may be asked for.
    if (!HasAttempts()) {
        return std::nullopt;
    }
    return std::ranges::max(*attempts, {}, &Attempt::id).id;
}

// Looks at the newest attempt only. If attempt 4 has an open save point but attempt 9 is
// completed, the result is nullopt and not attempt 4.
std::optional<Attempt> Simulation::GetLastAttemptWithSavePoint() const {
    if (!HasAttempts()) {
        return std::nullopt;
    }
    // The maximum is returned by value, and binding it to a const reference keeps that copy alive
    // to the end of the method.
    const Attempt& newest = std::ranges::max(*attempts, {}, &Attempt::id);
    // All three conditions must hold: a completion of 99 can still be resumed, while 100 cannot,
    // even if is_completed is false.
    if (newest.completion <= 99 && !newest.is_completed && newest.is_savepoint) {
        return newest;
    }
    return std::nullopt;
}

// Serves both the single details reply and each item of the simulations list. Names are matched by
// case, so "SavePoints" must be spelt with its capitals.
Ref<Simulation> ReadSimulation(const Json& json) {
    const Ref<Simulation> simulation = Make<Simulation>();
    Simulation& record = *simulation;
    RecordReader(json)
        .Text("id", record.id)
        .Text("name", record.name)
        .Text("engine_xml", record.engine_xml)
        .Text("short_description", record.short_description)
        .Text("description", record.description)
        .Text("category", record.category)
        .Text("subcategory", record.subcategory)
        .Array("screenshots", record.screenshots, ReadText)
        .Text("screenshot360", record.screenshot360)
        .Text("save_game_xml", record.save_game_xml)
        .Text("settings_xml", record.settings_xml)
        .Text("learning_goals", record.learning_goals)
        .OptionalArray("attempts", record.attempts, ReadAttempt)
        .OptionalArray("translation_whitelist", record.translation_whitelist, ReadLanguageInfo)
        .Array("SavePoints", record.SavePoints, ReadSavePoint);
    return simulation;
}

// Attempts and save points are not written, so a simulation read back from this JSON comes without
// them.
Json ToJson(const Simulation& simulation) {
    Json json = Json::object();
    json["id"] = simulation.id;
    json["name"] = simulation.name;
    json["engine_xml"] = simulation.engine_xml;
    json["short_description"] = simulation.short_description;
    json["description"] = simulation.description;
    json["category"] = simulation.category;
    json["subcategory"] = simulation.subcategory;
    json["screenshots"] = simulation.screenshots;
    json["screenshot360"] = simulation.screenshot360;
    json["save_game_xml"] = simulation.save_game_xml;
    json["settings_xml"] = simulation.settings_xml;
    json["learning_goals"] = simulation.learning_goals;
    // The member is left out when there is no whitelist, so that reading it back gives an absent
    // list again and not an empty one.
    if (simulation.translation_whitelist) {
        // Starting from an explicit array makes an empty whitelist come out as [].
        Json languages = Json::array();
        for (const LanguageInfo& language : *simulation.translation_whitelist) {
            languages.push_back({{"name", language.name}, {"code", language.code}});
        }
        json["translation_whitelist"] = languages;
    }
    return json;
}

// A reply without access_token still gives a record, so the caller has to test for an empty token.
// An expires_in sent as text, such as "3600", throws and rejects the whole reply.
template <>
AccessTokenResponseData ParseRecord<AccessTokenResponseData>(std::string_view text) {
    AccessTokenResponseData data;
    RecordReader(ParseJson(text))
        .Text("access_token", data.access_token)
        .Text("token_type", data.token_type)
        .Integer("expires_in", data.expires_in)
        .Text("refresh_token", data.refresh_token);
    return data;
}

template <>
Ref<Simulation> ParseRecord<Ref<Simulation>>(std::string_view text) {
    return ReadSimulation(ParseJson(text));
}

template <>
RegionServers ParseRecord<RegionServers>(std::string_view text) {
    return ReadWrapped(text, "RegionServerList", &RegionServers::RegionServerList, ReadRegionServerInfo);
}

// An object without a detail gives an empty one, which HandleRequestError treats like a reply that
// could not be parsed.
template <>
ResourceRequestErrorMessage ParseRecord<ResourceRequestErrorMessage>(std::string_view text) {
    ResourceRequestErrorMessage message;
    RecordReader(ParseJson(text)).Text("detail", message.detail);
    return message;
}

template <>
RefreshTokenRequestErrorMessage ParseRecord<RefreshTokenRequestErrorMessage>(std::string_view text) {
    RefreshTokenRequestErrorMessage message;
    RecordReader(ParseJson(text)).Text("error", message.error);
    return message;
}

// This and the two specializations below expect the member name that HandleListReply puts round
// the bare list; the names must change together.
template <>
SimulationsRequestResponseData ParseRecord<SimulationsRequestResponseData>(std::string_view text) {
    return ReadWrapped(text, "Simulations", &SimulationsRequestResponseData::Simulations, ReadSimulation);
}

template <>
CoursesRequestResponseData ParseRecord<CoursesRequestResponseData>(std::string_view text) {
    return ReadWrapped(text, "Courses", &CoursesRequestResponseData::Courses, ReadCourse);
}

template <>
SavePointsRequestResponseData ParseRecord<SavePointsRequestResponseData>(std::string_view text) {
    return ReadWrapped(text, "SavePoints", &SavePointsRequestResponseData::SavePoints, ReadSavePoint);
}

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
