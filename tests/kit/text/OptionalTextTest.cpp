#include "kit/text/OptionalText.h"

#include "kit/Exception.h"
#include "kit/object/Value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Kit {
namespace {

/// Texts set from a literal share one block; an array that later holds another text at the same address gives
/// that text, whatever was set from it before.
TEST(OptionalText, ATextSetFromAnArrayIsTheArraysTextAtThatTime) {
    char buffer[8] = "first";
    const OptionalText first = buffer;
    std::strcpy(buffer, "second");
    const OptionalText second = buffer;
    std::strcpy(buffer, "first");
    const OptionalText third = buffer;
    EXPECT_EQ(*first, "first");
    EXPECT_EQ(*second, "second");
    EXPECT_EQ(*third, "first");
    EXPECT_EQ(first, third);
    EXPECT_NE(first, second);
}

TEST(OptionalText, ComparesAsAnOptionalTextDoes) {
    const OptionalText unset;
    const OptionalText empty = "";
    const OptionalText set = std::string("a");
    const std::optional<std::string> none;
    EXPECT_EQ(unset, std::nullopt);
    EXPECT_EQ(unset, none);
    EXPECT_NE(empty, std::nullopt);
    EXPECT_NE(empty, unset);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(set, "a");
    EXPECT_EQ(set, std::optional<std::string>("a"));
    EXPECT_NE(set, std::optional<std::string>("b"));
    EXPECT_EQ(unset.value_or("x"), "x");
    EXPECT_THROW(static_cast<void>(unset.value()), std::bad_optional_access);
    OptionalText changed = set;
    EXPECT_EQ(changed, "a");
    changed = "b";
    EXPECT_EQ(set, "a");
    changed.reset();
    EXPECT_FALSE(changed.has_value());
}

} // namespace
} // namespace Kit

// A text value and the optional texts of models pass one text between them without copying it, and each keeps what
// it was given when the other is given another text.
TEST(OptionalText, SharesItsTextWithTheValuesMadeOfItAndTheTextsMadeOfThem) {
    const std::string madeUp(36, 'd');
    for (OptionalText text : {OptionalText(madeUp), OptionalText("true"), OptionalText(std::string())}) {
        const std::string before = *text;
        const Value value(text);
        ASSERT_TRUE(value.IsText());
        EXPECT_EQ(&value.GetText(), &*text);
        const OptionalText back = value.As<OptionalText>();
        EXPECT_EQ(&*back, &*text);
        Value copy = value;
        text = "other";
        EXPECT_EQ(value.GetText(), before);
        EXPECT_EQ(*back, before);
        copy = Value(std::string("third"));
        EXPECT_EQ(value.GetText(), before);
        EXPECT_EQ(copy.As<OptionalText>(), "third");
        EXPECT_EQ(*value.As<std::optional<std::string>>(), before);
    }
    EXPECT_TRUE(Value(OptionalText()).IsNull());
    EXPECT_FALSE(Value().As<OptionalText>());
    EXPECT_THROW(Value(3).As<OptionalText>(), InvalidCastException);
}

