/*
 * Rewrites the text nodes of an XML fragment by one table of replacements, read forwards to escape
 * and backwards to unescape. Both directions share the parsing, the walk over the nodes and the
 * error report, and differ only in the function applied to each text node.
 */
#include "localization/loading/service/EscapeSymbolUtility.h"

#include "foundation/Exceptions.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::EscapeSymbolUtility {

namespace {

// Rows apply from top to bottom, each to the result of the one before. The row for two backslashes
// and an n must precede the row for one, which would otherwise match inside it and leave a stray
// backslash.
constexpr struct {
    std::string_view Sequence;
    std::string_view Escaped;
} Replacements[] = {
    {"{", "[{"},
    {"}", "}]"},
    {"\n", "[linebreak2]"},
    {"\"", "[quote2]"},
    {R"(\\n)", "[linebreak]"},
    {R"(\n)", "[linebreak3]"},
    {R"(\")", "[quote3]"},
};
constexpr int QuotedLength = 20;

void EscapeNode(XmlText& text) {
    // Tested before the replacements, since a lone line break would no longer be blank once it had
    // become "[linebreak2]".
    if (text.GetKind() == XmlNodeKind::Text && text.Value.find_first_not_of(" \t\r\n") == std::string::npos) {
        text.Remove();
        return;
    }
    for (const auto& [sequence, escaped] : Replacements) {
        text.Value = Text::Replace(text.Value, sequence, escaped);
    }
}

// "[{0}]" becomes "{0}]" by the first row and "{0}" by the second.
void UnescapeNode(XmlText& text) {
    for (const auto& [sequence, escaped] : Replacements) {
        text.Value = Text::Replace(text.Value, escaped, sequence);
    }
}

std::string RewriteTextNodes(std::string_view text, std::string_view verb, void (*rewrite)(XmlText&)) {
    try {
        // The added root lets a fragment such as "a<b>c</b>" parse as one document; joining only
        // the root's children leaves it out again.
        const XmlDocument document = XmlDocument::Parse("<p>" + std::string(text) + "</p>");
        document.GetRoot().ForEachElement([&](const XmlElement& element) {
            for (const XmlNodePtr& node : element.GetNodes()) {
                if (node->IsText()) {
                    rewrite(*node->AsText());
                }
            }
        });
        return Text::Join("", document.GetRoot().GetNodes(), [](const XmlNodePtr& node) { return node->ToString(); });
    } catch (const std::exception&) {
        throw PlatformException(Format("Unable to {0} text [{1}].", verb, Text::Utf16Truncate(text, QuotedLength)),
                                std::current_exception());
    }
}

} // namespace

std::string Escape(std::string_view text) {
    return RewriteTextNodes(text, "Escape", EscapeNode);
}

std::string Unescape(std::string_view text) {
    return RewriteTextNodes(text, "Unescape", UnescapeNode);
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::EscapeSymbolUtility
