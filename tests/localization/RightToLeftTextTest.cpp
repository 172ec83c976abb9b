#include "localization/rtl/RightToLeftText.h"

#include <map>
#include <optional>

#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "platform/widgets/text/Markup.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar::Helpers;
using Kelvo::ArabicShaper::Shape;
using testing::HasSubstr;
using testing::Not;

TEST(RightToLeftTextTest, OnlyArabicTextInArabicIsRewritten) {
    const std::string arabic = "مرحبا بالعالم";
    EXPECT_EQ(Make<LocalizationHelper>("de_DE", false)->UpdateUILabelText(arabic, nullptr), arabic);
    const auto helper = Make<LocalizationHelper>("ar", false);
    EXPECT_EQ(helper->UpdateUILabelText("Plain [b]text[/b]", nullptr), "Plain [b]text[/b]");
    EXPECT_EQ(helper->UpdateUILabelText(arabic, nullptr), Shape(arabic));
}

TEST(RightToLeftTextTest, LinesBreakAtBlanksAndAreShapedOneByOne) {
    EXPECT_EQ(RightToLeftText::FixRtl("سلام عليكم", 5), Shape("سلام ") + "\n" + Shape("عليكم"));
    EXPECT_EQ(RightToLeftText::ApplyMultiline("aaaaaaaa bb", 3), "aaaaaaaa \nbb");
    EXPECT_EQ(RightToLeftText::ReplaceSubscriptAndSuperscriptSymbols("H^b2O x^p2"), "H[sub]2[/sub]O x[sup]2[/sup]");
}

/// A quantity, a formula or a name written with a no-break space ("200 mL", "0.100 M NaOH") is never parted
/// between two lines, whatever the width; the text is only broken, nothing of it lost or moved.
TEST(RightToLeftTextTest, NoBreakSpacesHoldTheirWordsOnOneLineAtEveryWidth) {
    const std::string nbsp = "\u00A0";
    const std::string narrow = "\u202F";
    const std::string texts[] = {
        "تتسع الكأس لـ 200" + nbsp + "mL، وكان في الإبريق 300" + nbsp + "mL. كم بقي؟",
        "أضف 25.00" + nbsp + "mL من NaOH (0.100" + nbsp + "M) إلى الدورق.",
        "الرقم الهيدروجيني pH" + nbsp + "7 عند 25" + narrow + "°C",
        "100" + nbsp + "mL",
    };
    for (const std::string& text : texts) {
        for (int width = 1; width <= static_cast<int>(text.size()); ++width) {
            const std::string lines = RightToLeftText::ApplyMultiline(text, width);
            EXPECT_EQ(Text::Replace(lines, "\n", ""), text) << width;
            for (const std::string& space : {nbsp, narrow}) {
                EXPECT_THAT(lines, Not(HasSubstr(space + "\n"))) << width << ": " << lines;
                EXPECT_THAT(lines, Not(HasSubstr("\n" + space))) << width << ": " << lines;
            }
        }
    }
}

/// Arabic, Latin names, digits and brackets of one line come out in the order of display: the Arabic from the right,
/// each Latin word and number left to right where it stands, brackets turned to face what they enclose, and a
/// number joined to its unit by a no-break space kept beside it.
TEST(RightToLeftTextTest, MixedScriptsOfALineComeOutInTheOrderOfDisplay) {
    const std::string nbsp = "\u00A0";
    const struct {
        std::string Logical;
        std::string Visual;
    } cases[] = {
        {"ماء H2O", "H2O " + Shape("ماء")},
        {"لـ 200" + nbsp + "mL، وكان", Shape("وكان") + " ،200" + nbsp + "mL " + Shape("لـ")},
        {"300" + nbsp + "mL. كم", Shape("كم") + " .300" + nbsp + "mL"},
        {"أضف 25.00" + nbsp + "mL", "25.00" + nbsp + "mL " + Shape("أضف")},
        {"كم بقي؟", Shape("بقي؟") + " " + Shape("كم")},
        {"ماء (H2O) بارد", Shape("بارد") + " (H2O) " + Shape("ماء")},
        {"(ماء)", "(" + Shape("ماء") + ")"},
        {"النتيجة 6", "6 " + Shape("النتيجة")},
        {"اضغط Return لتذهب", Shape("لتذهب") + " Return " + Shape("اضغط")},
        {"pH 7 ماء", Shape("ماء") + " pH 7"},
        {"[b]صحيح![/b] أخذت", Shape("أخذت") + " [b]!" + Shape("صحيح") + "[/b]"},
    };
    for (const auto& [logical, visual] : cases) {
        EXPECT_EQ(RightToLeftText::FixRtl(logical, 0), visual) << logical;
    }
}

TEST(RightToLeftTextTest, StyleTagsAreBalancedPerLineAndColoursCarryOn) {
    const std::string bold = RightToLeftText::FixRtl("[b]مرحبا", 0);
    EXPECT_THAT(bold, HasSubstr("[b]"));
    EXPECT_THAT(bold, HasSubstr("[/b]"));
    EXPECT_LT(bold.find("[b]"), bold.find("[/b]"));
    EXPECT_THAT(bold, Not(HasSubstr("x]")));

    const std::string ended = RightToLeftText::FixRtl("مرحبا[/b]", 0);
    EXPECT_LT(ended.find("[b]"), ended.find("[/b]"));

    const std::vector<std::string> lines = Text::Split(RightToLeftText::FixRtl("[ff0000]مرحبا\nعالم", 0), '\n');
    ASSERT_EQ(lines.size(), 2U);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("[ff0000]")) << line;
    }

    // Six word characters of any script make a colour tag; it is moved whole, never cut inside a letter.
    const std::string arabicColor = "[ابتثجح]";
    const std::vector<std::string> carried = Text::Split(RightToLeftText::FixRtl(arabicColor + "مرحبا\nعالم", 0), '\n');
    ASSERT_EQ(carried.size(), 2U);
    for (const std::string& line : carried) {
        EXPECT_TRUE(line.starts_with(arabicColor)) << line;
        EXPECT_EQ(Text::FromCodePoints(Text::ToCodePoints(line)), line);
    }
}

TEST(RightToLeftTextTest, TagsInArabicLettersAreBalancedAndKeepTheirSpelling) {
    const auto helper = Make<LocalizationHelper>("ar", false);
    // Three letters make the tag as long in bytes as a colour tag; it is still a style tag.
    for (const std::string tag : {"[خط]", "[خطو]"}) {
        const std::string end = "[/" + tag.substr(1);
        const std::string opened = helper->UpdateUILabelText(tag + "مرحبا", nullptr);
        EXPECT_EQ(Text::Split(opened, '\n').size(), 1U) << opened;
        ASSERT_THAT(opened, HasSubstr(tag)) << opened;
        ASSERT_THAT(opened, HasSubstr(end)) << opened;
        EXPECT_LT(opened.find(tag), opened.find(end)) << opened;

        const std::string closed = helper->UpdateUILabelText("مرحبا" + end, nullptr);
        ASSERT_THAT(closed, HasSubstr(tag)) << closed;
        EXPECT_LT(closed.find(tag), closed.find(end)) << closed;
    }
}

// A title that the document colours whole, as "[78dce4]{0}[-]" does, keeps its colour on every letter, also when
// it is broken into lines.
TEST(RightToLeftTextTest, AColourThatClosesWithItsTextColoursAllOfIt) {
    const std::string title = "ما قوة الحمض؟ ما قوة";
    for (const std::string& text : {"[78dce4]" + title + "[-]", "[78dce4]" + title + "[-] ", "[78dce4]" + title}) {
        for (const int lineLength : {0, 12}) {
            const std::string shown = RightToLeftText::FixRtl(text, lineLength);
            const std::vector<Kelvo::StyledCharacter> characters = Kelvo::Markup::Parse(shown);
            ASSERT_FALSE(characters.empty()) << shown;
            for (const Kelvo::StyledCharacter& character : characters) {
                if (character.Code != U'\n' && character.Code != U' ') {
                    EXPECT_EQ(character.Style.Tint, 0x78dce4U) << shown;
                }
            }
            if (lineLength == 0) {
                EXPECT_EQ(Text::Trim(Kelvo::Markup::Strip(shown)), Shape(title)) << shown;
            } else {
                EXPECT_GT(Text::Split(shown, '\n').size(), 1U) << shown;
            }
        }
    }
    // A colour closed inside the line is not the line's end.
    EXPECT_THAT(RightToLeftText::FixRtl("[78dce4]ما[-] قوة", 0), HasSubstr("[-]"));
}

// A colour that opens after the first words and closes with the line colours its own words only: shown right to
// left, they come first and the words before the colour follow them uncoloured.
TEST(RightToLeftTextTest, AColourThatOpensInsideTheLineAndClosesWithItColoursOnlyItsWords) {
    const struct {
        std::string Text;
        std::string Coloured;
        std::string Plain;
    } cases[] = {
        {"ما [78dce4]قوة[-]", "قوة", "ما"},
        {"ما [78dce4]قوة الحمض[-] ", "قوة الحمض", "ما"},
        {"اضغط على [78dce4]التالي[-]", "التالي", "اضغط على"},
    };
    for (const auto& [text, coloured, plain] : cases) {
        const std::string shown = RightToLeftText::FixRtl(text, 0);
        std::string tinted;
        std::string untinted;
        for (const Kelvo::StyledCharacter& character : Kelvo::Markup::Parse(shown)) {
            if (character.Code != U' ') {
                Text::AppendCodePoint(character.Style.Tint == 0x78dce4U ? tinted : untinted, character.Code);
            }
        }
        EXPECT_EQ(tinted, Text::Replace(Shape(coloured), " ", "")) << shown;
        EXPECT_EQ(untinted, Text::Replace(Shape(plain), " ", "")) << shown;
    }
}

/// Each word of a shown line, as drawn, with the colour it is drawn in; a word drawn in two colours is told.
std::map<std::string, std::uint32_t> TintOfEachWord(const std::string& shown) {
    std::map<std::string, std::uint32_t> tints;
    std::string word;
    std::optional<std::uint32_t> tint;
    const auto endWord = [&] {
        if (!word.empty()) {
            tints[word] = *tint;
        }
        word.clear();
        tint.reset();
    };
    for (const Kelvo::StyledCharacter& character : Kelvo::Markup::Parse(shown)) {
        if (character.Code == U' ' || character.Code == U'\n') {
            endWord();
            continue;
        }
        EXPECT_EQ(tint.value_or(character.Style.Tint), character.Style.Tint) << "a word in two colours: " << shown;
        tint = character.Style.Tint;
        Text::AppendCodePoint(word, character.Code);
    }
    endWord();
    return tints;
}

// A colour that ends inside the line colours the words between its tag and its end, wherever it opens: shown
// right to left, the words after its end are drawn plain to their left.
TEST(RightToLeftTextTest, AColourThatClosesInsideTheLineColoursOnlyTheWordsItHolds) {
    constexpr std::uint32_t Plain = 0xFFFFFF;
    constexpr std::uint32_t Blue = 0x78dce4;
    constexpr std::uint32_t Red = 0xff0000;
    const struct {
        std::string Text;
        std::vector<std::pair<std::string, std::uint32_t>> Words;
    } cases[] = {
        {"[78dce4]ما[-] قوة", {{"ما", Blue}, {"قوة", Plain}}},
        {"[78dce4]ما قوة[-] الحمض؟", {{"ما", Blue}, {"قوة", Blue}, {"الحمض؟", Plain}}},
        {"[78dce4]ما[-] قوة [ff0000]الحمض[-]", {{"ما", Blue}, {"قوة", Plain}, {"الحمض", Red}}},
        {"اضغط [78dce4]على[-] التالي", {{"اضغط", Plain}, {"على", Blue}, {"التالي", Plain}}},
    };
    for (const auto& [text, words] : cases) {
        const std::string shown = RightToLeftText::FixRtl(text, 0);
        std::map<std::string, std::uint32_t> expected;
        for (const auto& [word, tint] : words) {
            expected[Shape(word)] = tint;
        }
        EXPECT_EQ(TintOfEachWord(shown), expected) << text << " shown as " << shown;
    }
}

} // namespace
