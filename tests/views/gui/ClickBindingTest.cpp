#include "engine/services/IPauseManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/input/ClickListeners.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/gui/bindings/properties/WexaElementBinding.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

using Model::HandType;
using ::testing::ElementsAre;
using ViewModels::Element;
using ViewModels::GUI::GUIButton;

class ClickBindingTest : public Testing::EngineFixture {
protected:
    Kelvo::GameObject& AddObject(Ptr<DependencyObject> context) {
        Kelvo::GameObject& object = Kelvo::GameObject::Create("Clickable");
        object.AddComponent<WexaRootContext>().SetContext(context);
        _objects.push_back(&object);
        return object;
    }

    ~ClickBindingTest() override {
        for (const Weak<Kelvo::GameObject>& object : _objects) {
            if (const Ptr<Kelvo::GameObject> alive = object) {
                alive->Destroy();
            }
        }
    }

    /// What reached the element's handlers, such as "hover 1", "tooltip 0" or "click Primary 1".
    std::vector<std::string> Calls;

    WexaOnClickActionBinding& AddClickBinding(Kelvo::GameObject& object) {
        auto& binding = object.AddComponent<WexaOnClickActionBinding>();
        binding.Path = "IsClickEnabled";
        binding.OnClickAction += {Testing::Owner(), [this](HandType hand, bool save) {
                                      Calls.push_back(Format("click {0} {1}", hand, save ? 1 : 0));
                                  }};
        binding.OnHoverAction +=
            {Testing::Owner(), [this](bool isOver) { Calls.push_back(Format("hover {0}", isOver ? 1 : 0)); }};
        binding.OnTooltipAction +=
            {Testing::Owner(), [this](bool show) { Calls.push_back(Format("tooltip {0}", show ? 1 : 0)); }};
        return binding;
    }

    /// Presses as the input camera does: press, release, and the click of the release.
    void PressFor(WexaOnClickActionBinding& binding, double seconds) {
        binding.OnPress(true);
        RunFor(seconds);
        binding.OnPress(false);
        binding.OnClick(HandType::Primary);
    }

private:
    std::vector<Weak<Kelvo::GameObject>> _objects;
};

TEST_F(ClickBindingTest, AShortPressClicksAndALongOneShowsTheTooltipInstead) {
    StartScene(R"(<Element Id="Lamp"/>)");
    auto& object = AddObject(&Find<Element>("Lamp"));
    auto& binding = AddClickBinding(object);
    Step();
    ASSERT_TRUE(Find<Element>("Lamp").IsClickEnabled());
    PressFor(binding, 0.2);
    EXPECT_THAT(Calls, ElementsAre("hover 1", "hover 0", "tooltip 0", "click Primary 1"));
    Calls.clear();
    PressFor(binding, 0.4);
    EXPECT_THAT(Calls, ElementsAre("hover 1", "tooltip 1", "hover 0", "tooltip 0"));
    Calls.clear();
    PressFor(binding, 0.1);
    EXPECT_THAT(Calls, ElementsAre("hover 1", "hover 0", "tooltip 0", "click Primary 1"));
}

TEST_F(ClickBindingTest, DraggingOutAndBackSwitchesHoverAndTooltip) {
    StartScene(R"(<Element Id="Lamp"/>)");
    auto& object = AddObject(&Find<Element>("Lamp"));
    auto& binding = AddClickBinding(object);
    Step();
    binding.OnDragOver(&object);
    EXPECT_THAT(Calls, ::testing::IsEmpty());
    binding.OnDragOut();
    binding.OnDragOver(&object);
    EXPECT_THAT(Calls, ElementsAre("hover 0", "tooltip 0", "hover 1", "tooltip 1"));
}

TEST_F(ClickBindingTest, ClickabilityMakesAColliderAndSwitchesItAndTheHighlight) {
    StartScene(R"(<Element Id="Lamp"/>)");
    auto& object = AddObject(&Find<Element>("Lamp"));
    auto& highlight = object.AddComponent<Components::ColliderEnabler>();
    auto& binding = AddClickBinding(object);
    binding.HighlightableObject = &object.AddComponent<WexaRootContext>();
    Step();
    ASSERT_TRUE(object.GetComponent<Kelvo::Collider>());
    EXPECT_TRUE(highlight.AreCollidersEnabled());
    EXPECT_TRUE(binding.HighlightableObject->IsEnabled());
    Find<Element>("Lamp").SetIsVisible(false);
    ASSERT_FALSE(Find<Element>("Lamp").IsClickEnabled());
    EXPECT_FALSE(highlight.AreCollidersEnabled());
    EXPECT_FALSE(binding.HighlightableObject->IsEnabled());
    binding.OnClick(HandType::Primary);
    EXPECT_THAT(Calls, ::testing::IsEmpty());
}

