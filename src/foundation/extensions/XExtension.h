#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Kit.h"
#include "kit/time/DateTime.h"
#include "kit/xml/XmlElement.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

namespace Kelvo {
class GameObject;
}

/// Reads typed values from the attributes of an element. A name is plain or "{namespace}name". The value
/// "{x:Null}" counts as missing; with `inherit`, a missing attribute is looked for on the enclosing elements.
/// The readers that take a default give it for an unreadable value too.
namespace Zemra::Zarar::Helpers::Extensions::XExtension {

/// The composite formats that `LoadInt` fills and computes for a value "{key:first;second}". The player brings none.
OrderedMap<std::string, std::string>& GetFormulaList();

/// The attribute's text, or the default. The element may be null.
Value LoadAttribute(const XmlElement* element, std::string_view name, const Value& defaultValue, bool inherit = false);

std::optional<std::string> LoadString(const XmlElement& element, std::string_view name);
std::string LoadString(const XmlElement& element, std::string_view name, std::string_view defaultValue,
                       bool inherit = false);
int LoadInt(const XmlElement& element, std::string_view name, int defaultValue = 0, bool inherit = false);
float LoadFloat(const XmlElement& element, std::string_view name,
                float defaultValue = std::numeric_limits<float>::quiet_NaN(), bool inherit = false);
double LoadDouble(const XmlElement& element, std::string_view name,
                  double defaultValue = std::numeric_limits<double>::quiet_NaN(), bool inherit = false);
bool LoadBool(const XmlElement& element, std::string_view name, bool defaultValue = false, bool inherit = false);
DateTime LoadDateTime(const XmlElement& element, std::string_view name, DateTime defaultValue = {},
                      bool inherit = false);

/// A colour name, or numbers from 0 to 255.
Model::Color LoadColor(const XmlElement& element, std::string_view name, Model::Color defaultValue);

/// Four numbers from 0 to 1; black when missing. These three throw for a missing or unreadable piece.
Model::Color LoadColor(const XmlElement& element, std::string_view name);
Model::Vector2 LoadVector2(const XmlElement& element, std::string_view name);
Model::Vector3 LoadVector3(const XmlElement& element, std::string_view name);

/// The pieces between ";".
std::optional<std::vector<std::string>> LoadParameters(const XmlElement& element, std::string_view name);

/// Every child element, or those of one name. With `allChildrenMustUseName` a child of another name throws.
std::vector<XmlElementPtr> SelectChildren(const XmlElement* element, std::string_view name,
                                          bool allChildrenMustUseName);

/// Makes a T for each selected child and hands the child to its `LoadData`.
template <class T>
auto LoadChildren(const XmlElement* element, std::string_view name = {}, bool allChildrenMustUseName = true) {
    constexpr bool isObject = std::is_base_of_v<Object, T>;
    std::vector<std::conditional_t<isObject, Ref<T>, T>> items;
    for (const XmlElementPtr& child : SelectChildren(element, name, allChildrenMustUseName)) {
        if constexpr (isObject) {
            items.emplace_back(Make<T>())->LoadData(*child);
        } else {
            items.emplace_back().LoadData(*child);
        }
    }
    return items;
}

/// Whether the text holds an arithmetic operator or a bracket.
bool IsFormulaExpression(std::string_view text);

/// Whether the text holds an ASCII letter.
bool IsNotNumber(std::string_view text);

/// The element's own text, without that of its child elements.
std::string GetPureValue(const XmlElement& element);

/// "/Engine[0]/Scene[1]", followed by `tail`. Positions count elements of any name, from 0.
std::string FindXPath(const XmlElement& element, std::string tail = {});

/// The value of an arithmetic text, as text.
std::string Count(std::string_view arithmetic);

} // namespace Zemra::Zarar::Helpers::Extensions::XExtension

namespace Zemra::Zarar::Helpers::Extensions::XExtensionKelvo {

/// The scene object at the path that the attribute gives, if any.
Ptr<Kelvo::GameObject> LoadGameObject(const XmlElement& element, std::string_view name);

} // namespace Zemra::Zarar::Helpers::Extensions::XExtensionKelvo
