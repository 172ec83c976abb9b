/*
 * Checks widget bindings against a running engine, from the parsing of paths and formats to text,
 * switches, angles, tints, visibility, animation and method calls. A typical test loads a small
 * scene, puts a data context on a root object, adds a binding to an object below it, steps the
 * engine, and compares the widget with the view model in one or both directions. Bindings are
 * configured through their fields between creation and the first step. The fixture records the
 * root objects and destroys them when the test ends.
 */
#include "platform/scene/GameObject.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/WidgetLocalization.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/gui/bindings/WexaBooleanBinding.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/bindings/WexaVector3Binding.h"
#include "views/gui/bindings/input/WexaFunctionBinding.h"
#include "views/scene/components/ViewableHolder.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ViewModels::Element;

/// Widget objects under data contexts on the engine and its view models.
class WidgetBindingTest : public Testing::EngineFixture {
protected:
    // Many expectations rest on these values: speed 3 gives the texts 3 and 6, progress 0.5 gives
    // 50% and the middle of a clip, and the pump is visible while the valve is not. A change here
    // changes those tests.
    void StartLab() {
        StartScene(R"(<Element Id="Pump" IsVisible="true"><Parameters><Parameter Id="Speed" Value="3"/>
            <Parameter Id="Progress" Value="0.5"/></Parameters></Element><Element Id="Valve" IsVisible="false"/>)");
    }

    /// A new object under `parent`, with a data context on `context` when one is given.
    Kelvo::GameObject& AddObject(Ptr<Kelvo::GameObject> parent, Ptr<DependencyObject> context = nullptr) {
        Kelvo::GameObject& object =
            parent ? Kelvo::GameObject::Create("Widget", parent->GetTransform()) : Kelvo::GameObject::Create("Root");
        // Without a context the object gets no context component, so a path's depth passes over
        // it.
        if (context) {
            object.AddComponent<WexaRootContext>().SetContext(context);
        }
        // Only objects without a parent are recorded; the others are left to go with their root.
        if (!parent) {
            _roots.push_back(&object);
        }
        return object;
    }

    // Gives the pump's live parameter, so a value set through it reaches the bindings. Needs
    // StartLab to have run.
    ViewModels::Parameter& Speed() const { return Read("Pump", "Parameters.Speed").As<ViewModels::Parameter&>(); }

    // Sets only the path. A test can still set the format, direction or other fields on the
    // returned binding, since the value is first taken up by a later step or a direct call.
    template <class T>
    T& AddBinding(Kelvo::GameObject& object, const std::string& path) {
        T& binding = object.AddComponent<T>();
        binding.Path = path;
        return binding;
    }

    // Runs before the destructor of the base fixture, so the bindings go while its part of the
    // object still exists. The references are weak: a root that is already gone gives null and is
    // passed over.
    ~WidgetBindingTest() override {
        for (const Weak<Kelvo::GameObject>& root : _roots) {
            if (const Ptr<Kelvo::GameObject> object = root) {
                object->Destroy();
            }
        }
    }

private:
    std::vector<Weak<Kelvo::GameObject>> _roots;
};

TEST(WidgetPathTest, APrefixChoosesHowManyDataContextsToSkip) {
    // The number between "#" and the dot is the depth, and the rest is the path: "#1.Parent.Id"
    // gives 1 and "Parent.Id". "##." gives a depth far beyond the contexts nested here. Without a
    // dot, "#2" still gives depth 2 but stays whole as a path. "#x.Title" has no number, so its
    // depth falls back to 0, though the prefix is still cut.
    const struct {
        const char* Path;
        int Depth;
        const char* CleanPath;
    } cases[] = {
        {"Title", 0, "Title"},
        {"#1.Title", 1, "Title"},
        {"##.Engine.Title", 100500, "Engine.Title"},
        {"#2", 2, "#2"},
        {"#x.Title", 0, "Title"},
        {"", 0, ""},
        {"#1.Parent.Id", 1, "Parent.Id"},
    };
    for (const auto& [path, depth, cleanPath] : cases) {
        // A new capture for each row, so a message from one row cannot count for the next.
        Testing::LogCapture log;
        EXPECT_EQ(WexaUtils::GetPathDepth(path), depth) << path;
        EXPECT_EQ(WexaUtils::GetCleanPath(path), cleanPath) << path;
        // Only "#x.Title" both starts with "#" and has depth 0, so the message is expected there
        // and must be absent in the other rows. For the empty path, the first character is the
        // terminating null.
        EXPECT_EQ(log.Contains("Failed to get binding context depth for: #x.Title"), depth == 0 && path[0] == '#')
            << path;
    }
}

