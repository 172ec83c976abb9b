/*
 * Starts small GUI documents in a real engine and checks what their views do to the scene: where
 * objects hang and how they follow the model, which hooks run and in what order, and that a
 * repeated show or hide is refused. The tests change view models, or call the view itself, and
 * then read the view or its game object. A probe view takes the place of the image view and adds a
 * word to a list in each hook, so the order and the number of hook calls can be compared as lists.
 */
#include "views/gui/base/GUIViewBase.h"

#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/base/GUIWidgetView.h"
#include "views/scene/components/ViewableHolder.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

/// Notes the hooks of the widget view in the order in which they run.
class HookProbeView : public GUIWidgetView {
    PLAIN_OBJECT(HookProbeView, GUIWidgetView)

public:
    // One entry per hook call, oldest first. Tests clear it to look at a later stretch on its own.
    std::vector<std::string> Calls;

protected:
    void OnLoad() override {
        Super::OnLoad();
        Calls.emplace_back("load");
    }
    // The word is added after the base has returned, so a widget hook called from inside the
    // base's OnShow would stand before "show" in the list. The expected order thus also fixes that
    // the widget hooks run later.
    void OnShow() override {
        Super::OnShow();
        Calls.emplace_back("show");
    }
    void OnHide() override {
        Super::OnHide();
        Calls.emplace_back("hide");
    }
    // The four widget hooks leave out the base: they record the call and apply nothing to a
    // widget.
    void UpdateDepth() override { Calls.emplace_back("depth"); }
    void UpdateSize() override { Calls.emplace_back("size"); }
    void UpdateAlign(Kelvo::Pivot pivot) override { Calls.emplace_back("align " + ToText(pivot)); }
    void UpdateColor(Model::Color /*color*/) override { Calls.emplace_back("color"); }
};

class GUIViewBaseTest : public GUIViewFixture {
protected:
    // The fixture's constructor has run by now and registered the real views, so this is the later
    // registration for images. It has to be in place before StartGUI makes the views.
    GUIViewBaseTest() { GetRegistry().RegisterFor<ViewModels::GUI::GUIImage>().TypeOf<IView>().To<HookProbeView>(); }

    ViewModels::GUI::GUIImage& Image(const std::string& id) const { return Find<ViewModels::GUI::GUIImage>(id); }
};

TEST_F(GUIViewBaseTest, TheObjectIsMadeUnderTheAnchorAndFollowsPositionAndRotation) {
    StartGUI(
        R"(<GUIPanel Id="Panel"><GUIImage Id="Picture" Position="10,20" Size="100,50" Rotation="90"/></GUIPanel>)");
    GameObject& object = ObjectOf("Picture");
    EXPECT_EQ(object.GetName(), "Picture");
    EXPECT_EQ(ObjectOf("Panel").GetTransform().GetParent(), &SceneRoots::Current().GuiAnchor->GetTransform());
    EXPECT_EQ(object.GetTransform().GetParent(), &ObjectOf("Panel").GetTransform());
    EXPECT_EQ(object.GetLayer(), Kelvo::Layers::GUI);
    EXPECT_EQ(object.GetComponent<Components::ViewableHolder>()->GetViewable(), &Image("Picture"));
    // The model's y runs down and the scene's runs up, so 10,20 becomes (10, -20, 0).
    EXPECT_THAT(object.GetTransform().GetLocalPosition(), IsNear({10, -20, 0}));
    EXPECT_THAT(object.GetTransform().GetLocalEulerAngles(), IsNear({0, 0, 90}));

    Image("Picture").SetPosition("30,40");
    Image("Picture").SetRotation(45);
    EXPECT_THAT(object.GetTransform().GetLocalPosition(), IsNear({30, -40, 0}));
    EXPECT_THAT(object.GetTransform().GetLocalEulerAngles(), IsNear({0, 0, 45}));

    // A hidden view follows neither.
    Image("Picture").Hide();
    Image("Picture").SetPosition("1,2");
    Image("Picture").SetRotation(10);
    // Had the hidden view followed, the position would be (1, -2, 0) and the angle 10; both keep
    // the values from before the hide.
    EXPECT_THAT(object.GetTransform().GetLocalPosition(), IsNear({30, -40, 0}));
    EXPECT_THAT(object.GetTransform().GetLocalEulerAngles(), IsNear({0, 0, 45}));
}

