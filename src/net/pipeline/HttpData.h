#pragma once

#include "kit/io/Bytes.h"
#include "net/http/HttpHeaders.h"

#include <optional>

namespace Zemra::Zarar::Core::DataLoading::Web {

/// The description of one HTTP request. It refuses an empty URL and an unknown method.
struct HttpData {
    HttpData(std::string url, std::string method, std::optional<Bytes> bodyData = std::nullopt, int timeout = 0,
             Kelvo::HttpHeaders headers = {});

    bool HasBodyData() const { return BodyData && !BodyData->empty(); }

    std::string Url;
    std::string Method;
    /// Bytes, or a text in UTF-8.
    std::optional<Bytes> BodyData;
    /// In seconds; 0 is no limit.
    int Timeout;
    Kelvo::HttpHeaders Headers;
};

namespace Internal::Guards {

void InvalidUrl(std::string_view url);
void InvalidMethod(std::string_view method);

} // namespace Internal::Guards

} // namespace Zemra::Zarar::Core::DataLoading::Web
