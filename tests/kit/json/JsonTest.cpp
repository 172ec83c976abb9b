/*
 * Checks parsing, writing, lenient member reads and string quoting on short literals, including
 * input that must be refused.
 */
#include "kit/json/Json.h"

#include "kit/Exception.h"
#include "kit/json/JsonText.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

TEST(Json, KeepsTheOrderOfMembers) {
    Json json = ParseJson(R"({"z": 1, "a": [true, null]})");
    // Plainly widened to double, 0.1f would be written as 0.10000000149011612.
    json["f"] = FloatToJson(0.1f);
    EXPECT_EQ(WriteJson(json), R"({"z":1,"a":[true,null],"f":0.1})");
    EXPECT_EQ(WriteJson(*TryParseJson("[1]")), "[1]");
}

TEST(Json, RefusesMalformedAndDeeplyNestedText) {
    EXPECT_THROW(ParseJson("{\"a\":1} x"), FormatException);
    EXPECT_THROW(ParseJson(std::string(100'000, '[') + std::string(100'000, ']')), FormatException);
    // The brackets lie inside a string, after an escaped quote, so they must not count as nesting.
    EXPECT_TRUE(TryParseJson("\"\\\"" + std::string(1000, '[') + "\""));
}

TEST(Json, ReadsMembersLeniently) {
    const Json json = ParseJson(R"({"ID": "7", "id": 8, "Score": 2.0, "on": "True", "none": null, "list": []})");
    EXPECT_EQ(ReadJsonInt(json, "ID"), 7);
    // An exact name wins over one that differs in case: "id" gives 8, not the 7 of "ID", while
    // "score" below still finds "Score".
    EXPECT_EQ(ReadJsonString(json, "id"), "8");
    EXPECT_EQ(ReadJsonInt64(json, "score"), 2);
    EXPECT_EQ(ReadJsonBool(json, "on"), true);
    EXPECT_FALSE(ReadJsonString(json, "none"));
    EXPECT_THROW(ReadJsonString(json, "list"), FormatException);
}

TEST(Json, QuotesAnyBytes) {
    EXPECT_EQ(JsonText::Quote("a\"\n\xFF"), "\"a\\\"\\n\uFFFD\"");
    EXPECT_EQ(JsonText::TryUnquote(R"("\u00e9")"), "é");
    EXPECT_FALSE(JsonText::TryUnquote("1"));
}

} // namespace
} // namespace Kit
