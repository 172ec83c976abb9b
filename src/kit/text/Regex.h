#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kit {

enum class RegexOptions {
    None = 0,
    IgnoreCase = 1,
    /// "^" and "$" also match at line ends.
    Multiline = 2,
    /// "." also matches a line feed.
    Singleline = 4,
    IgnorePatternWhitespace = 8,
};

constexpr RegexOptions operator|(RegexOptions left, RegexOptions right) {
    return static_cast<RegexOptions>(static_cast<int>(left) | static_cast<int>(right));
}

/// What one group of a pattern captured. Offsets are bytes.
struct RegexGroup {
    bool Success = false;
    std::size_t Index = 0;
    std::string Value;
    std::string Name;

    std::size_t End() const { return Index + Value.size(); }
};

/// The outcome of a search: the whole match, and its groups by number or name. A group that does not
/// exist or took no part reads as unsuccessful and empty.
struct RegexMatch : RegexGroup {
    /// Group 0 is the whole match; named groups are numbered after the unnamed ones.
    std::vector<RegexGroup> Groups;

    explicit operator bool() const { return Success; }

    const RegexGroup& Group(int number) const;
    const RegexGroup& Group(std::string_view name) const;

    /// The text of a group.
    const std::string& operator[](int number) const { return Group(number).Value; }
    const std::string& operator[](const char* name) const { return Group(name).Value; }

    /// Fills "$1", "${name}", "$&" and "$$" in a replacement text.
    std::string Expand(std::string_view replacement) const;
};

/// A compiled Perl-style regular expression over UTF-8 text, with Unicode character classes. It is
/// cheap to copy and may be used from several threads; keep a fixed pattern in a `static const`.
class Regex {
public:
    using Evaluator = std::function<std::string(const RegexMatch&)>;

    /// Throws `ArgumentException` for an invalid pattern.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    static std::optional<Regex> TryCreate(std::string_view pattern, RegexOptions options = RegexOptions::None);

    /// The pattern that matches exactly the given text.
    static std::string Escape(std::string_view text);

    const std::string& GetPattern() const;

    bool IsMatch(std::string_view text) const;
    RegexMatch Match(std::string_view text, std::size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// Replaces the first `count` matches, or all of them.
    std::string Replace(std::string_view text, std::string_view replacement, int count = -1) const;
    std::string Replace(std::string_view text, const Evaluator& evaluator, int count = -1) const;

    /// The texts between the matches, with what the groups of each match captured among them.
    std::vector<std::string> Split(std::string_view text) const;

private:
    class Program;

    std::shared_ptr<const Program> _program;
};

} // namespace Kit
