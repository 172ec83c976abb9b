#include "support/FailedActions.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

/// A binding of "Probe" to a property of "Src" that takes the value "Src" starts with, and refuses the one that a
/// setter gives it once the lab runs.
struct Refusal {
    const char* Name;
    /// The property of "Src" that the setter writes, which "Echo" is bound to as well.
    const char* Source;
    const char* Written;
    const char* Property;
    const char* Expression;
    /// What the refusal says in its own words.
    const char* Says;
};

constexpr Refusal Refusals[] = {
    {"ConverterThrows", "Title", "Red cap", "IsClickable",
     "{Binding Title, ElementId=Src, Converter=WithinRange, ConverterParameter=1to5}",
     "WithinRangeConverter could not convert [Red cap] with parameter [1to5]."},
    {"WrongType", "Tags", "Poured", "Title", "{Binding Tags, ElementId=Src}",
     "Setting value of Title property with incompatible type."},
};

struct Case {
    Refusal Refusal;
    /// Whether "Probe" stands before "Src", and so heard of it as it registered.
    bool IsProbeBeforeItsSource;
    /// Whether "Echo" stands after "Probe", and so hears the change after it.
    bool IsEchoLast;
};

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    return Format("{0}_{1}_{2}", info.param.Refusal.Name,
                  info.param.IsProbeBeforeItsSource ? "ProbeBeforeSrc" : "ProbeAfterSrc",
                  info.param.IsEchoLast ? "EchoLast" : "EchoFirst");
}

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Refusal& refusal : Refusals) {
        for (const bool isProbeFirst : {false, true}) {
            for (const bool isEchoLast : {false, true}) {
                cases.push_back({refusal, isProbeFirst, isEchoLast});
            }
        }
    }
    return cases;
}

class AChangeThatABindingRefusesTest : public Testing::ScriptFixture, public testing::WithParamInterface<Case> {
protected:
    /// One element a line, so that each line names one.
    std::vector<std::string> Lines() const {
        const Refusal& refusal = GetParam().Refusal;
        const std::string source = R"(<Element Id="Src" Title="3"/>)";
        const std::string probe = Format(R"(<Element Id="Probe" {0}="{1}"/>)", refusal.Property, refusal.Expression);
        const std::string echo = Format(R"(<Element Id="Echo" {0}="{{Binding {0}, ElementId=Src}}"/>)", refusal.Source);
        std::vector<std::string> lines = GetParam().IsEchoLast ? std::vector{probe, echo} : std::vector{echo, probe};
        lines.insert(GetParam().IsProbeBeforeItsSource ? lines.end() : lines.begin(), source);
        lines.push_back(R"(<Element Id="Box"><Triggers>)" +
                        On("set", Format(R"(<Setter Target="{{Binding {0}, ElementId=Src}}" Value="{1}"/>)",
                                         refusal.Source, refusal.Written)) +
                        "</Triggers></Element>");
        return lines;
    }

    /// How often the log tells the refusal: the waiting element with its line, the property and the expression, then
    /// what the refusal says in its own words.
    int TimesTheRefusalIsTold() const {
        const Refusal& refusal = GetParam().Refusal;
        return Log.CountSayingInTurn(
            {Format("line {0}: the {1} of 'Probe' ",
                    Testing::LineOf(Text::Join("\n", Lines()), R"(<Element Id="Probe")"), refusal.Property),
             refusal.Expression, refusal.Says});
    }
};

/// A change made while the lab runs, which a binding of another element refuses, is made all the same: the setter
/// completes, every other element that is bound to what changed has the new value whether it heard before the
/// refusing one or after it, the refusing element keeps what it held, and the refusal is told once, naming that
/// element, its line, its property and its expression. The setter failed with the refusal's words alone, and an
/// element that heard after the refusing one kept the old value.
TEST_P(AChangeThatABindingRefusesTest, ReachesEveryoneElseAndIsToldOnceAsTheRefusingElements) {
    const Case& test = GetParam();
    const Testing::FailedActions failed;
    StartScene(Text::Join("\n", Lines()));
    Step();
    const Value before = Read("Probe", test.Refusal.Property);
    const Value echoed = Read("Echo", test.Refusal.Source);

    Testing::ExpectLogged(HasSubstr(test.Refusal.Says));
    ASSERT_NO_THROW(Fire("set"));
    Step();
    EXPECT_TRUE(failed.Get().empty()) << Text::Join("\n", failed.Get());
    EXPECT_NE(Read("Src", test.Refusal.Source), echoed);
    EXPECT_EQ(Read("Echo", test.Refusal.Source), Read("Src", test.Refusal.Source));
    EXPECT_EQ(Read("Probe", test.Refusal.Property), before);
    EXPECT_EQ(TimesTheRefusalIsTold(), 1) << Text::Join("\n", Log.Messages());
}

INSTANTIATE_TEST_SUITE_P(Table, AChangeThatABindingRefusesTest, testing::ValuesIn(EveryCase()), NameOf);

} // namespace
} // namespace Zemra::Zarar::ViewModels
