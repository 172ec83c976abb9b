/*
 * Examines a failed request for the server's message that the access token has expired. A match is
 * announced through OnIntercepted, on which APIControl starts the refresh; another JSON error is
 * raised as a fatal error.
 */
#include "settings/server/ExpiredAccessTokenInterceptor.h"

#include "foundation/text/StringExtensions.h"
#include "kit/json/Json.h"
#include "net/errors/FatalError.h"
#include "net/queue/LoadRequest.h"

namespace Zemra::Zarar::Settings::APIs {
namespace {

// Switches disposal off while reading and then restores it, so that this look does not use up the
// reply.
std::string PeekAtReply(ILoadRequest& request) {
    const bool wasDisposable = request.IsDisposable();
    request.SetIsDisposable(false);
    std::string text = request.GetResultAsText();
    request.SetIsDisposable(wasDisposable);
    return text;
}

} // namespace

bool ExpiredAccessTokenInterceptor::IsErrorMatch(ILoadRequest& loadRequest) {
    if (!loadRequest.HasError() || loadRequest.GetError() == Components::LoadRequest::ConnectionTimeoutErrorMessage) {
        return false;
    }
    const std::string reply = PeekAtReply(loadRequest);
    // A reply that is not JSON, such as an HTML error page, is left alone.
    if (!TryParseJson(reply)) {
        return false;
    }
    if (Components::LoadRequestExtendedException::FindDetails(reply) == "Access token has expired") {
        OnIntercepted(loadRequest);
    } else {
        const std::string reason = Helpers::Extensions::StringExtensions::GetFirstJsonMemberValue(reply);
        Components::FatalError::Raise("Unknown server error", "Error message: " + loadRequest.MaskSecrets(reason));
    }
    // The result is false on every path; a match is told by the event alone.
    return false;
}

} // namespace Zemra::Zarar::Settings::APIs
