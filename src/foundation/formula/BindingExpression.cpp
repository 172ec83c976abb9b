/*
 * Turns a document's formula text into a parsed formula and answers the questions that the formula
 * asks back while it is evaluated. Init rewrites the bracket notations into function calls, parses
 * the result and installs two hooks, so it has to run before Evaluate. During evaluation the hooks
 * resolve variables and bindings through the weakly held parent and take random numbers from the
 * shared generator.
 */
#include "foundation/formula/BindingExpression.h"

#include "foundation/Exceptions.h"
#include "foundation/formula/FormulaFunctions.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/random/RandomFactory.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "model/values/Color.h"

#include <cmath>

namespace Zemra::Zarar::Helpers {
namespace {

using Formulas::FormulaArguments;

// "{Binding Pump.Flow} * [Speed]" becomes "Binding('Pump.Flow') * Get('Speed')", which
// CallFunction then answers. The lazy groups end at the first closing bracket, so two references
// in one text stay separate.
std::string RewriteReferences(std::string_view expression) {
    static const Regex binding{R"(\{Binding (.+?)\})"};
    static const Regex variable{R"(\[(.+?)\])"};
    return variable.Replace(binding.Replace(expression, "Binding('$1')"), "Get('$1')");
}

std::string TextOf(const FormulaArguments& arguments, int index) {
    return ToText(arguments.Evaluate(index));
}

// The four arguments are evaluated in order and joined with commas into one text, so Color::Parse
// alone decides which channel values are valid.
Model::Color ConvertToColor(const FormulaArguments& arguments) {
    std::string text = TextOf(arguments, 0);
    for (int channel = 1; channel < 4; ++channel) {
        text += "," + TextOf(arguments, channel);
    }
    return Model::Color::Parse(text);
}

// A bound that does not read as a number counts as 0. Both bounds are evaluated before the draw,
// so random calls nested in them come first. Bounds 2 and 6 with a draw of 0.25 give 3.
double DrawReal(const FormulaArguments& arguments) {
    const double low = Number::TryParseDouble(TextOf(arguments, 0)).value_or(0);
    const double high = Number::TryParseDouble(TextOf(arguments, 1)).value_or(0);
    return low + (high - low) * RandomFactory::GetRandomizer().NextDouble();
}

// Works in 64 bits because the distance between two int bounds can exceed an int, as from
// -2000000000 to 2000000000. The offset is cut toward zero: bounds 1 and 4 with a draw of 0.9 give
// 1 + 2 = 3, so the upper bound is not reached by a draw below 1.
int DrawInteger(const FormulaArguments& arguments) {
    const std::int64_t low = Number::TryParseInt(TextOf(arguments, 0)).value_or(0);
    const std::int64_t high = Number::TryParseInt(TextOf(arguments, 1)).value_or(0);
    const double offset = RandomFactory::GetRandomizer().NextDouble() * static_cast<double>(high - low);
    return static_cast<int>(low + Number::TruncateToInt64(offset));
}

} // namespace

void BindingExpression::Init(std::string_view expression, Ptr<IFormulaParent> parent) {
    _text = RewriteReferences(expression);
    // The assignment replaces the whole formula, including its Parameters, so parameters have to
    // be added after Init.
    _expression = Formulas::Formula{_text};
    if (!HasErrors()) {
        _parent = parent;
        // Both hooks hold a plain pointer to this object, so a copy of the formula would still
        // call back here and must not outlive it.
        _expression.FunctionHook = std::bind_front(&BindingExpression::CallFunction, this);
        _expression.ParameterHook = std::bind_front(&BindingExpression::FindContentVariable, this);
    } else if (parent && parent->HasEngineRoot()) {
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            _text.empty() ? "Empty Tormic expression is used in Binding notation."
                          : "Invalid Tormic expression is used in Binding notation. Tormic expression: " + _text);
    }
}

// Lists the built-in table alone; names that CallFunction answers, such as Random and Ln, are not
// in it.
OrderedMap<std::string, int> BindingExpression::GetTormicFunctionDictionary() {
    OrderedMap<std::string, int> functions;
    for (const Formulas::BuiltInFunction& function : Formulas::GetBuiltInFunctions()) {
        functions.Add(function.Name, function.ArgumentCount);
    }
    return functions;
}

Ptr<Object> BindingExpression::GetContent() const {
    return _parent ? _parent->FindEnclosingContent() : nullptr;
}

Ptr<Object> BindingExpression::GetSimulation() const {
    return Extensions::ReflectionExtensions::GetPropValue(GetContent(), "Simulation").GetObject();
}

Ptr<Object> BindingExpression::GetParentContext() const {
    return _parent ? _parent->FindContextElement() : nullptr;
}

Value BindingExpression::Evaluate() {
    try {
        // A text such as "12" comes back as the number 12, while "abc" is returned unchanged.
        // Colors are exempt, so they keep their type whatever their text looks like.
        const Value result = _expression.Evaluate();
        const auto number = result.Is<Model::Color>() ? std::nullopt : Number::TryParseDouble(ToText(result));
        return number ? Value{*number} : result;
    } catch (const std::exception& error) {
        throw ElementException(ObjectOf(_parent.Get()),
                               Format("Error calculating Tormic expression. Message: {0}", error.what()),
                               std::current_exception());
    }
}

// Names are matched here with their exact case. An empty answer passes the call on to the built-in
// functions, which throw for a name they do not know either. Argument counts are not checked: a
// missing argument throws when it is asked for, and a surplus one is not evaluated.
std::optional<Value> BindingExpression::CallFunction(const std::string& name, const FormulaArguments& arguments) {
    if (name == "Get") {
        return GetVariable(TextOf(arguments, 0));
    }
    if (name == "Binding") {
        return GetBoundValue(TextOf(arguments, 0));
    }
    if (name == "Ln") {
        return std::log(Number::ParseDouble(TextOf(arguments, 0)));
    }
    if (name == "ConvertToColor") {
        return ConvertToColor(arguments);
    }
    if (name == "Random") {
        return DrawReal(arguments);
    }
    if (name == "RandomInt") {
        return DrawInteger(arguments);
    }
    return std::nullopt;
}

std::optional<Value> BindingExpression::FindContentVariable(std::string_view name) const {
    return _parent ? _parent->FindContentVariable(name) : std::nullopt;
}

// Content variables win over Parameters here, whereas a bare name in a formula is looked up in
// Parameters first. [Speed] and Speed can therefore differ when both places define it.
Value BindingExpression::GetVariable(const std::string& name) const {
    if (auto variable = FindContentVariable(name)) {
        return std::move(*variable);
    }
    if (const Value* parameter = _expression.Parameters.Find(name)) {
        return *parameter;
    }
    DebugHelper::LogWarning(
        LogCategory::ContentOrArt,
        Format("Could not find variable '{0}' in Tormic expression. Returning 0 instead. (Expression: {1})", name,
               _text));
    return 0;
}

// A null value counts as 0 so that arithmetic on a binding without a value still works. A lacking
// parent is an error instead, which Evaluate wraps.
Value BindingExpression::GetBoundValue(const std::string& path) const {
    if (!_parent) {
        throw InvalidOperationException("A formula without a parent cannot bind to '{0}'.", path);
    }
    const Value value = _parent->GetBoundValue(path);
    return value.IsNull() ? Value{0.0} : value;
}

} // namespace Zemra::Zarar::Helpers
