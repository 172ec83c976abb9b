#include "launcher/menu/MenuComponents.h"

#include "launcher/menu/MenuLayout.h"
#include "launcher/menu/MenuTest.h"
#include "launcher/menu/Snackbar.h"
#include "net/http/WebRequest.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"

using namespace Quintor::Portix::Menu::Scripts;
using namespace Quintor::Portix::Menu::Scripts::MenuLayout;
using Kelvo::GameObject;

namespace {

class MenuComponentsTest : public Testing::MenuTest {
protected:
    Snackbar& MakeSnackbar() {
        GameObject& holder = GameObject::Create("Holder");
        auto& snackbar = holder.AddComponent<Snackbar>();
        GameObject& bar = AddGroup(holder, "Bar");
        snackbar.canvasGroup = bar.AddComponent<Kelvo::UIPanel>();
        snackbar.label = AddText(bar, "Label", {}, "", 20);
        snackbar.progressBar = AddPlate(bar, "Fill", {{0, 0}, 100, 8}, Palette::Accent);
        snackbar.goToButton = AddButton(bar, "GoTo", {}, "GO TO");
        snackbar.animInSpeed = 0.2f;
        snackbar.animOutSpeed = 0.2f;
        snackbar.timeToStayVisibleAfterAlert = 1;
        bar.SetActive(false);
        return snackbar;
    }
};

} // namespace

TEST(GenerateBodyTest, JoinsThePairsInKeyOrderUnescaped) {
    const auto request = Make<Kelvo::WebRequest>("http://localhost/");
    EXPECT_EQ(Extensions::GenerateBody(*request, {{"b", "2"}, {"a", "1"}}), "?a=1&b=2");
    EXPECT_EQ(Extensions::GenerateBody(*request, {{"q", "a b&c"}}), "?q=a b&c");
    EXPECT_EQ(Extensions::GenerateBody(*request, {}), "");
}

TEST_F(MenuComponentsTest, TheSnackbarFadesInOnceAndItsButtonWorksOnlyAfterTheFade) {
    Snackbar& snackbar = MakeSnackbar();
    int goTo = 0;
    snackbar.GoToButtonClicked += {Testing::Owner(), [&] { ++goTo; }};
    snackbar.ActivateSnackbarWhileDownloading();
    RunFrames(2);
    snackbar.ActivateSnackbarWhileDownloading();
    snackbar.goToButton->OnClick();
    EXPECT_EQ(goTo, 0);
    EXPECT_LT(snackbar.canvasGroup->GetAlpha(), 1);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(snackbar.canvasGroup->GetAlpha(), 1);
    EXPECT_EQ(snackbar.label->GetText(), "Download in progress...");
    snackbar.goToButton->OnClick();
    EXPECT_EQ(goTo, 1);

    snackbar.SetProgressBarValue("Engine_ABC", 0.25f);
    EXPECT_FLOAT_EQ(snackbar.progressBar->GetFillAmount(), 0.25f);
    snackbar.OnDownloadCompleted();
    EXPECT_EQ(snackbar.label->GetText(), "Download complete!");
    RunSeconds(0.8);
    EXPECT_TRUE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    RunSeconds(0.6);
    EXPECT_FALSE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    EXPECT_EQ(snackbar.GetCurrentDisplayState(), Snackbar::DisplayState::Downloaded);
}

TEST_F(MenuComponentsTest, ACompletedDownloadOfAHiddenSnackbarChangesItsTextButStartsNoTimer) {
    Snackbar& snackbar = MakeSnackbar();
    snackbar.DeactivateSnackbar();
    snackbar.OnDownloadCompleted();
    EXPECT_EQ(snackbar.label->GetText(), "Download complete!");
    RunSeconds(2);
    EXPECT_FALSE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    snackbar.DeactivateSnackbar();
    RunSeconds(0.4);
    EXPECT_EQ(snackbar.GetCurrentDisplayState(), Snackbar::DisplayState::NotActive);
}

TEST_F(MenuComponentsTest, ATypedTextSwitchesToRightAlignedOncePastItsShortWidthAndBackOnce) {
    GameObject& label = GameObject::Create("Typed");
    auto& text = label.AddComponent<Kelvo::UILabel>();
    text.SetDimensions(200, 40);
    auto& controller = label.AddComponent<KeyboardTextController>();
    RunFrames();
    EXPECT_TRUE(controller.IsShortMode());
    for (const int width : {301, 320}) {
        text.SetWidth(width);
        RunFrames();
    }
    EXPECT_FALSE(controller.IsShortMode());
    EXPECT_EQ(text.GetPivot(), Kelvo::Pivot::Right);
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), Testing::IsNear({148, 0, 0}));
    text.SetWidth(300);
    RunFrames(2);
    EXPECT_TRUE(controller.IsShortMode());
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, 0}));
}

TEST_F(MenuComponentsTest, TheSecondTransitionOpensTheWindowOnlyAfterItsOwnCollapse) {
    GameObject& holder = GameObject::Create("Transition");
    auto& transition = holder.AddComponent<TransitionAnimationHelper>();
    transition.mainWindow = AddGroup(holder, "Window");
    transition.transitionSymbol = AddGroup(holder, "Symbol");
    std::vector<std::string> switched;
    transition.AnimOut([&] { switched.push_back("first"); });
    RunSeconds(0.2);
    transition.AnimOut([&] { switched.push_back("second"); });
    transition.StartAnimIn();
    RunSeconds(0.3);
    EXPECT_TRUE(switched.empty());
    RunSeconds(0.2);
    EXPECT_THAT(switched, testing::ElementsAre("second"));
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(transition.mainWindow->GetTransform().GetLocalScale().x, 1);
    EXPECT_FALSE(transition.transitionSymbol->IsActiveSelf());
}
