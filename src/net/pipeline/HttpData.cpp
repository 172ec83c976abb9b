/*
 * Checks and fills the description of a request, and gives its body in whichever form a caller
 * needs. The constructors run the URL and method checks, so a bad value throws `ArgumentException`
 * before an object exists; fields assigned later are not checked again.
 */
#include "net/pipeline/HttpData.h"

#include "kit/Kit.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

HttpData::HttpData(std::string url, std::string method) : Url(std::move(url)), Method(std::move(method)) {
    // Checks the member, since the parameter has been moved from by now.
    Internal::Guards::InvalidUrl(Url);
    Internal::Guards::InvalidMethod(Method);
}

HttpData::HttpData(std::string url, std::string method, std::optional<Bytes> bodyData, int timeout,
                   Kelvo::HttpHeaders headers)
    : HttpData(std::move(url), std::move(method)) {
    // Reached after the other constructor has accepted the URL and the method.
    BodyDataAsBytes = std::move(bodyData);
    Timeout = timeout;
    Headers = std::move(headers);
}

// Text is held in UTF-8, as bytes are, so either form is the other unchanged.
std::optional<Bytes> HttpData::CoerceBodyDataAsBytes() const {
    return BodyDataAsBytes ? BodyDataAsBytes : BodyDataAsString;
}

std::optional<std::string> HttpData::CoerceBodyDataAsString() const {
    return BodyDataAsString ? BodyDataAsString : BodyDataAsBytes;
}

void Internal::Guards::InvalidUrl(std::string_view url) {
    if (url.empty()) {
        throw ArgumentException("The given HTTP URL was empty or null.\nParameter name: url");
    }
}

void Internal::Guards::InvalidMethod(std::string_view method) {
    constexpr std::string_view validMethods[] = {"CREATE", "DELETE", "GET", "HEAD", "POST", "PUT"};
    // Upper case is used for the comparison alone: "get" passes and `Method` keeps that spelling,
    // while "PATCH" throws. An empty method matches nothing and is reported as NULL.
    if (std::ranges::count(validMethods, Text::ToUpper(method)) == 0) {
        throw ArgumentException(
            "The given HTTP request method [{0}] is not a valid request method.\nParameter name: method",
            method.empty() ? "NULL" : method);
    }
}

void Internal::Guards::InvalidDownloadHandler(const void* dh) {
    if (dh == nullptr) {
        throw ArgumentException("The given download handler was null.\nParameter name: dh");
    }
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
