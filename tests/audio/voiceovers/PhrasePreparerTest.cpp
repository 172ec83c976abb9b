/*
 * Runs each authored text through both preparers: one gives the words to speak, the other the
 * words to show. A table of triples covers the default behaviour, and two calls after it cover the
 * optional flags.
 */
#include "foundation/text/PhrasePreparer.h"

#include <gtest/gtest.h>

namespace {

using namespace Zemra::Zarar::Core::VoiceOvers;

struct PhraseCase {
    std::string Authored;
    std::string Spoken;
    std::string Shown;
};

TEST(PhrasePreparerTest, SpeaksAndShowsTheirOwnPartsOfATextWithMarkup) {
    // The row with line breaks is an ordinary literal, so it holds real control characters: the
    // pair \r\n becomes one space, not two.
    const PhraseCase cases[] = {
        {"Add water (10 mL).", "Add water .", "Add water (10 mL)."},
        {"Mix well.<br/>Then heat", "Mix well. Then heat", "Mix well.<br/>Then heat"},
        {"[say]Hello[/say] world", "Hello world", " world"},
        {"[SAY]Hi[/Say] there", "Hi there", " there"},
        {"<mute>Fig. 1</mute> Mix", " Mix", "Fig. 1 Mix"},
        {"[m]x[/m]y", "y", "[m]x[/m]y"},
        {"a > b <c>", "a > b <c>", "a > b <c>"},
        {"Press \u2192 here \u2190 now \u2193\u2191", "Press  now ", "Press \u2192 here \u2190 now \u2193\u2191"},
        {"Heat it --", "Heat it ", "Heat it --"},
        {"One\r\nTwo\rThree\nFour", "One Two Three Four", "One\r\nTwo\rThree\nFour"},
        {R"(Say "hi" &quot;now&quot; &amp; go)", "Say hi now &amp; go", R"(Say "hi" &quot;now&quot; &amp; go)"},
        {"&lt;b&gt;Bold&lt;/b&gt; text.", "Bold text.", "&lt;b&gt;Bold&lt;/b&gt; text."},
        {"", "", ""},
    };
    for (const PhraseCase& phrase : cases) {
        EXPECT_EQ(PhrasePreparer::GetReadablePhrase(phrase.Authored), phrase.Spoken) << phrase.Authored;
        EXPECT_EQ(PhrasePreparer::GetWriteablePhrase(phrase.Authored), phrase.Shown) << phrase.Authored;
    }
    // With the flag left out, the same text is spoken as "y", as in the table.
    EXPECT_EQ(PhrasePreparer::GetReadablePhrase("[m]x[/m]y", true), "xy");
    // The raw literal holds a backslash and a letter, not control characters; each such pair
    // becomes one space.
    EXPECT_EQ(PhrasePreparer::GetReadablePhrase(R"(a\nb\tc)", false, true), "a b c");
}

} // namespace
