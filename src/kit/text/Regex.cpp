/*
 * Runs regular expressions over UTF-8 text with PCRE2. A pattern is first rewritten so that its
 * word characters are spelled out, then compiled into a program that copies of a `Regex` share and
 * that stays unchanged after construction. A search fills match data of its own, from which the
 * groups are copied out in the program's group order, which may differ from PCRE2's numbering.
 * `Matches` repeats that search from the end of the last match, and `Replace` and `Split` walk its
 * results, copying the text between them by byte offsets.
 */
#include "kit/text/Regex.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

// Must stand before the include: it makes the plain `pcre2_` names mean the functions for 8-bit
// units, which is what UTF-8 in a `std::string` needs.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>

namespace Kit {
namespace {

std::string DescribeError(int code) {
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2_get_error_message(code, message.data(), message.size());
    return reinterpret_cast<const char*>(message.data());
}

// An empty view may hold a null pointer, so the library gets the address of an empty literal
// instead.
PCRE2_SPTR AsCodeUnits(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

// An option is set when adding it to `options` changes nothing; the enum has "|" but no "&". Of
// the flags that are set for every pattern, PCRE2_MATCH_INVALID_UTF lets a search go through
// malformed text instead of failing, and PCRE2_DUPNAMES lets several groups share a name, which
// `FindGroup` then has to choose between.
std::uint32_t ToCompileFlags(RegexOptions options) {
    const auto flagIf = [options](RegexOptions option, std::uint32_t flag) {
        return (options | option) == options ? flag : 0;
    };
    return PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DUPNAMES | PCRE2_ALT_BSUX | PCRE2_ALT_CIRCUMFLEX |
           flagIf(RegexOptions::IgnoreCase, PCRE2_CASELESS) | flagIf(RegexOptions::Multiline, PCRE2_MULTILINE) |
           flagIf(RegexOptions::Singleline, PCRE2_DOTALL) |
           flagIf(RegexOptions::IgnorePatternWhitespace, PCRE2_EXTENDED);
}

/// Letters, non-spacing marks, decimal digits and joining punctuation: what a word character is in the
/// patterns content writes. The library's own "\w" takes every number and no mark or joining punctuation but "_".
constexpr std::string_view WordCharacters = R"(\p{L}\p{Mn}\p{Nd}\p{Pc})";

/// Copies a class that opens at `index` up to its closing "]", spelling out "\w" in it. A "]" first in the
/// class stands for itself, and "[:alpha:]" is a named class inside it. Leaves `index` on the closing "]".
void CopyClass(std::string_view pattern, std::size_t& index, std::string& result) {
    result += pattern[index++];
    // The order matters: in "[^]a]" the "^" is taken first, and the "]" after it is then still the
    // first member, not the end of the class.
    for (const char opening : {'^', ']'}) {
        if (index < pattern.size() && pattern[index] == opening) {
            result += pattern[index++];
        }
    }
    for (; index < pattern.size() && pattern[index] != ']'; ++index) {
        const std::string_view rest = pattern.substr(index);
        if (rest.starts_with("\\w")) {
            result += WordCharacters;
            ++index;
        } else if (rest.starts_with('\\') && rest.size() > 1) {
            // The escaped character is taken along with its backslash, so that an escaped "]" does
            // not end the class.
            result += rest.substr(0, 2);
            ++index;
        } else if (rest.starts_with("[:") && rest.find(":]") != std::string_view::npos) {
            result += rest.substr(0, rest.find(":]") + 2);
            // Stops on the "]" of ":]", which the loop's own step then passes; otherwise it would
            // be taken for the end of the whole class.
            index += rest.find(":]") + 1;
            continue;
        } else {
            result += pattern[index];
            continue;
        }
        // In "[\w-.]" the hyphen stands for itself, but the library refuses it as a range.
        if (Text::Contains("wWdDsS", pattern[index]) && pattern.substr(index + 1).starts_with('-')) {
            // `index` is on the letter of the escape here and the hyphen is copied in the next
            // round, so "[\d-.]" becomes "[\d\-.]".
            result += '\\';
        }
    }
    // A class that is never closed ends with the pattern. Nothing is added for it, so the compiler
    // sees it unclosed and reports the error.
    if (index < pattern.size()) {
        result += pattern[index];
    }
}

/// Brings a pattern to the library's dialect: "\w" and "\W" take the word characters above.
std::string ToLibraryDialect(std::string_view pattern) {
    std::string result;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const std::string_view rest = pattern.substr(index);
        if (rest.starts_with('[')) {
            CopyClass(pattern, index, result);
        } else if (rest.starts_with("\\w") || rest.starts_with("\\W")) {
            // Outside a class the word characters need brackets of their own, so "\w+" becomes
            // "[\p{L}\p{Mn}\p{Nd}\p{Pc}]+".
            result += std::string(rest[1] == 'w' ? "[" : "[^") + std::string(WordCharacters) + "]";
            ++index;
        } else if (rest.starts_with('\\') && rest.size() > 1) {
            // Taking both characters keeps "\[" from opening a class, and keeps the second
            // backslash of "\\w" from being read as the start of "\w".
            result += rest.substr(0, 2);
            ++index;
        } else {
            result += pattern[index];
        }
    }
    return result;
}

// A reference of digits alone is an index into `Groups`, and gives null when it does not parse or
// lies past the end. Among groups that share a name, the last one that took part wins, or the
// first one if none did. An empty name finds nothing, as unnamed groups are passed over.
const RegexGroup* FindGroup(const RegexMatch& match, std::string_view nameOrNumber) {
    if (!nameOrNumber.empty() && std::ranges::all_of(nameOrNumber, Text::IsAsciiDigit)) {
        const auto number = Number::TryParseInt(nameOrNumber);
        return number && *number < std::ssize(match.Groups) ? &match.Groups[*number] : nullptr;
    }
    const RegexGroup* found = nullptr;
    for (const RegexGroup& group : match.Groups) {
        if (!group.Name.empty() && group.Name == nameOrNumber && (!found || group.Success)) {
            found = &group;
        }
    }
    return found;
}

/// Reads what follows a "$". Gives none, and takes nothing, unless it is a substitution.
std::optional<std::string> TakeSubstitution(const RegexMatch& match, std::string_view& rest) {
    if (rest.starts_with('$') || rest.starts_with('&')) {
        const std::string text = rest.front() == '$' ? "$" : match.Value;
        rest.remove_prefix(1);
        return text;
    }
    const bool isBraced = rest.starts_with('{') && Text::Contains(rest, '}');
    // Without braces all the digits that follow are taken: with a single group, "$12" does not
    // fall back to "$1" but finds no group and stays as written.
    const std::string_view reference =
        isBraced ? rest.substr(1, rest.find('}') - 1) : rest.substr(0, rest.find_first_not_of("0123456789"));
    const RegexGroup* group = FindGroup(match, reference);
    if (!group) {
        return std::nullopt;
    }
    // Only now is the reference consumed, with 2 more for the braces: "{name}" takes 4 + 2
    // characters.
    rest.remove_prefix(reference.size() + (isBraced ? 2 : 0));
    return group->Value;
}

// What the `Group` lookups refer to when they find nothing, so that they can return a reference in
// every case.
const RegexGroup NoGroup;

} // namespace

class Regex::Program {
public:
    using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

