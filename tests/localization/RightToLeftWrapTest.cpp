#include <cmath>
#include <random>

#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "support/WidgetTest.h"

namespace {

using namespace Zemra::Zarar::Helpers;
using Kelvo::Vector2;
using Kelvo::ArabicShaper::Shape;

/// A right-to-left text is read line by line from the top, each line from the right: a label that wraps it must
/// draw, on every line, the next of its words in their order, none lost and none split.
class RightToLeftWrap : public Testing::WidgetTest {
protected:
    /// The lines as the label draws them, left to right, without the blanks at their ends.
    std::vector<std::string> DrawnLines(const std::string& text, int width) {
        auto& label = Add<Kelvo::UILabel>(*Root, {}, width, 40);
        label.SetPivot(Kelvo::Pivot::TopLeft);
        label.SetFontSize(20);
        label.SetOverflow(Kelvo::TextOverflow::ResizeHeight);
        label.SetText(_helper->UpdateUILabelText(text, &label));
        const Kelvo::TextLayout& layout = label.GetLayout();
        std::vector<std::string> lines;
        for (const auto& line : layout.GetLines()) {
            std::string drawn;
            for (std::size_t at = line.Begin; at < line.End; ++at) {
                Text::AppendCodePoint(drawn, layout.GetCharacters()[at].Code);
            }
            lines.push_back(Text::Trim(drawn));
        }
        return lines;
    }

    /// A word wider than the label is broken by it: the widths tested leave room for the widest.
    int WidestWord(const std::string& text) {
        float widest = 0;
        for (const std::string& word : Text::Split(text, ' ')) {
            auto& label = Add<Kelvo::UILabel>(*Root, {}, 10, 10);
            label.SetFontSize(20);
            label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
            label.SetText(Shape(word));
            widest = std::max(widest, label.GetPrintedSize().x);
        }
        return static_cast<int>(std::ceil(widest)) + 1;
    }

    /// Each drawn line must be the shaping of the words that follow those of the line above.
    void ExpectReadingOrder(const std::string& text, int width) {
        const std::vector<std::string> words = Text::Split(text, ' ');
        const std::vector<std::string> lines = DrawnLines(text, width);
        std::size_t next = 0;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (lines[index].empty() && next == words.size()) {
                continue;
            }
            bool isFound = false;
            std::string logical;
            for (std::size_t end = next; end < words.size() && !isFound; ++end) {
                logical += (end == next ? "" : " ") + words[end];
                if (Shape(logical) == lines[index]) {
                    isFound = true;
                    next = end + 1;
                }
            }
            ASSERT_TRUE(isFound) << "width " << width << ", line " << index << " drawn as \"" << lines[index]
                                 << "\" is not the next words of \"" << text << "\"";
        }
        EXPECT_EQ(next, words.size()) << "width " << width << ": words lost from \"" << text << "\"";
    }

    Ptr<LocalizationHelper> _helper = Make<LocalizationHelper>("ar", false);
};

TEST_F(RightToLeftWrap, TheReplyCardWithLatinKeysReadsInOrderAtEveryWidth) {
    const std::string card = "اقرأ الرد، ثم اختر «متابعة» بمفتاح Tab واضغط Return.";
    for (int width = WidestWord(card); width <= 600; width += 3) {
        ExpectReadingOrder(card, width);
    }
}

TEST_F(RightToLeftWrap, RandomArabicLatinAndNumberWordsReadInOrderOnEveryLine) {
    const std::vector<std::string> vocabulary = {
        "اقرأ", "الرد،",   "ثم", "اختر", "«متابعة»", "بمفتاح", "واضغط", "الكأس", "الزجاجية", "مختبر",
        "Tab",  "Return.", "pH", "NaOH", "mL",       "12",     "0.100", "25.0",  "(3)",      "—",
    };
    std::mt19937 random(57);
    for (int round = 0; round < 150; ++round) {
        std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
        std::string text = "مرحبا";
        const int count = std::uniform_int_distribution(2, 14)(random);
        for (int word = 0; word < count; ++word) {
            text += " " + vocabulary[pick(random)];
        }
        const int width = std::uniform_int_distribution(WidestWord(text), 500)(random);
        ExpectReadingOrder(text, width);
        if (HasFailure()) {
            return;
        }
    }
}

/// A label that shrinks its content to its box draws a right-to-left text as large as the same words would draw if
/// the label broke them itself: broken at the label's full size and then shrunk, the lines kept the breaks of the full
/// size, and the score "النتيجة 0 / 10" on the first lab's tablet stood in two lines of half the size, beside room
/// enough for one.
class RightToLeftShrink : public RightToLeftWrap {
protected:
    struct Drawn {
        float FontSize = 0;
        std::vector<std::string> Lines;
    };

    Kelvo::UILabel& ShrinkingLabel(Vector2 box, int fontSize) {
        auto& label = Add<Kelvo::UILabel>(*Root, {}, static_cast<int>(box.x), static_cast<int>(box.y));
        label.SetPivot(Kelvo::Pivot::TopLeft);
        label.SetFontSize(fontSize);
        label.SetOverflow(Kelvo::TextOverflow::ShrinkContent);
        return label;
    }

    static Drawn Read(const Kelvo::UILabel& label) {
        const Kelvo::TextLayout& layout = label.GetLayout();
        Drawn drawn{layout.GetFontSize(), {}};
        for (const auto& line : layout.GetLines()) {
            std::string text;
            for (std::size_t at = line.Begin; at < line.End; ++at) {
                Text::AppendCodePoint(text, layout.GetCharacters()[at].Code);
            }
            drawn.Lines.push_back(Text::Trim(text));
        }
        return drawn;
    }

    /// As large as the label draws the text's words in the order of display, broken where the label breaks them: no
    /// order to read, but the same words in the same box.
    float LargestSizeOfTheWords(const std::string& text, Vector2 box, int fontSize) {
        auto& label = ShrinkingLabel(box, fontSize);
        label.SetText(Shape(text));
        return label.GetLayout().GetFontSize();
    }

    void ExpectDrawnWholeAndLarge(const std::string& text, Vector2 box, int fontSize) {
        auto& label = ShrinkingLabel(box, fontSize);
        label.SetText(_helper->UpdateUILabelText(text, &label));
        const Drawn drawn = Read(label);
        const float largest = LargestSizeOfTheWords(text, box, fontSize);
        // A little below: read in their order, other words share a line, and lines whose letters reach further above
        // and below stand further apart.
        EXPECT_GE(drawn.FontSize, 0.85f * largest)
            << box.x << "x" << box.y << " at " << fontSize << ": \"" << text << "\" drawn in " << drawn.Lines.size()
            << " lines at " << drawn.FontSize << " where its words fit at " << largest;
        std::size_t words = 0;
        for (const std::string& line : drawn.Lines) {
            words += Text::Split(line, ' ').size();
        }
        EXPECT_EQ(words, Text::Split(text, ' ').size())
            << box.x << "x" << box.y << ": words lost or split from \"" << text << "\"";
    }
};

TEST_F(RightToLeftShrink, EveryTextInEveryBoxIsDrawnAsLargeAsItsWordsFit) {
    const std::vector<std::string> vocabulary = {
        "النتيجة", "اسكب", "وقس", "الكأس", "الزجاجية", "مختبر", "«متابعة»", "بمفتاح", "10", "/", "0.100", "mL", "pH",
    };
    std::mt19937 random(67);
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
    for (int round = 0; round < 200; ++round) {
        std::string text = vocabulary[pick(random)];
        const int count = std::uniform_int_distribution(1, 12)(random);
        for (int word = 0; word < count; ++word) {
            text += " " + vocabulary[pick(random)];
        }
        const int fontSize = std::uniform_int_distribution(14, 48)(random);
        const Vector2 box{static_cast<float>(std::uniform_int_distribution(WidestWord(text), 600)(random)),
                          static_cast<float>(std::uniform_int_distribution(fontSize, 4 * fontSize)(random))};
        ExpectDrawnWholeAndLarge(text, box, fontSize);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
