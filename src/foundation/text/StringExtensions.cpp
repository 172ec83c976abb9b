/*
 * Answers questions about texts and turns them into other texts: URLs and file kinds, escaping,
 * formatting, versions and loosely read JSON. The shared state is the default localizer, which
 * Localize looks up on each call, and the regular expressions, which are built on first use and
 * then kept. Results are new strings, except that ToLowerInvariant and AppendIndented change the
 * builder they are given. Unsuitable input often yields the text itself, an empty string or an
 * empty optional, but URL parameters without a value, unreadable version pieces and unknown enum
 * names throw.
 */
#include "foundation/text/StringExtensions.h"

#include "foundation/Exceptions.h"
#include "kit/io/Digest.h"
#include "kit/io/Encoding.h"
#include "kit/io/Path.h"
#include "kit/io/Url.h"
#include "kit/json/JsonText.h"
#include "kit/text/Number.h"

#include <algorithm>
#include <array>
#include <span>

namespace Zemra::Zarar::Helpers {
namespace {

// The reference is weak, so setting a localizer does not keep it alive; its owner has to.
struct LocalizerState {
    Weak<ILocalizer> Default;
};

} // namespace

Ptr<ILocalizer> ILocalizer::GetDefault() {
    return Global<LocalizerState>().Default;
}
void ILocalizer::SetDefault(Ptr<ILocalizer> localizer) {
    Global<LocalizerState>().Default = localizer;
}

} // namespace Zemra::Zarar::Helpers

namespace Zemra::Zarar::Helpers::Extensions::StringExtensions {
namespace {

using Text::SplitOptions;

constexpr std::string_view FileScheme = "file://";
constexpr std::string_view ImageExtensions[] = {".bmp", ".gif", ".jpg", ".jpeg", ".png"};
constexpr std::string_view AudioExtensions[] = {".ogg", ".mp3"};
constexpr std::string_view VideoExtensions[] = {".ogv", ".mp4"};

struct Escape {
    std::string_view Plain;
    std::string_view Escaped;
};

/// The ampersand is escaped first and unescaped last, so that no entity is processed twice.
constexpr Escape XmlEscapes[] = {{"&", "&amp;"}, {"\"", "&quot;"}, {">", "&gt;"}, {"<", "&lt;"}};
// Only the bare tags are covered. A paragraph tag with attributes stays as it is.
constexpr Escape ParagraphEscapes[] = {{"<p>", "[p]"}, {"</p>", "[/p]"}};

// Each pair works on the output of the pair before, so the order of the table counts. "a<&" first
// becomes "a<&amp;" and then "a&lt;&amp;"; with the ampersand last, the one in "&lt;" would be
// escaped again.
std::string ApplyEscapes(std::string_view text, std::span<const Escape> escapes) {
    std::string result{text};
    for (const Escape& escape : escapes) {
        result = Text::Replace(result, escape.Plain, escape.Escaped);
    }
    return result;
}

// Walks the table backwards to undo ApplyEscapes. "&amp;lt;" correctly ends as "&lt;", because the
// ampersand is restored after the "&lt;" pair has had its turn.
std::string RevertEscapes(std::string_view text, std::span<const Escape> escapes) {
    std::string result{text};
    for (auto escape = escapes.rbegin(); escape != escapes.rend(); ++escape) {
        result = Text::Replace(result, escape->Escaped, escape->Plain);
    }
    return result;
}

// Only the text is lowered, so the extensions in the tables must be written in lower case. A query
// after the file name, as in "a.png?v=2", prevents a match.
bool EndsWithAny(std::string_view text, std::span<const std::string_view> extensions) {
    const std::string lower = Text::ToLower(text);
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return lower.ends_with(extension); });
}

bool ContainsAny(std::string_view text, std::span<const std::string_view> extensions) {
    const std::string lower = Text::ToLower(text);
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return Contains(lower, extension); });
}

// Looks at the outermost characters only and does not parse what lies between them, so "[1,}]"
// passes as an array. An empty or blank text fails.
bool IsEnclosed(std::string_view text, char open, char close) {
    text = Text::TrimView(text);
    return text.starts_with(open) && text.ends_with(close);
}

