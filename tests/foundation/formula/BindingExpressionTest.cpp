/*
 * Checks expressions that mix arithmetic with bindings, variables, colors and random numbers.
 * Setter plays the object that owns an expression: the expression asks it for bound values and
 * content variables, and its id appears in error messages. Evaluate builds a new expression on
 * each call, so tests that keep one in a local variable do so to evaluate it again or to set its
 * parameters. Warnings are captured for the whole test and compared at its end.
 */
#include "foundation/formula/BindingExpression.h"

#include "foundation/Exceptions.h"
#include "foundation/random/RandomFactory.h"
#include "model/values/Color.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Setter : public Object, public IFormulaParent, public IIdentified {
    PLAIN_OBJECT(Setter, Object)

public:
    std::string GetIdText() const override { return "Heat"; }
    bool HasEngineRoot() const override { return IsInEngine; }
    Ptr<Object> FindEnclosingContent() const override { return nullptr; }
    Ptr<Object> FindContextElement() override { return this; }
    // A path without an entry gives an empty value, which the expression then reads as 0.
    Value GetBoundValue(std::string_view path) override { return Bindings.GetOr(path); }

    std::optional<Value> FindContentVariable(std::string_view name) const override {
        // Reports a missing name as nullopt, not as an empty value, so that the expression can try
        // its parameters or warn.
        return Variables.Contains(name) ? std::optional<Value>(Variables.At(name)) : std::nullopt;
    }

    bool IsInEngine = true;
    OrderedMap<std::string, Value> Variables;
    OrderedMap<std::string, Value> Bindings;
};

class BindingExpressionTest : public testing::Test {
protected:
    Value Evaluate(std::string_view text) { return Make<BindingExpression>(text, Parent)->Evaluate(); }

    Ref<Setter> Parent = Make<Setter>();
    Testing::LogCapture Log;
};

TEST_F(BindingExpressionTest, ReadsBindingsAsZeroUntilTheyHaveAValue) {
    const auto formula = Make<BindingExpression>("{Binding Beaker.Volume} * 2 + {Binding B}", Parent);
    // Bindings are looked up at each evaluation: the same object gives 0 now and 1.5 * 2 + 0 = 3
    // once the volume is set.
    EXPECT_EQ(formula->Evaluate(), Value(0.0));
    Parent->Bindings["Beaker.Volume"] = 1.5f;
    EXPECT_EQ(formula->Evaluate(), Value(3.0));
}

TEST_F(BindingExpressionTest, ReadsAMissingVariableAsZeroWithAWarning) {
    Testing::ExpectLogged("Could not find variable 'Temperature' in Tormic expression.");
    EXPECT_EQ(Evaluate("[Temperature] + 1"), Value(1.0));
    Parent->Variables["Temperature"] = 20;
    EXPECT_EQ(Evaluate("[Temperature] + 1"), Value(21.0));
    // Just one warning, from the first evaluation, as the variable exists by the second. The
    // quoted expression shows that brackets are rewritten to a Get call.
    EXPECT_THAT(Log.Warnings(),
                ElementsAre("Could not find variable 'Temperature' in Tormic expression. Returning 0 instead. "
                            "(Expression: Get('Temperature') + 1)"));
}

TEST_F(BindingExpressionTest, BracketsPreferTheContentAndBareNamesTheParameters) {
    Parent->Variables = {{"A", 1}, {"OnlyVariable", 300}};
    // Each digit of the sum tells its source: [A] is 1 from the content, A is 20 from the
    // parameters, and the other two names, 300 and 4000, are found in the place searched second.
    const auto formula = Make<BindingExpression>("[A] + A + OnlyVariable + [OnlyParameter]", Parent);
    formula->GetParameters() = {{"A", 20}, {"OnlyParameter", 4000}};
    EXPECT_EQ(formula->Evaluate(), Value(4321.0));
}

TEST_F(BindingExpressionTest, GivesWhateverReadsAsANumberAsADouble) {
    // The plain sum of these doubles is 0.30000000000000004, yet the result has to equal 0.3.
    EXPECT_EQ(Evaluate("0.1+0.2"), Value(0.3));
    EXPECT_EQ(Evaluate("'5'"), Value(5.0));
    EXPECT_EQ(Evaluate("Ln(Exp(2))"), Value(2.0));
    // Truth values and colors keep their type; only what reads as a number becomes a double.
    EXPECT_EQ(Evaluate("1 < 2"), Value(true));
    EXPECT_EQ(Evaluate("ConvertToColor(255, 0, 0, 255)"), Value(Model::Color::Red()));
}

TEST_F(BindingExpressionTest, DrawsFromTheSharedGenerator) {
    RandomFactory::SetGlobalSeed(12345);
    // Every draw comes from a new expression, so this sequence appears only if they all advance
    // one generator.
    for (const double expected : {1, 5, 3, 2, 3}) {
        EXPECT_EQ(Evaluate("RandomInt(1, 7)"), Value(expected));
    }
    RandomFactory::SetGlobalSeed(0);
    EXPECT_EQ(Evaluate("Random('unreadable', 2)"), Value(0.000002));
}

TEST_F(BindingExpressionTest, ReportsFailuresForTheParent) {
    EXPECT_THAT(Testing::FailureOf([&] { Evaluate("ConvertToColor(127.5, 0, 0, 255)"); }),
                testing::HasSubstr(
                    "Setter 'Heat' error: Error calculating Tormic expression. Message: Could not parse the Color"));
    // Function names are matched with case here: Ln works above, ln does not.
    EXPECT_THROW(Evaluate("ln(1)"), ElementException);
    EXPECT_THROW(Evaluate("Random(1)"), ElementException);
    // A binding needs a parent to ask, so without one it fails instead of reading 0.
    EXPECT_THROW(Make<BindingExpression>("{Binding Volume}")->Evaluate(), ElementException);
}

TEST_F(BindingExpressionTest, WarnsOfBadTextsOnlyInsideAnEngine) {
    Testing::ExpectLogged("Empty Tormic expression is used in Binding notation.");
    Testing::ExpectLogged("Invalid Tormic expression is used in Binding notation.");
    EXPECT_TRUE(Make<BindingExpression>("", Parent)->HasErrors());
    EXPECT_TRUE(Make<BindingExpression>("[A],0,2", Parent)->HasErrors());
    // The error is still reported through HasErrors, but no third warning may be logged.
    Parent->IsInEngine = false;
    EXPECT_TRUE(Make<BindingExpression>("", Parent)->HasErrors());
    EXPECT_THAT(Log.Warnings(),
                ElementsAre(StartsWith("Empty Tormic"), testing::EndsWith("Tormic expression: Get('A'),0,2")));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