    Program(std::string_view pattern, RegexOptions options) : Pattern(pattern) {
        // The rewritten text is needed only while compiling; `Pattern` keeps the caller's own for
        // `GetPattern` and for error messages.
        const std::string source = ToLibraryDialect(pattern);
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        _code.reset(
            pcre2_compile(AsCodeUnits(source), source.size(), ToCompileFlags(options), &error, &errorOffset, nullptr));
        if (!_code) {
            throw ArgumentException("Invalid pattern '{0}': {1}.", pattern, DescribeError(error));
        }
        // The result is not checked, because `pcre2_match` falls back to interpreting the pattern
        // where no machine code could be made.
        pcre2_jit_compile(_code.get(), PCRE2_JIT_COMPLETE);
        ListGroups();
    }

    /// Null when there is no match.
    MatchData Search(std::string_view text, std::size_t start) const {
        // Made anew for each search, since matching writes to it; that is what lets several
        // threads search with one program.
        MatchData data{pcre2_match_data_create_from_pattern(_code.get(), nullptr), pcre2_match_data_free};
        const auto run = [&](std::uint32_t flags) {
            // The whole text is passed along with `start`, not just the rest of it, so lookbehinds
            // and anchors still see what lies before.
            return pcre2_match(_code.get(), AsCodeUnits(text), text.size(), start, flags, data.get(), nullptr);
        };
        int result = run(0);
        if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
            // The machine code has a small fixed stack by default. The interpreter does not use
            // that stack, so the search is run again without the machine code before it counts as
            // failed.
            result = run(PCRE2_NO_JIT);
        }
        if (result == PCRE2_ERROR_NOMATCH) {
            data.reset();
        } else if (result < 0) {
            throw InvalidOperationException("Could not match pattern '{0}': {1}.", Pattern, DescribeError(result));
        }
        return data;
    }