TEST_F(GUIViewBaseTest, LoadRunsOnceAndTheWidgetHooksFollowEachShow) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Picture" Size="100,50" Align="TopLeft"/></GUIPanel>)");
    auto& view = ViewOf<HookProbeView>("Picture");
    const std::vector<std::string> firstShow{"load", "show", "depth", "size", "align TopLeft", "color"};
    EXPECT_EQ(view.Calls, firstShow);

    for (int showing = 0; showing < 2; ++showing) {
        Image("Picture").Hide();
        Image("Picture").Show();
    }
    const std::vector<std::string> showAgain{"hide", "show", "depth", "size", "align TopLeft", "color"};
    // The first showing fills entries 0 to 5, and each hide with its show adds six more, 6 to 11
    // and 12 to 17. The last slice runs to the end of the list, so one call too many fails as
    // well.
    EXPECT_EQ(std::vector(view.Calls.begin() + 6, view.Calls.begin() + 12), showAgain);
    EXPECT_EQ(std::vector(view.Calls.begin() + 12, view.Calls.end()), showAgain);

    // Each change calls its hook once: the handlers of earlier showings are gone.
    view.Calls.clear();
    Image("Picture").SetDepth(7);
    Image("Picture").SetAlign(Model::Enums::WidgetPivot::BottomRight);
    Image("Picture").SetColor(Model::Color{1, 0, 0, 1});
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"depth", "align BottomRight", "color"}));

    // While hidden, only the size is followed.
    Image("Picture").Hide();
    // Cleared after the hide, so that "hide" itself is not in the list compared below.
    view.Calls.clear();
    Image("Picture").SetDepth(8);
    Image("Picture").SetColor(Model::Color{0, 1, 0, 1});
    Image("Picture").SetSize({30, 30});
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"size"}));
}

TEST_F(GUIViewBaseTest, ShowingTwiceOrHidingTwiceIsRefused) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Picture"/></GUIPanel>)");
    auto& view = ViewOf<HookProbeView>("Picture");
    EXPECT_THAT(FailureOf([&] { view.Show(); }),
                HasSubstr("Trying to Show HookProbeView: 'Picture' which has already been shown, you can only show a "
                          "GUI once"));
    // The refused call leaves the view shown, which makes the next Hide a valid one.
    EXPECT_TRUE(view.IsShown());
    view.Hide();
    EXPECT_THAT(FailureOf([&] { view.Hide(); }), HasSubstr("Trying to hide GUI: 'Picture' which was not shown"));
    EXPECT_FALSE(view.IsShown());
    view.Show();
}

TEST_F(GUIViewBaseTest, BecomingVisibleResetsButtonsEnablesScrollViewsAndTweens) {
    StartGUI(R"(<GUIPanel Id="Panel"><GUIImage Id="Picture"/></GUIPanel>)");
    GameObject& object = ObjectOf("Picture");
    GameObject& child = GameObject::Create("Child", object.GetTransform());
    auto& button = child.AddComponent<Kelvo::UIButton>();
    auto& scrollView = child.AddComponent<Kelvo::UIScrollView>();
    // One level deeper than the button and the scroll view, so a search of direct children alone
    // would not find it.
    auto& tween = GameObject::Create("Deep", child.GetTransform()).AddComponent<Kelvo::TweenColor>();
    button.SetState(Kelvo::ButtonState::Hover, true);

    Image("Picture").SetIsVisible(false);
    EXPECT_FALSE(scrollView.IsEnabled());
    EXPECT_FALSE(tween.IsEnabled());

    // Pressed while invisible, so the Normal state seen below can only come from becoming visible
    // again, not from the earlier change.
    button.SetState(Kelvo::ButtonState::Pressed, true);
    Image("Picture").SetIsVisible(true);
    EXPECT_EQ(button.GetState(), Kelvo::ButtonState::Normal);
    EXPECT_TRUE(scrollView.IsEnabled());
    EXPECT_TRUE(tween.IsEnabled());
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