// Every character that is not a digit separates, so "1.2-3" gives 1, 2 and 3.
std::vector<std::string> SplitVersion(std::string_view version) {
    static const Regex DigitsOnlyRegex{R"([^\d])"};
    return DigitsOnlyRegex.Split(version);
}

// A missing piece counts as 0, which makes "1.2" equal to "1.2.0". A piece that is there but is no
// integer throws instead.
int ReadVersionPiece(const std::vector<std::string>& pieces, std::size_t position) {
    if (position >= pieces.size()) {
        return 0;
    }
    const auto number = Number::TryParseInt(pieces[position]);
    if (!number) {
        throw PlatformException("Couldn't parse {0} to integer.", pieces[position]);
    }
    return *number;
}

// Pads but never cuts: 5 gives "05" and 125 stays "125".
std::string TwoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// Skips opening square brackets, then captures the first member's value with its quotes. An
// escaped character is taken as a unit, so \" does not end the value, and the possessive "*+"
// prevents backtracking over long texts. A first value that is a number, an object or an array
// does not match, and the caller then has to find it in another way.
std::optional<std::string> TryReadFirstStringMember(std::string_view json) {
    static const Regex firstMember{R"(^\s*(?:\[\s*)*\{\s*"(?:[^"\\]|\\.)*+"\s*:\s*("(?:[^"\\]|\\.)*+"))"};
    return JsonText::TryUnquote(firstMember.Match(json)[1]);
}

} // namespace

std::string Localize(std::string_view text) {
    // The local pointer holds the localizer for the length of the call, as the global one is weak.
    // With none set, the text comes back unchanged.
    const Ptr<ILocalizer> localizer = ILocalizer::GetDefault();
    return localizer ? localizer->GetLocalizedString(text) : std::string{text};
}

bool IsHTTP(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("ftp://");
}

bool IsFileProtocol(std::string_view text) {
    // The jar form addresses files inside an Android package.
    return text.starts_with(FileScheme) || text.starts_with("jar:file://");
}
bool IsAbsolutePath(std::string_view text) {
    return IsHTTP(text) || IsFileProtocol(text);
}

bool IsRemoteImage(std::string_view text) {
    static const Regex RemoteImageRegex{R"((http|ftp|https):\/\/[\w\-_]+(\.[\w\-_]+)+)"
                                        R"(([\w\-\.,@?^=%&amp;:/~\+#]*[\w\-\@?^=%&amp;/~\+#])?(.jpg|.png|.bmp))"};
    return text.starts_with(FileScheme) || RemoteImageRegex.IsMatch(text);
}

bool IsImageFile(std::string_view text) {
    return EndsWithAny(text, ImageExtensions);
}
bool IsAudioClip(std::string_view text) {
    return EndsWithAny(text, AudioExtensions);
}
bool IsVideoClip(std::string_view text) {
    return EndsWithAny(text, VideoExtensions);
}
bool IsMultimediaFile(std::string_view url) {
    return IsImageFile(url) || IsAudioClip(url) || IsVideoClip(url);
}
// Finds the extension anywhere, so unlike IsImageFile it accepts a name followed by a query or by
// more text.
bool ContainsImageFile(std::string_view text) {
    return ContainsAny(text, ImageExtensions);
}
bool ContainsVideoClip(std::string_view text) {
    return ContainsAny(text, VideoExtensions);
}

// Without a question mark the whole text is taken as the query, so "a=1&b=2" can be passed alone.
// The first parameter of that name wins. An absent name gives an empty string, while a name
// without "=" throws.
std::string GetURLParameter(std::string_view url, std::string_view name) {
    const std::size_t mark = url.find('?');
    const std::string_view query = mark == std::string_view::npos ? url : url.substr(mark + 1);
    for (const std::string& parameter : Text::Split(query, '&')) {
        const auto parts = Text::Split(parameter, '=');
        if (parts[0] != name) {
            continue;
        }
        if (parts.size() < 2) {
            throw FormatException("The URL parameter '{0}' has no value.", name);
        }
        return parts[1];
    }
    return {};
}

