#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"
#include "kit/io/Bytes.h"
#include "net/http/HttpHeaders.h"

namespace Kelvo {
class AssetBundle;
class AudioClip;
class Texture2D;
} // namespace Kelvo

namespace Zemra::Zarar::Core::DataLoading::Web {

/// The result of a request for bytes, which is a kind of its own beside text.
struct ByteArray {
    Bytes Data;

    bool operator==(const ByteArray&) const = default;
};

/// The result of a download into a file.
struct FilePath {
    std::string Path;

    bool operator==(const FilePath&) const = default;
};

/// How a request ended. A failure of the network or an error status is a response like any other.
struct HttpResponseBase {
    bool IsError() const { return !Error.empty() || ErrorAsException; }
    bool HasErrorResponse() const { return Code > 399; }
    /// Throws the failure, if there is one: as it is, or inside a `PlatformException` with the message.
    void EnsureSuccessful(const std::string& message = {}) const;

    /// 0 when no status was received.
    std::int64_t Code = 0;
    std::string Error;
    std::exception_ptr ErrorAsException;
    std::optional<Kelvo::HttpHeaders> Headers;

protected:
    std::string Describe(std::string_view valueText) const;
};

/// A response with its result, which is empty after a failure.
template <class T>
struct HttpResponse : HttpResponseBase {
    static HttpResponse FromSuccess(T value, std::int64_t code, std::optional<Kelvo::HttpHeaders> headers) {
        return {{code, {}, nullptr, std::move(headers)}, std::move(value)};
    }
    static HttpResponse FromError(std::string error, std::int64_t code, std::exception_ptr errorAsException,
                                  std::optional<Kelvo::HttpHeaders> headers) {
        return {{code, std::move(error), std::move(errorAsException), std::move(headers)}, {}};
    }

    bool operator==(const HttpResponse& other) const {
        return Value == other.Value && Error == other.Error && Code == other.Code && Headers == other.Headers;
    }

    std::string ToString() const {
        if constexpr (std::is_constructible_v<Kit::Value, const T&>) {
            return Describe(ToText(Value));
        } else {
            return Describe(SimpleNameOf(DottedNameOf(typeid(T))));
        }
    }

    T Value{};
};

template <class T>
using ResponseTask = Task<HttpResponse<T>>;
template <class T>
using ResponseSource = TaskSource<HttpResponse<T>>;

} // namespace Zemra::Zarar::Core::DataLoading::Web
