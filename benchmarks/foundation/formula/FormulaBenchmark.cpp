#include "foundation/formula/Formula.h"
#include "support/Ratio.h"

using Zemra::Zarar::Formulas::Formula;

// Were the text parsed again, evaluating would cost at least as much as compiling.
RATIO(FormulaEvaluationAgainstCompilation, 0.5) {
    constexpr std::string_view text = "if(x > 80 and x < 100, Pow(x, 2) * 0.9 - 1.5E-05, (x + 273.15) / Max(x, 1))";
    Formula formula{text};
    formula.Parameters["x"] = 90.0;
    return Bench::RatioOfRoundsInTurns(Bench::RoundsOf([&] { benchmark::DoNotOptimize(Formula{text}); }),
                                       Bench::RoundsOf([&] { benchmark::DoNotOptimize(formula.Evaluate()); }));
}