std::string GetUrlPrefix(std::string_view url) {
    if (url.empty()) {
        return {};
    }
    const Url parts = Url::Parse(url);
    // Keeps the path up to its last slash: "/a/b.png" leaves "/a/". If there is no slash, npos + 1
    // wraps to 0 and only the origin remains.
    return parts.GetOrigin() + parts.Path.substr(0, parts.Path.rfind('/') + 1);
}

// The extension is taken from the parsed path, so a query such as "?v=2" does not become part of
// it.
std::optional<std::string> GetFileExtensionFromUrl(std::string_view url) {
    const auto parts = IsHTTP(url) ? Url::TryParse(url) : std::nullopt;
    return parts ? std::optional{Path::GetExtension(parts->Path)} : std::nullopt;
}

bool IsUrlContainsFileExtension(std::string_view url, std::string_view extension) {
    // An empty extension is refused first, since it could equal that of a path without one. An
    // empty optional equals no text, so anything that is not a web URL gives false.
    return !extension.empty() && GetFileExtensionFromUrl(url) == extension;
}

// The code is the second piece between underscores: "sim_AB12_v3.xml" gives "AB12". Empty pieces
// are dropped, so doubled underscores do not shift the count. With fewer than two pieces the name
// comes back whole, extension included.
std::string GetSimulationCode(std::string_view documentName) {
    constexpr std::string_view extension = ".xml";
    std::string_view stem = documentName;
    if (Text::EndsWithIgnoreCase(stem, extension)) {
        stem.remove_suffix(extension.size());
    }
    const auto pieces = Text::Split(stem, '_', SplitOptions::RemoveEmpty);
    return pieces.size() >= 2 ? pieces[1] : std::string{documentName};
}

std::string GetDirectoryFromPath(std::string_view path, std::string_view separator) {
    const std::string directory =
        Text::Replace(Path::GetDirectoryName(StripFromStart(path, FileScheme)), "\\", separator);
    return IsFileProtocol(path) ? std::string{FileScheme} + directory : directory;
}

// Takes off one occurrence at most: "aab" without "a" is "ab".
std::string StripFromStart(std::string_view text, std::string_view key) {
    return std::string{text.substr(text.starts_with(key) ? key.size() : 0)};
}

std::string StripFromEnd(std::string_view text, std::string_view key) {
    return std::string{text.substr(0, text.size() - (text.ends_with(key) ? key.size() : 0))};
}

std::string TrimStart(std::string_view text, std::string_view prefix) {
    return StripFromStart(text, prefix);
}

std::string EnsureStartsWith(std::string_view text, std::string_view prefix) {
    return std::string{text.starts_with(prefix) ? "" : prefix}.append(text);
}

std::string EnsureEndsWith(std::string_view text, std::string_view suffix) {
    return std::string{text}.append(text.ends_with(suffix) ? "" : suffix);
}

std::string& ToLowerInvariant(std::string& builder) {
    return builder = Text::ToLower(builder);
}

std::string& AppendIndented(std::string& builder, std::string_view text, int count, char indent,
                            std::string_view lineEnd) {
    // A negative count would turn into a huge unsigned length and make the constructor throw, so
    // it is raised to 0.
    const std::string indentation(std::max(count, 0), indent);
    // Empty lines are indented too, and no line end is added after the last line. With two spaces,
    // "a\nb" becomes "  a\n  b".
    return builder +=
           Text::Join(lineEnd, Text::Split(text, lineEnd), [&](const std::string& line) { return indentation + line; });
}

// Looks for a backslash and an "n" written out in the text and puts a real line break there,
// whereas RemoveLinebreaks looks for real ones.
std::string ReplaceLinebreaks(std::string_view text) {
    return Text::Replace(text, "\\n", "\n");
}
std::string RemoveLinebreaks(std::string_view text) {
    return Text::Replace(text, "\n", " ");
}

// "\s" also matches line breaks, so blank lines collapse as well: "a\n\n  b" becomes "a\nb".
std::string RemoveWhiteSpaceAfterLinebreak(std::string_view text) {
    static const Regex WhitespaceAfterLnRegex{R"([\n\r]\s+)"};
    return WhitespaceAfterLnRegex.Replace(text, "\n");
}

