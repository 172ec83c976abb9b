/*
 * Turns values and filters into the short texts used in debug output. GetDisplayValue deals with
 * null first, then with values whose own text is enough, and puts the rest in angle brackets by
 * type name, adding the text from GetLabel when there is one.
 */
#include "core/debugging/DebugFormatHelper.h"

#include "core/ViewModelTypes.h"
#include "core/filters/IFilter.h"
#include "core/properties/DependencyObject.h"
#include "kit/text/Regex.h"
#include "model/values/Color.h"

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging::DebugFormatHelper {

namespace {

bool IsShownPlainly(const Value& value) {
    return value.Is<int>() || value.Is<std::string>() || value.Is<double>() || value.Is<float>() || value.Is<bool>() ||
           value.GetType()->IsEnum();
}

std::string GetLabel(const Value& value) {
    // Matches hexadecimal groups of 8-4-4-4-12 digits. An id of that shape is passed over, and the
    // fallback below is tried instead.
    static const Regex guid("^[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}$");
    if (value.Is<Model::Color>()) {
        return ToText(value);
    }
    const Ptr<DependencyObject> object = Cast<DependencyObject>(value);
    if (!object) {
        return "";
    }
    if (std::string id = object->GetId(); !id.empty() && !guid.IsMatch(id)) {
        return id;
    }
    return ViewModelTypes::IsA(*object, ViewModelTypes::Element) ? ToText(ViewModelTypes::ReadMember(value, "Comments"))
                                                                 : "";
}

} // namespace

std::string GetDisplayValue(const Value& value) {
    // Null has to be tested first, because the steps below go through GetType().
    if (value.IsNull()) {
        return "<null>";
    }
    if (IsShownPlainly(value)) {
        return ToText(value);
    }
    const std::string label = GetLabel(value);
    return Format(label.empty() ? "<{0}>" : "<{0}:{1}>", value.GetType()->GetName(), label);
}

DebugData GetDefaultFilterData(const Bindings::Filters::IFilter& filter) {
    const auto output = filter.GetOutputCollection();
    // A filter without an output collection reads "<0 items>", just like one whose output is
    // empty.
    return {Format("<{0} items>", output ? output->GetCount() : 0),
            Format("Filter type [{0}]", dynamic_cast<const Object&>(filter).RuntimeType().GetName())};
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging::DebugFormatHelper
