#include "viewmodels/scene/elements/LabTest.h"

namespace Zemra::Zarar::ViewModels {
namespace {

class TabletTest : public Testing::LabTest {
protected:
    void StartWithTablet() { StartLab("", "", R"(<CurrentElement Id="Pad" Tags="Tablet" AllowTrashing="true"/>)"); }
};

TEST_F(TabletTest, IsClickedInTheLabOnlyWhileItIsDownAndNotOnAHeadset) {
    for (const bool isHeadset : {false, true}) {
        SettingsAttributes = isHeadset ? R"(CameraMode="OculusRift")" : "";
        StartWithTablet();
        auto& hand = Find<Hand>("LeftHand");
        auto& pad = Find<Element>("Pad");
        EXPECT_FALSE(pad.GetAllowTrashing());
        EXPECT_EQ(pad.IsClickable(), !isHeadset);
        hand.SetIsKivtabEnlarged(true);
        EXPECT_FALSE(pad.IsClickable());
        hand.ShrinkKivtab();
        EXPECT_EQ(pad.IsClickable(), !isHeadset);
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
