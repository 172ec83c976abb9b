#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kit {

/// The parts of an absolute address, "scheme://user@host:port/path?query#fragment". Scheme and host
/// are in lower case; nothing is decoded.
struct Url {
    std::string Scheme;
    std::string UserInfo;
    std::string Host;
    std::optional<int> Port;
    /// Begins with "/".
    std::string Path;
    std::string Query;
    std::string Fragment;

    static std::optional<Url> TryParse(std::string_view text);

    /// Throws `FormatException`.
    static Url Parse(std::string_view text);

    /// Percent-encodes everything but ASCII letters, digits and "-_.~".
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);

    /// "scheme://host", with the port unless it is the scheme's default.
    std::string GetOrigin() const;
};

} // namespace Kit
