#pragma once

#include "foundation/formula/Formula.h"

#include <span>

namespace Zemra::Zarar::Formulas {

struct BuiltInFunction {
    std::string_view Name;
    int ArgumentCount;
    Value (*Call)(const FormulaArguments& arguments);
    bool TakesMoreArguments = false;
};

std::span<const BuiltInFunction> GetBuiltInFunctions();

/// The name's case is ignored. Throws `ArgumentException` for an unknown name or a wrong argument count.
Value CallBuiltInFunction(std::string_view name, const FormulaArguments& arguments);

} // namespace Zemra::Zarar::Formulas
