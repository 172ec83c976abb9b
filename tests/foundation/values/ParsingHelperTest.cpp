/*
 * Turns text into typed values and checks both what is accepted and what is refused. The target
 * type comes either as a runtime type, which yields a Value, or as a template argument, which
 * yields the plain C++ type. Lists are split at semicolons, so commas stay free for the parts of
 * one item, such as a color or a vector. Text that doesn't fit raises a PlatformException, while
 * the ranges tested at the end report bad text through TryParse or by throwing from the
 * constructor.
 */
#include "foundation/values/ParsingHelper.h"

#include "foundation/Exceptions.h"
#include "foundation/values/Range.h"
#include "model/Enums.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers::ParsingHelper {
namespace {

using Model::Color;
using Model::Vector2;
using Model::Enums::Comparison;
using Texts = std::vector<std::string>;

TEST(ParsingHelper, ReadsEachKindOfValue) {
    EXPECT_EQ(Parse(" 42 ", TypeOf<int>()), Value(42));
    EXPECT_EQ(Parse("1,000.5", TypeOf<double>()), Value(1000.5));
    // Empty text gives an empty Value for a float, whereas the same text for a double throws.
    EXPECT_EQ(Parse("", TypeOf<float>()), Value());
    EXPECT_EQ(Parse("7", TypeOf<Value>()), Value("7"));
    EXPECT_EQ(Parse("FLOAT", TypeOf<Type>()), Value(TypeOf<float>()));
    EXPECT_EQ(Parse<Comparison>(" Between "), Comparison::Between);
    EXPECT_EQ(Parse<Comparison>("99"), Comparison{99});
    EXPECT_EQ(Parse<Model::Vector3>("1 , 2 , 3"), (Model::Vector3{1, 2, 3}));
    EXPECT_EQ(Parse<std::optional<int>>(""), std::nullopt);
    EXPECT_EQ(Parse<uint32_t>("4294967295"), 4294967295u);
    // A char keeps the blank that would be trimmed around a number.
    EXPECT_EQ(Parse<char>(" "), ' ');
}

TEST(ParsingHelper, ReadsListsWithoutTrimmingOrDroppingPieces) {
    EXPECT_EQ(Parse<Texts>("a;; b"), (Texts{"a", "", " b"}));
    EXPECT_EQ(Parse<Ref<List<Color>>>("255,0,0;Blue")->ToVector(), (std::vector{Color::Red(), Color::Blue()}));
    EXPECT_TRUE(CanParse(TypeOf<List<float>>()));
    EXPECT_FALSE(CanParse(TypeOf<List<int>>()));
}

TEST(ParsingHelper, LogsAFailureOnceAndNamesTextAndType) {
    Testing::ExpectLogged("Could not parse value [");
    const Testing::LogCapture log;
    // The braces in the text must reach the message unchanged.
    EXPECT_THAT(Testing::FailureOf([] { Parse("{3.5}", TypeOf<int>()); }),
                testing::HasSubstr("Could not parse value [{3.5}] as type [System.Int32]."));
    // Counted before the failures below, which are not part of this check.
    EXPECT_EQ(log.Errors().size(), 1u);

    EXPECT_THROW(Parse("", TypeOf<double>()), PlatformException);
    EXPECT_THROW(Parse("yes", TypeOf<bool>()), PlatformException);
    // Enum names are matched by case, unlike type names, where "FLOAT" is accepted.
    EXPECT_THROW(Parse("between", TypeOf<Comparison>()), PlatformException);
    // The last semicolon leaves an empty third piece, and that fails the whole list.
    EXPECT_THROW(Parse("1;2;", TypeOf<List<float>>()), PlatformException);
    EXPECT_THROW(Parse("1", TypeOf<List<int>>()), PlatformException);
    EXPECT_THROW(Parse<uint8_t>("256"), PlatformException);
}

TEST(ParsingHelper, KnowsSixShortTypeNames) {
    EXPECT_EQ(FormatType(ParseType("Object")), "object");
    EXPECT_THROW(ParseType("long"), PlatformException);
    EXPECT_THROW(FormatType(TypeOf<int64_t>()), PlatformException);
}

TEST(ParsingHelper, FindsPointsWithSignsAndExponents) {
    EXPECT_EQ(ParseListOfVector2("(-1,2) x (1,-2.5);1E-2,3e2"),
              (std::vector<Vector2>{{-1, 2}, {1, -2.5f}, {0.01f, 300}}));
    // The hyphen separates the two points here: the second starts with 3, not -3.
    EXPECT_EQ(ParseListOfVector2("1,2-3,4"), (std::vector<Vector2>{{1, 2}, {3, 4}}));
    EXPECT_THROW(ParseListOfVector2("abc"), PlatformException);
}

TEST(Range, HoldsWhatLiesStrictlyBetweenItsBounds) {
    EXPECT_EQ(Range{"-5..-1.5"}.ToString(), "-5..-1.5");
    EXPECT_TRUE(Range::Between(0.5, "0..1"));
    EXPECT_FALSE(Range::Between(1, "0..1"));
    // 1e300 is beyond the range of a float; narrowed to one it would become infinity and no longer
    // lie below the upper bound.
    EXPECT_TRUE(Range::Between(1e300, "0..Infinity"));
    for (const char* text : {"2..1", "1..1", "1,5", "a..b", "1..2..3", "1..2|3"}) {
        EXPECT_FALSE(Range::TryParse(text)) << text;
    }
    EXPECT_THROW(Range{"1"}, Exception);
}

} // namespace
} // namespace Zemra::Zarar::Helpers::ParsingHelper