TEST(WidgetPathTest, AFormatTakesTheWidgetKitsTextsBetweenDollars) {
    Kelvo::WidgetLocalization::Set("kg", "Kilogramm");
    // A key between dollars is replaced by its text, and a key without a text stands for itself.
    // Two dollars in a row give one. A dollar that is not closed drops the rest: "{0} $kg" becomes
    // "{0} " with the space kept.
    const std::pair<const char*, const char*> cases[] = {
        {"{0} $kg$", "{0} Kilogramm"}, {"$$5 {0}", "$5 {0}"},    {"{0} plain", "{0} plain"},
        {"{0} $kg", "{0} "},           {"$unknown$", "unknown"},
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(WexaUtils::LocalizeFormat(format), expected) << format;
    }
    // The texts are set through static calls and outlast this test, so they are removed again for
    // the tests that follow.
    Kelvo::WidgetLocalization::Clear();
}

TEST_F(WidgetBindingTest, DepthCountsDataContextsAndStopsAtTheTopmost) {
    StartLab();
    auto& top = AddObject(nullptr, &GetEngine());
    auto& middle = AddObject(&top, &Find<Element>("Pump"));
    auto& plain = AddObject(&middle);
    auto& inner = AddObject(&plain, &Find<Element>("Valve"));
    auto& widget = AddObject(&inner);
    // From the widget upwards the contexts are the valve at 0, the pump at 1 and the engine at 2;
    // the plain object between them does not count. Depths beyond the last one, as in "#5" and
    // "##", stop at the engine.
    const std::pair<const char*, const char*> cases[] = {
        {"Id", "Valve"}, {"#1.Id", "Pump"}, {"#2.Id", "Engine"}, {"#5.Id", "Engine"}, {"##.Id", "Engine"}};
    const std::string engineId = GetEngine().GetId();
    for (const auto& [path, id] : cases) {
        auto& binding = AddBinding<WexaTextBinding>(widget, path);
        Step();
        ASSERT_TRUE(binding.GetBinding()) << path;
        // "Engine" in the table is only a marker, replaced here by the id that the engine has at
        // run time.
        EXPECT_EQ(binding.GetValue(), id == std::string("Engine") ? engineId : id) << path;
        // Each binding goes before the next is added, so the widget does not collect bindings from
        // earlier rows.
        binding.Destroy();
    }
    // With no context on the object or above it the binding stays empty, and setting a value must
    // pass without an error.
    auto& lonely = AddObject(nullptr);
    auto& unbound = AddBinding<WexaTextBinding>(lonely, "Id");
    Step();
    EXPECT_FALSE(unbound.GetBinding());
    unbound.SetValue("Nothing happens");
}

TEST_F(WidgetBindingTest, ALabelShowsTheFormattedAndAdjustedValueAndFollowsIt) {
    StartLab();
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    // The adjustment is calculated first and its result goes into the format: 0.5 becomes
    // Floor(0.5*100) = 50, shown as "Loading... 50%". An empty adjustment leaves the value as it
    // is.
    const struct {
        const char* Path;
        const char* Format;
        const char* Adjustment;
        const char* Shown;
    } cases[] = {
        {"Parameters.Speed.Value", "{0}", "", "3"},
        {"Parameters.Speed.Value", "{0}", "{0}*2", "6"},
        {"Parameters.Progress.Value", "Loading... {0}%", "Floor({0}*100)", "Loading... 50%"},
    };
    std::vector<Ptr<Kelvo::UILabel>> labels;
    for (const auto& [path, format, adjustment, shown] : cases) {
        auto& object = AddObject(&root);
        labels.push_back(&object.AddComponent<Kelvo::UILabel>());
        auto& binding = AddBinding<WexaTextBinding>(object, path);
        binding.Format = format;
        binding.Adjustment = adjustment;
    }
    Step();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->GetText(), cases[i].Shown);
    }
    // No step follows, so the labels must change within this call. The second one shows 4.5*2 as
    // "9", without decimals.
    Speed().SetValue(4.5);
    EXPECT_EQ(labels[0]->GetText(), "4.5");
    EXPECT_EQ(labels[1]->GetText(), "9");
}

