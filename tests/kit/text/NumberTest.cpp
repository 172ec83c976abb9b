#include "kit/text/Number.h"

#include "kit/Exception.h"
#include "kit/text/Culture.h"
#include "kit/text/Text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <random>

namespace Kit::Number {
namespace {

template <typename T>
struct Written {
    T Number;
    const char* Format;
    const char* Expected;
};

template <typename T>
void ExpectTexts(std::initializer_list<Written<T>> cases) {
    for (const auto& [number, format, expected] : cases) {
        EXPECT_EQ(ToString(number, format), expected) << format;
    }
}

TEST(Number, DefaultTextHasFifteenOrSevenDigits) {
    ExpectTexts<double>({{0.1 + 0.2, "", "0.3"},
                         {1e15, "", "1E+15"},
                         {999999999999999, "", "999999999999999"},
                         {0.0001, "", "0.0001"},
                         {-1.5e-5, "", "-1.5E-05"},
                         {1e300, "", "1E+300"},
                         {-0.0, "", "0"},
                         {-HUGE_VAL, "", "-Infinity"},
                         {NAN, "F2", "NaN"}});
    ExpectTexts<float>({{0.1f, "", "0.1"}, {1e7f, "", "1E+07"}, {1.f / 3, "", "0.3333333"}});
}

// The default text is written on a short way of its own; it must give what the general form with as many digits
// gives, for every kind of number: any pattern of bits, halves at the last digit kept, runs of nines that carry into
// another digit, and the edges between the plain and the scientific form.
TEST(Number, DefaultTextIsTheGeneralFormWithItsDigits) {
    std::mt19937_64 random(60);
    std::vector<double> numbers = {0.0,
                                   -0.0,
                                   1e-5,
                                   9.99995e-5,
                                   0.0001,
                                   1e14,
                                   1e15,
                                   999999999999999.5,
                                   99999999999999.95,
                                   0.5,
                                   100000000000000.5,
                                   4.9e-324,
                                   2.2250738585072014e-308,
                                   1.7976931348623157e308};
    for (int power = -310; power <= 308; ++power) {
        const double ten = std::pow(10.0, power);
        for (const double near : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, HUGE_VAL), 9.5 * ten,
                                  9.999999999999995 * ten, 1.000000000000005 * ten, 1.5 * ten}) {
            numbers.push_back(near);
        }
    }
    // Numbers of few digits, the most common, are written from their shortest digits; whole numbers of sixteen
    // digits that end in a half of the fifteenth are not, and must round up as the general form does.
    for (int round = 0; round < 20000; ++round) {
        const auto digits = static_cast<double>(random() % 1000000);
        numbers.push_back(digits * std::pow(10.0, static_cast<double>(random() % 60) - 30));
        numbers.push_back(static_cast<double>(1000000000000000 + random() % 9000000000000000 / 10 * 10 + 5));
    }
    for (int round = 0; round < 100000; ++round) {
        const double bits = std::bit_cast<double>(random());
        const double decimal = static_cast<double>(random() % 10000000000000000) / std::pow(10.0, random() % 40);
        numbers.push_back(std::isfinite(bits) ? bits : 1.0);
        numbers.push_back(decimal + 0.5 * std::pow(10.0, -static_cast<double>(random() % 20)));
        numbers.push_back(-decimal);
    }
    // Numbers a few binary places on either side of a half of the fifteenth digit, or of the seventh for a float,
    // where seventeen digits and the value may round apart; and numbers below the normal range, whose last binary
    // place is coarser than the digits written.
    for (int round = 0; round < 3000; ++round) {
        for (const int kept : {15, 7}) {
            std::string text = std::to_string(1 + random() % 9) + ".";
            for (int digit = 1; digit < kept; ++digit) {
                text += static_cast<char>('0' + random() % 10);
            }
            text += "5E" + std::to_string(static_cast<int>(random() % 80) - 40);
            double half = 0;
            std::from_chars(text.data(), text.data() + text.size(), half);
            double below = half;
            double above = half;
            for (int step = 0; step < 40; ++step) {
                numbers.push_back(below = std::nextafter(below, 0.0));
                numbers.push_back(above = std::nextafter(above, HUGE_VAL));
            }
            numbers.push_back(half);
            auto single = static_cast<float>(half);
            for (int step = 0; step < 12; ++step) {
                numbers.push_back(single = std::nextafter(single, HUGE_VALF));
            }
        }
        numbers.push_back(std::bit_cast<double>(random() >> 12));
        numbers.push_back(std::bit_cast<double>(random() % 100000));
    }
    for (const Culture* culture : {&Culture::Invariant(), &Culture::Get("de")}) {
        for (const double number : numbers) {
            ASSERT_EQ(ToString(number, "", *culture), ToString(number, "G15", *culture))
                << std::bit_cast<uint64_t>(number);
            const auto single = static_cast<float>(number);
            if (std::isfinite(single)) {
                ASSERT_EQ(ToString(single, "", *culture), ToString(single, "G7", *culture)) << number;
            }
        }
    }
}