std::string EscapeXMLCharacters(std::string_view text) {
    return ApplyEscapes(text, XmlEscapes);
}
std::string UnescapeXMLCharacters(std::string_view text) {
    return RevertEscapes(text, XmlEscapes);
}
std::string EscapeHTMLTags(std::string_view text) {
    return ApplyEscapes(text, ParagraphEscapes);
}
std::string UnescapeHTMLTags(std::string_view text) {
    return RevertEscapes(text, ParagraphEscapes);
}

bool IsNullOrWhiteSpace(const std::optional<std::string_view>& text) {
    return !text || Text::IsBlank(*text);
}

bool IsEmail(std::string_view text) {
    static const Regex EmailRegex{R"(^([\w-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([\w-]+\.)+)))"
                                  R"(([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)"};
    return EmailRegex.IsMatch(text);
}

bool IsGuid(std::string_view text) {
    static const Regex GuidRegex{"^[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$"};
    return GuidRegex.IsMatch(text);
}

bool IsGuidWithoutHyphens(std::string_view text) {
    static const Regex guid{"^[0-9A-Fa-f]{32}$"};
    return guid.IsMatch(text);
}

// Only plain numbered placeholders count; "{name}" and "{0:N2}" do not.
bool IsFormat(std::string_view text) {
    static const Regex placeholder{R"(\{[0-9]+\})"};
    return placeholder.IsMatch(text);
}

bool IsValidHex(std::string_view text) {
    return Number::TryParseHex(text).has_value();
}
// Compares UTF-8 bytes with UTF-16 units, which are equal in number only for pure ASCII. "é" takes
// 2 bytes but 1 unit, an emoji 4 bytes but 2 units.
bool ContainsMultibyteCharacters(std::string_view text) {
    return std::ssize(text) > Text::Utf16Length(text);
}

bool IsBoolean(std::string_view text) {
    static const Regex BoolRegex{"^true|false$", RegexOptions::IgnoreCase};
    return BoolRegex.IsMatch(text);
}

// An empty part is found before each unit and at the end, so "abc" gives 4. Otherwise matches do
// not overlap: "aaaa" holds "aa" twice.
int CountText(std::string_view text, std::string_view part) {
    return part.empty() ? Text::Utf16Length(text) + 1 : static_cast<int>(Text::Split(text, part).size()) - 1;
}

std::string ToTitleCase(std::string_view text) {
    return Text::ToTitleCase(Text::ToLower(text));
}

// Each capital after the first character gets its own space: "MyPage" gives "My Page", but
// "PDFFile" gives "P D F File".
std::string SpacesFromCamel(std::string_view text) {
    std::string result;
    for (const char32_t character : Text::ToCodePoints(text)) {
        if (!result.empty() && Text::IsUpper(character)) {
            result += ' ';
        }
        Text::AppendCodePoint(result, character);
    }
    return result;
}

std::string GetLongestWord(std::string_view text) {
    const auto words = Text::Split(text, ' ');
    // The first of equally long words wins. The longest is empty only if the text is empty or all
    // spaces, and then the text itself is returned.
    const std::string& longest = *std::ranges::max_element(words, {}, Text::Utf16Length);
    return longest.empty() ? std::string{text} : longest;
}

// Empty pieces are skipped, and a text without any other piece gives an empty optional rather than
// an empty list.
std::optional<std::vector<double>> SplitToListOfDouble(std::string_view text, std::string_view separator) {
    std::vector<double> numbers;
    for (const std::string& piece : Text::Split(text, separator, SplitOptions::RemoveEmpty)) {
        numbers.push_back(Number::ParseDouble(piece));
    }
    return numbers.empty() ? std::nullopt : std::optional{std::move(numbers)};
}

// Without the hour, minutes run past 59: 3725 seconds give "62:05", and with it "01:02:05".
std::string FormatTime(int seconds, bool showHour) {
    const int minutes = seconds / 60;
    const std::string front = showHour ? TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60) : TwoDigits(minutes);
    return front + ":" + TwoDigits(seconds % 60);
}

std::string Base64Encode(std::string_view text) {
    return Base64::Encode(text);
}
std::string Base64Decode(std::string_view text) {
    return Text::FromCodePoints(Text::ToCodePoints(Base64::Decode(text)));
}
std::optional<Regex> ToRegex(std::string_view pattern) {
    return Regex::TryCreate(pattern);
}

