#include "net/pipeline/HttpData.h"

#include "kit/Kit.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

HttpData::HttpData(std::string url, std::string method, std::optional<Bytes> bodyData, int timeout,
                   Kelvo::HttpHeaders headers)
    : Url(std::move(url)),
      Method(std::move(method)),
      BodyData(std::move(bodyData)),
      Timeout(timeout),
      Headers(std::move(headers)) {
    Internal::Guards::InvalidUrl(Url);
    Internal::Guards::InvalidMethod(Method);
}

void Internal::Guards::InvalidUrl(std::string_view url) {
    if (url.empty()) {
        throw ArgumentException("The given HTTP URL was empty or null.\nParameter name: url");
    }
}

void Internal::Guards::InvalidMethod(std::string_view method) {
    constexpr std::string_view validMethods[] = {"CREATE", "DELETE", "GET", "HEAD", "POST", "PUT"};
    if (std::ranges::count(validMethods, Text::ToUpper(method)) == 0) {
        throw ArgumentException(
            "The given HTTP request method [{0}] is not a valid request method.\nParameter name: method",
            method.empty() ? "NULL" : method);
    }
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