namespace Kit {
namespace {

// Values and optional texts passed into one another, copied, moved, over themselves too, set anew and reset at random,
// with texts of every length from empty to far past any that fits in place, against plain optional strings: each
// reads what its plain twin holds after every step, and a value made of a text, or a text of a value, shares its
// block until either is given another.
TEST(OptionalText, TextsAndValuesPassedAboutAtRandomReadAsPlainOptionalStringsDo) {
    constexpr int Slots = 5;
    const std::size_t lengths[] = {0, 1, 7, 15, 16, 22, 23, 24, 31, 100, 70000};
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        std::mt19937 random(seed);
        const auto draw = [&](std::size_t below) { return static_cast<std::size_t>(random() % below); };
        std::vector<Value> values(Slots);
        std::vector<std::optional<std::string>> plainValues(Slots);
        // A value that holds a number is no text: its twin says so apart.
        std::vector<bool> holdsNumber(Slots, false);
        std::vector<OptionalText> texts(Slots);
        std::vector<std::optional<std::string>> plainTexts(Slots);
        int made = 0;
        const auto madeUp = [&] {
            std::string text(lengths[draw(std::size(lengths))], 'a');
            for (std::size_t at = 0; at < text.size(); at += 1 + draw(40)) {
                text[at] = static_cast<char>('a' + (made + at) % 26);
            }
            ++made;
            return text;
        };
        for (int step = 0; step < 3000; ++step) {
            const std::size_t to = draw(Slots);
            const std::size_t from = draw(Slots);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            switch (draw(14)) {
            case 0: {
                std::string text = madeUp();
                plainValues[to] = text;
                values[to] = Value(std::move(text));
                holdsNumber[to] = false;
                break;
            }
            case 1:
                values[to] = Value(texts[from]);
                plainValues[to] = plainTexts[from];
                holdsNumber[to] = false;
                if (texts[from]) {
                    EXPECT_EQ(&values[to].GetText(), &*texts[from]);
                }
                break;
            case 2:
                values[to] = values[from];
                plainValues[to] = plainValues[from];
                holdsNumber[to] = holdsNumber[from];
                break;
            case 3:
                values[to] = std::move(values[from]);
                if (to != from) {
                    plainValues[to] = std::exchange(plainValues[from], std::nullopt);
                    holdsNumber[to] = holdsNumber[from];
                    holdsNumber[from] = false;
                }
                break;
            case 4:
                if (!holdsNumber[from]) {
                    texts[to] = values[from].As<OptionalText>();
                    plainTexts[to] = plainValues[from];
                    if (plainValues[from]) {
                        EXPECT_EQ(&*texts[to], &values[from].GetText());
                    }
                } else {
                    EXPECT_THROW(texts[to] = values[from].As<OptionalText>(), InvalidCastException);
                }
                break;
            case 5:
                values[to] = draw(2) == 0 ? Value(static_cast<int>(step)) : Value();
                holdsNumber[to] = values[to].IsNumber();
                plainValues[to].reset();
                break;
            case 6: {
                std::string text = madeUp();
                plainTexts[to] = text;
                texts[to] = draw(2) == 0 ? OptionalText(std::move(text)) : OptionalText(std::string_view(text));
                break;
            }
            case 7:
                texts[to] = draw(2) == 0 ? OptionalText("literal") : OptionalText("");
                plainTexts[to] = std::string(*texts[to]);
                break;
            case 8:
                texts[to] = texts[from];
                plainTexts[to] = plainTexts[from];
                break;
            case 9:
                texts[to] = std::move(texts[from]);
                if (to != from) {
                    plainTexts[to] = std::exchange(plainTexts[from], std::nullopt);
                }
                break;
            case 10:
                texts[to].reset();
                plainTexts[to].reset();
                break;
            case 11: {
                std::string text = madeUp();
                plainTexts[to] = text;
                texts[to].emplace(text);
                break;
            }
            case 12:
                if (!holdsNumber[from]) {
                    const OptionalText shared = values[from].GetSharedText();
                    EXPECT_EQ(static_cast<std::optional<std::string>>(shared), plainValues[from]);
                }
                break;
            default: {
                Value copy = values[from];
                values[from] = Value(std::string("replaced"));
                EXPECT_EQ(copy.IsText() ? std::optional<std::string>(copy.GetText()) : std::nullopt, plainValues[from]);
                values[from] = std::move(copy);
                break;
            }
            }
            for (int slot = 0; slot < Slots; ++slot) {
                ASSERT_EQ(values[slot].IsText(), plainValues[slot].has_value()) << slot;
                if (plainValues[slot]) {
                    ASSERT_EQ(values[slot].GetText(), *plainValues[slot]) << slot;
                    ASSERT_EQ(values[slot].As<std::string>(), *plainValues[slot]) << slot;
                }
                ASSERT_EQ(static_cast<std::optional<std::string>>(texts[slot]), plainTexts[slot]) << slot;
                ASSERT_EQ(values[slot] == values[from], holdsNumber[slot] || holdsNumber[from]
                                                            ? values[slot].Equals(values[from])
                                                            : plainValues[slot] == plainValues[from]);
                ASSERT_EQ(texts[slot] == texts[from], plainTexts[slot] == plainTexts[from]);
            }
        }
    }
}

} // namespace
} // namespace Kit
