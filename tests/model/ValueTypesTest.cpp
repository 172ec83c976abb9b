/*
 * Pins how vectors and colors are read from text, written back, compared and calculated with. The
 * vector cases are fixed examples of parsing, tolerance and geometry. The color cases add a
 * second, plain reader of byte lists, which is run beside Color::Parse on thousands of generated
 * texts so that both must agree on the color or on the kind of fault.
 */
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/values/Color.h"
#include "model/values/Vector3.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace Zemra::Zarar::Model {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

TEST(VectorText, IsWrittenBackInItsPlainForm) {
    // Empty text reads as zeros, and a number is written with at most seven significant digits, so
    // 1.23456789 becomes 1.234568. Both infinities are written as "Infinity", so the sign is lost
    // in the text.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0,0"},
        {" 1.5 , -2 ", "1.5,-2"},
        {"Infinity,-Infinity", "Infinity,Infinity"},
        {"0.5,10000000", "0.5,1E+07"},
        {"1.23456789,NaN", "1.234568,NaN"},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(Vector2::Parse(text).ToString(), written);
    }
    // The parsed value still has its sign; it is the writing that drops it.
    EXPECT_EQ(Vector2::Parse("0,-Infinity").Y, -Infinity);
    EXPECT_EQ(Vector3::Parse(" 1 , 2 , 3 ").ToString("F1"), "1.0,2.0,3.0");
}

TEST(VectorText, WithTheWrongPartsIsRefused) {
    EXPECT_THROW(Vector2::Parse("1,2,3"), Exception);
    EXPECT_THROW(Vector3::Parse("1,2"), Exception);
    // Starts at ones so that the zeros found afterwards prove that a failed parse overwrites its
    // result.
    Vector3 result{1, 1, 1};
    EXPECT_FALSE(Vector3::TryParse("1,x,3", result));
    EXPECT_EQ(result, Vector3::Zero());
}

TEST(VectorText, RangeNeedsBothBounds) {
    Vector2 lower;
    Vector2 upper;
    EXPECT_TRUE(Vector2::TryParseRange("1,2..3,4", lower, upper));
    EXPECT_TRUE((Vector2{2, 3}).Between(lower, upper));
    // The upper bound is excluded: a Y of 4 equals the bound's 4 and falls outside.
    EXPECT_FALSE((Vector2{2, 4}).Between(lower, upper));
    EXPECT_FALSE(Vector2::TryParseRange("1,2|3,4", lower, upper));
    EXPECT_FALSE(Vector2::TryParseRange("1,2..x", lower, upper));
    // A range whose second half fails still leaves its first half in `lower`, while `upper` is
    // zeroed.
    EXPECT_EQ(lower, (Vector2{1, 2}));
    EXPECT_EQ(upper, Vector2::Zero());
}

TEST(VectorComparison, IsRelativeAndIgnoresHeightInOrdering) {
    // The tolerance grows with the values: a difference of 1 is lost at ten million but counts at
    // one million. Near zero it shrinks away, so even 1e-30 differs from 0.
    EXPECT_TRUE(Vector3::AreValuesEqual(10000000, 10000001));
    EXPECT_FALSE(Vector3::AreValuesEqual(1000000, 1000001));
    EXPECT_FALSE(Vector3::AreValuesEqual(0, 1e-30f));
    EXPECT_TRUE(Vector3::AreValuesEqual(Infinity, Infinity));
    EXPECT_FALSE(Vector3::AreValuesEqual(Infinity, -Infinity));
    // Y is the height: 9 against 0 does not stop the first vector from being less. X and Z must
    // both differ the right way, so the equal Z of 1 makes the next comparison false.
    EXPECT_TRUE((Vector3{0, 9, 0}) < (Vector3{1, 0, 1}));
    EXPECT_FALSE((Vector3{2, 9, 1}) > (Vector3{1, 0, 1}));
}

TEST(VectorGeometry, MeasuresDistancesAndRotates) {
    EXPECT_EQ(Vector2::Zero().DistanceTo({3, 4}), 5);
    // The static Distance gives the square, 9 + 16 = 25, where DistanceTo gives the root, 5.
    EXPECT_EQ(Vector2::Distance({0, 0}, {3, 4}), 25);
    // A segment of no length counts as a point. Otherwise the nearest point is held to the
    // segment's ends: (2,1) is measured from (1,0), which gives 1 + 1 = 2.
    EXPECT_EQ((Vector2{0, 1}).DistanceToSegmentSquared({0, 0}, {0, 0}), 1);
    EXPECT_EQ((Vector2{2, 1}).DistanceToSegmentSquared({0, 0}, {1, 0}), 2);
    EXPECT_EQ((Vector2{-3, 4}).DistanceToSegment({0, 0}, {1, 0}), 5);
    EXPECT_EQ((Vector2{1, 3}).DistanceToSegment({0, 0}, {4, 0}), 3);
    // The last argument widens the radius, and the edge is inside: the distance 5 is within 4 + 1
    // but not within 4.9.
    EXPECT_TRUE((Vector2{3, 4}).IsWithinCircle({0, 0}, 4, 1));
    EXPECT_FALSE((Vector2{3, 4}).IsWithinCircle({0, 0}, 4, 0.9));
    EXPECT_EQ((Vector2{2, 1}).Rotate(std::numbers::pi / 2, {1, 1}), (Vector2{1, 2}));
}

TEST(ColorText, IsANameOrBytes) {
    EXPECT_EQ(Color::Parse("ReD").ToString(), "255,0,0,255");
    EXPECT_EQ(Color::Parse("255, 0, +0").ToString(), "255,0,0,255");
    EXPECT_FLOAT_EQ(Color::Parse("255,0,0,128").A, 128.f / 255);
    EXPECT_EQ(Color::Gray().ToString(), "128,128,128,255");
    // Parts outside 0 to 1 are clamped when written, so 1.2 gives 255 and -1 gives 0.
    EXPECT_EQ((Color{1.2f, -1, 0, 0}).ToString(), "255,0,0,0");
    for (const char* text : {"", "256,0,0", "1.5,0,0", "1,2", "1,2,3,4,5", "mauve"}) {
        EXPECT_THROW(Color::Parse(text), Exception) << text;
        EXPECT_EQ(Color::TryParse(text, Color::Cyan()), Color::Cyan()) << text;
    }
}

// The color of the bytes that a text gives, or the message of its fault, as the text's parts read one by one.
std::string ColorOrFaultOfBytes(std::string_view text) {
    std::vector<int> bytes;
    for (const std::string& part : Text::Split(text, ',')) {
        const std::optional<int> value = Number::TryParseInt(part);
        if (!value || *value < 0 || *value > 255) {
            return "out of range";
        }
        bytes.push_back(*value);
    }
    if (bytes.size() != 3 && bytes.size() != 4) {
        return "not three or four";
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes.size() == 4 ? bytes[3] : 255).ToString();
}

std::string ColorOrFaultOfParse(std::string_view text) {
    try {
        return Color::Parse(text).ToString();
    } catch (const Exception& exception) {
        return std::string_view(exception.what()).find("range 0 - 255") != std::string_view::npos ? "out of range"
                                                                                                  : "not three or four";
    }
}

// Texts of numbers, commas, signs and spaces in every arrangement: each reads as its parts do, and the fault of a
// number out of range anywhere, even after a fourth, comes before that of too many numbers.
TEST(ColorText, ReadsItsBytesAsItsPartsRead) {
    for (const char* text : {"1,2,3,4,999", "1,2,3,4,5", "1,2,3,", ",1,2", "0,0,0,0", "255,255,255", " 7 ,8, 9"}) {
        EXPECT_EQ(ColorOrFaultOfParse(text), ColorOrFaultOfBytes(text)) << text;
    }
    std::mt19937 random(60);
    // Three of the fourteen characters are commas, so that many texts split into about three or
    // four parts. The fixed seed repeats the same texts on each run.
    constexpr std::string_view Alphabet = "0125689,,, +-x";
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& character : text) {
            character = Alphabet[random() % Alphabet.size()];
        }
        ASSERT_EQ(ColorOrFaultOfParse(text), ColorOrFaultOfBytes(text)) << text;
    }
}

TEST(ColorArithmetic, ClampsAndComparesTolerantly) {
    EXPECT_EQ(Color::Gray() + Color::Red(), (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::White() * 0.5, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // The factor is held to 1 before it multiplies: clamping the product instead would turn 0.5 *
    // 3 into 1, which is white.
    EXPECT_EQ(Color::Gray() * 3, Color::Gray());
    EXPECT_EQ(Color::Black(), (Color{0.0009f, 0, 0, 1}));
    EXPECT_NE(Color::Black(), (Color{0.002f, 0, 0, 1}));
}

} // namespace
} // namespace Zemra::Zarar::Model
