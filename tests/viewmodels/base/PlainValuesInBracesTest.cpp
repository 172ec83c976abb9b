#include "core/properties/DependencyPropertyRegistry.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

/// A value in braces that the system gives a meaning of its own, with the object whose property it means that in,
/// where a few lines of document can hold one.
struct PlainValue {
    const char* Name;
    const char* Text;
    /// The object "Holder", with `{0}` where the value stands; empty where only a title holds it.
    const char* Holder = "";
    const char* Property = "";
    /// Whether no binding may write the property, and so no setter.
    bool IsInternal = false;
    /// Whether the holder stands among the engine's children rather than in the lab's scene.
    bool IsOutsideTheScene = false;
    /// The path to the holder from the element "Lidded", where no id finds it.
    const char* PathToHolder = "";
};

const PlainValue Values[] = {
    {"Reset", "{Reset}",
     R"(<Element Id="Lidded"><StateGroups><StateGroup Id="Lid"><States>
          <State Id="Holder" IsDefault="true" AnimationId="{0}"/></States></StateGroup></StateGroups></Element>)",
     "AnimationId", true, false, "StateGroups.Lid.States.0"},
    {"End", "{End}", R"(<Conversations><Conversation Id="Holder" Sentence="Bye." NextConvId="{0}"/></Conversations>)",
     "NextConvId", true, true},
    {"ContentTypes", "{ContentTypes}", R"(<Container Id="Holder" ContentsTooltip="{0}"/>)", "ContentsTooltip"},
    {"Any", "{Any}", R"(<Container Id="Holder" CanTransferContentTo="{0}"/>)", "CanTransferContentTo", true},
    {"This", "{This}", R"(<GUI><GUIPanel Id="Holder" Source="{0}"/></GUI>)", "Source", true, true},
    {"EngineRoot", "{EngineRoot}", R"(<GUI><GUIPanel Id="Holder" Source="{0}"/></GUI>)", "Source", true, true},
    {"Toggle", "{Toggle}"},
    {"Null", "{null}"},
    {"RelativeAssetPath", "{RelativeAssetPath}"},
    {"PlotsData", "{PlotsData}"},
};

/// How the value comes to the property.
enum class Way {
    /// Written in the document at the property.
    Written,
    /// Written by a setter.
    Set,
    /// Carried by a binding from a title that the document writes it in.
    Bound,
};

/// Which property takes it.
enum class Place {
    /// The property that gives it its meaning.
    Own,
    /// An element's title, which takes any text.
    Title,
};

struct Case {
    PlainValue Value;
    Way Way;
    Place Place;
};

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    constexpr std::array ways{"Written", "Set", "Bound"};
    constexpr std::array places{"AtItsProperty", "InATitle"};
    return Format("{0}{1}{2}", info.param.Value.Name, ways.at(static_cast<std::size_t>(info.param.Way)),
                  places.at(static_cast<std::size_t>(info.param.Place)));
}

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const PlainValue& value : Values) {
        for (const Way way : {Way::Written, Way::Set, Way::Bound}) {
            for (const Place place : {Place::Own, Place::Title}) {
                const bool hasOwnPlace = !std::string_view(value.Holder).empty();
                if (place == Place::Title || (hasOwnPlace && !(way == Way::Set && value.IsInternal))) {
                    cases.push_back({value, way, place});
                }
            }
        }
    }
    return cases;
}

class PlainValuesInBracesTest : public Testing::ScriptFixture, public testing::WithParamInterface<Case> {
protected:
    const std::string& Text() const { return _text; }
    std::string Id() const { return GetParam().Place == Place::Own ? "Holder" : "Probe"; }
    std::string Property() const { return GetParam().Place == Place::Own ? GetParam().Value.Property : "Title"; }

    /// The lab: the probe "Probe", the holder where there is one, and a setter that `Fire("set")` runs.
    void StartLab() {
        const Case& test = GetParam();
        const bool isOwn = test.Place == Place::Own;
        // What the document writes at the property, and in the title of the element "Source".
        std::string written;
        std::string source = "Plain";
        if (test.Way == Way::Written) {
            written = _text;
        } else if (test.Way == Way::Bound) {
            written = "{Binding Title, ElementId=Source}";
            source = _text;
        }
        std::string scene = Format(R"(<Element Id="Source" Title="{0}"/>)", source);
        scene += isOwn || written.empty() ? R"(<Element Id="Probe"/>)"
                                          : Format(R"(<Element Id="Probe" Title="{0}"/>)", written);
        std::string rest;
        if (isOwn) {
            (test.Value.IsOutsideTheScene ? rest : scene) +=
                Format(test.Value.Holder, written.empty() ? "Plain" : written);
        }
        if (test.Way == Way::Set) {
            const std::string setter =
                Format(R"(<Setter Target="{{Binding {0}, ElementId={1}}}" Value="{2}"/>)", Property(), Id(), _text);
            scene += R"(<Element Id="Box"><Triggers>)" + On("set", setter) + "</Triggers></Element>";
        }
        StartScene(scene, rest);
    }

    DependencyObject& GetHolder() const {
        const std::string_view path = GetParam().Value.PathToHolder;
        if (GetParam().Place == Place::Own && !path.empty()) {
            return CastOrThrow<DependencyObject>(Read("Lidded", std::string(path)).GetObject());
        }
        return Find<DependencyObject>(Id());
    }

    const DependencyProperty& GetProperty() const {
        const DependencyProperty* property =
            Core::DependencyPropertyRegistry::GetProperty(GetHolder().RuntimeType(), Property());
        if (!property) {
            throw KeyNotFoundException("No property {0}.", Property());
        }
        return *property;
    }

    /// The property holds the value itself, as text.
    void ExpectTheValue(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ToText(GetHolder().GetValueAnyType(GetProperty())), _text);
    }

private:
    std::string _text = GetParam().Value.Text;
};

/// A value in braces that the system gives a meaning of its own ("{Reset}", "{End}", "{ContentTypes}", "{Toggle}"...)
/// is the value itself wherever it comes to a property: written in the document, written by a setter or carried by a
/// binding, at the property that gives it its meaning or in a title; and the lab saved and resumed holds it the same.
/// "{Reset}" on a state, the first frame of its clip, stopped the lab's start: "There is no markup extension named
/// 'Reset'", as did "{End}" on a conversation and "{ContentTypes}" as a container's tooltip.
TEST_P(PlainValuesInBracesTest, IsTheValueItselfWhereverItComesAndAfterAResume) {
    ASSERT_EQ(Testing::FailureOf([&] { StartLab(); }), "no exception");
    if (GetParam().Place == Place::Own) {
        ASSERT_EQ(GetProperty().IsInternal(), GetParam().Value.IsInternal);
    }
    if (GetParam().Way == Way::Set) {
        Step();
        ASSERT_EQ(Testing::FailureOf([&] { Fire("set"); }), "no exception");
    }
    Step();
    ExpectTheValue("in the lab");
    const std::string saved = Save();
    // A value that the property has by default is left out of the save, which reads as that default again.
    if (GetParam().Way != Way::Bound && ToText(GetProperty().GetDefaultValue()) != Text()) {
        EXPECT_THAT(saved, HasSubstr(Format(R"({0}="{1}")", Property(), Text())));
    }
    ASSERT_EQ(Testing::FailureOf([&] { Resume(saved); }), "no exception");
    Step();
    ExpectTheValue("after the resume");
    ASSERT_EQ(Testing::FailureOf([&] { Resume(Save()); }), "no exception");
    ExpectTheValue("after the second resume");
}

INSTANTIATE_TEST_SUITE_P(Table, PlainValuesInBracesTest, testing::ValuesIn(EveryCase()), NameOf);

} // namespace
} // namespace Zemra::Zarar::ViewModels
