/*
 * Rewrites ancestor levels inside binding texts, in two ways. One parses the "DataContext" of a
 * single element and shifts its level by any increment; the other searches all attributes of a
 * subtree by pattern and raises each level by one. Both compute the new number in the same
 * overflow-checked way.
 */
#include "migration/helpers/AncestorLevels.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "migration/markup/Extension.h"

namespace Zemra::Zarar::Converter::Helpers::AncestorLevels {
namespace {

// "2" with an increment of -1 gives "1"; a sum that does not fit an int throws instead of wrapping
// round.
std::string Shift(const std::string& level, int increment) {
    int shifted = 0;
    if (__builtin_add_overflow(Number::ParseInt(level), increment, &shifted)) {
        throw OverflowException("The ancestor level {0} is out of range.", level);
    }
    return std::to_string(shifted);
}

// "{RelativeSource AncestorLevel = 2}" becomes "{RelativeSource AncestorLevel=3}", losing its
// inner spaces. A source with further parameters does not match and stays as it is.
std::string RaiseLevels(std::string_view value) {
    static const Regex RelativeSource(R"(\{RelativeSource\s+AncestorLevel\s*=\s*(?<level>\d+)\s*\})");
    return RelativeSource.Replace(value, [](const RegexMatch& match) {
        return "{RelativeSource AncestorLevel=" + Shift(match["level"], 1) + "}";
    });
}

} // namespace

void ProcessDataContextAncestorLevel(XmlElement& element, int increment) {
    using namespace Extensions;
    std::string* dataContext = element.FindAttribute("DataContext");
    if (!dataContext || !dataContext->starts_with("{Binding Source={RelativeSource AncestorLevel")) {
        return;
    }
    Extension binding = ExtensionParser::Parse(*dataContext);
    // The source is an extension nested in the binding's text, so it is parsed separately and must
    // be serialized before the binding is.
    Extension source = ExtensionParser::Parse(binding.Parameters.At("Source"));
    source.Parameters.Set("AncestorLevel", Shift(source.Parameters.At("AncestorLevel"), increment));
    binding.Parameters.Set("Source", ExtensionSerializer::Serialize(source));
    *dataContext = ExtensionSerializer::Serialize(binding);
}

void UpgradeElement(XmlElement& element) {
    element.ForEachElement([](XmlElement& holder) {
        for (const XmlAttribute& attribute : holder.GetAttributes()) {
            // A plain search spares most attributes the pattern match.
            if (Text::Contains(attribute.Value, "AncestorLevel")) {
                holder.SetAttribute(attribute.Name, RaiseLevels(attribute.Value));
            }
        }
    });
}

} // namespace Zemra::Zarar::Converter::Helpers::AncestorLevels
