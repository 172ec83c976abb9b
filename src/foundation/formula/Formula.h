#pragma once

#include "kit/Kit.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Formulas {

class Formula;
struct FormulaNode;

/// The arguments of a call. Each is evaluated when, and as often as, the function asks for it.
class FormulaArguments {
public:
    FormulaArguments(const Formula& formula, const FormulaNode& call) : _formula(formula), _call(call) {}

    int GetCount() const;

    /// Throws `ArgumentException` when the call has no such argument.
    Value Evaluate(int index) const;

private:
    const Formula& _formula;
    const FormulaNode& _call;
};

/// An arithmetic or logical formula, parsed once and evaluated any number of times. docs/content.md
/// describes the language. Copies share the parsed form.
class Formula {
public:
    /// The empty formula, which has errors.
    Formula() = default;

    /// A text that does not parse sets `HasErrors`; it never throws.
    explicit Formula(std::string_view text);

    bool HasErrors() const { return !_root; }
    const std::string& GetError() const { return _error; }

    /// Throws for a formula with errors, an unknown name or function, and operands of the wrong kind.
    Value Evaluate() const;

    OrderedMap<std::string, Value> Parameters;

    /// Asked before the built-in functions; gives none for a name that it does not know.
    std::function<std::optional<Value>(const std::string& name, const FormulaArguments& arguments)> FunctionHook;

    /// Asked for a name that `Parameters` does not hold; gives none for one that it does not know.
    std::function<std::optional<Value>(const std::string& name)> ParameterHook;

private:
    friend class FormulaArguments;

    Value Evaluate(const FormulaNode& node) const;
    Value EvaluateName(const std::string& name) const;
    Value EvaluateCall(const FormulaNode& call) const;
    Value EvaluateChain(const FormulaNode& chain) const;

    std::shared_ptr<const FormulaNode> _root;
    std::string _error;
};

} // namespace Zemra::Zarar::Formulas
