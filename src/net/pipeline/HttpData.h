#pragma once

#include "kit/io/Bytes.h"
#include "net/http/HttpHeaders.h"

#include <optional>

namespace Zemra::Zarar::Core::DataLoading::Web {

/// The description of one HTTP request. It refuses an empty URL and an unknown method. At most one of the two
/// bodies is set: the constructor sets the bytes, a caller with a text sets `BodyDataAsString` instead.
struct HttpData {
    HttpData(std::string url, std::string method);
    HttpData(std::string url, std::string method, std::optional<Bytes> bodyData, int timeout = 0,
             Kelvo::HttpHeaders headers = {});

    bool HasBodyData() const {
        return (BodyDataAsBytes && !BodyDataAsBytes->empty()) || (BodyDataAsString && !BodyDataAsString->empty());
    }
    /// The bytes when they were given (also when empty), else the text in UTF-8, else none.
    std::optional<Bytes> CoerceBodyDataAsBytes() const;
    /// The text when it was given, else the bytes read as UTF-8, else none.
    std::optional<std::string> CoerceBodyDataAsString() const;

    std::string Url;
    std::string Method;
    std::optional<Bytes> BodyDataAsBytes;
    std::optional<std::string> BodyDataAsString;
    /// In seconds; 0 is no limit.
    int Timeout = 0;
    Kelvo::HttpHeaders Headers;
    /// The resource may well not be there, and "not found" is then an answer rather than a fault: a 404 is still
    /// the response's error, but it is not logged as a warning.
    bool MayBeAbsent = false;
    /// The size in bytes that a bundle's manifest gives for it, which the bundle must have; 0 where it gives none.
    std::int64_t ExpectedSize = 0;
};

namespace Internal::Guards {

void InvalidUrl(std::string_view url);
void InvalidMethod(std::string_view method);
/// For a handler that is none.
void InvalidDownloadHandler(const void* dh);

} // namespace Internal::Guards

} // namespace Zemra::Zarar::Core::DataLoading::Web
