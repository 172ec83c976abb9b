/*
 * Reads typed values from XML attributes, selects child elements and evaluates arithmetic held in
 * text. The attribute loaders rest on `FindText`, which looks at the element and, if asked to
 * inherit, at its ancestors; a typed loader then parses the text or falls back to its default.
 * Integers may also be written as a braced call of a named formula, which `ComputeBraced` fills in
 * from the shared formula list and passes to `Count`. `Count` rewrites the arithmetic as XPath and
 * has it evaluated.
 */
#include "foundation/extensions/XExtension.h"

#include <algorithm>
#include <array>

#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "kit/xml/XPath.h"
#include "platform/scene/GameObject.h"

namespace Zemra::Zarar::Helpers::Extensions::XExtension {
namespace {

struct FormulaList {
    OrderedMap<std::string, std::string> Formats;
};

// Accepts a plain name or one with its namespace in braces: "{urn:a}width" is looked up as "width"
// in "urn:a". A name with an opening brace but no closing one is looked up as it stands.
const std::string* FindOwnAttribute(const XmlElement& element, std::string_view name) {
    const size_t close = name.find('}');
    if (name.starts_with('{') && close != std::string_view::npos) {
        return element.FindAttribute(name.substr(close + 1), name.substr(1, close - 1));
    }
    return element.FindAttribute(name);
}

const std::string* FindText(const XmlElement* element, std::string_view name, bool inherit) {
    for (; element; element = inherit ? element->GetParent() : nullptr) {
        const std::string* text = FindOwnAttribute(*element, name);
        // An explicit null counts as absent, so an inheriting search goes on to the parent. It
        // also keeps this text from reaching `LoadInt`, which would take the braces for a formula.
        if (text && *text != "{x:Null}") {
            return text;
        }
    }
    return nullptr;
}

/// The element's name with its namespace, if it has one, in braces.
std::string GetExpandedName(const XmlElement& element) {
    const size_t colon = element.GetName().find(':');
    const std::string prefix = colon == std::string::npos ? "" : element.GetName().substr(0, colon);
    const std::string_view uri = element.ResolveNamespace(prefix);
    // Doubled braces are literal ones in the format, so the result looks like "{urn:a}item".
    return uri.empty() ? std::string(element.GetLocalName()) : Format("{{{0}}}{1}", uri, element.GetLocalName());
}

// Counts siblings of any name and skips text and other nodes.
int CountElementsBefore(const XmlElement& element) {
    int count = 0;
    for (const XmlNode* node = element.GetPrevious(); node; node = node->GetPrevious()) {
        count += node->IsElement() ? 1 : 0;
    }
    return count;
}

// With "{0}*{1}" stored under "Area", the text "{Area:2;3}" loses its braces, splits into "Area"
// and "2;3", becomes "2*3" and comes to 6. Anything after a second colon is ignored.
std::string ComputeBraced(std::string text) {
    std::erase_if(text, [](char character) { return character == '{' || character == '}'; });
    const auto pieces = Text::Split(text, ':');
    if (pieces.size() < 2) {
        throw FormatException("The formula '{0}' has no arguments.", text);
    }
    const auto texts = Text::Split(pieces[1], ';');
    const std::vector<Value> arguments(texts.begin(), texts.end());
    return Count(FormatValues(GetFormulaList().At(pieces[0]), arguments));
}

/// Pieces beyond the wanted ones are ignored.
template <size_t Size>
std::array<float, Size> LoadFloats(const XmlElement& element, std::string_view name, std::array<float, Size> numbers) {
    const std::string text = LoadString(element, name, "");
    // Absent and empty attributes both give the passed numbers, whereas a list that is too short
    // throws.
    if (text.empty()) {
        return numbers;
    }
    const auto pieces = Text::Split(text, ',');
    if (pieces.size() < Size) {
        throw FormatException("The attribute '{0}' needs {1} numbers, but reads '{2}'.", name, Size, text);
    }
    std::transform(pieces.begin(), pieces.begin() + Size, numbers.begin(), Number::ParseFloat);
    return numbers;
}

} // namespace

// Returns the shared list itself, so a formula added by a caller is available to later `LoadInt`
// calls.
OrderedMap<std::string, std::string>& GetFormulaList() {
    return Global<FormulaList>().Formats;
}

// The text is wrapped without being parsed. A null element gives the default.
Value LoadAttribute(const XmlElement* element, std::string_view name, const Value& defaultValue, bool inherit) {
    const std::string* text = FindText(element, name, inherit);
    return text ? Value(*text) : defaultValue;
}

// Looks at the element alone and tells an absent attribute from an empty one, which the overload
// with an empty default cannot.
std::optional<std::string> LoadString(const XmlElement& element, std::string_view name) {
    const std::string* text = FindText(&element, name, false);
    return text ? std::optional(*text) : std::nullopt;
}

std::string LoadString(const XmlElement& element, std::string_view name, std::string_view defaultValue, bool inherit) {
    const std::string* text = FindText(&element, name, inherit);
    return text ? *text : std::string(defaultValue);
}

int LoadInt(const XmlElement& element, std::string_view name, int defaultValue, bool inherit) {
    const std::string text = LoadString(element, name, "", inherit);
    const bool isBraced = text.starts_with('{') && text.ends_with('}');
    // A computed result has to parse as an integer too, else the default is returned. A braced
    // text without a colon throws instead of giving the default.
    return Number::TryParseInt(isBraced ? ComputeBraced(text) : text).value_or(defaultValue);
}

float LoadFloat(const XmlElement& element, std::string_view name, float defaultValue, bool inherit) {
    return Number::TryParseFloat(LoadString(element, name, "", inherit)).value_or(defaultValue);
}

double LoadDouble(const XmlElement& element, std::string_view name, double defaultValue, bool inherit) {
    return Number::TryParseDouble(LoadString(element, name, "", inherit)).value_or(defaultValue);
}

bool LoadBool(const XmlElement& element, std::string_view name, bool defaultValue, bool inherit) {
    return Number::TryParseBool(LoadString(element, name, "", inherit)).value_or(defaultValue);
}

DateTime LoadDateTime(const XmlElement& element, std::string_view name, DateTime defaultValue, bool inherit) {
    return DateTime::TryParse(LoadString(element, name, "", inherit)).value_or(defaultValue);
}

Model::Color LoadColor(const XmlElement& element, std::string_view name, Model::Color defaultValue) {
    return Model::Color::TryParse(LoadString(element, name, ""), defaultValue);
}

// Reads four numbers separated by commas, such as "1,0,0,0.5"; without them the result is black
// with an alpha of 1.
Model::Color LoadColor(const XmlElement& element, std::string_view name) {
    const auto [red, green, blue, alpha] = LoadFloats<4>(element, name, {0, 0, 0, 1});
    return {red, green, blue, alpha};
}

Model::Vector2 LoadVector2(const XmlElement& element, std::string_view name) {
    const auto [x, y] = LoadFloats<2>(element, name, {});
    return {x, y};
}

Model::Vector3 LoadVector3(const XmlElement& element, std::string_view name) {
    const auto [x, y, z] = LoadFloats<3>(element, name, {});
    return {x, y, z};
}

std::optional<std::vector<std::string>> LoadParameters(const XmlElement& element, std::string_view name) {
    const auto text = LoadString(element, name);
    return text ? std::optional(Text::Split(*text, ';')) : std::nullopt;
}

// The flag changes how names are compared. With it, the name is a local one and the first child
// named otherwise throws; without it, the name must include the namespace in braces where the
// child has one, and other children are skipped. An empty name selects every child in both cases.
std::vector<XmlElementPtr> SelectChildren(const XmlElement* element, std::string_view name,
                                          bool allChildrenMustUseName) {
    std::vector<XmlElementPtr> selected;
    if (!element) {
        return selected;
    }
    for (const XmlElementPtr& child : element->GetElements()) {
        if (allChildrenMustUseName && !name.empty() && child->GetLocalName() != name) {
            throw Exception("Element can only contain children with the name '{0}'. Tried to load in '{1}'", name,
                            child->GetLocalName());
        }
        if (allChildrenMustUseName || name.empty() || GetExpandedName(*child) == name) {
            selected.push_back(child);
        }
    }
    return selected;
}

// One such character is enough, so a negative number like "-5" counts as an expression.
bool IsFormulaExpression(std::string_view text) {
    return text.find_first_of("()[]*+-/{}") != std::string_view::npos;
}

// Looks for letters only: "1e5" is reported as not a number, while an empty text is not.
bool IsNotNumber(std::string_view text) {
    return std::ranges::any_of(text, Text::IsAsciiLetter);
}

// Joins the element's own text and leaves out that of its children: `x<b>y</b>z` gives "xz".
std::string GetPureValue(const XmlElement& element) {
    std::string value;
    for (const XmlNode* node = element.GetFirstNode(); node; node = node->GetNext()) {
        if (const XmlText* text = node->AsText()) {
            value += text->Value;
        }
    }
    return value;
}

// Climbs to the root and puts each step in front of `tail`, which ends the path. The index counts
// preceding elements of any name from 0, so the third child b of the root a gives "/a[0]/b[2]".
std::string FindXPath(const XmlElement& element, std::string tail) {
    for (const XmlElement* step = &element; step; step = step->GetParent()) {
        tail.insert(0, Format("/{0}[{1}]", GetExpandedName(*step), CountElementsBefore(*step)));
    }
    return tail;
}

std::string Count(std::string_view arithmetic) {
    static const Regex sign{R"(([\+\-\*]))"};
    const std::string spaced = sign.Replace(arithmetic, " ${1} ");
    // XPath reads a slash as a path step and has words for division and remainder: "10/4+1"
    // becomes "10 div 4 + 1", which is 3.5. The spaces keep the words apart from their operands.
    const std::string expression = Text::Replace(Text::Replace(spaced, "/", " div "), "%", " mod ");
    return Number::ToString(EvaluateXPathNumber(Format("number({0})", expression)));
}

} // namespace Zemra::Zarar::Helpers::Extensions::XExtension

namespace Zemra::Zarar::Helpers::Extensions::XExtensionKelvo {

Ptr<Kelvo::GameObject> LoadGameObject(const XmlElement& element, std::string_view name) {
    const auto path = XExtension::LoadString(element, name);
    // Without the attribute no search is made and the result is null.
    return path ? Kelvo::GameObject::Find(*path) : nullptr;
}

} // namespace Zemra::Zarar::Helpers::Extensions::XExtensionKelvo
