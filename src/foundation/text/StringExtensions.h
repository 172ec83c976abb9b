#pragma once

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Helpers {

/// The translation lookup behind `StringExtensions::Localize`.
class ILocalizer {
public:
    virtual ~ILocalizer() = default;

    /// The localizer of the run, held weakly; null while there is none.
    static Ptr<ILocalizer> GetDefault();
    static void SetDefault(Ptr<ILocalizer> localizer);

    virtual std::string GetLocalizedString(std::string_view text) = 0;
};

} // namespace Zemra::Zarar::Helpers

/// Tests and conversions of the texts that documents, loaders and servers exchange.
namespace Zemra::Zarar::Helpers::Extensions::StringExtensions {

/// The translation of a text, or the text itself while there is no default `ILocalizer`.
std::string Localize(std::string_view text);

// Addresses, paths and file names.

/// Whether the scheme is "http", "https" or "ftp", in lower case.
bool IsHTTP(std::string_view text);
bool IsFileProtocol(std::string_view text);
bool IsAbsolutePath(std::string_view text);
bool IsRemoteImage(std::string_view text);
bool IsImageFile(std::string_view text);
bool IsAudioClip(std::string_view text);
bool IsVideoClip(std::string_view text);
bool IsMultimediaFile(std::string_view url);
bool ContainsImageFile(std::string_view text);
bool ContainsVideoClip(std::string_view text);

/// Not decoded; empty when there is none. A parameter of that name without "=" throws.
std::string GetURLParameter(std::string_view url, std::string_view name);

/// The address of the folder, ending in "/".
std::string GetUrlPrefix(std::string_view url);

/// With its dot; none for anything but a valid web address.
std::optional<std::string> GetFileExtensionFromUrl(std::string_view url);
bool IsUrlContainsFileExtension(std::string_view url, std::string_view extension);

/// "ABC" for "Engine_ABC_v2.xml"; a name without a second piece is its own code.
std::string GetSimulationCode(std::string_view documentName);
std::string GetDirectoryFromPath(std::string_view path, std::string_view separator);

// Prefixes, suffixes and texts under construction.

std::string StripFromStart(std::string_view text, std::string_view key);
std::string StripFromEnd(std::string_view text, std::string_view key);
std::string TrimStart(std::string_view text, std::string_view prefix);
std::string EnsureStartsWith(std::string_view text, std::string_view prefix);
std::string EnsureEndsWith(std::string_view text, std::string_view suffix);
std::string& ToLowerInvariant(std::string& builder);

template <typename... Texts>
const std::string& AppendAll(std::string& builder, const Texts&... texts) {
    return (builder += ... += texts);
}

std::string& AppendIndented(std::string& builder, std::string_view text, int count, char indent,
                            std::string_view lineEnd = "\n");

// Line breaks and markup.

/// Turns each backslash followed by "n" into a line break.
std::string ReplaceLinebreaks(std::string_view text);
std::string RemoveLinebreaks(std::string_view text);
std::string RemoveWhiteSpaceAfterLinebreak(std::string_view text);
std::string EscapeXMLCharacters(std::string_view text);
std::string UnescapeXMLCharacters(std::string_view text);

/// Paragraph tags to "[p]" and "[/p]", and back.
std::string EscapeHTMLTags(std::string_view text);
std::string UnescapeHTMLTags(std::string_view text);

// Tests.

bool IsNullOrWhiteSpace(const std::optional<std::string_view>& text);
bool IsEmail(std::string_view text);
bool IsGuid(std::string_view text);
bool IsGuidWithoutHyphens(std::string_view text);

/// Whether the text holds a placeholder such as "{0}".
bool IsFormat(std::string_view text);
bool IsValidHex(std::string_view text);
bool ContainsMultibyteCharacters(std::string_view text);

/// Whether the text begins with "true" or ends with "false", in any case.
bool IsBoolean(std::string_view text);
using Kit::Text::Contains;
int CountText(std::string_view text, std::string_view part);

// Conversions.

std::string ToTitleCase(std::string_view text);
std::string SpacesFromCamel(std::string_view text);
std::string GetLongestWord(std::string_view text);

/// None when there is no piece.
std::optional<std::vector<double>> SplitToListOfDouble(std::string_view text, std::string_view separator);

/// "mm:ss", with minutes beyond 59, or "hh:mm:ss".
std::string FormatTime(int seconds, bool showHour);
std::string Base64Encode(std::string_view text);
std::string Base64Decode(std::string_view text);

/// None for an invalid pattern.
std::optional<Regex> ToRegex(std::string_view pattern);

/// The member of that name or number. Throws `PlatformException`.
Value ToEnum(const Type& type, std::string_view text, bool ignoreCase);

template <typename Enum>
Enum ToEnum(std::string_view text, bool ignoreCase = false) {
    return ToEnum(TypeOf<Enum>(), text, ignoreCase).template As<Enum>();
}

// Versions.

/// 1 when the other version is newer, -1 when it is older. Every character but a digit separates two
/// numbers, so a suffix such as "-beta" throws if the comparison gets that far.
int CompareVersion(std::string_view current, std::string_view other);

/// The version cut or padded to three parts.
std::string GetStrongVersion(std::string_view version);

// Server replies.

bool IsJsonArray(std::string_view text);
bool IsJsonObject(std::string_view text);
bool IsValidJsonString(std::string_view text);

/// Unwraps a JSON object that was sent as a JSON string; any other text is unchanged.
std::string UnescapeJsonResult(std::string_view text);
std::string GetFirstJsonMemberValue(std::string_view text);
std::optional<std::vector<std::string>> GetJsonArrayStringValues(std::string_view text, bool removeQuotes);

// Digests, as lower-case hexadecimal text.

std::string ToMD5Hash(std::string_view text);
std::string GetSha512String(std::string_view text);

} // namespace Zemra::Zarar::Helpers::Extensions::StringExtensions