TEST(Number, WritesStandardSpecifiers) {
    ExpectTexts<double>({{2.5, "F0", "3"},
                         {1.005, "F2", "1.01"},
                         {-0.001, "F2", "0.00"},
                         {9.999, "F", "10.00"},
                         {-1234567.5, "N4", "-1,234,567.5000"},
                         {0.1234, "P1", "12.3 %"},
                         {12345.678, "E2", "1.23E+004"},
                         {0, "e1", "0.0e+000"},
                         {12345.678, "G4", "1.235E+04"},
                         {0.1 + 0.2, "R", "0.30000000000000004"},
                         {0.1, "R", "0.1"}});
    ExpectTexts<float>({{0.1f, "G9", "0.100000001"}, {1.f / 3, "R", "0.333333343"}});
    ExpectTexts<int>(
        {{-7, "D3", "-007"}, {0, "D", "0"}, {10, "X2", "0A"}, {-1, "x", "ffffffff"}, {1200, "N0", "1,200"}});
    EXPECT_THROW(ToString(1.5, "D"), FormatException);
    EXPECT_THROW(ToString(1, "Q"), FormatException);
}

TEST(Number, WritesCustomPatterns) {
    ExpectTexts<double>({{0.25, "0.0", "0.3"},
                         {5, "00", "05"},
                         {123.4, "00", "123"},
                         {0.5, "#.##", ".5"},
                         {0, "#", ""},
                         {12.5, ".00", "12.50"},
                         {2, "0.##", "2"},
                         {-0.04, "0.0", "0.0"},
                         {1234567.891, "#,##0.00", "1,234,567.89"},
                         {1234567, "0.0,, 'M#'", "1234567.0 M#"},
                         {1234567, "0,,.0 'M#'", "1.2 M#"},
                         {0.256, "0.#%", "25.6%"},
                         {12345, "0.#E+0", "1.2E+4"},
                         {0.00999, "0.#E+0", "1E-2"},
                         {12345, "00.0e00", "12.3e03"},
                         {1234, "0-00 \\#", "12-34 #"},
                         {-1.5, "0.0 °C", "-1.5 °C"},
                         {-2, "0;(0);zero", "(2)"},
                         {-0.2, "0;(0);zero", "zero"},
                         {-2, "0;;zero", "-2"}});
    EXPECT_EQ(ToString(1.5e-20, "0." + std::string(339, '#')), "0.000000000000000000015");
}

TEST(Number, UsesTheSeparatorsOfACulture) {
    EXPECT_EQ(ToString(1234.5, "N1", Culture::Get("de-DE")), "1.234,5");
    EXPECT_EQ(ToString(1234.5, "", Culture::Get("PT-br")), "1234,5");
    EXPECT_EQ(ToString(0.5, "0.0", Culture::Get("ar-EG")), "0.5");
    EXPECT_TRUE(Culture::Get("he").IsRightToLeft);
    EXPECT_EQ(Culture::Find("not a language"), nullptr);
    EXPECT_THROW(Culture::Get("qq"), ArgumentException);
}

TEST(Number, ReadsTheRealForm) {
    const std::pair<const char*, double> readable[] = {
        {" +1,000.5 ", 1000.5},  {"1,5", 15}, {".5", 0.5}, {"5.", 5}, {"-2e3", -2000}, {"1E-999", 0},
        {"-Infinity", -HUGE_VAL}};
    for (const auto& [text, number] : readable) {
        EXPECT_EQ(TryParseDouble(text), number) << text;
    }
    for (const char* text : {"", ".", ",1", "1.0,0", "1e", "--1", "+-1", "- 1", "inf", "nan", "0x10", "1 2", "1e999"}) {
        EXPECT_FALSE(TryParseDouble(text)) << text;
    }
    EXPECT_TRUE(std::isnan(ParseDouble("NaN")));
    EXPECT_THROW(ParseFloat("1e39"), OverflowException);
    EXPECT_EQ(ParseFloat("3.40282347E+38"), std::numeric_limits<float>::max());
}

// Whatever number is written in its default text reads back, and its text then stays the same: a save is written and
// read again at every resume. The largest doubles round up to a text above the largest double.
TEST(Number, EveryNumberWrittenInItsDefaultTextReadsBackToTheSameText) {
    std::vector<double> numbers = {DBL_MAX,
                                   -DBL_MAX,
                                   DBL_MIN,
                                   -DBL_MIN,
                                   std::numeric_limits<double>::denorm_min(),
                                   1.7976931348623150E+308,
                                   1.797693134862315E+308,
                                   1.79769313486231E+308};
    double below = DBL_MAX;
    for (int step = 0; step < 64; ++step) {
        below = std::nextafter(below, 0.0);
        numbers.push_back(below);
    }
    std::mt19937_64 random(62);
    for (int trial = 0; trial < 20000; ++trial) {
        const double number = std::bit_cast<double>(random());
        if (std::isfinite(number)) {
            numbers.push_back(number);
        }
    }
    for (const double number : numbers) {
        const std::string text = ToString(number);
        const std::optional<double> read = TryParseDouble(text);
        ASSERT_TRUE(read) << text;
        ASSERT_EQ(ToString(*read), text);
        ASSERT_LE(std::abs(*read - number), std::abs(number) * 1e-14) << text;
    }
    EXPECT_EQ(ParseDouble("1.79769313486232E+308"), DBL_MAX);
    EXPECT_EQ(ParseDouble("-1.79769313486232E+308"), -DBL_MAX);
    for (const char* text : {"1.79769313486233E+308", "1.7976931348623201E+308", "1.8E+308", "1e309", "-1e309"}) {
        EXPECT_THROW(ParseDouble(text), OverflowException) << text;
    }
}

