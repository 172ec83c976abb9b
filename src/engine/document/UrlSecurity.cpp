#include "engine/document/UrlSecurity.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <optional>

// The exemptions work line by line, and a document may be a single line of megabytes. They are therefore found by
// scanning: as regular expressions they would backtrack over the whole line for each candidate. The check ignores
// the letter case, and reads the document where it lies: every word it looks for is lower-case ASCII, and no other
// character of a text turns into such a letter when the text is lowered (the Kelvin sign, which becomes a "k", meets
// no "k" in these words), so that a word matches the original where it would match its lowered copy.
namespace Zemra::Zarar::Core::EngineDocument {

namespace {

constexpr size_t None = std::string_view::npos;
constexpr std::string_view EscapedQuote = "&quot;";

struct TrustSettings {
    std::vector<std::string> Domains{"quintor.example", "content-storage.example"};
};

struct Span {
    size_t Begin;
    size_t End;
};

/// A text out of which spans are cut in several passes, and which still knows where its characters came from.
class ShortenedText {
public:
    explicit ShortenedText(std::string_view original) : _text(original) {}

    std::string_view Get() const { return _text; }

    /// The spans are in order, and do not overlap.
    void Cut(std::vector<Span> spans) {
        if (spans.empty()) {
            return;
        }
        std::string rest;
        size_t position = 0;
        for (const Span span : spans) {
            rest += _text.substr(position, span.Begin - position);
            position = span.End;
        }
        rest += _text.substr(position);
        _storage = std::move(rest);
        _text = _storage;
        _passes.push_back(std::move(spans));
    }

