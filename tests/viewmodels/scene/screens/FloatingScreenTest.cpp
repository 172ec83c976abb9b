/*
 * Checks that a floating screen and the button on its label keep in step while the element that
 * carries them is activated, clicked, hidden and shown.
 */
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/elements/LabTest.h"
#include "viewmodels/scene/screens/FloatingScreen.h"

namespace Zemra::Zarar::ViewModels {
namespace {

class FloatingScreenTest : public Testing::LabTest {
protected:
    void SetUp() override {
        StartLab(R"(<Element Id="Oven"><Screens><FloatingScreen Id="Front" GameObjectId="Spot" GUIScreenItem="Home"/>
                 </Screens></Element>)",
                 R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)");
    }

    FloatingScreen& Front() const { return CastOrThrow<FloatingScreen>(Find<Element>("Oven").GetUIScreens().at(0)); }
};

TEST_F(FloatingScreenTest, ItsButtonTogglesItOnceHoweverOftenItWasActivated) {
    FloatingScreen& front = Front();
    EXPECT_TRUE(front.HasOwnLabelBase());
    // Were a handler left behind by each activation, the one from the start and these three would
    // toggle the screen four times, leaving it visible after the click.
    for (int cycle = 0; cycle < 3; ++cycle) {
        Find<Element>("Oven").Deactivate();
        Find<Element>("Oven").Activate();
    }
    Find<Element>("Oven").Show();
    // Makes the click count as a hit on the button. The button uses it up, so the click count of
    // the Oven stays at zero.
    front.CheckClickHit += [] { return true; };
    Click("Oven");
    EXPECT_FALSE(front.IsGUIVisible());
    EXPECT_EQ(Find<Element>("Oven").GetClickCount(), 0);
}

TEST_F(FloatingScreenTest, ItsButtonIsSeenExactlyWhenTheScreenIs) {
    FloatingScreen& front = Front();
    front.SetIsVisible(false);
    EXPECT_FALSE(front.GetLabelBase()->IsVisible());
    // Showing the Oven again must not bring back the button of a screen that was switched off.
    Find<Element>("Oven").Hide();
    Find<Element>("Oven").Show();
    EXPECT_FALSE(front.GetLabelBase()->IsVisible());
    front.SetIsVisible(true);
    EXPECT_TRUE(front.GetLabelBase()->IsVisible());
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
