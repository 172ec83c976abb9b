#include "kit/io/Url.h"

#include "kit/Exception.h"
#include "kit/io/Encoding.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

namespace Kit {
namespace {

constexpr int MaxPort = 65535;

bool IsDefaultPort(std::string_view scheme, int port) {
    return (port == 80 && (scheme == "http" || scheme == "ws")) ||
           (port == 443 && (scheme == "https" || scheme == "wss")) || (port == 21 && scheme == "ftp");
}

} // namespace

std::optional<Url> Url::TryParse(std::string_view text) {
    static const Regex form{R"(^(?<scheme>[A-Za-z][A-Za-z0-9+.\-]*)://(?:(?<user>[^/\\?#@]*)@)?)"
                            R"((?<host>\[[0-9A-Fa-f:.]+\]|[\w.\-]*)(?::(?<port>[0-9]{0,5}))?)"
                            R"((?<path>/[^?#]*)?(?:\?(?<query>[^#]*))?(?:#(?<fragment>.*))?\z)"};
    const RegexMatch match = form.Match(Text::TrimView(text));
    const Url url{.Scheme = Text::ToLower(match["scheme"]),
                  .UserInfo = match["user"],
                  .Host = Text::ToLower(match["host"]),
                  .Port = Number::TryParseInt(match["port"]),
                  .Path = match["path"].empty() ? "/" : match["path"],
                  .Query = match["query"],
                  .Fragment = match["fragment"]};
    if (!match || url.Port > MaxPort || (url.Host.empty() && url.Scheme != "file")) {
        return std::nullopt;
    }
    return url;
}

Url Url::Parse(std::string_view text) {
    auto url = TryParse(text);
    if (!url) {
        throw FormatException("Invalid URI: The format of the URI could not be determined.");
    }
    return std::move(*url);
}

std::string Url::Escape(std::string_view text) {
    std::string result;
    for (const char character : text) {
        if (Text::IsAsciiLetter(character) || Text::IsAsciiDigit(character) || Text::Contains("-_.~", character)) {
            result += character;
        } else {
            result += "%" + Text::ToUpper(Hex::Encode({&character, 1}));
        }
    }
    return result;
}

std::string Url::Unescape(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const auto escaped = text.front() == '%' && text.size() >= 3 ? Hex::TryDecode(text.substr(1, 2)) : std::nullopt;
        result += escaped ? escaped->front() : text.front();
        text.remove_prefix(escaped ? 3 : 1);
    }
    return result;
}

std::string Url::GetOrigin() const {
    const bool showsPort = Port && !IsDefaultPort(Scheme, *Port);
    return Scheme + "://" + Host + (showsPort ? ":" + std::to_string(*Port) : "");
}

} // namespace Kit
