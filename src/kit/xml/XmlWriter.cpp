/*
 * Appends XML text to a string, walking a tree of nodes depth first. One path writes the tree
 * exactly as it stands; the other puts nodes on lines of their own, and falls back to the first
 * wherever added white space would alter an element's text. For a whole document, the root's text
 * is then set between the declaration and prolog and the epilog. Text and attribute values go
 * through one escaping routine, which is also offered on its own to callers that build XML without
 * a tree.
 */
#include "kit/xml/XmlWriter.h"

#include "kit/xml/XmlDocument.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kit {
namespace {

enum class Place { Text, Attribute };

/// What to write in place of a character, or null when it stands for itself.
constexpr const char* EscapeOf(char c, Place place) {
    const bool inAttribute = place == Place::Attribute;
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    // A parser turns a bare carriage return into a line feed, so only a character reference brings
    // it back.
    case '\r':
        return "&#xD;";
    case '"':
        return inAttribute ? "&quot;" : nullptr;
    // Line feeds and tabs in an attribute value are read back as spaces unless written as
    // references; in text they survive.
    case '\n':
        return inAttribute ? "&#xA;" : nullptr;
    case '\t':
        return inAttribute ? "&#x9;" : nullptr;
    default:
        // The other control characters cannot stand in XML 1.0 even as references, so each is lost
        // to the replacement character. The cast keeps bytes from 0x80 up, parts of UTF-8
        // sequences, from counting as negative and being replaced too.
        return static_cast<unsigned char>(c) < ' ' ? "\uFFFD" : nullptr;
    }
}

/// Which bytes `EscapeOf` replaces, in each place: a save writes some hundred thousand of them, nearly all as they are.
struct EscapedBytes {
    constexpr EscapedBytes() {
        for (int c = 0; c < 256; ++c) {
            InText[c] = EscapeOf(static_cast<char>(c), Place::Text) != nullptr;
            InAttribute[c] = EscapeOf(static_cast<char>(c), Place::Attribute) != nullptr;
        }
    }

    std::array<bool, 256> InText{};
    std::array<bool, 256> InAttribute{};
};

/// Where the first byte at or after `from` stands that `isEscaped` marks, or the text's end. A save's texts are long
/// runs of letters with an escape here and there, so sixteen bytes are looked at together for any that may be one,
/// the controls and the marks of markup, and only those are read in the table.
size_t FindEscaped(std::string_view text, size_t from, const std::array<bool, 256>& isEscaped) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(' ' - 1);
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i greater = _mm_set1_epi8('>');
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // SSE2 has no unsigned "less than", so a byte is a control when its minimum with 31 is
        // itself: 9 stays 9 and matches, while 'A' (65) becomes 31 and does not.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_cmpeq_epi8(bytes, quote)),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, greater)));
        // Bit n of the mask stands for byte i + n, and each step clears the lowest set bit: 10100
        // in binary gives bytes 2 and 4. The table still decides, since a quote or a line feed is
        // marked here but stays as it is in text.
        for (auto mayBe = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, marks))); mayBe != 0;
             mayBe &= mayBe - 1) {
            const size_t at = i + std::countr_zero(mayBe);
            if (isEscaped[static_cast<unsigned char>(text[at])]) {
                return at;
            }
        }
    }
#endif
    // Reads the last bytes, fewer than sixteen, or the whole text where SSE2 is not available.
    for (; i < text.size(); ++i) {
        if (isEscaped[static_cast<unsigned char>(text[i])]) {
            return i;
        }
    }
    return text.size();
}

void AppendEscaped(std::string& out, std::string_view text, Place place) {
    static constexpr EscapedBytes Escaped;
    const std::array<bool, 256>& isEscaped = place == Place::Attribute ? Escaped.InAttribute : Escaped.InText;
    size_t written = 0;
    // Copies the stretch before each escaped byte in one go. For a<b, i is 1, so "a" and the
    // escape are appended and written becomes 2; the next search returns the length, 3, and "b"
    // follows after the loop. EscapeOf is not null here, because the table was built from it.
    for (size_t i = FindEscaped(text, 0, isEscaped); i < text.size(); i = FindEscaped(text, written, isEscaped)) {
        out.append(text.substr(written, i - written)).append(EscapeOf(text[i], place));
        written = i + 1;
    }
    out.append(text.substr(written));
}

void AppendCData(std::string& out, std::string_view text) {
    out += "<![CDATA[";
    // A section cannot hold its own end mark, so the mark is split over two sections: a]]>b leaves
    // a]] in the first and >b in the second. Read back, the adjoining sections give the same text.
    for (size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>")) {
        out.append(text.substr(0, end + 2)).append("]]><![CDATA[");
        text.remove_prefix(end + 2);
    }
    out.append(text).append("]]>");
}

void AppendComment(std::string& out, std::string_view text) {
    out += "<!--";
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A comment may neither contain two hyphens in a row nor end in one, so a space is put
        // after such a hyphen: a--b is written as a- -b. The added spaces stay in the comment when
        // it is read back.
        const bool wouldEndComment = text[i] == '-' && (i + 1 == text.size() || text[i + 1] == '-');
        if (wouldEndComment) {
            out += ' ';
        }
    }
    out += "-->";
}

void AppendStartTag(std::string& out, const XmlElement& element) {
    out.append("<").append(element.GetName());
    for (const XmlAttribute& attribute : element.GetAttributes()) {
        out.append(" ").append(attribute.Name).append("=\"");
        AppendEscaped(out, attribute.Value, Place::Attribute);
        out += '"';
    }
    out += element.IsEmpty() ? " />" : ">";
}

void AppendEndTag(std::string& out, const XmlElement& element) {
    // Must test the same condition as the start tag, which has already closed an empty element.
    if (!element.IsEmpty()) {
        out.append("</").append(element.GetName()).append(">");
    }
}

void AppendNode(std::string& out, const XmlNode& node) {
    if (const XmlElement* element = node.AsElement()) {
        AppendStartTag(out, *element);
        for (const XmlNode* child = element->GetFirstNode(); child; child = child->GetNext()) {
            AppendNode(out, *child);
        }
        AppendEndTag(out, *element);
        return;
    }
    // Every node that is not an element is an XmlText. AsText would not do here, as it gives null
    // for comments and processing instructions.
    const std::string& value = static_cast<const XmlText&>(node).Value;
    switch (node.GetKind()) {
    case XmlNodeKind::CData:
        return AppendCData(out, value);
    case XmlNodeKind::Comment:
        return AppendComment(out, value);
    case XmlNodeKind::ProcessingInstruction:
        out.append("<?").append(value).append("?>");
        return;
    default:
        return AppendEscaped(out, value, Place::Text);
    }
}

// Blank CDATA does not count, so it is kept as content. An empty text node does count.
bool IsWhiteSpace(const XmlNode& node) {
    return node.GetKind() == XmlNodeKind::Text &&
           node.AsText()->Value.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Tells whether an element's children can be moved to lines of their own: at least one is not
// text, and any text among them is blank. An element with no children, or with blank text alone,
// gives false and so keeps its content.
bool HoldsOnlyMarkup(const XmlElement& element) {
    bool hasMarkup = false;
    for (const XmlNode* child = element.GetFirstNode(); child; child = child->GetNext()) {
        if (child->IsText() && !IsWhiteSpace(*child)) {
            return false;
        }
        hasMarkup = hasMarkup || !child->IsText();
    }
    return hasMarkup;
}

// The lineStart is a line feed plus the indentation of this node's own line. The caller has
// already written it before the node, and it is used again here before the end tag.
void AppendIndented(std::string& out, const XmlNode& node, std::string_view indent, const std::string& lineStart) {
    const XmlElement* element = node.AsElement();
    // From here down the whole subtree is written as it stands, even elements inside it that could
    // be indented.
    if (!element || !HoldsOnlyMarkup(*element)) {
        return AppendNode(out, node);
    }
    AppendStartTag(out, *element);
    const std::string childLineStart = lineStart + std::string(indent);
    for (const XmlNode* child = element->GetFirstNode(); child; child = child->GetNext()) {
        // Text skipped here is known to be blank, and the new line starts take its place.
        if (!child->IsText()) {
            out += childLineStart;
            AppendIndented(out, *child, indent, childLineStart);
        }
    }
    out += lineStart;
    AppendEndTag(out, *element);
}

// Each prolog node ends its line and each epilog node begins one, so no line feed is added after
// the last node.
std::string Surround(const XmlDocument& document, std::string_view rootText) {
    std::string out = document.Declaration.empty() ? "" : document.Declaration + "\n";
    for (const XmlNodePtr& node : document.Prolog) {
        out.append(node->ToString()).append("\n");
    }
    out += rootText;
    for (const XmlNodePtr& node : document.Epilog) {
        out.append("\n").append(node->ToString());
    }
    return out;
}

} // namespace

std::string WriteXml(const XmlNode& node) {
    std::string out;
    AppendNode(out, node);
    return out;
}

std::string WriteXml(const XmlDocument& document) {
    return Surround(document, WriteXml(document.GetRoot()));
}

std::string WriteIndentedXml(const XmlNode& node, std::string_view indent) {
    std::string out;
    AppendIndented(out, node, indent, "\n");
    return out;
}

std::string WriteIndentedXml(const XmlDocument& document, std::string_view indent) {
    return Surround(document, WriteIndentedXml(document.GetRoot(), indent));
}

// The caller writes the quotes, which must be double ones, as an apostrophe is not escaped.
void AppendEscapedXmlAttribute(std::string& out, std::string_view value) {
    AppendEscaped(out, value, Place::Attribute);
}

void AppendEscapedXmlText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, Place::Text);
}

std::string EscapeXmlAttribute(std::string_view value) {
    std::string out;
    AppendEscaped(out, value, Place::Attribute);
    return out;
}

} // namespace Kit