    size_t ToOriginalPosition(size_t position) const {
        for (auto pass = _passes.rbegin(); pass != _passes.rend(); ++pass) {
            for (const Span span : *pass) {
                position += span.Begin <= position ? span.End - span.Begin : 0;
            }
        }
        return position;
    }

private:
    std::string_view _text;
    std::string _storage;
    std::vector<std::vector<Span>> _passes;
};

char LowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

/// Whether the lower-case `word` stands at `position`, in any case.
bool IsAt(std::string_view text, size_t position, std::string_view word) {
    if (position > text.size() || text.size() - position < word.size()) {
        return false;
    }
    for (size_t index = 0; index < word.size(); ++index) {
        if (LowerAscii(text[position + index]) != word[index]) {
            return false;
        }
    }
    return true;
}

/// The first place at or after `from` where the lower-case `word` stands, in any case. Candidates are found by the
/// word's first character that has no case, which the whole text is searched for at once.
size_t Find(std::string_view text, std::string_view word, size_t from = 0) {
    if (word.empty()) {
        return from <= text.size() ? from : None;
    }
    const size_t anchor =
        std::ranges::find_if(word, [](char character) { return character < 'a' || character > 'z'; }) - word.begin();
    if (anchor == word.size()) {
        for (size_t position = from; position < text.size(); ++position) {
            if (IsAt(text, position, word)) {
                return position;
            }
        }
        return None;
    }
    for (size_t at = text.find(word[anchor], from + anchor); at != None; at = text.find(word[anchor], at + 1)) {
        if (IsAt(text, at - anchor, word)) {
            return at - anchor;
        }
    }
    return None;
}

/// The last place where the lower-case `word` stands, in any case.
size_t FindLast(std::string_view text, std::string_view word) {
    for (size_t position = text.size() >= word.size() ? text.size() - word.size() + 1 : 0; position-- > 0;) {
        if (IsAt(text, position, word)) {
            return position;
        }
    }
    return None;
}

size_t EndOfLine(std::string_view text, size_t position) {
    return std::min(text.find('\n', position), text.size());
}

size_t SkipWhiteSpace(std::string_view text, size_t position) {
    return std::min(text.find_first_not_of(" \t\r\n\f\v", position), text.size());
}

/// The position after the "=" that follows an attribute's name, if one does.
size_t SkipEqualsSign(std::string_view text, size_t endOfName) {
    const size_t sign = SkipWhiteSpace(text, endOfName);
    return text.substr(sign).starts_with('=') ? sign + 1 : None;
}

/// The trusted domains as patterns, compiled when a line first needs them: most documents have no link to check.
class DomainPatterns {
public:
    const std::vector<Regex>& Get() {
        if (!_patterns) {
            _patterns.emplace(TrustedDomains().begin(), TrustedDomains().end());
        }
        return *_patterns;
    }

private:
    std::optional<std::vector<Regex>> _patterns;
};

bool IsTrustedDomainInRestOfLine(std::string_view text, size_t position, DomainPatterns& domains) {
    const std::string rest = Text::ToLower(text.substr(position, EndOfLine(text, position) - position));
    return std::ranges::any_of(domains.Get(), [&](const Regex& domain) { return domain.IsMatch(rest); });
}

/// Where the value of the last "url" attribute in `line` begins, unless a trusted domain follows it.
size_t FindUntrustedUrl(std::string_view text, Span line, DomainPatterns& domains) {
    constexpr std::string_view Name = "url";
    std::string_view unsearched = text.substr(line.Begin, line.End - line.Begin);
    for (size_t name = FindLast(unsearched, Name); name != None; name = FindLast(unsearched, Name)) {
        unsearched = unsearched.substr(0, name);
        const size_t value = SkipEqualsSign(text, line.Begin + name + Name.size());
        if (value == None) {
            continue;
        }
        if (!IsTrustedDomainInRestOfLine(text, value, domains)) {
            return value;
        }
        if (value <= line.End) {
            break; // That domain follows the earlier attributes too.
        }
    }
    return None;
}

/// Each from the element's start to the end of its line.
std::vector<Span> FindOutwardOpenUrlActions(std::string_view text, DomainPatterns& domains) {
    constexpr std::string_view Tag = "<openurl";
    std::vector<Span> spans;
    for (size_t start = Find(text, Tag); start != None;) {
        size_t end = EndOfLine(text, start);
        if (const size_t url = FindUntrustedUrl(text, {start + Tag.size(), end}, domains); url != None) {
            end = EndOfLine(text, url);
            spans.push_back({start, end});
        }
        start = Find(text, Tag, end);
    }
    return spans;
}

/// Each up to the last escaped quote of its line, unless a trusted domain follows that.
std::vector<Span> FindEscapedLinks(std::string_view text, DomainPatterns& domains) {
    constexpr std::string_view Anchor = "a href";
    std::vector<Span> spans;
    size_t settledUpTo = 0;
    for (size_t start = Find(text, Anchor); start != None; start = Find(text, Anchor, start + 1)) {
        const size_t quote = SkipWhiteSpace(text, SkipEqualsSign(text, start + Anchor.size()));
        if (quote < settledUpTo || !IsAt(text, quote, EscapedQuote)) {
            continue;
        }
        const size_t target = quote + EscapedQuote.size();
        settledUpTo = EndOfLine(text, target);
        const size_t lastQuote = FindLast(text.substr(target, settledUpTo - target), EscapedQuote);
        if (lastQuote != None && !IsTrustedDomainInRestOfLine(text, target + lastQuote, domains)) {
            spans.push_back({start, target + lastQuote + EscapedQuote.size()});
            start = spans.back().End - 1;
        }
    }
    return spans;
}

/// Without `closing`, the occurrences of `opening` alone.
std::vector<Span> FindEnclosed(std::string_view text, std::string_view opening, std::string_view closing = {}) {
    std::vector<Span> spans;
    for (size_t start = Find(text, opening); start != None; start = Find(text, opening, spans.back().End)) {
        const size_t end = Find(text, closing, start + opening.size());
        if (end == None) {
            break;
        }
        spans.push_back({start, end + closing.size()});
    }
    return spans;
}

} // namespace

std::vector<std::string>& TrustedDomains() {
    return Global<TrustSettings>().Domains;
}

void CheckUrlsSecurity(std::string_view modelXml) {
    DomainPatterns domains;
    ShortenedText text(modelXml);
    text.Cut(FindOutwardOpenUrlActions(text.Get(), domains));
    text.Cut(FindEscapedLinks(text.Get(), domains));
    text.Cut(FindEnclosed(text.Get(), "<!--", "-->"));
    text.Cut(FindEnclosed(text.Get(), R"(xmlns:xsi="http://www.w3.org/2001/xmlschema-instance")"));
    text.Cut(FindEnclosed(text.Get(), R"(xmlns:xsd="http://www.w3.org/2001/xmlschema")"));

    if (const size_t position = Find(text.Get(), "http://"); position != None && position > 0) {
        // The line is that of the author's own text, whatever its line ends and whatever the exemptions cut out.
        const auto before = modelXml.substr(0, text.ToOriginalPosition(position));
        throw Exception("Unexpected usage of 'http://' in Engine xml file at line {0}",
                        static_cast<int>(std::ranges::count(before, '\n')) + 1);
    }
}

} // namespace Zemra::Zarar::Core::EngineDocument
