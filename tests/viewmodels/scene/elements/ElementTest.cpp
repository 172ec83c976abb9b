#include <algorithm>
#include <cmath>
#include <random>

#include "LabTest.h"
#include "core/collections/ObservableCollection.h"
#include "core/collections/ObservableDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPauseManager.h"
#include "foundation/formula/BindingExpression.h"
#include "foundation/scheduling/Command.h"
#include "kit/collections/List.h"
#include "model/BaseModel.h"
#include "model/scene/ElementModel.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/states/Slot.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using ElementTest = Testing::LabTest;
using Field = ViewModels::Field;
using StateTest = Testing::LabTest;

TEST_F(ElementTest, KeepsItsRotationWithinHalfATurn) {
    StartLab(R"(<Element Id="Cup"/>)");
    auto& cup = Find<Element>("Cup");
    EXPECT_TRUE(std::isnan(cup.GetRotation()));
    for (const auto& [given, kept] : {std::pair{540.f, 180.f}, {-540.f, -180.f}, {190.f, -170.f}, {-190.f, 170.f}}) {
        cup.SetRotation(given);
        EXPECT_EQ(cup.GetRotation(), kept);
    }
}

// Elements of one class share the text of their type, and each keeps what it is given in place of it.
TEST_F(ElementTest, EachElementIsTypedByItsClassAndKeepsATypeGivenToItAlone) {
    StartLab(R"(<Element Id="Cup"/><Element Id="Mug"/><Container Id="Flask"/><Placeholder Id="Spot"/>)");
    EXPECT_EQ(Find<Element>("Cup").GetType(), "Element");
    EXPECT_EQ(Find<Element>("Flask").GetType(), "Container");
    EXPECT_EQ(Find<Element>("Spot").GetType(), "Placeholder");
    Find<Element>("Cup").SetType("Beaker");
    EXPECT_EQ(Find<Element>("Cup").GetType(), "Beaker");
    EXPECT_EQ(Find<Element>("Mug").GetType(), "Element");
}

// An element's type is made when it is first read or given: whatever comes first, a read, a handler, a value given
// or cleared, the element reads and tells what one whose type was read as the lab started reads and tells.
TEST_F(ElementTest, ATypeMadeWhenFirstNeededReadsAndTellsAsOneMadeAtOnce) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        StartLab(R"(<Element Id="Cup"/><Element Id="Mug"/><Container Id="Flask"/><Container Id="Jar"/>)");
        std::mt19937 random(seed);
        // Each pair is one element whose type waits to be made and one whose type was made at once.
        for (const auto& [waiting, made] : {std::pair{"Cup", "Mug"}, {"Flask", "Jar"}}) {
            Find<Element>(made).GetType();
            std::vector<std::string> heard[2];
            const auto follower = [&](Element& element, int side) {
                return DependencyObject::Handler{element,
                                                 [&, side] { heard[side].push_back("heard " + element.GetType()); }};
            };
            Element* elements[] = {&Find<Element>(waiting), &Find<Element>(made)};
            const DependencyObject::Handler followers[] = {follower(*elements[0], 0), follower(*elements[1], 1)};
            for (int step = 0; step < 30; ++step) {
                const unsigned what = random() % 6;
                const char* given = std::array{"Beaker", "Element", "Container", ""}[random() % 4];
                for (int side = 0; side < 2; ++side) {
                    Element& element = *elements[side];
                    switch (what) {
                    case 0:
                        heard[side].push_back("read " + element.GetType());
                        break;
                    case 1:
                        element.AddHandler(Element::TypeProperty, followers[side]);
                        break;
                    case 2:
                        element.RemoveHandler(Element::TypeProperty, followers[side]);
                        break;
                    case 3:
                        element.ClearLocalValue(Element::TypeProperty);
                        break;
                    default:
                        element.SetType(given);
                    }
                }
                ASSERT_EQ(heard[0], heard[1]) << waiting << ", step " << step;
            }
            EXPECT_EQ(elements[0]->GetType(), elements[1]->GetType()) << waiting;
        }
    }
}

TEST_F(ElementTest, MassAddsUpAndTemperatureFlowsDown) {
    StartLab(R"(<Element Id="Rack" Mass="1" InheritTemperature="false" Temperature="20"><Elements>
        <Placeholder Id="Hole"><CurrentElement Id="Tube" Mass="2"/></Placeholder>
        <Element Id="Ice" Mass="4" InheritTemperature="false" Temperature="-5"/></Elements></Element>)");
    auto& rack = Find<Element>("Rack");
    EXPECT_EQ(rack.GetTotalMass(), 7);
    Find<Element>("Ice").SetMass(3);
    rack.SetTemperature(37);
    EXPECT_EQ(Find<Element>("Tube").GetTemperature(), 37);
    EXPECT_EQ(Find<Element>("Ice").GetTemperature(), -5);
    Click("Tube");
    EXPECT_EQ(rack.GetTotalMass(), 4);
}

