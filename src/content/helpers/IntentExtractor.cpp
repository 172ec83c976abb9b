/*
 * Splits the launch link into a grant token and two web addresses. The link host and the source of
 * the link sit in one shared state, so both have to be set before an extractor is constructed: the
 * constructor fetches the link and parses it at once.
 */
#include "content/helpers/IntentExtractor.h"

#include "foundation/text/StringExtensions.h"
#include "kit/io/Url.h"

namespace Zemra::Zarar::Helpers {
namespace {

struct IntentState {
    std::string LinkHost = "launch";
    std::function<std::optional<std::string>()> Source;
};

bool IsWebAddress(const std::optional<std::string>& url) {
    return url && Extensions::StringExtensions::IsHTTP(*url);
}

} // namespace

std::string IntentExtractor::GetScheme() {
    return "intent://" + Global<IntentState>().LinkHost + "/#Intent:";
}

void IntentExtractor::SetLinkHost(std::string host) {
    Global<IntentState>().LinkHost = std::move(host);
}

void IntentExtractor::SetIntentSource(std::function<std::optional<std::string>()> source) {
    Global<IntentState>().Source = std::move(source);
}

IntentExtractor::IntentExtractor() {
    IntentUri = GetIntentUri();
    HasIntent = IntentUri && !IntentUri->empty();
    ExtractData(IntentUri);
}

std::optional<std::string> IntentExtractor::GetIntentUri() {
    const auto& source = Global<IntentState>().Source;
    return source ? source() : std::nullopt;
}

std::string IntentExtractor::GetRightSide(std::string_view part) {
    // Only the first '=' divides, so "token=a=b" gives "a=b"; a part without one comes back whole.
    const std::size_t equals = part.find('=');
    return std::string(equals == std::string_view::npos ? part : part.substr(equals + 1));
}

void IntentExtractor::ExtractData(const std::optional<std::string>& data) {
    ErrorMessage.reset();
    const std::string scheme = GetScheme();
    // A missing link gets this error too, so it is `HasIntent` that tells an ordinary start from a
    // bad link.
    if (!data || data->empty() || !data->starts_with(scheme)) {
        ErrorMessage = "Intent is not in the correct scheme";
        return;
    }
    const std::string rest = Text::Replace(*data, scheme, "");
    const std::vector<std::string> parts = Text::Split(rest, ';');
    // The parts are taken by position and their keys are not compared. The fields are filled
    // before the addresses are checked, so read `ErrorMessage` before using them.
    if (parts.size() == 3) {
        GrantToken = GetRightSide(parts[0]);
        AuthUrl = Url::Unescape(GetRightSide(parts[1]));
        SettingsUrl = Url::Unescape(GetRightSide(parts[2]));
        if (IsWebAddress(AuthUrl) && IsWebAddress(SettingsUrl)) {
            return;
        }
    }
    ErrorMessage = "Intent data is not in the correct format";
}

} // namespace Zemra::Zarar::Helpers
