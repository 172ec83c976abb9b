#include "engine/document/UrlSecurity.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <cstring>
#include <optional>

// The exemptions work line by line, and a document may be a single line of megabytes. They are therefore found by
// scanning: as regular expressions they would backtrack over the whole line for each candidate.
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

/// A text out of which spans are cut in several passes, in place, and which still knows where its characters came
/// from.
class ShortenedText {
public:
    explicit ShortenedText(std::string text) : _text(std::move(text)) {}

    std::string_view Get() const { return _text; }

    /// The spans are in order, and do not overlap. What is kept moves towards the front: a document of megabytes is
    /// not copied again for each pass.
    void Cut(std::vector<Span> spans) {
        if (spans.empty()) {
            return;
        }
        size_t kept = spans.front().Begin;
        for (size_t index = 0; index < spans.size(); ++index) {
            const size_t from = spans[index].End;
            const size_t to = index + 1 < spans.size() ? spans[index + 1].Begin : _text.size();
            std::memmove(_text.data() + kept, _text.data() + from, to - from);
            kept += to - from;
        }
        _text.resize(kept);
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
    std::string _text;
    std::vector<std::vector<Span>> _passes;
};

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
    const std::string_view rest = text.substr(position, EndOfLine(text, position) - position);
    return std::ranges::any_of(domains.Get(), [&](const Regex& domain) { return domain.IsMatch(rest); });
}

/// Where the value of the last "url" attribute in `line` begins, unless a trusted domain follows it.
size_t FindUntrustedUrl(std::string_view text, Span line, DomainPatterns& domains) {
    constexpr std::string_view Name = "url";
    std::string_view unsearched = text.substr(line.Begin, line.End - line.Begin);
    for (size_t name = unsearched.rfind(Name); name != None; name = unsearched.rfind(Name)) {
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
    for (size_t start = text.find(Tag); start != None;) {
        size_t end = EndOfLine(text, start);
        if (const size_t url = FindUntrustedUrl(text, {start + Tag.size(), end}, domains); url != None) {
            end = EndOfLine(text, url);
            spans.push_back({start, end});
        }
        start = text.find(Tag, end);
    }
    return spans;
}

/// Each up to the last escaped quote of its line, unless a trusted domain follows that.
std::vector<Span> FindEscapedLinks(std::string_view text, DomainPatterns& domains) {
    constexpr std::string_view Anchor = "a href";
    std::vector<Span> spans;
    size_t settledUpTo = 0;
    for (size_t start = text.find(Anchor); start != None; start = text.find(Anchor, start + 1)) {
        const size_t quote = SkipWhiteSpace(text, SkipEqualsSign(text, start + Anchor.size()));
        if (quote < settledUpTo || !text.substr(quote).starts_with(EscapedQuote)) {
            continue;
        }
        const size_t target = quote + EscapedQuote.size();
        settledUpTo = EndOfLine(text, target);
        const size_t lastQuote = text.substr(target, settledUpTo - target).rfind(EscapedQuote);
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
    for (size_t start = text.find(opening); start != None; start = text.find(opening, spans.back().End)) {
        const size_t end = text.find(closing, start + opening.size());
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
    ShortenedText text(Text::ToLower(modelXml));
    text.Cut(FindOutwardOpenUrlActions(text.Get(), domains));
    text.Cut(FindEscapedLinks(text.Get(), domains));
    text.Cut(FindEnclosed(text.Get(), "<!--", "-->"));
    text.Cut(FindEnclosed(text.Get(), R"(xmlns:xsi="http://www.w3.org/2001/xmlschema-instance")"));
    text.Cut(FindEnclosed(text.Get(), R"(xmlns:xsd="http://www.w3.org/2001/xmlschema")"));

    if (const size_t position = text.Get().find("http://"); position != None && position > 0) {
        // The line is that of the author's own text, whatever its line ends and whatever the exemptions cut out.
        // A document that fails is lowered again: that is rare, and the check keeps one copy of it on the way.
        const std::string lowerCase = Text::ToLower(modelXml);
        const auto before = std::string_view(lowerCase).substr(0, text.ToOriginalPosition(position));
        throw Exception("Unexpected usage of 'http://' in Engine xml file at line {0}",
                        static_cast<int>(std::ranges::count(before, '\n')) + 1);
    }
}

} // namespace Zemra::Zarar::Core::EngineDocument