Value ToEnum(const Type& type, std::string_view text, bool ignoreCase) {
    const auto number = type.ParseEnum(text, ignoreCase);
    if (!number) {
        throw PlatformException("Cannot convert string \"{0}\" into enum \"{1}\". {2}", text, type.GetFullName(),
                                Format("Requested value '{0}' was not found.", text));
    }
    return Value::FromEnum(type, *number);
}

// The sign tells whether `other` is newer: 1 if it is, -1 if it is older, 0 if they are equal.
// Pieces compare as numbers, so "1.2" against "1.10" gives 1.
int CompareVersion(std::string_view current, std::string_view other) {
    const auto currentPieces = SplitVersion(current);
    const auto otherPieces = SplitVersion(other);
    for (std::size_t position = 0; position < std::max(currentPieces.size(), otherPieces.size()); ++position) {
        const int otherNumber = ReadVersionPiece(otherPieces, position);
        const int currentNumber = ReadVersionPiece(currentPieces, position);
        // Pieces after the first difference are not read, so an unreadable one there does not
        // throw.
        if (currentNumber != otherNumber) {
            return currentNumber < otherNumber ? 1 : -1;
        }
    }
    return 0;
}

std::string GetStrongVersion(std::string_view version) {
    auto pieces = SplitVersion(version.empty() ? "0" : version);
    pieces.resize(3, "0");
    return Text::Join(".", pieces);
}

bool IsJsonArray(std::string_view text) {
    return IsEnclosed(text, '[', ']');
}
bool IsJsonObject(std::string_view text) {
    return IsEnclosed(text, '{', '}');
}
bool IsValidJsonString(std::string_view text) {
    return IsJsonArray(text) || IsJsonObject(text);
}

std::string UnescapeJsonResult(std::string_view text) {
    // Only an object that was itself encoded as a JSON string starts this way, such as "{\"a\":1}"
    // with its outer quotes. Other texts pass through untouched.
    if (!text.starts_with(R"("{\")")) {
        return std::string{text};
    }
    // Decoded as JSON where it can be, so that escaped backslashes and quotes inside the object survive.
    if (auto decoded = JsonText::TryUnquote(text)) {
        return std::move(*decoded);
    }
    // For text that does not decode: every backslash goes, then one quote at each end.
    return StripFromEnd(StripFromStart(Text::Replace(text, "\\", ""), "\""), "\"");
}

std::string GetFirstJsonMemberValue(std::string_view text) {
    if (!IsValidJsonString(text) || !Contains(text, ':')) {
        return {};
    }
    // A text member is read whole, so that a message holding ":" or an escaped quote is not cut short.
    if (auto value = TryReadFirstStringMember(text)) {
        return std::move(*value);
    }
    // Index 1 exists: the text has a bracket at both ends and a colon between them, so there is a
    // piece on either side of it.
    const std::string piece = Text::Split(text, ':', SplitOptions::RemoveEmpty)[1];
    const auto runs = Text::Split(piece, '"');
    // Takes what stands between the first two quotes, if there is such a part. For {"a":["x"]} the
    // piece is ["x"]} and the result is x.
    return runs.size() >= 3 && !runs[1].empty() ? runs[1] : piece;
}

std::optional<std::vector<std::string>> GetJsonArrayStringValues(std::string_view text, bool removeQuotes) {
    if (!IsJsonArray(text)) {
        return std::nullopt;
    }
    // IsJsonArray trimmed only its own view, so the blanks must go here before the brackets are
    // cut off. It also ensures two separate brackets, which keeps size() - 2 from wrapping.
    text = Text::TrimView(text);
    auto values = Text::Split(text.substr(1, text.size() - 2), ',');
    for (std::string& value : values) {
        value = Text::Trim(value);
        if (removeQuotes) {
            std::erase(value, '"');
        }
    }
    return values;
}

std::string ToMD5Hash(std::string_view text) {
    return Digest::Md5(text);
}
std::string GetSha512String(std::string_view text) {
    return Digest::Sha512(text);
}

} // namespace Zemra::Zarar::Helpers::Extensions::StringExtensions