/// A temperature that a script gave an element which otherwise takes its parent's is there again after a resume, as
/// it was until then, where the resumed element took its parent's again. A change of the parent's temperature still
/// reaches it afterwards.
// Set by the view model, or by a Setter of a list as the document writes it, with a value or by an amount.
TEST_F(ElementTest, ATemperatureSetOnAnElementThatInheritsItOutlastsAResume) {
    const auto setter = [](const std::string& value) {
        return R"(<Fields><Field Id="Hot" Type="bool" Value="false"/></Fields><Triggers><Trigger><Conditions>
            <DataCondition Target="{Binding Value, ElementId=Hot}" Value="true"/></Conditions><Actions>
            <Setter Target="{Binding Temperature, ElementId=Tube}" )" +
               value + "/></Actions></Trigger></Triggers>";
    };
    const struct {
        const char* Name;
        std::string Rest;
    } ways[] = {{"by the view model", ""},
                {"by a Setter's value", setter(R"(Value="80")")},
                {"by a Setter's amount", setter(R"(Adjustment="60")")}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        StartLab(R"(<Element Id="Rack" InheritTemperature="false" Temperature="20"><Elements>
            <Element Id="Tube"/></Elements></Element>)",
                 way.Rest);
        if (way.Rest.empty()) {
            Find<Element>("Tube").SetTemperature(80);
        } else {
            Find<Field>("Hot").SetValue(true);
            Step();
        }
        ASSERT_EQ(Find<Element>("Tube").GetTemperature(), 80);
        Resume();
        EXPECT_EQ(Find<Element>("Tube").GetTemperature(), 80);
        Resume();
        EXPECT_EQ(Find<Element>("Tube").GetTemperature(), 80) << "saved again";
        Find<Element>("Rack").SetTemperature(37);
        EXPECT_EQ(Find<Element>("Tube").GetTemperature(), 37);
    }
}

// What the document leaves out or gives as it starts stores nothing, and the model keeps what a save writes, the
// texts that few elements give as much as the others.
TEST_F(ElementTest, TakesTheTextsOfItsDocumentAsValuesAndKeepsThemInTheirSavedForm) {
    StartLab(R"(<Element Id="Cup" Title="Cup" Tags="hot;glass" Mass="2.50" EmphasisDuration="3" AllowTrashing="false"
        IsFocusable="true" IsClickable="{Binding IsVisible, ElementId=Lid}" GameObjectId=""/>
        <Element Id="Lid" IsVisible="false" Mass="0.0" Title="" IsDropAllowed="true" AllowHandRotation="true"
        SurfaceOffset="Infinity" EmphasisDuration="0"/><Element Title="Nameless"/>
        <Element Id="Jug" IsDropAllowed="false" AllowHandRotation="false" SurfaceOffset="0.50" ExtendedTooltip="Hot."
        AccessibilityTooltip="A jug." GUITooltipId="Hover"/>)");
    const auto& jug = Find<Element>("Jug");
    EXPECT_FALSE(jug.IsDropAllowed());
    EXPECT_FALSE(jug.GetAllowHandRotation());
    EXPECT_EQ(jug.Get(Element::SurfaceOffsetProperty), 0.5F);
    EXPECT_EQ(jug.Get(Element::DefaultExtendedTooltipProperty), "Hot.");
    EXPECT_EQ(jug.Get(Element::AccessibilityTooltipProperty), "A jug.");
    EXPECT_EQ(jug.Get(Element::GUITooltipIdProperty), "Hover");
    const auto& cup = Find<Element>("Cup");
    EXPECT_EQ(cup.GetTitle(), "Cup");
    EXPECT_THAT(cup.GetTags(), ElementsAre("hot", "glass"));
    EXPECT_EQ(cup.GetMass(), 2.5);
    EXPECT_EQ(cup.GetEmphasisDuration(), 3);
    EXPECT_FALSE(cup.GetAllowTrashing());
    EXPECT_TRUE(cup.IsFocusable());
    EXPECT_FALSE(cup.IsClickable());
    EXPECT_EQ(cup.Get(Element::GameObjectIdProperty), "");
    const auto& lid = Find<Element>("Lid");
    EXPECT_EQ(lid.GetMass(), 0);
    EXPECT_EQ(lid.GetTitle(), "");
    EXPECT_TRUE(lid.GetAllowTrashing());
    EXPECT_TRUE(lid.IsDropAllowed());
    EXPECT_TRUE(lid.GetAllowHandRotation());
    EXPECT_TRUE(std::isinf(lid.Get(Element::SurfaceOffsetProperty)));

    Find<Element>("Lid").SetIsVisible(true);
    EXPECT_TRUE(cup.IsClickable());
    const std::string saved = Save();
    EXPECT_THAT(saved, HasSubstr(R"(<Element Id="Cup" Title="Cup" WasShown="true" Tags="hot;glass" GameObjectId="" )"
                                 R"(IsFocusable="true" IsClickable="{Binding IsVisible, ElementId=Lid}" )"
                                 R"(AllowTrashing="false" Mass="2.5" EmphasisDuration="3" />)"));
    EXPECT_THAT(saved, HasSubstr(R"(<Element Id="Lid" Title="" WasShown="true" />)"));
    EXPECT_THAT(
        saved,
        HasSubstr(
            R"(<Element Id="Jug" WasShown="true" SurfaceOffset="0.5" ExtendedTooltip="Hot." AccessibilityTooltip="A jug." )"
            R"(GUITooltipId="Hover" IsDropAllowed="false" AllowHandRotation="false" />)"));
    Find<Element>("Jug").SetIsDropAllowed(true);
    Find<Element>("Lid").SetAllowHandRotation(false);
    const std::string savedAgain = Save();
    EXPECT_THAT(savedAgain, HasSubstr(R"(GUITooltipId="Hover" AllowHandRotation="false" />)"));
    EXPECT_THAT(savedAgain, HasSubstr(R"(<Element Id="Lid" Title="" WasShown="true" AllowHandRotation="false" />)"));
    // The save keeps the line on which the author wrote an element without an id.
    EXPECT_THAT(saved, testing::ContainsRegex(
                           R"(<Element Id="[0-9a-f-]{36}" SourceLine="4" Title="Nameless" WasShown="true" />)"));
}

/// What an element finds and shows of a text that it is given: its tags split at each ";", its tooltip without the
/// marks that only a voice reads. A text that is one tag, as most are, is held as its model gives it, its block
/// shared, and so is a tooltip that has no such mark; each reads the same in the element, the lookup of tags, the
/// save and the resumed lab as one copied.
TEST_F(ElementTest, ATagOrATooltipHeldAsItIsGivenReadsAsOneCopied) {
    struct TextCase {
        std::string Written;
        std::string Given;
        std::vector<std::string> Tags;
        std::string Shown;
    };
    const TextCase cases[] = {
        {"Jar", "Jar", {"Jar"}, "Jar"},
        {"Jar;Lid", "Jar;Lid", {"Jar", "Lid"}, "Jar;Lid"},
        {"Jar;", "Jar;", {"Jar", ""}, "Jar;"},
        {";", ";", {"", ""}, ";"},
        {" Jar ", " Jar ", {" Jar "}, " Jar"},
        {"[say]Hello[/say] jar", "[say]Hello[/say] jar", {"[say]Hello[/say] jar"}, " jar"},
        {"&lt;mute&gt;Fig. 1&lt;/mute&gt; Jar", "<mute>Fig. 1</mute> Jar", {"<mute>Fig. 1</mute> Jar"}, "Fig. 1 Jar"},
        {"Place of &amp;", "Place of &", {"Place of &"}, "Place of &"},
    };
    std::string elements;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        elements += Format(R"(<Element Id="E{0}" Tags="{1}" Tooltip="{1}"/>)", index, cases[index].Written);
    }
    StartLab(elements);
    const auto textOf = [](const Value& value) { return value.IsText() ? &value.GetText() : nullptr; };
    for (const bool isResumed : {false, true}) {
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const TextCase& text = cases[index];
            SCOPED_TRACE(text.Given + (isResumed ? ", resumed" : ""));
            const auto& element = Find<Element>("E" + std::to_string(index));
            const auto& model = element.GetModel<Model::ElementModel>();
            ASSERT_TRUE(model.Tags.has_value());
            EXPECT_EQ(*model.Tags, text.Given);
            EXPECT_EQ(element.GetTags(), text.Tags);
            for (const std::string& tag : text.Tags) {
                EXPECT_TRUE(GetEngine().GetTagLookup()->ContainsKey(tag)) << tag;
            }
            const Value tags = element.GetValueAnyType(Viewable::TagsProperty);
            const auto items = Cast<ListBase>(tags);
            ASSERT_TRUE(items);
            ASSERT_EQ(items->GetCount(), static_cast<int>(text.Tags.size()));
            if (text.Tags.size() == 1) {
                EXPECT_EQ(textOf(items->GetValues()[0]), &*model.Tags) << "the tag shares the model's text";
            }
            // The tooltip is read through its translation, which gives a text of its own: only its reading is
            // compared here.
            EXPECT_EQ(element.GetTooltip(), text.Shown);
            EXPECT_EQ(element.Get(Element::DefaultTooltipProperty), text.Given);
            EXPECT_THAT(Save(), HasSubstr(Format(R"(<Element Id="E{0}" WasShown="true" Tags="{1}" Tooltip="{1}" />)",
                                                 index, text.Written)));
        }
        Resume();
    }
}

// An id is kept as the document gives it and made up where it is left out or emptied; a new id moves the
// element's entry in its scope, and the model and a save follow it.
TEST_F(ElementTest, AnIdGivenOrMadeUpNamesTheElementInItsScopeItsModelAndItsSave) {
    StartLab(R"(<Element Id="Cup"/><Element Id="Lid"/>)");
    auto& cup = Find<Element>("Cup");
    cup.SetId("Beaker");
    EXPECT_EQ(FindOrNull("Cup"), nullptr);
    EXPECT_EQ(FindOrNull("Beaker"), &cup);
    EXPECT_EQ(cup.GetModel().Id, "Beaker");

    auto& lid = Find<Element>("Lid");
    cup.SetId("");
    lid.SetId("");
    const std::string cupId = cup.GetId();
    const std::string lidId = lid.GetId();
    EXPECT_TRUE(Model::BaseModel::IsGuid(cupId)) << cupId;
    EXPECT_TRUE(Model::BaseModel::IsGuid(lidId)) << lidId;
    EXPECT_NE(cupId, lidId);
    EXPECT_EQ(FindOrNull("Beaker"), nullptr);
    EXPECT_EQ(FindOrNull("Lid"), nullptr);
    EXPECT_EQ(FindOrNull(cupId), &cup);
    EXPECT_EQ(FindOrNull(lidId), &lid);
    EXPECT_EQ(cup.GetModel().Id, cupId);

    lid.SetId("Cup");
    EXPECT_EQ(FindOrNull(lidId), nullptr);
    EXPECT_EQ(FindOrNull("Cup"), &lid);
    const std::string saved = Save();
    EXPECT_THAT(saved, HasSubstr(Format(R"(<Element Id="{0}" SourceLine="1" WasShown="true" />)", cupId)));
    EXPECT_THAT(saved, HasSubstr(R"(<Element Id="Cup" WasShown="true" />)"));
}

// An element without children of its own in the document makes their collection only when it is first read.
TEST_F(ElementTest, ChildrenGivenLaterToAChildlessElementAreWeighedAndLeaveWithIt) {
    StartLab(R"(<Element Id="Tray" Mass="1"/><Element Id="Cup" Mass="2"/>)");
    auto& tray = Find<Element>("Tray");
    auto& cup = Find<Element>("Cup");
    cup.Deactivate();
    cup.UpdateParent(tray);
    tray.GetElements()->Add(cup);
    EXPECT_TRUE(tray.GetElements()->IsActive());
    EXPECT_EQ(tray.GetTotalMass(), 3);
    cup.Activate();
    cup.SetMass(5);
    EXPECT_EQ(tray.GetTotalMass(), 6);
    EXPECT_THAT(tray.GetChildElements(), ElementsAre(&cup));

    // A stopped monitor no longer follows the collection, but the children it watches go on reporting.
    tray.Deactivate();
    EXPECT_FALSE(cup.IsActive());
    cup.SetMass(4);
    EXPECT_EQ(tray.GetTotalMass(), 5);
    tray.Activate();
    EXPECT_TRUE(cup.IsActive());

    tray.Deactivate();
    tray.Destroy();
    EXPECT_TRUE(cup.IsDestroyed());
}

TEST_F(ElementTest, AClickOnAPartFocusesTheMachineFirst) {
    StartLab(R"(<Element Id="Machine" IsFocusable="true"><Elements><Element Id="Knob"/></Elements></Element>
        <Element Id="Door"/>)");
    Click("Knob");
    Step(5);
    EXPECT_TRUE(Find<Element>("Machine").IsFocused());
    EXPECT_FALSE(Find<Element>("Machine").IsClickEnabled());
    EXPECT_EQ(Find<Element>("Knob").GetClickCount(), 0);
    Click("Knob");
    EXPECT_EQ(Find<Element>("Knob").GetClickCount(), 1);
    EXPECT_EQ(Find<Element>("Machine").GetClickCount(), 1);
}

/// How the learner moves, and whether a click on a part of a focusable machine is the machine's: in the classic and
/// pointing ways it focuses the machine first; walking, nothing is focused by a click and a focusable machine takes
/// none, so the part takes the click and the hover itself.
struct WayOfMoving {
    const char* Mode;
    bool IsThePartsAtOnce;
};

class ElementWayOfMovingTest : public ElementTest, public testing::WithParamInterface<WayOfMoving> {
protected:
    ElementWayOfMovingTest() { SettingsAttributes = Format(R"(NavigationMode="{0}")", GetParam().Mode); }
};

INSTANTIATE_TEST_SUITE_P(Ways, ElementWayOfMovingTest,
                         testing::Values(WayOfMoving{"Classic", false}, WayOfMoving{"Pointing", false},
                                         WayOfMoving{"Walking", true}),
                         [](const testing::TestParamInfo<WayOfMoving>& way) { return std::string(way.param.Mode); });

TEST_P(ElementWayOfMovingTest, AClickOnAPartOfAFocusableMachineIsThePartsOnlyWhenWalking) {
    StartLab(R"(<Element Id="Machine" IsFocusable="true"><Elements><Element Id="Knob" IsClickable="true"/>
        </Elements></Element>)");
    auto& knob = Find<Element>("Knob");
    auto& machine = Find<Element>("Machine");
    knob.OnGameObjectHover(true);
    EXPECT_EQ(GetEngine().GetPlayer()->GetHoveredItem(), GetParam().IsThePartsAtOnce ? &knob : &machine);
    EXPECT_EQ(knob.IsMouseOver(), GetParam().IsThePartsAtOnce);
    knob.OnGameObjectHover(false);
    Click("Knob");
    Step(5);
    EXPECT_EQ(knob.GetClickCount(), GetParam().IsThePartsAtOnce ? 1 : 0);
    EXPECT_EQ(machine.IsFocused(), !GetParam().IsThePartsAtOnce);
    // The machine itself takes no click: it is focused, or walking it is focusable.
    EXPECT_FALSE(machine.IsClickEnabled());
}

TEST_F(ElementTest, RefusesClicksWhilePausedHiddenOrIntercepted) {
    StartLab(R"(<Element Id="Bench"><Elements><Element Id="Cup"/></Elements></Element>)");
    auto& cup = Find<Element>("Cup");
    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Pause);
    Click("Cup");
    EXPECT_EQ(GetEngine().GetElementClicks(), 0);
    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);

    Find<Element>("Bench").SetIsVisible(false);
    Click("Cup");
    EXPECT_EQ(cup.ClickEnabledReasons(), "IsVisibleInHierarchy is false");
    Find<Element>("Bench").SetIsVisible(true);
    Click("Cup");
    EXPECT_EQ(cup.GetClickCount(), 1);

    cup.PriorityClickActions += [] { return true; };
    cup.PriorityClickActions += [] { return false; };
    Click("Cup");
    EXPECT_EQ(cup.GetClickCount(), 1);
}

// An element answers its own visibility and focusability in its click state, each time before whatever follows them
// after it and after whatever followed them before it came back, and an id it is given later is checked as the first.
TEST_F(ElementTest, AnswersItsOwnVisibilityAndFocusabilityInTurnWithTheirOtherFollowers) {
    StartLab(R"(<Element Id="Cup" IsClickable="false"/>)");
    auto& cup = Find<Element>("Cup");
    std::vector<std::string> heard;
    const auto follower = [&](std::string name) {
        return DependencyObject::Handler{cup,
                                         [&, name] { heard.push_back(Format("{0}:{1}", name, cup.IsClickEnabled())); }};
    };
    // Delegates of lambdas are equal only to their copies, so that each is made once.
    const DependencyObject::Handler before = follower("before");
    const DependencyObject::Handler after = follower("after");
    const auto turn = [&](const Property<bool>& property) {
        heard.clear();
        cup.Set(property, !cup.Get(property));
        return heard;
    };
    cup.AddHandler(Element::IsFocusableProperty, after);
    EXPECT_THAT(turn(Element::IsFocusableProperty), ElementsAre("after:True"));
    cup.AddHandler(Element::IsVisibleProperty, after);
    EXPECT_THAT(turn(Element::IsVisibleProperty), ElementsAre("after:False"));
    EXPECT_THAT(turn(Element::IsVisibleProperty), ElementsAre("after:True"));
    EXPECT_THAT(turn(Element::IsFocusableProperty), ElementsAre("after:False"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cup.Deactivate();
        cup.RemoveHandler(Element::IsFocusableProperty, after);
        cup.AddHandler(Element::IsFocusableProperty, before);
        cup.Activate();
        cup.AddHandler(Element::IsFocusableProperty, after);
        EXPECT_THAT(turn(Element::IsFocusableProperty), ElementsAre("before:False", "after:True"));
        EXPECT_THAT(turn(Element::IsFocusableProperty), ElementsAre("before:True", "after:False"));
        cup.RemoveHandler(Element::IsFocusableProperty, before);
    }
    EXPECT_THAT(FailureOf([&] { cup.SetId("Cup/2"); }), HasSubstr("Invalid Id ('Cup/2')"));
}

// An element follows the engine's focus and its parent's visibility from its activation to its deactivation, once
// however often it comes and goes, and answers them as before after each return.
TEST_F(ElementTest, FollowsTheEngineAndItsParentOnceWhileActiveHoweverOftenItComesAndGoes) {
    StartLab(R"(<Element Id="Bench"><Elements><Element Id="Cup"/><Element Id="Jug"/></Elements></Element>)");
    auto& bench = Find<Element>("Bench");
    auto& cup = Find<Element>("Cup");
    auto& focus = dynamic_cast<Core::FocusManager&>(*GetEngine().GetFocusManager());
    const auto followers = [&] {
        return std::pair{focus.ChangedHandlersCount(Core::FocusManager::FocusedObjectProperty),
                         bench.ChangedHandlersCount(Element::IsVisibleInHierarchyProperty)};
    };
    const auto [engineFollowers, parentFollowers] = followers();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        cup.Deactivate();
        EXPECT_EQ(followers(), std::pair(engineFollowers - 1, parentFollowers - 1));
        cup.Activate();
        EXPECT_EQ(followers(), std::pair(engineFollowers, parentFollowers));
        bench.SetIsVisible(false);
        EXPECT_EQ(cup.ClickEnabledReasons(), "IsVisibleInHierarchy is false");
        bench.SetIsVisible(true);
        EXPECT_TRUE(cup.IsClickEnabled());
        GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Pause);
        Click("Cup");
        GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);
        Click("Cup");
        EXPECT_EQ(cup.GetClickCount(), round + 1);
    }
}

// An element moved between parents, while active or not, and deactivated and activated again in any order, follows
// only the parent that it has once it is active: hiding that one stops its clicks, and the one it left keeps none of
// its handlers.
TEST_F(ElementTest, FollowsOnlyTheParentItHasHoweverItMovesComesAndGoes) {
    const std::string orders[] = {"M", "MM", "DMA", "MDA", "DAM", "DMMA", "MDMA", "DADAM", "MAMDA", "DMAMDA"};
    for (const std::string& order : orders) {
        SCOPED_TRACE(order);
        StartLab(R"(<Element Id="Bench"><Elements><Element Id="Cup"/></Elements></Element>
            <Element Id="Shelf"><Elements><Element Id="Jug"/></Elements></Element>)");
        auto& cup = Find<Element>("Cup");
        Element* parents[] = {&Find<Element>("Bench"), &Find<Element>("Shelf")};
        const auto followers = [&](const Element& parent) {
            return parent.ChangedHandlersCount(Element::IsVisibleInHierarchyProperty);
        };
        // What the cup alone sets on its parent, and what the jug sets on the shelf.
        const int own = followers(*parents[0]);
        const int before[] = {0, followers(*parents[1])};
        int at = 0;
        for (const char step : order) {
            if (step == 'M') {
                parents[at]->GetElements()->Remove(cup);
                at = 1 - at;
                cup.UpdateParent(*parents[at]);
                parents[at]->GetElements()->Add(cup);
            } else if (step == 'D') {
                cup.Deactivate();
            } else if (cup.IsActive()) {
                cup.Deactivate();
                cup.Activate();
            } else {
                cup.Activate();
            }
        }
        ASSERT_TRUE(cup.IsActive());
        EXPECT_EQ(followers(*parents[at]), before[at] + own);
        EXPECT_EQ(followers(*parents[1 - at]), before[1 - at]);
        parents[1 - at]->SetIsVisible(false);
        EXPECT_TRUE(cup.IsClickEnabled()) << cup.ClickEnabledReasons();
        parents[1 - at]->SetIsVisible(true);
        parents[at]->SetIsVisible(false);
        EXPECT_EQ(cup.ClickEnabledReasons(), "IsVisibleInHierarchy is false");
        parents[at]->SetIsVisible(true);
        EXPECT_TRUE(cup.IsClickEnabled());
        Stop();
    }
}

// A parent weighs its child in turn with the child's other followers of its total mass, however they and the child
// come and go: the parent that follows first answers first, one that follows later answers after those before it.
// Each step is followed by a change of the cup's mass, which each other follower hears with the parents' totals as
// it finds them; a plain list of followers in the order they came says what each must find.
TEST_F(ElementTest, WeighsAChildInTurnWithItsOtherFollowersHoweverTheyComeAndGo) {
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        SCOPED_TRACE(seed);
        StartLab(R"(<Element Id="Bench" Mass="10"><Elements><Element Id="Cup" Mass="1"/></Elements></Element>
            <Element Id="Shelf" Mass="100"><Elements><Element Id="Jug" Mass="1000"/></Elements></Element>)");
        auto& cup = Find<Element>("Cup");
        Element* parents[] = {&Find<Element>("Bench"), &Find<Element>("Shelf")};
        const double ownMasses[] = {10, 1100};
        std::vector<std::string> heard;
        const auto follower = [&](std::string name) {
            return DependencyObject::Handler{cup, [&, name] {
                                                 heard.push_back(Format("{0}:{1}:{2}", name, parents[0]->GetTotalMass(),
                                                                        parents[1]->GetTotalMass()));
                                             }};
        };
        // Delegates of lambdas are equal only to their copies, so that each is made once.
        const std::map<std::string, DependencyObject::Handler> others{{"a", follower("a")}, {"b", follower("b")}};
        // The cup's followers in order: the other handlers by name, and the parents by their number.
        std::vector<std::string> order{"0"};
        int at = 0;
        double mass = 1;
        std::mt19937 random(seed);
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(step);
            const int move = std::uniform_int_distribution(0, 6)(random);
            if (move <= 1) {
                const std::string name = move == 0 ? "a" : "b";
                cup.AddHandler(Element::TotalMassProperty, others.at(name));
                order.push_back(name);
            } else if (move <= 3) {
                const std::string name = move == 2 ? "a" : "b";
                const auto first = std::ranges::find(order, name);
                cup.RemoveHandler(Element::TotalMassProperty, others.at(name));
                if (first != order.end()) {
                    order.erase(first);
                }
            } else if (move == 4) {
                parents[at]->GetElements()->Remove(cup);
                order.erase(std::ranges::find(order, std::to_string(at)));
                at = 1 - at;
                cup.UpdateParent(*parents[at]);
                parents[at]->GetElements()->Add(cup);
                order.push_back(std::to_string(at));
            } else if (move == 5) {
                parents[at]->Deactivate();
                parents[at]->Activate();
            } else {
                cup.Deactivate();
                cup.Activate();
            }
            const auto totals = [&](double cupMass, const std::set<int>& answered) {
                std::vector<double> found;
                for (const int parent : {0, 1}) {
                    found.push_back(ownMasses[parent] +
                                    (parent == at ? (answered.contains(parent) ? cupMass : mass) : 0));
                }
                return found;
            };
            ASSERT_EQ(std::vector({parents[0]->GetTotalMass(), parents[1]->GetTotalMass()}), totals(mass, {}));
            const double next = mass + 1;
            std::vector<std::string> expected;
            std::set<int> answered;
            for (const std::string& name : order) {
                if (others.contains(name)) {
                    const std::vector<double> found = totals(next, answered);
                    expected.push_back(Format("{0}:{1}:{2}", name, found[0], found[1]));
                } else {
                    answered.insert(std::stoi(name));
                }
            }
            heard.clear();
            cup.SetMass(next);
            mass = next;
            ASSERT_EQ(heard, expected);
            ASSERT_EQ(std::vector({parents[0]->GetTotalMass(), parents[1]->GetTotalMass()}), totals(mass, {at}));
        }
        Stop();
    }
}

// A parent that stopped following its elements while inactive still follows the child that it had, and goes on
// weighing it first when another parent that followed the child in the meantime lets it go.
TEST_F(ElementTest, AParentThatFollowsAChildFirstWeighsItAfterAnotherParentLetsItGo) {
    for (const bool isOtherFollowing : {false, true}) {
        SCOPED_TRACE(isOtherFollowing);
        StartLab(R"(<Element Id="Bench" Mass="10"><Elements><Element Id="Cup" Mass="1"/></Elements></Element>
            <Element Id="Shelf" Mass="100"/>)");
        auto& cup = Find<Element>("Cup");
        auto& bench = Find<Element>("Bench");
        auto& shelf = Find<Element>("Shelf");
        std::vector<std::string> heard;
        const DependencyObject::Handler other{cup, [&] { heard.push_back(Format("{0}", bench.GetTotalMass())); }};
        if (isOtherFollowing) {
            cup.AddHandler(Element::TotalMassProperty, other);
        }
        const auto move = [&](Element& from, Element& to) {
            from.GetElements()->Remove(cup);
            cup.UpdateParent(to);
            to.GetElements()->Add(cup);
        };
        bench.Deactivate();
        move(bench, shelf);
        EXPECT_EQ(shelf.GetTotalMass(), 101);
        move(shelf, bench);
        bench.Activate();
        EXPECT_EQ(bench.GetTotalMass(), 11);
        cup.SetMass(5);
        EXPECT_EQ(bench.GetTotalMass(), 15);
        EXPECT_EQ(shelf.GetTotalMass(), 100);
        EXPECT_EQ(heard, isOtherFollowing ? std::vector<std::string>{"15"} : std::vector<std::string>{});
        Stop();
    }
}

TEST_F(ElementTest, IsClickEnabledOnlyWhereTheClickCanMeanSomething) {
    StartLab(R"(<Placeholder Id="Shelf" IsClickable="false"><CurrentElement Id="Jar"/></Placeholder>
        <Element Id="Machine" IsFocusable="true" IsFreeLook="false"><Elements><Element Id="Knob"/></Elements></Element>
        <Element Id="Door"/>)");
    EXPECT_FALSE(Find<Element>("Jar").IsClickEnabled());
    EXPECT_THAT(Find<Element>("Jar").ClickEnabledReasons(),
                HasSubstr("Parent Placeholder is not click enabled because:\nIsClickable is false"));

    Find<Element>("Machine").Focus();
    Step(5);
    EXPECT_FALSE(Find<Element>("Machine").IsClickEnabled());
    EXPECT_TRUE(Find<Element>("Knob").IsClickEnabled());
    EXPECT_FALSE(Find<Element>("Door").IsClickEnabled());
    EXPECT_THAT(Find<Element>("Door").ClickEnabledReasons(),
                HasSubstr("Focused element is Machine,\n    and FullId is"));
}

// A refused click runs no trigger, so it leaves nothing to wait for: a wait would never end, and a replay would report
// the element's triggers as not done for good.
TEST_F(ElementTest, AMarkerClickIsRecordedButAwaitsNoTriggersWhenTheElementTakesNoClicks) {
    StartLab(R"(<Element Id="Spot" IsClickable="false"><Triggers><EventTrigger Event="Click"><Actions>
        <Wait Duration="0.3"/></Actions></EventTrigger></Triggers></Element>)");
    auto& spot = Find<Element>("Spot");
    Listen(spot.Click, "Click");
    Click("Spot");
    EXPECT_FALSE(Log.Contains("Recording user action"));
    spot.SetIsPositionMarkerVisible(true);
    Click("Spot");
    EXPECT_TRUE(Log.Contains("Recording user action[Element: Spot] on target"));
    EXPECT_FALSE(spot.IsTriggerActionInvoking());
    EXPECT_TRUE(Heard.empty());
    EXPECT_EQ(spot.GetClickCount(), 0);
    EXPECT_EQ(GetEngine().GetElementClicks(), 2);

    spot.SetIsClickable(true);
    Step();
    Click("Spot");
    EXPECT_TRUE(spot.IsTriggerActionInvoking());
    RunFor(0.5);
    EXPECT_FALSE(spot.IsTriggerActionInvoking()) << "the clicks refused before leave no wait behind";
}