TEST_F(WidgetBindingTest, TypedTextReachesTheModelOnceWithoutEchoing) {
    StartLab();
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    auto& object = AddObject(&root);
    auto& input = object.AddComponent<Kelvo::UIInput>();
    auto& binding = AddBinding<WexaTextBinding>(object, "Parameters.Speed.Value");
    std::vector<std::string> shown;
    binding.OnValueChange += {Testing::Owner(), [&](const std::string& text) { shown.push_back(text); }};
    Step();
    EXPECT_EQ(input.GetValue(), "3");
    input.SetValue("7");
    // Several steps leave time for an echo: a model that sent the typed text back would add a
    // second entry to the list.
    Step(3);
    EXPECT_EQ(Speed().GetValue(), 7);
    // The only announced text is the first one, from the model. The typed 7 reached the model
    // without being announced.
    EXPECT_THAT(shown, ElementsAre("3"));
    // A change from the model must still arrive after typing, and the input that now shows 8 must
    // not write something else back.
    Speed().SetValue(8);
    Step();
    EXPECT_EQ(input.GetValue(), "8");
    EXPECT_EQ(Speed().GetValue(), 8);
}

TEST_F(WidgetBindingTest, AnInvertedSwitchShowsAndWritesTheOpposite) {
    StartLab();
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    auto& object = AddObject(&root);
    auto& variant = AddBinding<WexaTransformVariantBinding>(object, "IsVisible");
    variant.Invert = true;
    variant.target = WexaTransformVariantBinding::Target::Sy;
    variant.trueValue = 2;
    variant.falseValue = 0.5f;
    Step();
    // The pump is visible, the inversion makes that false, and so the scale takes falseValue, 0.5.
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, 0.5f);
    // Input is inverted as well: false writes true. The pump was visible already, so the scale
    // stays at 0.5.
    variant.ApplyInputValue(false);
    EXPECT_TRUE(Find<Element>("Pump").IsVisible());
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, 0.5f);
    Find<Element>("Pump").SetIsVisible(false);
    // Hidden becomes true through the inversion, which gives trueValue, 2, without a step in
    // between.
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, 2);
    // In this mode the same input leaves the pump hidden, where the call above, still inverted,
    // made it visible.
    variant.CheckType = WexaBooleanBinding::CHECK_TYPE::EQUAL_TO_REFERENCE;
    variant.ApplyInputValue(false);
    EXPECT_FALSE(Find<Element>("Pump").IsVisible());

    // An id is text, which a switch cannot take. The binding is updated by a direct call so that
    // the error can be caught here rather than in a step.
    auto& wrongType = AddBinding<WexaTransformVariantBinding>(AddObject(&root), "Id");
    EXPECT_THAT(Testing::FailureOf([&] { wrongType.UpdateBinding(); }), HasSubstr("Cast"));
}

TEST_F(WidgetBindingTest, SettingAContextWithAnEngineRebindsAtOnce) {
    StartLab();
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    auto& object = AddObject(&root);
    auto& binding = AddBinding<WexaTextBinding>(object, "Id");
    Step();
    auto& context = *root.GetComponent<WexaRootContext>();
    // Without an engine the new context is only stored: the binding keeps "Pump" as no step
    // follows.
    context.SetContext(&Find<Element>("Valve"));
    EXPECT_EQ(binding.GetValue(), "Pump");
    // The context is the same valve as before, so it is the engine argument that makes the binding
    // read anew inside the call.
    context.SetContext(&Find<Element>("Valve"), &GetEngine());
    EXPECT_EQ(binding.GetValue(), "Valve");
}

