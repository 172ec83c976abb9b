/*
 * Extracts a server's explanation from its reply; text that does not parse and a reply without the
 * member both give none.
 */
#include "net/queue/ILoadRequest.h"

#include "foundation/text/StringExtensions.h"
#include "kit/json/Json.h"

namespace Zemra::Zarar::Components {

std::optional<std::string> LoadRequestExtendedException::FindDetails(std::string_view replyText) {
    const std::optional<Json> reply =
        TryParseJson(Helpers::Extensions::StringExtensions::UnescapeJsonResult(replyText));
    const Json* detail = reply ? FindJsonMember(*reply, "detail") : nullptr;
    if (!detail) {
        return std::nullopt;
    }
    // A string comes out bare; any other value is written back as JSON.
    return detail->is_string() ? detail->get<std::string>() : WriteJson(*detail);
}

} // namespace Zemra::Zarar::Components