class HoldButtonTest : public ClickBindingTest {
protected:
    GUIButton& StartButton(const std::string& delay) {
        Start(Format(R"(<GUI><GUIPanel><GUIButton Id="Hold" ClickMode="Hold" RapidClickDelay="{0}"/></GUIPanel></GUI>)",
                     delay));
        auto& button = Find<GUIButton>("Hold");
        button.Click += {Testing::Owner(), [this] { ++Clicks; }};
        return button;
    }

    GUIButtonClickListener& AddListener(GUIButton& button) {
        auto& listener = AddObject(&button).AddComponent<GUIButtonClickListener>();
        listener.ViewModel = &button;
        return listener;
    }

    int Clicks = 0;
};

TEST_F(HoldButtonTest, AHeldButtonRepeatsAtItsIntervalAndOnceMoreOnRelease) {
    auto& listener = AddListener(StartButton("0.25"));
    listener.OnPress(true);
    RunFor(0.2);
    EXPECT_EQ(Clicks, 0);
    RunFor(0.32);
    EXPECT_EQ(Clicks, 2);
    listener.OnPress(false);
    listener.OnClick(HandType::Primary);
    RunFor(0.6);
    EXPECT_EQ(Clicks, 3);
}

TEST_F(HoldButtonTest, AReleaseDuringAPauseStillEndsTheRepeating) {
    auto& listener = AddListener(StartButton("0.1"));
    listener.OnPress(true);
    RunFor(0.25);
    GetEngine().GetPauseManager()->SetState(PauseState::Pause);
    listener.OnPress(false);
    listener.OnClick(HandType::Primary);
    const int clicksAtRelease = Clicks;
    GetEngine().GetPauseManager()->SetState(PauseState::Play);
    RunFor(1);
    EXPECT_EQ(Clicks, clicksAtRelease);
    GetEngine().GetPauseManager()->SetState(PauseState::Pause);
    listener.OnPress(true);
    RunFor(0.5);
    EXPECT_EQ(Clicks, clicksAtRelease);
}

TEST_F(HoldButtonTest, ADelayOfNothingRepeatsOncePerFrame) {
    auto& listener = AddListener(StartButton("0"));
    listener.OnPress(true);
    Step(5);
    listener.OnPress(false);
    Step(5);
    EXPECT_EQ(Clicks, 6);
}

TEST_F(ClickBindingTest, AnElementBindingAnnouncesOnlyLaterValues) {
    StartScene(R"(<Element Id="Lamp"/>)");
    auto& object = AddObject(&Find<Element>("Lamp"));
    auto& binding = object.AddComponent<WexaElementBinding>();
    binding.Path = "Parent";
    int changes = 0;
    binding.ContextChanged += {Testing::Owner(), [&] { ++changes; }};
    Step();
    EXPECT_EQ(changes, 0);
    binding.UpdateBinding();
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/input/CrosshairStateBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

TEST_F(ClickBindingTest, TheCrosshairTellsWhatAClickOnTheHoveredItemWouldDo) {
    StartScene(R"(<Element Id="Lamp"/><Element Id="Globe" IsFocusable="true"/><Container Id="Cup"/>
        <Placeholder Id="Bin" PlaceholderBehaviour="Trash"/>)",
               R"(<Player><Hands><Hand Id="Right" HandType="Primary"/><Hand Id="Left" HandType="Secondary"/></Hands>
               </Player>)");
    auto& crosshair = AddObject(&GetEngine()).AddComponent<CrosshairStateBinding>();
    crosshair.Path = "Player.HoveredItem";
    std::vector<std::string> states;
    crosshair.OnStateChanged += {Testing::Owner(), [&](Model::Enums::CrosshairState state, bool isActive) {
                                     states.push_back(Format("{0} {1}", state, isActive ? 1 : 0));
                                 }};
    Step();
    ViewModels::Player& player = *GetEngine().GetPlayer();
    for (const char* id : {"Globe", "Cup", "Bin", "Lamp"}) {
        player.SetHoveredItem(&Find<Element>(id));
    }
    player.SetHoveredItem(nullptr);
    EXPECT_THAT(states, ElementsAre("Default 0", "Focus 1", "Pick 1", "Trash 1", "Trash 1", "Default 0"));
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma
