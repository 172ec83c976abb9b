/*
 * Sends a batch of texts to the translation service and turns the answer into plain data.
 * LoadTranslationData writes the request as JSON, posts it with retries and hands the awaited
 * response to ProcessResponse, which reads the body only if the request succeeded. Init must come
 * first, as it supplies the address and the request builder.
 */
#include "localization/loading/service/TranslationService.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading {

namespace {

constexpr int TranslationRetries = 2;

std::string WriteRequest(const RequestData& request) {
    Json body = {{"text", request.Text},
                 {"source_language", request.SourceLanguage},
                 {"target_language", request.TargetLanguage},
                 {"slug", request.Slug}};
    // Without a release id the member is left out of the body altogether, rather than written as
    // null.
    if (request.SimulationReleaseId) {
        body["simulation_release_id"] = *request.SimulationReleaseId;
    }
    body["simulation_player_version_number"] = request.SimulationPlayerVersionNumber;
    return WriteJson(body);
}

/// None for an answer that is empty or null.
std::optional<ResponseData> ReadResponse(std::string_view text) {
    // A blank body never reaches the parser; it takes the same path as a literal null.
    const Json answer = Text::IsBlank(text) ? Json() : ParseJson(text);
    if (answer.is_null()) {
        return std::nullopt;
    }
    const Json* translations = FindJsonMember(answer, "translations");
    // An empty list passes this test and gives a response without entries, which is not the same
    // as none.
    if (!translations || !translations->is_array()) {
        throw FormatException("The answer holds no list of translations.");
    }
    ResponseData response;
    for (const Json& entry : *translations) {
        // A missing member does not reject the entry but becomes an empty string. For the
        // language, that marks the text as not translated.
        response.Translations.push_back({.Source = ReadJsonString(entry, "source").value_or(""),
                                         .Target = ReadJsonString(entry, "target").value_or(""),
                                         .Language = ReadJsonString(entry, "language").value_or("")});
    }
    return response;
}

std::optional<ResponseData> ProcessResponse(const DataLoading::Web::HttpResponse<std::string>& response) {
    constexpr std::string_view ProcessError = "Translation response process error!";
    if (response.IsError() || response.HasErrorResponse()) {
        DebugHelper::LogError(LogCategory::Translation, "Translation loading error!",
                              Exception(response.Error, response.ErrorAsException));
        return std::nullopt;
    }
    try {
        // None means a blank or null answer, which is logged below; a body without a list of
        // translations arrives in the catch instead. Both end in the same empty result.
        if (std::optional<ResponseData> data = ReadResponse(response.Value)) {
            return data;
        }
        DebugHelper::LogError(
            LogCategory::Translation, ProcessError,
            Exception("Could not parse [{0}] into proper Translation Service response!", response.Value));
    } catch (const FormatException&) {
        // Only a FormatException is absorbed; another kind of exception would pass on to whoever
        // awaits the task.
        DebugHelper::LogError(LogCategory::Translation, ProcessError,
                              Exception("An error occured while processing response from Translation Service.",
                                        std::current_exception()));
    }
    return std::nullopt;
}

} // namespace

void TranslationService::Init(std::string url, Ptr<RequestBuilder> requestBuilder) {
    _url = std::move(url);
    _requestBuilder = Require(requestBuilder, "requestBuilder");
}

Task<std::optional<ResponseData>> TranslationService::LoadTranslationData(RequestData request) {
    const DataLoading::Web::HttpData post(_url, "POST", WriteRequest(request), 0,
                                          {{"Content-Type", "application/json"}});
    // The retries belong to the request itself, so ProcessResponse runs once for each call and
    // logs at most one error.
    const auto response = _requestBuilder->Begin(post)->FromNew().Retry(TranslationRetries).AsTask();
    co_return ProcessResponse(co_await response);
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading
