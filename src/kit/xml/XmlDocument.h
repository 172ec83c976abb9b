#pragma once

#include "kit/xml/XmlElement.h"

namespace Kit {

/// A whole XML text: the root element and what stands around it. Copies share their nodes.
class XmlDocument {
public:
    /// Elements nested deeper than this are refused, which bounds every recursion over a parsed tree.
    static constexpr int MaxDepth = 256;
    /// Longer documents are refused before they are parsed, and longer attribute values, texts, comments and CDATA
    /// while they are: beyond these a document costs gigabytes and minutes.
    static constexpr std::size_t MaxDocumentSize = std::size_t{64} << 20;
    static constexpr std::size_t MaxValueSize = std::size_t{4} << 20;
    /// More elements are refused while they are read. Each element of a lab becomes objects that take a thousand
    /// times its bytes or more, so this bounds the memory of whatever a document makes, not only of its text.
    static constexpr std::size_t MaxElements = 250'000;
    static constexpr std::string_view Utf8Declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

    /// What becomes of a text inside the root that holds nothing but blanks, tabs and line ends.
    enum class WhiteSpace {
        Keep,
        /// Left out, as though it were never written: an element that held only such text is empty.
        Drop,
    };

    /// Reads UTF-8 text, whatever encoding it declares, keeping comments and CDATA, and white space unless told.
    /// Throws XmlException, with the line, for text that is not well-formed or has a DTD, and XmlSizeException for
    /// text beyond the limits above.
    static XmlDocument Parse(std::string_view text, WhiteSpace whiteSpace = WhiteSpace::Keep);

    explicit XmlDocument(XmlElementPtr root);

    XmlElement& GetRoot() const { return *_root; }

    /// The document as it stands, with its declaration; `GetRoot().ToString()` gives the root alone.
    std::string ToString() const;

    /// The declaration as written, from `<?xml` to `?>`; empty when there is none.
    std::string Declaration;
    /// The comments and processing instructions before and after the root; each gets a line of its own.
    std::vector<XmlNodePtr> Prolog;
    std::vector<XmlNodePtr> Epilog;

private:
    XmlElementPtr _root;
};

} // namespace Kit