    RegexMatch Match(std::string_view text, std::size_t start) const {
        RegexMatch match;
        // A start past the end is simply no match, where the library would report a bad offset.
        // `Matches` relies on this to finish.
        const MatchData data = start <= text.size() ? Search(text, start) : MatchData{nullptr, nullptr};
        if (!data) {
            return match;
        }
        // The library gives two byte offsets for each of its group numbers: those of group 1 are
        // at 2 and 3. If they are 2 and 4 in "ab12", the group's value is "12".
        const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data.get());
        for (const auto& [slot, name] : _groups) {
            const PCRE2_SIZE begin = bounds[2 * slot];
            const PCRE2_SIZE end = bounds[2 * slot + 1];
            match.Groups.push_back(begin == PCRE2_UNSET
                                       ? RegexGroup{false, 0, "", name}
                                       : RegexGroup{true, begin, std::string{text.substr(begin, end - begin)}, name});
        }
        // Copies group 0 into the match's own base part, so that the match itself reads as the
        // whole match. It is at the front because it has no name and the ordering of the groups is
        // stable.
        static_cast<RegexGroup&>(match) = match.Groups.front();
        return match;
    }

    const std::string Pattern;

private:
    struct GroupSlot {
        std::size_t Slot;
        std::string Name;
    };

    // `T` must be exactly the type that the library writes for `what`, as it stores through an
    // untyped pointer.
    template <typename T>
    T GetInfo(std::uint32_t what) const {
        T info{};
        pcre2_pattern_info(_code.get(), what, &info);
        return info;
    }

    void ListGroups() {
        // The capture count leaves out group 0, hence "<=".
        for (std::size_t slot = 0; slot <= GetInfo<std::uint32_t>(PCRE2_INFO_CAPTURECOUNT); ++slot) {
            _groups.push_back({slot, ""});
        }
        // Each entry of the name table is a big-endian group number followed by the name.
        const auto* entry = GetInfo<PCRE2_SPTR>(PCRE2_INFO_NAMETABLE);
        for (auto count = GetInfo<std::uint32_t>(PCRE2_INFO_NAMECOUNT); count > 0; --count) {
            // Uses the group number as an index, so the names must be filled in before the groups
            // are reordered. Bytes 1 and 2 give 1 * 256 + 2 = 258.
            _groups[entry[0] << 8 | entry[1]].Name = reinterpret_cast<const char*>(entry + 2);
            entry += GetInfo<std::uint32_t>(PCRE2_INFO_NAMEENTRYSIZE);
        }
        // Moves named groups behind the unnamed ones, each kind keeping its order. For
        // "(?<a>x)(y)" the slots become 0, 2, 1, so "$1" gives "y" and "$2" gives "x".
        std::ranges::stable_partition(_groups, [](const GroupSlot& group) { return group.Name.empty(); });
    }

    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> _code{nullptr, pcre2_code_free};
    std::vector<GroupSlot> _groups;
};

