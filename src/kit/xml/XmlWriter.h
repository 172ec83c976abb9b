#pragma once

#include <string>
#include <string_view>

namespace Kit {

class XmlDocument;
class XmlNode;

/// Writes the nodes exactly as they stand. Control characters that XML cannot hold become U+FFFD,
/// so that what was written can be read again.
std::string WriteXml(const XmlNode& node);
std::string WriteXml(const XmlDocument& document);

/// Writes each element on a line of its own, in place of the white space between elements. The
/// content of an element that holds text is written as it stands.
std::string WriteIndentedXml(const XmlNode& node, std::string_view indent = "  ");
std::string WriteIndentedXml(const XmlDocument& document, std::string_view indent = "  ");

/// The text as it must stand between the double quotes of an attribute.
std::string EscapeXmlAttribute(std::string_view value);

/// For those who write XML without a tree.
void AppendEscapedXmlAttribute(std::string& out, std::string_view value);
void AppendEscapedXmlText(std::string& out, std::string_view text);

} // namespace Kit
