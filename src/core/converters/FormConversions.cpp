#include "core/collections/ObservableCollection.h"
#include "core/converters/Conversions.h"
#include "core/properties/DependencyObject.h"
#include "foundation/Exceptions.h"
#include "foundation/formula/BindingExpression.h"
#include "kit/object/Convert.h"
#include "kit/text/Text.h"
#include "model/values/Color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions {

namespace {

// Only a text of length zero counts as empty; one made of spaces goes on to the caller's parsing.
bool IsNullOrEmptyText(const Value& value) {
    return value.IsNull() || (value.Is<std::string>() && value.As<std::string>().empty());
}

float RequireFloat(const Value& value, std::string_view refusal) {
    if (value.IsNull()) {
        throw BindingException("{0}", refusal);
    }
    return Convert::ToFloat(value);
}

/// "Sqrt" stands for "Sqrt({0})".
std::string ExpandFunctionName(const std::string& name) {
    std::string knownName;
    int argumentCount = 0;
    for (const auto& [function, count] : Helpers::BindingExpression::GetTormicFunctionDictionary()) {
        if (Text::EqualsIgnoreCase(function, name)) {
            knownName = function;
            argumentCount = count;
            break;
        }
    }
    // An unknown name leaves the count at 0, so it is refused here together with functions that
    // take several arguments.
    if (argumentCount != 1) {
        throw NotSupportedException("Evaluate converter doesn't support simplified version of function '{0}' because "
                                    "it needs {1} {2} parameters.",
                                    knownName, knownName == "in" ? "at least" : "exactly", argumentCount);
    }
    // Keeps the caller's spelling: "sqrt" becomes "sqrt({0})", although the lookup ignores case.
    return name + "({0})";
}

} // namespace

Value ReverseString(const Value& value, const Value& /*parameter*/) {
    if (value.IsNull()) {
        return {};
    }
    // By characters, not by UTF-16 units: reversed units would split a character outside the basic plane in two.
    std::u32string codePoints = Text::ToCodePoints(value.As<std::string>());
    std::ranges::reverse(codePoints);
    return Text::FromCodePoints(codePoints);
}

Value Invert(const Value& value, const Value& /*parameter*/) {
    if (value.IsNull()) {
        throw BindingException("Trying to convert null value with Invert.");
    }
    return !Convert::ToBoolean(value);
}

Value Evaluate(const Value& value, const Value& parameter) {
    if (value.IsNull() || parameter.IsNull()) {
        return {};
    }
    const std::string text = ToText(parameter);
    // Having both braces marks a full formula; any other text is looked up as a function name. For
    // the value 9, "{0} * 2" becomes "9 * 2" and "Sqrt" becomes "Sqrt(9)".
    const bool hasPlaceholder = Text::Contains(text, '{') && Text::Contains(text, '}');
    const std::string formula = Format(hasPlaceholder ? text : ExpandFunctionName(text), value);
    // The expansion above stays outside the `try`, so its refusal of a function reaches the
    // caller. In here, a formula that reports errors gives null, and one that throws gives NaN.
    try {
        const auto expression = Make<Helpers::BindingExpression>(formula, nullptr);
        return expression->HasErrors() ? Value() : expression->Evaluate();
    } catch (const Exception&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

Value ToInt(const Value& value, const Value& /*parameter*/) {
    return IsNullOrEmptyText(value) ? 0 : Convert::ToInt(value);
}

Value ToDouble(const Value& value, const Value& /*parameter*/) {
    return IsNullOrEmptyText(value) ? 0.0 : Convert::ToDouble(value);
}

Value ToBoolean(const Value& value, const Value& /*parameter*/) {
    return Convert::ToBoolean(value);
}

Value ToColor(const Value& value, const Value& /*parameter*/) {
    if (IsNullOrEmptyText(value)) {
        return Model::Color::WhiteClear();
    }
    // Other types are refused rather than turned into text, so `Parse` sees nothing but texts.
    if (!value.Is<std::string>()) {
        throw PlatformException("Cannot parse [{0}] as color.", value);
    }
    return Model::Color::Parse(value.As<std::string>());
}

Value LinearToLog(const Value& value, const Value& /*parameter*/) {
    // Zero gives minus infinity and a negative number gives NaN; neither throws, so both travel on
    // to the next converter or the binding's target.
    return std::log(RequireFloat(value, "Trying to convert null value with LinearToLog."));
}

Value LinearToLogBack(const Value& value, const Value& /*parameter*/) {
    return std::exp(RequireFloat(value, "Trying to convert back null value with LinearToLog."));
}

Value LogToLinear(const Value& value, const Value& /*parameter*/) {
    // The same two functions as `LinearToLog` with the directions exchanged: 0 becomes 1 here, and
    // 1 becomes 0 on the way back.
    return std::exp(RequireFloat(value, "Trying to convert null value with LogToLinear."));
}

Value LogToLinearBack(const Value& value, const Value& /*parameter*/) {
    return std::log(RequireFloat(value, "Trying to convert back null value with LogToLinear."));
}

Value SingleToList(const Value& value, const Value& /*parameter*/) {
    // A new list is made on every call, so two conversions of one value give two separate lists.
    // Null gives an empty list, not a list with a null in it.
    const auto list = Make<ViewModels::Collections::ObservableCollection<DependencyObject>>();
    if (!value.IsNull()) {
        list->AddValue(value);
    }
    return list;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions
