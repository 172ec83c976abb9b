#include "kit/text/OptionalText.h"

#include "kit/Exception.h"
#include "kit/object/Value.h"

#include <gtest/gtest.h>

#include <cstring>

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
