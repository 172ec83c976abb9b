#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Formulas {

enum class Operator {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Plus,
    Minus,
    Multiply,
    Divide,
    Remainder,
    Not,
};

/// A node of a parsed formula. A run of operators of one precedence is a single `Chain`, so a tree is
/// only as deep as its text is nested, however long that text is.
struct FormulaNode {
    enum class Kind { Number, Text, Truth, Name, Call, Unary, Chain };

    Kind Form = Kind::Number;

    /// The value of a `Number`; 0 or 1 for a `Truth`.
    double Number = 0;

    /// The value of a `Text`; the name of a `Name` or a `Call`.
    std::string Text = {};

    /// The one operator of a `Unary`, or those between the operands of a `Chain`.
    std::vector<Operator> Operators = {};
    std::vector<FormulaNode> Operands = {};
};

/// Parses the whole text, or throws `FormatException`. docs/content.md gives the grammar.
FormulaNode ParseFormula(std::string_view text);

} // namespace Zemra::Zarar::Formulas
