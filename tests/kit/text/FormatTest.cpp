/*
 * Checks the exact text that Format gives for escapes, alignment, specifiers, kinds of value and a
 * culture's separators, and that malformed placeholders throw.
 */
#include "kit/text/Format.h"

#include "kit/Kit.h"
#include "kit/text/Culture.h"
#include "kit/time/DateTime.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

ENUM(Phase, Solid, Liquid = 4);

TEST(Format, FillsAlignsAndUnescapes) {
    EXPECT_EQ(Format("{1}{0}{1}", "a", 2), "2a2");
    // A positive width aligns right and a negative one left; é counts as one column, though UTF-8
    // stores it in two bytes.
    EXPECT_EQ(Format("[{0,6:F2}|{1 , -3}|{2,0:D3}]", 1.5, "é", 7), "[  1.50|é  |007]");
    EXPECT_EQ(Format("{{{0}}} {{null}} {1:0 {{g}} }", "{1}", 2), "{{1}} {null} 2 {g} ");
}

TEST(Format, WritesEachKindOfValue) {
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", nullptr, true, 0.1f, 0.1 + 0.2), "|True|0.1|0.3");
    EXPECT_EQ(Format("{0} {0:D} {1}", Phase::Liquid, Phase{2}), "Liquid 4 2");
    EXPECT_EQ(Format("{0:yyyy-MM-dd} {1}", DateTime{2020, 1, 2}, TimeSpan{1, 0, 0}), "2020-01-02 01:00:00");
    EXPECT_EQ(Format("{0:F2}", "1"), "1");
}

TEST(Format, WritesNumbersInACulture) {
    const Value arguments[] = {1234.5};
    EXPECT_EQ(FormatValues(Culture::Get("de"), "{0} {0:N2}", arguments), "1234,5 1.234,50");
}

TEST(Format, RefusesMalformedPlaceholders) {
    // Here {1} is well formed, but the single argument has index 0.
    for (const char* format : {"{", "}", "{}", "{0", "{ 0}", "{a}", "{-1}", "{1}", "{0,}", "{0:F{}", "{0,99999999}"}) {
        EXPECT_THROW(Format(format, 1), FormatException) << format;
    }
}

} // namespace
} // namespace Kit
