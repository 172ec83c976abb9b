#include "views/gui/panels/GUIPopupView.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views {

namespace {

using GUI::GUIViewFixture;
using Testing::SceneTest;
using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::GUIPopup;

using GUIPopupViewTest = GUIViewFixture;

TEST_F(GUIPopupViewTest, ASlideInProgressKeepsASecondOneFromStarting) {
    StartGUI(R"(<GUIPopup Id="Drawer" IsNotificationPopup="false"/>)");
    Kelvo::Transform& drawer = ObjectOf("Drawer").GetTransform();
    const float start = drawer.GetLocalPosition().x;
    auto& popup = Find<GUIPopup>("Drawer");
    popup.OnShowSlide();
    SceneTest::RunSeconds(0.2);
    popup.OnShowSlide();
    SceneTest::RunSeconds(1);
    EXPECT_NEAR(drawer.GetPosition().x - drawer.GetParent()->TransformPoint({start, 0, 0}).x, -1.12f, 1e-3f);
}

TEST_F(GUIPopupViewTest, ADialogueFadesWhenItsTimeIsUpAndIsOpaqueWhenShownAgain) {
    StartGUI(R"(<GUIDialogue Id="Quiz" IsNotificationPopup="false"/>)");
    auto& dialogue = Find<GUIDialogue>("Quiz");
    Kelvo::UIPanel& panel = *ObjectOf("Quiz").GetComponent<Kelvo::UIPanel>();
    dialogue.OnStartCountdownTimer(10);
    SceneTest::RunSeconds(9.9);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
    SceneTest::RunSeconds(0.35);
    EXPECT_GT(panel.GetAlpha(), 0);
    EXPECT_LT(panel.GetAlpha(), 1);
    dialogue.OnStopCountdownTimer();
    const float stopped = panel.GetAlpha();
    SceneTest::RunSeconds(1);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), stopped);
    EXPECT_TRUE(dialogue.IsVisible());
    dialogue.SetIsVisible(false);
    dialogue.SetIsVisible(true);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);

    dialogue.OnStartCountdownTimer(1);
    SceneTest::RunSeconds(2);
    // Closing is a change of visibility, so the next opening starts opaque.
    EXPECT_FALSE(dialogue.IsVisible());
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
}

} // namespace

} // namespace Zemra::Zarar::Views
