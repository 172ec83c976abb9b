/*
 * Checks the formula language itself: precedence, conversions, built-in functions, refused texts
 * and hooks. Most tests pass a text through Evaluate, which supplies the same parameters each
 * time, and compare the result. Errors come in two stages, and the tests keep them apart: a text
 * that does not parse sets HasErrors at construction, while unknown names and unsuitable operands
 * throw only on evaluation.
 */
#include "foundation/formula/Formula.h"

#include <cmath>

#include "kit/text/Text.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Formulas {
namespace {

ENUM(Phase, Solid, Liquid);

Value Evaluate(std::string_view text) {
    Formula formula{text};
    // The names are awkward on purpose: one has letters beyond ASCII, one has a space and needs
    // brackets, and "notes" begins with the operator "not". "none" holds an empty value.
    formula.Parameters = {{"x", 0.5f},       {"größe_2", 3}, {"a b", 7}, {"phase", Phase::Liquid},
                          {"none", Value()}, {"notes", 1}};
    return formula.Evaluate();
}

void ExpectResults(std::initializer_list<std::pair<const char*, Value>> cases) {
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Evaluate(text), expected) << text;
    }
}

TEST(Formula, ComputesInDoublesFromTheLeft) {
    // Quoted numbers count as numbers when multiplied, but two texts are joined by +: '1' + '2' is
    // "12". A remainder takes the sign of its left operand.
    ExpectResults({{"1 + 2 * 3", 7.0},
                   {"(1 + 2) * 3", 9.0},
                   {"8 - 3 - 2", 3.0},
                   {"3/2", 1.5},
                   {"2*-3", -6.0},
                   {"5--3", 8.0},
                   {"+.5 + 5.", 5.5},
                   {"1.5E-05*1E+15", 1.5e10},
                   {"-7 % 4", -3.0},
                   {"1/0", HUGE_VAL},
                   {"x * größe_2 + [a b] + notes", 9.5},
                   {"'2' * 3 + '1'", 7.0},
                   {"'1' + '2'", "12"},
                   {R"('it\'s \\')", "it's \\"}});
}

TEST(Formula, ComparesAndCombinesTruthValues) {
    // Ordering binds tighter than equality, so the first case reads (1 < 2) = (2 >= 2), and AND
    // binds tighter than or. Two texts compare as text, which puts '10' before '9'; if one side is
    // a number, both compare as numbers. An enum value equals its name, and an empty value is not
    // 0.
    ExpectResults({{"1 < 2 = 2 >= 2", true},
                   {"1 <> 2 <= 1", true},
                   {"true or false AND false", true},
                   {"not 0 && !False", true},
                   {"0.1 + 0.2 == 0.3", false},
                   {"'10' < '9'", true},
                   {"'10' < 9", false},
                   {"'1.0' = 1", true},
                   {"'a' != 1", true},
                   {"0/0 = 0/0", false},
                   {"phase = 'Liquid'", true},
                   {"none = 0", false}});
}

TEST(Formula, HasBuiltInFunctionsInAnyCase) {
    // Round goes to the even digit at a tie, so 0.125 gives 0.12. IEEERemainder uses the nearest
    // quotient: 7 / 4 rounds to 2, and 7 - 8 is -1.
    ExpectResults({{"Floor(0.5*100)", 50.0},
                   {"sqrt(9)", 3.0},
                   {"Log(8, 2)", 3.0},
                   {"Round(0.125, 2)", 0.12},
                   {"IEEERemainder(7, 4)", -1.0},
                   {"Sign(-3)", -1.0},
                   {"Truncate(-1.7)", -1.0},
                   {"Max(1, Min(Pow(2, 3), 5))", 5.0},
                   {"IF(x > 1, 'a', 'b')", "b"},
                   {"in(3, 1, 2, größe_2)", true},
                   {"in('a', 'A')", false}});
}

TEST(Formula, RefusesTextsThatDoNotParseWhole) {
    for (const char* text : {"", "-1,0,2", "-A;B", "1,000", "2^3", "a ? b : c", "1 & 2", "1 2", "2x", "1.2.3", "1e",
                             "(1", "f(1,)", "'open", "[]", "1 +", "or", "1 =< 2"}) {
        EXPECT_TRUE(Formula{text}.HasErrors()) << text;
    }
}

TEST(Formula, NoticesUnknownNamesAndWrongOperandsOnlyWhenEvaluated) {
    // "X" fails because parameter names, unlike function names, are matched with case and only "x"
    // is defined.
    for (const char* text : {"X", "Foo(1)", "Sin(1, 2)", "in(1)", "true + 1", "none * 2", "'a' - 1", "if('a', 1, 2)"}) {
        EXPECT_FALSE(Formula{text}.HasErrors()) << text;
        EXPECT_THROW(Evaluate(text), Exception) << text;
    }
}

TEST(Formula, BoundsNestingButNotLength) {
    // Nesting this deep must be reported as an error and not exhaust the stack, while a long flat
    // sum has to be computed in full.
    EXPECT_TRUE(Formula{Text::Repeat("(", 100'000) + "1" + Text::Repeat(")", 100'000)}.HasErrors());
    EXPECT_TRUE(Formula{Text::Repeat("-", 100'000) + "1"}.HasErrors());
    EXPECT_EQ(Evaluate("0" + Text::Repeat("+1", 20'000)), Value(20'000.0));
}

TEST(Formula, AsksItsHooksInOrderAndSkipsUnneededOperands) {
    Formula formula{"Max(a, b) + if(c, d, e) + if(f or g, Sin(h), 0) + if(0 and i, 0, known)"};
    std::string asked;
    formula.Parameters["known"] = 100;
    formula.ParameterHook = [&](const std::string& name) {
        asked += name;
        return 1;
    };
    formula.FunctionHook = [](const std::string& name, const FormulaArguments&) {
        // An empty result passes the call on to the built-in function, as happens with Max.
        return name == "Sin" ? std::optional<Value>(10) : std::nullopt;
    };

    EXPECT_EQ(formula.Evaluate(), Value(112.0));
    // e, g and i are skipped because the operands before them decide, h because the hook answers
    // for Sin without reading its argument, and "known" because parameters come before the hook.
    // The sum is 1 + 1 + 10 + 100.
    EXPECT_EQ(asked, "abcdf");
}

} // namespace
} // namespace Zemra::Zarar::Formulas
