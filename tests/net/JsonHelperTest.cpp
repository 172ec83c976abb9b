/*
 * Checks that JsonHelper writes a described object back to the text it was read from, and that
 * dependency objects are written as ids which an exposer resolves. JsonNote supplies one field for
 * each sort of value under test, and OneReference plays the exposer.
 */
#include "net/json/JsonHelper.h"

#include "core/properties/DependencyObject.h"
#include "model/Enums.h"
#include "model/values/Color.h"
#include "net/json/ValueSerializers.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Helpers;
using testing::HasSubstr, testing::StartsWith;

namespace {

class JsonNote : public Object {
    OBJECT(JsonNote, Object)

public:
    std::optional<std::string> Title;
    Model::Enums::Api Api = Model::Enums::Api::Unknown;
    Model::Color Tint;
    const Type* Kind = nullptr;
    std::vector<float> Amounts;
    Vector2Serializer Limit;
    Value Extra;
};

// The names given here are the JSON keys, and the order of the calls is the order of writing,
// which the test compares character by character.
void JsonNote::Describe(TypeBuilder<JsonNote>& type) {
    type.Field("Title", &Self::Title).Field("Api", &Self::Api).Field("Tint", &Self::Tint).Field("Kind", &Self::Kind);
    type.Field("Amounts", &Self::Amounts).Field("Limit", &Self::Limit).Field("Extra", &Self::Extra);
}

// Knows a single object under the id 7. Any other id gives null, while the id is handed out for
// whatever object is asked about.
struct OneReference : Object, JsonHelper::IObjectExposer {
    std::string GetObjectExposeId(Object&) override { return "7"; }
    Ptr<Object> GetExposedObject(const std::string& id) override { return id == "7" ? Known : nullptr; }

    Ref<DependencyObject> Known = Make<DependencyObject>();
};

TEST(JsonHelperTest, ADescribedObjectIsWrittenAsItWasRead) {
    RegisterType<JsonNote>();
    // Title is left out, as a null field is not written when the flag is false. Infinity is a
    // string because JSON has no such number, and 0.1 has to come back without the digits of a
    // widened float.
    const std::string text = R"({"Api":"Wiki","Tint":{"R":0.5,"G":0.25,"B":1.0,"A":1.0},"Kind":"float",)"
                             R"("Amounts":[0.1,2.0],"Limit":{"x":"Infinity","y":3.0},"Extra":{"a":[1,"b",true]}})";
    const auto note = JsonHelper::FromJson<Ref<JsonNote>>(text);
    EXPECT_EQ(note->Api, Model::Enums::Api::Wiki);
    EXPECT_EQ(note->Kind, &TypeOf<float>());
    EXPECT_EQ(JsonHelper::ToJson(note, false), text);
    EXPECT_THAT(JsonHelper::ToJson(note, true), StartsWith(R"({"Title":null,)"));

    // Names of enum values are matched by case, and a number out of range fails with a different
    // exception.
    EXPECT_THROW(JsonHelper::FromJson<Ref<JsonNote>>(R"({"Api":"wiki"})"), ArgumentException);
    EXPECT_THROW(JsonHelper::FromJson<Ref<JsonNote>>(R"({"Api":8})"), InvalidCastException);
    // A note that contains itself has no finite text, so writing must throw. The link is cut again
    // afterwards.
    note->Extra = note;
    EXPECT_THROW(JsonHelper::ToJson(note, false), InvalidOperationException);
    note->Extra = {};
}

TEST(JsonHelperTest, DependencyObjectsTravelByReference) {
    const auto exposer = Make<OneReference>();
    // Writing gives an object with a type mark, while reading also takes the bare id.
    EXPECT_EQ(JsonHelper::ToJson(exposer->Known, false, exposer), R"({"$type":"exposable-object","$value":"7"})");
    EXPECT_EQ(JsonHelper::FromJson<Ref<DependencyObject>>(R"("7")", exposer), exposer->Known);
    EXPECT_FALSE(JsonHelper::FromJson<Ref<DependencyObject>>(R"("")", exposer));
    EXPECT_THAT(Testing::FailureOf([&] { JsonHelper::ToJson(exposer->Known, false); }),
                HasSubstr("Cannot process exposable object without ObjectExposer"));
}

} // namespace