TEST_F(WidgetBindingTest, VisibilityStopsAtTheObjectsOfAnotherView) {
    StartLab();
    auto& root = AddObject(nullptr);
    auto& own = AddObject(&root);
    auto& ownLabel = own.AddComponent<Kelvo::UILabel>();
    auto& other = AddObject(&root);
    other.AddComponent<Components::ViewableHolder>();
    // The label sits one level below the holder, so the walk must stop at the holder and leave
    // everything under it alone; skipping just the holder's own widgets would not do.
    auto& otherLabel = AddObject(&other).AddComponent<Kelvo::UILabel>();
    WexaUtils::SetVisible(root, false);
    EXPECT_FALSE(ownLabel.IsEnabled());
    EXPECT_TRUE(otherLabel.IsEnabled());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

TEST_F(WidgetBindingTest, AnglesFollowTheModelAndTheViewAsTheDirectionSays) {
    StartLab();
    ViewModels::Player& player = *GetEngine().GetPlayer();
    player.SetCurrentPosition({0, 30, 0});
    auto& root = AddObject(nullptr, &GetEngine());
    // The model starts at 30 and the object at 10, so the angle after the first step tells which
    // side won. The object is then turned to 45: two-way bindings carry that to the model, while
    // the last row leaves the model at 30.
    const struct {
        WexaBindingDirection Direction;
        WexaBindingInitialValue Initial;
        float AnglesAtStart;
        float ModelAfterTurn;
    } cases[] = {
        {WexaBindingDirection::TwoWay, WexaBindingInitialValue::TakeFromModel, 30, 45},
        {WexaBindingDirection::TwoWay, WexaBindingInitialValue::TakeFromView, 10, 45},
        {WexaBindingDirection::ModelToViewOnly, WexaBindingInitialValue::TakeFromModel, 30, 30},
    };
    for (const auto& [direction, initial, anglesAtStart, modelAfterTurn] : cases) {
        // The row before may have left 45 in the shared player, so each row sets the start again.
        player.SetCurrentPosition({0, 30, 0});
        auto& object = AddObject(&root);
        object.GetTransform().SetLocalEulerAngles({0, 10, 0});
        auto& binding = AddBinding<WexaLocalEulerAnglesBinding>(object, "Player.CurrentPosition");
        binding.Direction = direction;
        binding.InitialValue = initial;
        Step();
        EXPECT_NEAR(object.GetTransform().GetLocalEulerAngles().y, anglesAtStart, 1e-3) << ToText(direction);
        object.GetTransform().SetLocalEulerAngles({0, 45, 0});
        Step();
        EXPECT_NEAR(player.GetCurrentPosition().Y, modelAfterTurn, 1e-3) << ToText(direction);
        // Destroyed so that its binding does not go on writing to the player during the next row.
        object.Destroy();
    }
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

#include "platform/render/components/Renderer.h"
#include "platform/render/meshes/Primitives.h"
#include "views/gui/bindings/properties/ObjectBindings.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

TEST_F(WidgetBindingTest, TintsAndVisibilityStopAtTreesThatHaveTheirOwn) {
    StartLab();
    Find<Element>("Pump").SetTintColor({1, 0, 0, 1});
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    auto& body = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
    body.GetTransform().SetParent(&root.GetTransform());
    auto& own = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
    own.GetTransform().SetParent(&body.GetTransform());
    // This binding gets no path. Its presence alone must keep the tint of the root from reaching
    // the object, although it hangs below the body, which is tinted.
    own.AddComponent<WexaTintColorBinding>();
    AddBinding<ElementVisibilityBinding>(own, "IsVisible");
    AddBinding<WexaTintColorBinding>(root, "TintColor");
    Step();
    // The tint is read from the property block of the single renderer.
    const auto tintOf = [](Kelvo::GameObject& object) {
        return object.GetComponent<Kelvo::Renderer>()->GetPropertyBlock().GetColor("_Color");
    };
    EXPECT_EQ(tintOf(body), Kelvo::Color::Red);
    EXPECT_NE(tintOf(own), Kelvo::Color::Red);

    // Called directly on the root, so the walk itself is tested. It must switch off the body and
    // stop at the object that has a visibility binding of its own.
    ElementVisibilityBinding::UpdateComponentsRecursively(root.GetTransform(), false);
    EXPECT_FALSE(body.GetComponent<Kelvo::Renderer>()->IsEnabled());
    EXPECT_TRUE(own.GetComponent<Kelvo::Renderer>()->IsEnabled());
    ElementVisibilityBinding::UpdateComponentsRecursively(root.GetTransform(), true);
    EXPECT_TRUE(body.GetComponent<Kelvo::Renderer>()->IsEnabled());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "views/gui/bindings/properties/AnimationFrameBinding.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

TEST_F(WidgetBindingTest, AFrameBindingHoldsTheClipAtItsFractionAndShowsTheLoaderOnlyWhileLoading) {
    StartLab();
    auto& root = AddObject(nullptr, &Find<Element>("Pump"));
    root.AddComponent<Kelvo::Light>();
    auto& camera = Kelvo::GameObject::Create("LoaderCamera", root.GetTransform()).AddComponent<Kelvo::Camera>();
    auto& bar = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
    bar.GetTransform().SetParent(&root.GetTransform());
    const Ref<Kelvo::AnimationClip> clip = Make<Kelvo::AnimationClip>();
    // Two key times with three values each: x goes from 0 at the start to 4 after 2 seconds. The
    // clip is therefore 2 seconds long, and a fraction of it is easy to tell from a time.
    clip->AddTrack({.Times = {0, 2}, .Values = {0, 0, 0, 4, 0, 0}});
    bar.AddComponent<Kelvo::Animation>().AddClip(*clip, "Fill");
    auto& binding = AddBinding<AnimationFrameBinding>(bar, "Parameters.Progress.Value");
    binding.AnimationId = "Fill";
    Step();
    const Ptr<Kelvo::AnimationState> state = bar.GetComponent<Kelvo::Animation>()->GetState("Fill");
    // Progress 0.5 of 2 seconds is second 1. The speed is 0, so the clip stays there instead of
    // playing on.
    EXPECT_NEAR(state->GetTime(), 1, 1e-4);
    EXPECT_EQ(state->Speed, 0);
    Read("Pump", "Parameters.Progress").As<ViewModels::Parameter&>().SetValue(0.25);
    // 0.25 of 2 seconds, moved within the setter's call, without a step.
    EXPECT_NEAR(state->GetTime(), 0.5, 1e-4);

    // The loader is more than the bar: the light sits on the parent and the camera on a sibling,
    // so the binding has to reach beyond its own object. Loading comes first, so the second round
    // shows everything being switched off again.
    for (const bool isLoading : {true, false}) {
        GetEngine().SetIsLoadingScene(isLoading);
        EXPECT_EQ(camera.IsEnabled(), isLoading);
        EXPECT_EQ(bar.GetComponent<Kelvo::Renderer>()->IsEnabled(), isLoading);
        EXPECT_EQ(root.GetComponent<Kelvo::Light>()->IsEnabled(), isLoading);
        EXPECT_EQ(bar.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled(), isLoading);
    }
}

TEST_F(WidgetBindingTest, AFunctionBindingCallsTheMethodOfItsViewModel) {
    StartScene(R"(<Element Id="Box"><StateGroups><StateGroup Id="Lid"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Open"/></States></StateGroup></StateGroups></Element>)");
    auto& root = AddObject(nullptr, &Find<Element>("Box"));
    auto& open = AddBinding<WexaFunctionBinding>(AddObject(&root), "GotoState");
    // The parameter names the state to go to. No step runs before the command, so the call has to
    // find its view model by itself.
    open.Parameter1 = "Open";
    open.CallCommand();
    EXPECT_EQ(Read("Box", "StateGroups.Lid.CurrentState.Id"), Value("Open"));

    auto& missing = AddBinding<WexaFunctionBinding>(AddObject(&root), "Shut");
    missing.Parameter1 = "Lid";
    try {
        missing.CallCommand();
        // Reached only if the call did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "a method that the view model lacks was called";
    } catch (const Exception& exception) {
        EXPECT_THAT(exception.what(), HasSubstr("Could not invoke OnSubmit binding. Method: Engine.Shut('Lid')."));
    }
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma
