/*
 * Times the kit's XML parser against libxml2 on one generated scene of 5000 elements with entities
 * and binding strings.
 */
#include "kit/xml/XmlDocument.h"
#include "support/Ratio.h"

#include <libxml/parser.h>

RATIO(XmlParseOverLibxml2, 1.5) {
    std::string text = "<Scene>\n";
    for (int i = 0; i < 5000; ++i) {
        text += "  <Element Id=\"Element" + std::to_string(i) + "\" Tooltip=\"Salt &amp; water\">\n";
        text += "    <Setter Target=\"{Binding IsVisible, ElementId=Lamp}\" Value=\"true\" />\n  </Element>\n";
    }
    text += "</Scene>";
    const int size = static_cast<int>(text.size());
    // libxml2's rounds are the base, and include freeing the tree that the caller owns.
    return Bench::RatioOfRoundsInTurns(
        Bench::RoundsOf([&] { xmlFreeDoc(xmlReadMemory(text.data(), size, nullptr, nullptr, 0)); }),
        Bench::RoundsOf([&] { Kit::XmlDocument::Parse(text); }));
}