/// Whole numbers short enough to be held exactly are read on a way of their own; they must read as any other text.
/// The default and round-trip texts in the invariant culture are kept from one writing of a number to the next: each
/// is the text written afresh, for numbers met again and again among many more than are kept, of every kind of bits
/// (0 and -0, NaNs, infinities, the smallest), in both forms in turn and in either width.
TEST(Number, AKeptTextIsTheTextWrittenAfresh) {
    std::mt19937_64 random(67);
    const auto check = [&]<class Real, class Bits>(std::type_identity<Real>, std::type_identity<Bits>) {
        std::vector<Real> numbers = {Real(0),
                                     -Real(0),
                                     std::numeric_limits<Real>::quiet_NaN(),
                                     std::numeric_limits<Real>::infinity(),
                                     -std::numeric_limits<Real>::infinity(),
                                     std::numeric_limits<Real>::denorm_min(),
                                     Real(0.1),
                                     Real(1) / Real(3)};
        while (numbers.size() < 3000) {
            // Random bits, and numbers such as a lab writes: a few digits, scaled.
            numbers.push_back(numbers.size() % 2 == 0 ? std::bit_cast<Real>(static_cast<Bits>(random()))
                                                      : static_cast<Real>(static_cast<double>(random() % 100000) /
                                                                          std::pow(10.0, random() % 8)));
        }
        for (int round = 0; round < 40000; ++round) {
            const Real number = numbers[random() % (round < 1000 ? 20 : numbers.size())];
            const std::string_view format = round % 3 == 0 ? "R" : "";
            ASSERT_EQ(ToString(number, format), ToString(number, format, Culture::Invariant()))
                << std::bit_cast<Bits>(number) << " " << format;
        }
    };
    check(std::type_identity<float>(), std::type_identity<std::uint32_t>());
    check(std::type_identity<double>(), std::type_identity<std::uint64_t>());
    EXPECT_EQ(ToString(-0.0F), ToString(-0.0F, "", Culture::Invariant()));
    EXPECT_EQ(ToString(0.0F), ToString(0.0F, "", Culture::Invariant()));
}

TEST(Number, ReadsWholeNumbersOfAnyLengthAsTheGeneralReadingDoes) {
    std::mt19937_64 random(60);
    for (int length = 1; length <= 20; ++length) {
        for (int trial = 0; trial < 200; ++trial) {
            std::string digits;
            for (int i = 0; i < length; ++i) {
                digits += static_cast<char>('0' + random() % 10);
            }
            for (const std::string& text : {digits, "-" + digits, "+" + digits, " " + digits + " ", digits + ".0"}) {
                const std::string_view trimmed = Text::TrimView(text);
                const std::string_view magnitude = trimmed.substr(trimmed.find_first_of("0123456789"));
                double expected = 0;
                std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), expected);
                expected = trimmed.starts_with('-') && expected != 0 ? -expected : expected;
                const std::optional<double> read = TryParseDouble(text);
                ASSERT_TRUE(read) << text;
                ASSERT_EQ(*read, expected) << text;
                ASSERT_EQ(std::signbit(*read), std::signbit(expected)) << text;
            }
        }
    }
    EXPECT_FALSE(std::signbit(ParseDouble("-0")));
    EXPECT_FALSE(TryParseDouble("12a"));
    EXPECT_FALSE(TryParseDouble("1 2"));
}

TEST(Number, ReadsIntegersWithinRange) {
    EXPECT_EQ(ParseInt(" -2147483648 "), INT_MIN);
    EXPECT_EQ(ParseUInt64("18446744073709551615"), UINT64_MAX);
    EXPECT_THROW(ParseInt("2147483648"), OverflowException);
    EXPECT_THROW(ParseInteger("256", 0, 255), OverflowException);
    EXPECT_THROW(ParseInt("3.0"), FormatException);
    EXPECT_THROW(ParseInt("1,000"), FormatException);
    EXPECT_EQ(TryParseHex("00FFffFFff"), 0xFFFFFFFF);
    EXPECT_EQ(TryParseBool(" tRUE "), true);
}

TEST(Number, RoundsHalvesToEvenAndChecksConversions) {
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(0.125, 2), 0.12);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    EXPECT_EQ(TruncateToInt(NAN), INT_MIN);
    EXPECT_EQ(TruncateToInt(2147483647.9), INT_MAX);
    EXPECT_THROW(ConvertToInt(2147483647.5), OverflowException);
    EXPECT_THROW(ConvertToInt64(NAN), OverflowException);
}

} // namespace
} // namespace Kit::Number