TEST_F(ElementTest, AnElementAwaitsItsClickTriggersOnlyUntilTheyHaveRun) {
    StartLab(R"(<Element Id="Tap"><Triggers><EventTrigger Event="Click"><Actions><Wait Duration="0.3"/>
        <Setter Target="{Binding Mass, ElementId=Flask}" Adjustment="1"/></Actions></EventTrigger></Triggers></Element>
        <Element Id="Flask" Mass="0"/>)");
    auto& tap = Find<Element>("Tap");
    for (const int clicks : {1, 3}) {
        for (int click = 0; click < clicks; ++click) {
            Click("Tap");
        }
        EXPECT_TRUE(tap.IsTriggerActionInvoking());
        RunFor(0.5);
        EXPECT_FALSE(tap.IsTriggerActionInvoking()) << "after " << clicks << " click(s) at once";
    }
    EXPECT_EQ(Find<Element>("Flask").GetMass(), 2) << "The clicks that came while the drop fell were refused";
}

TEST_F(ElementTest, AClickWithAFullHandIsADropThatAPreviewCanCancel) {
    StartLab(R"(<Placeholder Id="Shelf"><CurrentElement Id="Key"/></Placeholder><Element Id="Lock"/>)");
    Click("Key");
    auto& key = Find<Element>("Key");
    Listen(key.PreviewDrop, "PreviewDrop");
    Listen(key.Drop, "Drop");
    Listen(Find<Element>("Lock").Click, "Click");
    Click("Lock");
    key.PreviewDrop += [](Element&, Triggers::DropEventArgs& args) { args.Handled = args.Target->GetId() == "Lock"; };
    Click("Lock");
    EXPECT_THAT(Heard, ElementsAre("PreviewDrop", "Drop", "Click", "PreviewDrop", "Click"));
}

TEST_F(ElementTest, CanBeDestroyedInsideItsOwnClick) {
    StartLab(R"(<Placeholder Id="Shelf" IsPickUpAllowed="false"><Elements><Element Id="Label"/></Elements>
        <CurrentElement Id="Bomb"/></Placeholder>)");
    EXPECT_THAT(FailureOf([&] { Find<Element>("Bomb").Destroy(); }), HasSubstr("has not been deactivated first"));
    Find<Element>("Label").Discard();
    EXPECT_EQ(HeldBy("Shelf"), "Bomb");

    Find<Element>("Bomb").Click +=
        [](Viewable& bomb, Triggers::ClickEventArgs&) { CastOrThrow<Element>(bomb).Discard(); };
    Click("Bomb");
    Step();
    EXPECT_EQ(HeldBy("Shelf"), "");
    EXPECT_FALSE(FindOrNull("Bomb"));
}

TEST_F(ElementTest, ANotificationStaysAsLongAsItTakesToRead) {
    StartLab(R"(<Element Id="Cup" Tooltip="A [mute]clean[/mute] cup[say], really[/say]"/>)");
    auto& cup = Find<Element>("Cup");
    cup.ShowNotificationTooltip("Short");
    RunFor(2);
    cup.ShowNotificationTooltip(std::string(100, 'x') + std::string(50, ' '));
    RunFor(4.9);
    EXPECT_TRUE(cup.IsTooltipShown());
    RunFor(0.2);
    EXPECT_FALSE(cup.IsTooltipShown());
    EXPECT_EQ(cup.GetTooltip(), "A clean cup");
}

TEST_F(ElementTest, IsAnnouncedAsShownAfterEachHidingButNotWhenItComesBackShown) {
    StartLab(R"(<Element Id="Cup"><Triggers><EventTrigger Event="Shown"><Actions>
        <Setter Target="{Binding Mass, ElementId=Cup}" Adjustment="1"/></Actions></EventTrigger></Triggers></Element>)");
    const auto hideAndShow = [this] {
        Find<Element>("Cup").Hide();
        Find<Element>("Cup").Show();
        Step();
        return Find<Element>("Cup").GetMass();
    };
    EXPECT_EQ(Find<Element>("Cup").GetMass(), 1);
    EXPECT_EQ(hideAndShow(), 2);
    Resume();
    Step();
    EXPECT_EQ(Find<Element>("Cup").GetMass(), 2);
    EXPECT_EQ(hideAndShow(), 3);

    // An author sees every showing, and saves none.
    GetEngine().GetSetup()->SetIsBuilderMode(true);
    Listen(Find<Element>("Cup").Shown, "Shown");
    hideAndShow();
    hideAndShow();
    EXPECT_EQ(Heard.size(), 2u);
    EXPECT_FALSE(Find<Element>("Cup").WasShown());
}

TEST_F(ElementTest, AnExplosionHidesDeactivatesAndDestroysTheElementInsideItsOwnClick) {
    StartLab(R"(<Element Id="Bench"><Elements><Element Id="Flask"><Triggers><EventTrigger Event="Click"><Actions>
        <Explode Id="Boom" TargetElement="{Binding ElementId=Flask}"/></Actions></EventTrigger></Triggers></Element></Elements></Element>)");
    auto& flask = Find<Element>("Flask");
    flask.Explode(nullptr);
    EXPECT_TRUE(flask.IsShowing() && flask.IsActive());
    Listen(flask.Hidden, "Hidden");
    Listen(flask.Deactivated, "Deactivated");
    flask.OnDestroy +=
        {Testing::Owner(), [&] { Heard.push_back("Destroyed by " + flask.GetExplodeAction()->GetId()); }};
    Click("Flask");
    Step();
    EXPECT_THAT(Heard, ElementsAre("Hidden", "Deactivated", "Destroyed by Boom"));
    EXPECT_FALSE(FindOrNull("Flask"));
}

TEST_F(ElementTest, AnItemMadeFromATemplateGetsItsOwnIdAndLeavesTheTemplateAlone) {
    StartLab(R"(<Element Id="Bench"/><Element Id="Tip" GameObjectId="TipMesh"/>)");
    auto& tip = Find<Element>("Tip");
    tip.GetModel().SetExternalXmlPath("parts/tip.xml");
    auto& bench = Find<Element>("Bench");
    const Ref<Element> copy = Element::InstantiateViewModel(tip, bench, "", true);
    EXPECT_THAT(copy->GetId(), testing::MatchesRegex("Tip[0-9]+"));
    EXPECT_EQ(&Find<Element>(copy->GetId()), copy);
    EXPECT_TRUE(copy->IsCreated() && copy->IsActive());
    EXPECT_EQ(copy->GetSourceId(), "TipMesh");
    EXPECT_FALSE(copy->GetModel().GetExternalXmlPath());
    EXPECT_EQ(tip.GetId(), "Tip");
    EXPECT_EQ(tip.GetModel().GetExternalXmlPath(), "parts/tip.xml");
    copy->Discard();

    EXPECT_THAT(FailureOf([&] { Element::InstantiateViewModel(nullptr, bench, "Tip2", false, false); }),
                HasSubstr("Cannot instantiate item template. It has no Item on it"));
}

TEST_F(ElementTest, OnlyTheActiveConfigurationIsVisible) {
    StartLab(R"(<Slot Id="Socket" ActiveConfiguration="Small"><Elements>
        <Configuration Id="Small"/><Configuration Id="Large"/></Elements></Slot>)");
    EXPECT_TRUE(Find<Element>("Small").IsVisible());
    EXPECT_FALSE(Find<Element>("Large").IsVisible());
    Find<Slot>("Socket").SetActiveConfiguration(Find<Configuration>("Large"));
    Resume();
    EXPECT_FALSE(Find<Element>("Small").IsVisible());
    EXPECT_TRUE(Find<Element>("Large").IsVisible());
}

constexpr std::string_view Box = R"(<Element Id="Box"><StateGroups><StateGroup Id="Lid"><States>
    <State Id="Closed" IsDefault="true"/>
    <State Id="Open"><Elements><Element Id="Gift"/></Elements></State>
    </States></StateGroup></StateGroups></Element>)";

TEST_F(StateTest, TheOldStateEndsBeforeTheNewOneBeginsAndASaveRemembersIt) {
    Testing::ExpectLogged("Can't find state with Id 'Ajar' in Box");
    StartLab(Box);
    EXPECT_TRUE(Find<Element>("Box").GetState("Closed")->IsSkipAnimation());
    EXPECT_FALSE(Find<Element>("Gift").IsActive());
    Listen(Find<Element>("Box").GetState("Closed")->Deactivated, "Closed ended");
    Listen(Find<Element>("Gift").Shown, "Gift shown");
    Find<Element>("Box").GotoState("Open");
    EXPECT_THAT(Heard, ElementsAre("Closed ended", "Gift shown"));
    EXPECT_FALSE(Find<Element>("Box").GetState("Open")->IsSkipAnimation());

    Resume();
    auto& box = Find<Element>("Box");
    EXPECT_THAT(box.GetActiveStates(), ElementsAre("Open"));
    EXPECT_TRUE(Find<Element>("Gift").IsShowing());
    box.ToggleState("Lid");
    box.GotoState("Ajar");
    EXPECT_THAT(box.GetActiveStates(), ElementsAre("Closed"));
    EXPECT_FALSE(Find<Element>("Gift").IsActive());
    EXPECT_TRUE(Log.Contains("Can't find state with Id 'Ajar' in Box"));
}

TEST_F(StateTest, AnElementsCommandForBindingsSendsItToTheStateItIsGiven) {
    StartLab(Box);
    auto& box = Find<Element>("Box");
    Helpers::IFormulaParent& context = box;
    const Kit::Value command = context.GetBoundValue("GotoStateCommand");
    EXPECT_EQ(context.GetBoundValue("GotoStateCommand"), command);
    command.As<Core::Command&>().Execute(std::string("Open"));
    EXPECT_THAT(box.GetActiveStates(), ElementsAre("Open"));
    EXPECT_TRUE(Find<Element>("Gift").IsActive());
}

TEST_F(StateTest, AnAttachedPlaceholderLivesOnlyDuringItsState) {
    const std::string attached =
        R"(Attached="StateManager.ElementId=Box;StateManager.StateGroup=Lid;StateManager.ActiveWhenInState=)";
    StartLab(std::string(Box) + R"(<Placeholder Id="Tray" )" + attached +
             R"(Open"><CurrentElement Id="Coin"/></Placeholder>
        <Element Id="Seal" )" +
             attached + R"(Closed"/>)");
    EXPECT_FALSE(Find<Element>("Coin").IsActive());
    EXPECT_TRUE(Find<Element>("Seal").IsShowing());
    Find<Element>("Box").GotoState("Open");
    EXPECT_TRUE(Find<Element>("Coin").IsShowing());
    EXPECT_FALSE(Find<Element>("Seal").IsActive());
}

TEST_F(StateTest, RefusesAStateWithBothAClipAndAnAnimator) {
    StartLab(R"(<Element Id="Fan"><StateGroups><StateGroup Id="Power"><States>
        <State Id="On" AnimationId="Spin" AnimatorState="Run"/></States></StateGroup></StateGroups></Element>)");
    EXPECT_THAT(FailureOf([&] { Find<Element>("Fan").GotoState("On"); }),
                HasSubstr(R"(State Id "On": AnimationId "Spin" and AnimatorState "Run"  are specified.)"));
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
