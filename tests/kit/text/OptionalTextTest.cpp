#include "kit/text/OptionalText.h"

#include "support/HeapInUse.h"

#include "kit/Exception.h"
#include "kit/Guid.h"
#include "kit/object/Value.h"
#include "kit/text/Culture.h"
#include "kit/text/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <latch>
#include <limits>
#include <random>
#include <string>
#include <thread>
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

/// Numbers of every kind: the edges of both types, halves and runs of nines at the last digits kept, and random bits.
std::vector<double> NumbersOfEveryKind(unsigned seed, int randomCount) {
    using Limits = std::numeric_limits<double>;
    std::vector<double> numbers = {0.0,
                                   -0.0,
                                   1,
                                   -1,
                                   0.1,
                                   1.0 / 3,
                                   2.5e-7,
                                   0.0025,
                                   123456789012345678.0,
                                   999999999999999.5,
                                   0.000099999999999999995,
                                   1e15,
                                   1e16,
                                   Limits::denorm_min(),
                                   Limits::min(),
                                   Limits::max(),
                                   Limits::lowest(),
                                   Limits::infinity(),
                                   -Limits::infinity(),
                                   Limits::quiet_NaN(),
                                   static_cast<double>(std::numeric_limits<float>::max()),
                                   static_cast<double>(std::numeric_limits<float>::denorm_min())};
    std::mt19937_64 random(seed);
    for (int i = 0; i < randomCount; ++i) {
        numbers.push_back(std::bit_cast<double>(random()));
        numbers.push_back(std::ldexp(static_cast<double>(random() % 1000000), static_cast<int>(random() % 80) - 60));
    }
    return numbers;
}

/// A text that waits for its first read, with the text that it must read as.
struct WaitingText {
    std::string Expected;
    std::function<OptionalText()> Make;
};

/// Ids of every kind: all zero, all ones, each digit in each place, and random bytes.
std::vector<Guid> IdsOfEveryKind(unsigned seed, int randomCount) {
    std::vector<Guid> ids(2);
    ids[1].Bytes.fill(0xFF);
    for (std::size_t place = 0; place < 16; ++place) {
        Guid id;
        id.Bytes[place] = static_cast<std::uint8_t>(0x10 * (place % 16) + (15 - place % 16));
        ids.push_back(id);
    }
    std::mt19937_64 random(seed);
    for (int i = 0; i < randomCount; ++i) {
        Guid id;
        for (std::uint8_t& byte : id.Bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        ids.push_back(id);
    }
    return ids;
}

/// The numbers of both kinds and the made-up ids whose texts are written when first read.
std::vector<WaitingText> TextsOfEveryKind(unsigned seed, int randomCount) {
    std::vector<WaitingText> texts;
    for (const double number : NumbersOfEveryKind(seed, randomCount)) {
        texts.push_back(
            {Number::ToString(number, {}, Culture::Invariant()), [number] { return OptionalText::OfNumber(number); }});
        const auto single = static_cast<float>(number);
        texts.push_back(
            {Number::ToString(single, {}, Culture::Invariant()), [single] { return OptionalText::OfNumber(single); }});
    }
    for (const Guid& id : IdsOfEveryKind(seed, randomCount)) {
        texts.push_back({id.ToString(), [id] { return OptionalText::OfGuid(id); }});
    }
    return texts;
}

/// A number's or a made-up id's text that waits for its first read reads as its text, whichever way it is first
/// read and whoever shares it by then: the optional texts and values that share it read one text in one place. One
/// that is never read is let go as well.
TEST(OptionalText, ATextWrittenWhenFirstReadReadsAsItsTextWhicheverWayAndWhereverItIsFirstRead) {
    using FirstRead = std::function<std::string(const OptionalText& text, const Value& value)>;
    const std::pair<const char*, FirstRead> firstReads[] = {
        {"*", [](const OptionalText& text, const Value&) { return *text; }},
        {"->", [](const OptionalText& text, const Value&) { return std::string(text->data(), text->size()); }},
        {"value()", [](const OptionalText& text, const Value&) { return text.value(); }},
        {"value_or", [](const OptionalText& text, const Value&) { return text.value_or("unset"); }},
        {"optional", [](const OptionalText& text, const Value&) { return *std::optional<std::string>(text); }},
        {"copy", [](const OptionalText& text, const Value&) { return *OptionalText(text); }},
        {"value's text", [](const OptionalText&, const Value& value) { return value.GetText(); }},
        {"value as string", [](const OptionalText&, const Value& value) { return value.As<std::string>(); }},
        {"value's shared text", [](const OptionalText&, const Value& value) { return *value.GetSharedText(); }},
        {"a value's copy", [](const OptionalText&, const Value& value) { return Value(value).GetText(); }},
        {"never", nullptr},
    };
    for (const auto& [expected, make] : TextsOfEveryKind(3U, 300)) {
        for (const auto& [way, read] : firstReads) {
            SCOPED_TRACE(testing::Message() << expected << ", first " << way);
            OptionalText text = make();
            ASSERT_TRUE(text.has_value());
            const Value value(text);
            ASSERT_TRUE(value.IsText());
            const OptionalText back = value.As<OptionalText>();
            if (!read) {
                continue;
            }
            ASSERT_EQ(read(text, value), expected);
            EXPECT_EQ(*text, expected);
            EXPECT_EQ(&*back, &*text);
            EXPECT_EQ(&value.GetText(), &*text);
            EXPECT_EQ(text, expected);
            EXPECT_EQ(text, OptionalText(expected));
            EXPECT_EQ(value, Value(expected));
            // Another unwritten text of the same number or id is first read by the comparison.
            EXPECT_EQ(make(), text);
            EXPECT_EQ(Value(make()), value);
            text = "other";
            EXPECT_EQ(*back, expected);
            EXPECT_EQ(value.GetText(), expected);
        }
    }
}

/// Many threads that first read copies of the same unwritten texts at once read each text in one place, as it is
/// written once, and let go of their copies at once without the count of the copies going astray.
TEST(OptionalText, ATextFirstReadOnManyThreadsAtOnceIsWrittenOnceForAll) {
    constexpr int Threads = 8;
    const std::vector<WaitingText> kinds = TextsOfEveryKind(11U, 400);
    for (int round = 0; round < 4; ++round) {
        std::vector<OptionalText> texts;
        for (const WaitingText& kind : kinds) {
            texts.push_back(kind.Make());
        }
        std::vector<std::vector<const std::string*>> places(Threads);
        std::vector<std::vector<std::string>> read(Threads);
        std::latch start(Threads);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([&, thread, copies = texts] {
                std::vector<std::size_t> order(copies.size());
                for (std::size_t i = 0; i < order.size(); ++i) {
                    order[i] = i;
                }
                std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(round * Threads + thread)));
                places[thread].resize(copies.size());
                read[thread].resize(copies.size());
                start.arrive_and_wait();
                for (const std::size_t i : order) {
                    places[thread][i] = &*copies[i];
                    read[thread][i] = *copies[i];
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string& expected = kinds[i].Expected;
            ASSERT_EQ(*texts[i], expected) << i;
            for (int thread = 0; thread < Threads; ++thread) {
                ASSERT_EQ(places[thread][i], &*texts[i]) << i << " on thread " << thread;
                ASSERT_EQ(read[thread][i], expected) << i << " on thread " << thread;
            }
        }
    }
}

} // namespace
} // namespace Kit