// The reference is valid as long as the match, unless it is to the shared empty group; a negative
// number gives that one too.
const RegexGroup& RegexMatch::Group(int number) const {
    return number >= 0 && number < std::ssize(Groups) ? Groups[number] : NoGroup;
}

const RegexGroup& RegexMatch::Group(std::string_view name) const {
    const RegexGroup* group = FindGroup(*this, name);
    return group ? *group : NoGroup;
}

// Goes through the replacement once, so a "$" in a captured text is not expanded again. A "$" that
// starts no substitution stays as it is.
std::string RegexMatch::Expand(std::string_view replacement) const {
    std::string result;
    while (!replacement.empty()) {
        const char character = replacement.front();
        replacement.remove_prefix(1);
        if (character == '$') {
            result += TakeSubstitution(*this, replacement).value_or("$");
        } else {
            result += character;
        }
    }
    return result;
}

Regex::Regex(std::string_view pattern, RegexOptions options) : _program(std::make_shared<Program>(pattern, options)) {}

// Turns only `ArgumentException`, which the program throws for a pattern that does not compile,
// into an empty result; other exceptions pass through.
std::optional<Regex> Regex::TryCreate(std::string_view pattern, RegexOptions options) {
    try {
        return Regex{pattern, options};
    } catch (const ArgumentException&) {
        return std::nullopt;
    }
}

std::string Regex::Escape(std::string_view text) {
    std::string result;
    for (const char character : text) {
        if (Text::Contains("\\*+?|{[()^$.# \t\n\r\f", character)) {
            result += '\\';
        }
        result += character;
    }
    return result;
}

const std::string& Regex::GetPattern() const {
    return _program->Pattern;
}

bool Regex::IsMatch(std::string_view text) const {
    return _program->Search(text, 0) != nullptr;
}

RegexMatch Regex::Match(std::string_view text, std::size_t start) const {
    return _program->Match(text, start);
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    std::size_t start = 0;
    while (RegexMatch match = Match(text, start)) {
        // An empty match ends where it began, so the next start has to be moved on or the same
        // match would be found forever. It moves by a whole code point, to stay off the middle of
        // a character, and at the end of the text by one past it, which ends the loop. "x*" on
        // "ab" thus matches at 0, 1 and 2.
        start = match.End();
        if (match.Value.empty() && start == text.size()) {
            ++start;
        } else if (match.Value.empty()) {
            Text::NextCodePoint(text, start);
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement, int count) const {
    return Replace(text, [replacement](const RegexMatch& match) { return match.Expand(replacement); }, count);
}

std::string Regex::Replace(std::string_view text, const Evaluator& evaluator, int count) const {
    std::string result;
    std::size_t copied = 0;
    for (const RegexMatch& match : Matches(text)) {
        // Zero stops before the first match and leaves the text as it was; the default of -1 only
        // counts further down, so all matches are replaced.
        if (count-- == 0) {
            break;
        }
        result += text.substr(copied, match.Index - copied);
        result += evaluator(match);
        copied = match.End();
    }
    result += text.substr(copied);
    return result;
}

// A match at the very start or end gives an empty piece there, and a text without matches comes
// back as one piece. Groups that took no part add nothing. Splitting "a1b" by "(\d)" gives "a",
// "1", "b".
std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> pieces;
    std::size_t copied = 0;
    for (const RegexMatch& match : Matches(text)) {
        pieces.emplace_back(text.substr(copied, match.Index - copied));
        for (std::size_t number = 1; number < match.Groups.size(); ++number) {
            if (match.Groups[number].Success) {
                pieces.push_back(match.Groups[number].Value);
            }
        }
        copied = match.End();
    }
    pieces.emplace_back(text.substr(copied));
    return pieces;
}

} // namespace Kit
