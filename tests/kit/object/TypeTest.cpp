/*
 * Describes a small family of lamp types to the reflection system and checks what can be done with
 * them by name alone. The Describe functions hand members to a TypeBuilder under text names, and
 * the tests then find types and members by those names and read, write and call them through
 * Value. Later tests cover the equality and assignment of Value itself, and the list and ordered
 * map. The expected names, numbers and member order come from the declarations here, so a change
 * to one changes the other.
 */
#include "support/Testing.h"

namespace Lab::Lights {

// Warm is 0 and Daylight follows Cold as 5. Unknown is declared last, yet the enumeration test
// expects it first among the enumerators, since -1 is the lowest number.
ENUM(Hue, Warm, Cold = 4, Daylight, Unknown = -1);
// Both is 1 | 2 = 3, a name for a combination, so 7 can be written as Both and Top.
FLAGS(Sides, None = 0, Left = 1, Right = 1 << 1, Top = 0x4, Both = Left | Right);

struct Size {
    VALUE_TYPE(Size)
    static void Describe(TypeBuilder<Size>& type) { type.Field("Width", &Size::Width); }
    // Compares Height too, although Describe leaves it out, so sizes {1, 2} and {1, 3} are
    // unequal.
    bool operator==(const Size&) const = default;

    float Width = 0;
    float Height = 0;
};

/// Too large to be held in place, so a value holds it in a box of its own.
struct Caption {
    VALUE_TYPE(Caption)
    static void Describe(TypeBuilder<Caption>& /*type*/) {}
    bool operator==(const Caption&) const = default;

    // A value inside a value: assigning this to the Value that holds the caption reads from the
    // very content being replaced.
    Value Text;
};

class ISwitchable {
public:
    static void Describe(TypeBuilder<ISwitchable>& type) { type.Member("IsOn", &ISwitchable::IsOn); }
    virtual ~ISwitchable() = default;
    virtual bool IsOn() const = 0;
};

class Lamp : public Object, public ISwitchable {
    OBJECT(Lamp, Object)

public:
    static constexpr bool IsCopyable = true;
    NESTED_ENUM(Socket, Screw, Bayonet);

    bool IsOn() const override { return Brightness > 0; }
    const std::string& GetLabel() const { return _label; }
    void SetLabel(std::string_view label) { _label = label; }
    // Returns the brightness it has just set. The lamp may be passed as its own `like`, as the
    // member test does.
    float Dim(float by, const Lamp& like) { return Brightness = like.Brightness - by; }
    void Reset() { Brightness = 1; }

    // Starts at the same 1 that Describe gives to OmittedAt.
    float Brightness = 1;
    std::optional<std::string> Title;
    std::vector<std::string> Tags;
    // The list is made with the lamp but starts empty, so making a lamp does not make further
    // lamps without end.
    Ref<List<Lamp>> Spares = Make<List<Lamp>>();
    Weak<Lamp> Neighbour;
    Socket Fitting = Socket::Bayonet;

private:
    std::string _label;
};

class DeskLamp : public Lamp {
    OBJECT(DeskLamp, Lamp)

public:
    Size Shade;
};

// Stands after DeskLamp because the item entry of Spares names that class, which is not yet
// declared inside Lamp.
void Lamp::Describe(TypeBuilder<Lamp>& type) {
    type.Implements<ISwitchable>();
    type.Attribute("Brightness", &Lamp::Brightness).OmittedAt(1);
    type.List("Spares", &Lamp::Spares).Item<DeskLamp>("DeskLamp");
    type.Field("Title", &Lamp::Title).Field("Tags", &Lamp::Tags).Field("Neighbour", &Lamp::Neighbour);
    type.Field("Fitting", &Lamp::Fitting);
    type.Member("Label", &Lamp::GetLabel, &Lamp::SetLabel);
    // Has a getter and no setter, so writing it by name throws. The cast drops any fraction: 0.5
    // gives 50.
    type.Member("Percent", [](const Lamp& lamp) { return static_cast<int>(lamp.Brightness * 100); });
    type.Method("Dim", &Lamp::Dim).Method("Reset", &Lamp::Reset);
}

void DeskLamp::Describe(TypeBuilder<DeskLamp>& type) {
    type.Field("Shade", &DeskLamp::Shade);
}

TEST(Type, IsFoundByNameAndKnowsItsAncestryWithoutAnInstance) {
    // DeskLamp is not registered by name here, yet the next lookup must find it; Lamp's
    // description mentions it as an item of Spares.
    RegisterType<Lamp, Hue>();
    const Ptr<const Type> desk = Type::Find("Lab.Lights.DeskLamp");
    ASSERT_TRUE(desk);
    EXPECT_TRUE(desk->IsA(TypeOf<ISwitchable>()));
    EXPECT_FALSE(TypeOf<Lamp>().IsA(*desk));
    EXPECT_TRUE(Type::FindByName("DeskLamp", TypeOf<Lamp>()) == desk);
    EXPECT_TRUE(Is<DeskLamp>(desk->Create()));
    // Inherited members come before Shade, and Lamp's own Brightness comes before IsOn, although
    // Lamp declares its interface first.
    EXPECT_EQ(desk->GetMembers().front()->Name, "Brightness");

    EXPECT_EQ(TypeOf<List<Lamp>>().GetName(), "List[Lamp]");
    EXPECT_EQ(*TypeOf<List<Lamp>>().GetItemType(), TypeOf<Lamp>());
    EXPECT_EQ(TypeOf<std::vector<std::string>>().GetFullName(), "System.String[]");
}

} // namespace Lab::Lights

// Lies outside any namespace, so its full and simple names are the same. In Itanium mangling its
// length, 28, takes two digits.
class AGlobalLampWithAVeryLongName {};

namespace Lab::Lights {
namespace {
// The unnamed namespace leaves no trace in the expected name, Lab.Lights.Bulb.
class Bulb {};
} // namespace
// Has a digit inside its name, where a mangled name also has digits for lengths: 8V2Socket6Thread
// in the Itanium form.
struct V2Socket {
    class Thread {};
};
template <class T>
class Holder {};
} // namespace Lab::Lights

namespace Lab::Lights {

/// Plain names are read without the demangler; every other form goes through it. Both must give what the C++ name
/// says, with dots.
TEST(Type, IsNamedByItsCppNameWithDots) {
    // A class local to a function carries that function in its full name, here the class that
    // GoogleTest makes from the suite and test names, and its TestBody.
    class Fuse {};
    struct Case {
        const std::type_info& Native;
        std::string_view FullName;
        std::string_view Name;
    };
    const Case cases[] = {
        {typeid(Lamp), "Lab.Lights.Lamp", "Lamp"},
        {typeid(Lamp::Socket), "Lab.Lights.Lamp.Socket", "Socket"},
        {typeid(V2Socket::Thread), "Lab.Lights.V2Socket.Thread", "Thread"},
        {typeid(AGlobalLampWithAVeryLongName), "AGlobalLampWithAVeryLongName", "AGlobalLampWithAVeryLongName"},
        {typeid(Kit::Object), "Kit.Object", "Object"},
        {typeid(Bulb), "Lab.Lights.Bulb", "Bulb"},
        {typeid(Holder<Lamp>), "Lab.Lights.Holder[Lab.Lights.Lamp]", "Holder[Lamp]"},
        {typeid(Holder<Holder<Bulb>>), "Lab.Lights.Holder[Lab.Lights.Holder[Lab.Lights.Bulb]]", "Holder[Holder[Bulb]]"},
        {typeid(Holder<std::string>), "Lab.Lights.Holder[System.String]", "Holder[String]"},
        {typeid(std::pair<int, Lamp>), "std.pair[int,Lab.Lights.Lamp]", "pair[int,Lamp]"},
        {typeid(Fuse), "Lab.Lights.Type_IsNamedByItsCppNameWithDots_Test.TestBody().Fuse", "Fuse"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(DottedNameOf(each.Native), each.FullName);
        // Shortens the expected text, not the text just computed, so the two checks fail apart.
        // Cutting at the last dot would not do: Lab.Lights.Holder[Lab.Lights.Lamp] would become
        // Lamp] instead of Holder[Lamp].
        EXPECT_EQ(SimpleNameOf(each.FullName), each.Name);
    }
    EXPECT_EQ(TypeOf<Lamp::Socket>().GetName(), "Socket");
    EXPECT_EQ(TypeOf<Lamp::Socket>().GetEnumerators().size(), 2);
}

TEST(Type, ReadsWritesAndCallsMembersByName) {
    const Ref<DeskLamp> lamp = Make<DeskLamp>();
    const Type& type = lamp->RuntimeType();
    // The writes run in this order on one lamp and their results stay. Title is set and then
    // emptied by null, and the Brightness of 0.5 is what Percent, IsOn and Dim rely on below. It
    // must be a float, since a double of the same number would not equal the value read back.
    const std::pair<const char*, Value> cases[] = {{"Brightness", 0.5f},  {"Title", "Desk"},
                                                   {"Title", nullptr},    {"Neighbour", lamp},
                                                   {"Shade", Size{2, 3}}, {"Fitting", Lamp::Socket::Screw},
                                                   {"Label", "L1"}};
    for (const auto& [name, value] : cases) {
        type.FindMember(name)->Set(*lamp, value);
        EXPECT_EQ(type.FindMember(name)->Get(lamp), value) << name;
    }
    type.FindMember("Tags")->Set(*lamp, std::vector<std::string>{"a", "b"});
    EXPECT_THAT(lamp->Tags, testing::ElementsAre("a", "b"));
    EXPECT_EQ(type.FindMember("Percent")->Get(lamp), Value(50));
    EXPECT_EQ(type.FindMember("IsOn")->Get(lamp), Value(true));
    // The lamp is its own `like`: 0.5 - 0.25 = 0.25, exact in binary, so the result can be
    // compared without a tolerance.
    EXPECT_EQ(type.FindMember("Dim")->Invoke(*lamp, std::vector<Value>{0.25f, lamp}), Value(0.25f));

    EXPECT_THROW(type.FindMember("Percent")->Set(*lamp, 1), InvalidOperationException);
    EXPECT_THROW(type.FindMember("Brightness")->Set(*lamp, "bright"), InvalidCastException);
    // Shade belongs to DeskLamp, so a plain Lamp is refused as the object to read from.
    EXPECT_THROW(type.FindMember("Shade")->Get(Make<Lamp>()), InvalidCastException);
    EXPECT_THROW(type.FindMember("Dim")->Invoke(*lamp), ArgumentException);
}

TEST(Type, EnumerationsGoToTextAndBack) {
    const Type& hue = TypeOf<Hue>();
    EXPECT_EQ(hue.FormatEnum(5), "Daylight");
    // A number without a name is written as digits.
    EXPECT_EQ(hue.FormatEnum(9), "9");
    EXPECT_EQ(hue.GetEnumerators().front().Name, "Unknown");
    // Spaces around a name are ignored and digits are accepted, but case must match, and empty
    // text gives no value rather than 0.
    EXPECT_EQ(hue.ParseEnum(" Cold "), 4);
    EXPECT_EQ(hue.ParseEnum("-1"), -1);
    EXPECT_EQ(hue.ParseEnum("cold"), std::nullopt);
    EXPECT_EQ(hue.ParseEnum(""), std::nullopt);
    // 7 is Both (3) and Top (4); the combined name is preferred to Left and Right apart.
    EXPECT_EQ(TypeOf<Sides>().FormatEnum(7), "Both, Top");
    EXPECT_EQ(TypeOf<Sides>().ParseEnum("Right, Top"), 6);
}

TEST(Value, ComparesByTypeAndContent) {
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value(4), Value(Hue::Cold));
    EXPECT_NE(Value(""), Value());
    // Unlike the built-in comparison of doubles, a Value holding NaN equals another one.
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
    EXPECT_EQ(Value(0.0f), Value(-0.0f));
    EXPECT_EQ(Value(TypeOf<Lamp>()).As<Ptr<const Type>>(), &TypeOf<Lamp>());
    EXPECT_EQ(Value(3).As<double>(), 3.0);
    // A whole number converts to double, but a fraction is refused rather than cut off.
    EXPECT_THROW(Value(3.5).As<int>(), InvalidCastException);
}

/// Every pair of a table of values of each kind: two are equal exactly when the table gives them one name. Truth
/// values, whole numbers and enumerations of the same number but another type are apart; 0 and -0 are one, and NaN is
/// itself.
TEST(Value, EqualsWhatHasItsKindTypeAndContentInEveryPair) {
    const Ref<Lamp> lamp = Make<Lamp>();
    // Alike in content to the first lamp but another object, so the table gives it another name:
    // objects compare by identity.
    const Ref<Lamp> otherLamp = Make<Lamp>();
    const std::vector<std::pair<Value, std::string>> values = {
        {Value(), "null"},
        {Value(false), "false"},
        {Value(true), "true"},
        {Value(0), "int 0"},
        {Value(1), "int 1"},
        {Value(-1), "int -1"},
        {Value(int64_t{0}), "long 0"},
        {Value(int64_t{1} << 40), "long big"},
        {Value(int64_t{-1}), "long -1"},
        {Value(0.0f), "float 0"},
        {Value(-0.0f), "float 0"},
        {Value(1.0f), "float 1"},
        {Value(std::nanf("")), "float NaN"},
        {Value(0.0), "double 0"},
        {Value(-0.0), "double 0"},
        {Value(1.0), "double 1"},
        {Value(std::nan("")), "double NaN"},
        {Value(Hue::Warm), "warm"},
        {Value(Hue::Cold), "cold"},
        {Value(Hue::Unknown), "unknown"},
        {Value(Lamp::Socket::Screw), "screw"},
        {Value(Sides::Left), "left"},
        {Value(Sides::Both), "both"},
        {Value(Size{1, 2}), "size 1 2"},
        {Value(Size{1, 2}), "size 1 2"},
        {Value(Size{1, 3}), "size 1 3"},
        {Value(""), "text empty"},
        {Value("a"), "text a"},
        {Value(std::string("a")), "text a"},
        {Value(TypeOf<Lamp>()), "type lamp"},
        {Value(TypeOf<Size>()), "type size"},
        {Value(lamp), "lamp"},
        {Value(otherLamp), "other lamp"},
    };
    for (const auto& [first, firstName] : values) {
        // Runs over the whole table again, so both orders of a pair and each value against itself
        // are compared.
        for (const auto& [second, secondName] : values) {
            EXPECT_EQ(first.Equals(second), firstName == secondName) << firstName << " against " << secondName;
        }
    }
}

TEST(Value, TakesWhatItIsGivenBeforeLettingGoOfWhatItHeld) {
    Value value = Caption{Value("copied")};
    // The source lives in the caption that `value` holds. Letting go of the caption before taking
    // the text would read a destroyed object.
    value = static_cast<const Caption*>(value.GetAddress())->Text;
    EXPECT_EQ(value, Value("copied"));

    value = Caption{Value("moved")};
    value = std::move(static_cast<Caption*>(value.GetMutableAddress())->Text);
    EXPECT_EQ(value, Value("moved"));

    const Value& same = value;
    value = same;
    EXPECT_EQ(value, Value("moved"));
    Value& itself = value;
    value = std::move(itself);
    EXPECT_EQ(value, Value("moved"));
}

TEST(List, ChecksIndicesAndItemsAndSurvivesChangesInALoop) {
    const auto lamps = Make<List<Lamp>>(std::vector{Make<Lamp>(), Make<Lamp>(), Make<Lamp>()});
    EXPECT_THROW(lamps->At(3), ArgumentOutOfRangeException);
    EXPECT_THROW(lamps->AddValue("lamp"), InvalidCastException);
    // The first pass empties the list that is being walked. The loop must end cleanly, and the
    // lamp in hand must still answer after the list has dropped it.
    for (Ptr<Lamp> lamp : *lamps) {
        lamps->Clear();
        EXPECT_TRUE(lamp->IsOn());
    }
}

TEST(OrderedMap, KeepsInsertionOrderThroughRemovalAndCopy) {
    OrderedMap<std::string, int> map{{"z", 1}, {"a", 2}, {"m", 3}};
    map.Remove("a");
    // A removed key that is added again goes to the end, while writing to z, which is still there,
    // keeps its place: z, m, a.
    map["a"] = 4;
    map["z"] = 5;
    const auto copy = map;
    map.Clear();
    EXPECT_THAT(copy.GetKeys(), testing::ElementsAre("z", "m", "a"));
    EXPECT_EQ(copy.At("z"), 5);
    EXPECT_THROW(copy.At("q"), KeyNotFoundException);
}

} // namespace Lab::Lights