namespace Kit {
namespace {

/// Each way that a program comes by an empty text.
const std::vector<std::pair<const char*, std::function<Value()>>> EmptyTextMakers = {
    {"a string", [] { return Value(OptionalText(std::string())); }},
    {"a string cut to nothing", [] { return Value(OptionalText(std::string("gone").substr(4))); }},
    {"a view", [] { return Value(OptionalText(std::string_view())); }},
    {"an optional string", [] { return Value(OptionalText(std::optional<std::string>(""))); }},
    {"an optional string moved",
     [] {
         std::optional<std::string> text("");
         return Value(OptionalText(std::move(text)));
     }},
    {"an array that holds nothing",
     [] {
         char text[4] = "";
         return Value(OptionalText(static_cast<char*>(text)));
     }},
    {"a text emplaced",
     [] {
         OptionalText text = "before";
         text.emplace();
         return Value(text);
     }},
    {"a value of a string", [] { return Value(std::string()); }},
    {"a value of a string moved",
     [] {
         std::string text;
         return Value(std::move(text));
     }},
};

/// An empty text, however it is made, keeps no block of its own: a lab clears and makes up many, and each took a
/// block of forty bytes that held nothing. It reads, compares and is passed on as any empty text.
TEST(OptionalText, AnEmptyTextMadeAnyWayTakesNoRoomOfItsOwn) {
    constexpr int Count = 2000;
    for (const auto& [way, make] : EmptyTextMakers) {
        SCOPED_TRACE(way);
        std::vector<Value> values;
        values.reserve(Count);
        values.push_back(make());
        const std::size_t before = Testing::HeapInUse();
        for (int index = 1; index < Count; ++index) {
            values.push_back(make());
        }
        EXPECT_LT(Testing::HeapInUse() - before, std::size_t{Count}) << "bytes for " << Count << " empty texts";
        for (const Value& value : values) {
            ASSERT_TRUE(value.IsText());
            EXPECT_EQ(value.GetText(), "");
            const OptionalText text = value.As<OptionalText>();
            EXPECT_TRUE(text.has_value());
            EXPECT_EQ(text, "");
            EXPECT_EQ(text, OptionalText(""));
            EXPECT_NE(text, OptionalText());
            EXPECT_NE(text, OptionalText("a"));
            EXPECT_EQ(value, Value(std::string()));
        }
        // Each is let go of as any text is, and what was made of them keeps its own text.
        OptionalText kept = values.front().As<OptionalText>();
        values.clear();
        EXPECT_EQ(kept, "");
        kept.emplace("then set");
        EXPECT_EQ(make().GetText(), "");
    }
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
