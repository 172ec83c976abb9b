/*
 * Checks how a property value is compared with an operand written as text. The kind of value
 * decides how the operand is read, with semicolons between alternatives, two dots for a range and
 * {null} for absence, and which comparisons are accepted; the others are refused with an
 * exception. Tables of cases run through CompareProperty, with Condition standing in as the model
 * that asks. The last tests cover comparing boxed values by a declared type and comparing maps.
 */
#include "foundation/values/ComparisonHelper.h"
#include "foundation/values/PropertyMonitoringHelper.h"

#include <cmath>

#include "model/values/Vector2.h"
#include "model/values/Vector3.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers {
namespace {

using PropertyMonitoringHelper::CompareProperty;
using testing::HasSubstr;
using ViewModels::Conditions::SpecialComparison;
using Texts = std::vector<std::string>;
using enum Model::Enums::Comparison;

class Condition : public Object, public Model::Interfaces::IBaseModel {
    PLAIN_OBJECT(Condition, Object)

public:
    std::string GetId() const override { return "Check"; }
    void SetId(std::string) override {}
};

class ViewModel : public Object {
    OBJECT(ViewModel, Object)
};

void ViewModel::Describe(TypeBuilder<ViewModel>& type) {
    type.Named("Zemra.Zarar.ViewModels.Base");
}

/// A collection of texts that is no plain list.
class Impacts : public Object, public ISequence {
    OBJECT(Impacts, Object)

public:
    int GetCount() const override { return 2; }
    Value GetValueAt(int index) const override { return index == 0 ? "a" : "b"; }
};

void Impacts::Describe(TypeBuilder<Impacts>& type) {
    // Declares the item type, which a sequence of plain Value items does not reveal by itself.
    type.Holds<std::string>();
}

// Outcome is bool where a result is expected, and a piece of the message where a refusal is.
template <class Outcome>
struct Case {
    Value Left;
    Model::Enums::Comparison Comparison;
    const char* Operand;
    Outcome Expected;
};

void ExpectResults(std::initializer_list<Case<bool>> cases) {
    for (const auto& [left, comparison, operand, expected] : cases) {
        // The row is printed on failure, as the line number would be the same for every case.
        EXPECT_EQ(CompareProperty(*Make<Condition>(), left, comparison, operand), expected)
            << Format("{0} {1} {2}", left, comparison, operand);
    }
}

TEST(CompareProperty, AnAbsentValueMatchesTheNullMarker) {
    // An absent value equals only the marker, so NotEquals holds against "5" and fails against
    // {null}. NullOrNotContains holds because there is nothing that could contain "x".
    ExpectResults({{{}, Equals, "{null}", true},
                   {{}, Equals, "5", false},
                   {{}, NotEquals, "5", true},
                   {{}, NotEquals, "{null}", false},
                   {{}, NullOrNotContains, "x", true},
                   {{}, GreaterThan, "{null}", true},
                   {Make<ViewModel>(), Equals, "{null}", false},
                   {Make<ViewModel>(), NotEquals, "{null}", true}});
}

TEST(CompareProperty, ComparesScalars) {
    // Equality of doubles allows a small tolerance: a gap of 4e-9 passes and one of 1e-8 does not.
    // GreaterThan has no such allowance, so the same 1.000000004 is also greater than 1. Between
    // leaves out its upper bound, text is case-sensitive, "TRUE" is accepted for a bool, and an
    // enum matches by name, not by number.
    ExpectResults({{1.000000004, Equals, "1", true},
                   {1.00000001, Equals, "1", false},
                   {1.000000004, GreaterThan, "1", true},
                   {2.0, Between, "1..3", true},
                   {3.0, Between, "1..3", false},
                   {3, LessThanOrEqual, "3", true},
                   {3, LessThan, "3", false},
                   {"red", Equals, "green;red", true},
                   {"Red", NotEquals, "red", true},
                   {true, Equals, "TRUE", true},
                   {Between, Equals, "Between", true},
                   {Between, Equals, "12", false}});
}

TEST(CompareProperty, ComparesCollectionsOfTextsAsAWhole) {
    const Value texts = Texts{"a", "b"};
    // With "a" and "b" held, Contains needs one hit, ContainsAll needs each operand, and
    // ContainsOnly allows no extra item but ignores order, as NotEquals does. NotContains holds
    // for "a;c" because "c" is missing, although "a" is there.
    ExpectResults({{texts, Contains, "c;b", true},
                   {texts, ContainsAll, "a;c", false},
                   {texts, ContainsOnly, "a", false},
                   {texts, ContainsOnly, "b;a", true},
                   {texts, ContainsInOrder, "b;a", false},
                   {texts, NotContains, "a;c", true},
                   {texts, NotEquals, "b;a", false},
                   {texts, NullOrNotContains, "{null}", true},
                   {texts, NotContains, "", false},
                   {Texts{}, Equals, "", true},
                   {Texts{}, Contains, "{null}", true},
                   {Make<Impacts>(), ContainsInOrder, "a;b", true}});
}

TEST(CompareProperty, OtherSequencesMatchWhenAnyItemDoes) {
    // The 5 satisfies the comparison on its own. An empty sequence has no item that could match,
    // so even NotEquals is false.
    ExpectResults({{std::vector{1.0, 5.0}, GreaterThan, "4", true},
                   {std::vector<double>{}, NotEquals, "4", false},
                   {Make<Impacts>(), Equals, "b", true}});
}

TEST(CompareProperty, ChecksEveryComponentIdOfAVector) {
    const auto compare = [](const std::vector<SpecialComparison>& tests) {
        return CompareProperty(*Make<Condition>(), Model::Vector2{1, 2}, Equals, tests);
    };
    EXPECT_TRUE(compare({{GreaterThan, "X", 0}, {LessThanOrEqual, "Y", 2}}));
    EXPECT_FALSE(compare({{GreaterThan, "X", 5}, {LessThanOrEqual, "Y", 2}}));
    // The X test has already failed, yet the unknown id is still reported: the checks do not stop
    // at the first false one.
    EXPECT_THAT(Testing::FailureOf([&] { compare({{GreaterThan, "X", 5}, {Equals, "Z", 1}}); }),
                HasSubstr("Id Z is not supported in Vector2"));
    const std::vector<SpecialComparison> inSpace{{Equals, "Z", 3}, {Equals, "W", 0}};
    EXPECT_THAT(
        Testing::FailureOf([&] { CompareProperty(*Make<Condition>(), Model::Vector3{1, 2, 3}, Equals, inSpace); }),
        HasSubstr("Id W is not supported in Vector3"));
}

TEST(CompareProperty, SaysWhyItRefuses) {
    // Between needs a range, and a range in turn is refused by Equals. An int does not accept
    // "3.0", a bool does not accept "1", and a view model can only be compared with {null}.
    const Case<const char*> cases[] = {
        {2.0, Between, "5", "Comparison 'Between' not supported for type double on property 2"},
        {2.0, Equals, "1..3", "for type Range"},
        {2.0, Contains, "abc", "for type double or Range"},
        {3, Equals, "3.0", "FormatException"},
        {"red", Contains, "r", "for type string"},
        {Texts{"a"}, Equals, "a", "for type String Array"},
        {true, Equals, "1", "Value provided: 1"},
        {Make<ViewModel>(), Equals, "abc", "specify '{null}' as the value"},
        {1.f, Equals, "1", "Comparison not supported for type Single"},
        {Model::Vector2{}, Equals, "0,0", "Comparison not supported for type Vector2"}};
    for (const auto& refused : cases) {
        const auto compare = [&] {
            CompareProperty(*Make<Condition>(), refused.Left, refused.Comparison, refused.Operand);
        };
        EXPECT_THAT(Testing::FailureOf(compare), HasSubstr(refused.Expected));
    }
}

TEST(ComparisonHelper, ComparesByTheDeclaredType) {
    using ComparisonHelper::CompareBoxedValues;
    // Both sides are converted to the declared type first. As floats the two are equal; as
    // doubles, 0.1f widens to a value slightly off 0.1.
    EXPECT_TRUE(CompareBoxedValues(TypeOf<float>(), 0.1, 0.1f));
    EXPECT_FALSE(CompareBoxedValues(TypeOf<double>(), 0.1, 0.1f));
    // Differs from the == operator, for which NaN never equals itself.
    EXPECT_TRUE(CompareBoxedValues(TypeOf<double>(), NAN, NAN));
    EXPECT_TRUE(CompareBoxedValues(TypeOf<Model::Enums::Comparison>(), 12, Between));
    // Two separately made lists count as different even when both are empty.
    EXPECT_FALSE(CompareBoxedValues(TypeOf<Texts>(), Texts{}, Texts{}));
}

TEST(ComparisonHelper, ComparesMapsInAnyOrder) {
    const OrderedMap<int, int> map{{1, 2}, {3, 4}};
    const OrderedMap<int, int> reversed{{3, 4}, {1, 2}};
    // Has the same keys, but key 3 holds 5 instead of 4, so values are compared as well as keys.
    const OrderedMap<int, int> changed{{1, 2}, {3, 5}};
    EXPECT_TRUE(ComparisonHelper::CompareDictionaries(&map, &reversed));
    EXPECT_FALSE(ComparisonHelper::CompareDictionaries(&map, &changed));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
