/*
 * Evaluates a parsed formula by walking its tree recursively from the root. Bare names are
 * answered by Parameters and then by ParameterHook, calls by FunctionHook and then by the built-in
 * functions. A call's operands are handed over unevaluated in a FormulaArguments, so the called
 * function decides which of them run.
 */
#include "foundation/formula/Formula.h"

#include "foundation/formula/FormulaFunctions.h"
#include "foundation/formula/FormulaOperators.h"
#include "foundation/formula/FormulaSyntax.h"

namespace Zemra::Zarar::Formulas {

int FormulaArguments::GetCount() const {
    return static_cast<int>(_call.Operands.size());
}

Value FormulaArguments::Evaluate(int index) const {
    if (index < 0 || index >= GetCount()) {
        // The message counts from one: index 2 of a call with two arguments is reported as
        // argument 3.
        throw ArgumentException("{0}() lacks argument {1}.", _call.Text, index + 1);
    }
    return _formula.Evaluate(_call.Operands[index]);
}

Formula::Formula(std::string_view text) {
    try {
        // When parsing throws, _root stays empty, which is what HasErrors tests.
        _root = std::make_shared<FormulaNode>(ParseFormula(text));
    } catch (const FormatException& error) {
        _error = error.what();
    }
}

Value Formula::Evaluate() const {
    // Guards the dereference of _root below.
    if (HasErrors()) {
        throw InvalidOperationException("The formula has errors. {0}", _error);
    }
    return Evaluate(*_root);
}

Value Formula::Evaluate(const FormulaNode& node) const {
    switch (node.Form) {
    case FormulaNode::Kind::Number:
        return node.Number;
    case FormulaNode::Kind::Text:
        return node.Text;
    case FormulaNode::Kind::Truth:
        // Truth literals are stored in the node's Number field, with nonzero meaning true.
        return node.Number != 0;
    case FormulaNode::Kind::Name:
        return EvaluateName(node.Text);
    case FormulaNode::Kind::Call:
        return EvaluateCall(node);
    case FormulaNode::Kind::Unary:
        return ApplyUnary(node.Operators.front(), Evaluate(node.Operands.front()));
    case FormulaNode::Kind::Chain:
        break;
    }
    return EvaluateChain(node);
}

Value Formula::EvaluateName(const std::string& name) const {
    if (const Value* parameter = Parameters.Find(name)) {
        return *parameter;
    }
    if (auto answer = ParameterHook ? ParameterHook(name) : std::nullopt) {
        return std::move(*answer);
    }
    throw ArgumentException("The parameter '{0}' is not defined.", name);
}

Value Formula::EvaluateCall(const FormulaNode& call) const {
    // Holds references to this formula and the node, so a function must not keep it beyond the
    // call.
    const FormulaArguments arguments{*this, call};
    // Since the hook is asked first, it can replace a built-in function of the same name.
    if (auto answer = FunctionHook ? FunctionHook(call.Text, arguments) : std::nullopt) {
        return std::move(*answer);
    }
    return CallBuiltInFunction(call.Text, arguments);
}

/// Strictly left to right: the order of random draws, and so every recorded replay, depends on it.
Value Formula::EvaluateChain(const FormulaNode& chain) const {
    // A chain has one operand more than operators. For 10 - 4 - 3 the result goes from 10 to 6 to
    // 3.
    Value result = Evaluate(chain.Operands.front());
    for (std::size_t index = 0; index < chain.Operators.size(); ++index) {
        const FormulaNode& operand = chain.Operands[index + 1];
        switch (const Operator operation = chain.Operators[index]) {
        case Operator::Or:
            // The right side is skipped when the left already decides, so its random draws and
            // errors do not happen. The result becomes a truth value even if the operands were
            // numbers.
            result = ToTruth(result) || ToTruth(Evaluate(operand));
            break;
        case Operator::And:
            result = ToTruth(result) && ToTruth(Evaluate(operand));
            break;
        default:
            result = ApplyBinary(operation, result, Evaluate(operand));
        }
    }
    return result;
}

} // namespace Zemra::Zarar::Formulas
