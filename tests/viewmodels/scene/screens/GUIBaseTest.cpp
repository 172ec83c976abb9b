#include "engine/managers/MessageDialog.h"
#include "settings/SetupBase.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/LabTest.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

class GUIBaseTest : public Testing::LabTest {
protected:
    void SetUp() override { Start(""); }

    void Start(std::string_view freeAttributes) {
        SettingsAttributes = R"(IsDebugMode="true")";
        StartLab(R"(<Element Id="Monitor"><Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></Element>)",
                 Format(R"(<GUIScreenItems><GUIScreen Id="Home"><GUILabel Id="Title"/></GUIScreen></GUIScreenItems>
                    <GUI><GUIPanel Id="Free"{0}/></GUI>)",
                        freeAttributes));
        CastOrThrow<Settings::SetupBase>(GetEngine().GetSetup()).SetDPIScaling(2);
    }

    static Model::Vector2 PositionOf(GUIBase& widget, const std::string& text) {
        widget.SetPosition("");
        widget.SetPosition(text);
        return widget.GetActualPosition();
    }
};

TEST_F(GUIBaseTest, OnlyWidgetsOutsideAScreenAreScaledForTheDisplay) {
    GUIBase& onScreen = *Find<Element>("Monitor").GetUIScreens().at(0)->GetGUIScreen()->GetGUIChildren()->GetItem(0);
    EXPECT_EQ(PositionOf(onScreen, "10,20"), (Model::Vector2{10, 20}));
    GUIBase& free = Find<GUIBase>("Free");
    EXPECT_EQ(PositionOf(free, "10,20"), (Model::Vector2{20, 40}));
    // Without a widget around it, its parent is the display, which is not taller than the tallest root.
    EXPECT_EQ(free.GetParentSize(), (Model::Vector2{800, 600}));
    EXPECT_EQ(PositionOf(free, "50%-10,100%"), (Model::Vector2{380, 600}));
    bool isRelative = false;
    free.StringToVector2("1,50%", isRelative);
    EXPECT_TRUE(isRelative);
    EXPECT_THAT(Testing::FailureOf([&] { free.StringToVector2("5"); }),
                HasSubstr("Could not parse Vector2 from string '5'"));
}

/// A widget that still carries a name.
class NamedGUITest : public GUIBaseTest {
protected:
    void SetUp() override {
        Testing::ExpectLogged("Please stop using names for GUIs, they are obsolete, use Id instead.");
        Start(R"( Name="Caption")");
    }
};

TEST_F(NamedGUITest, ANameIsAnObsoleteIdInDebugMode) {
    EXPECT_TRUE(Log.Contains("Please stop using names for GUIs, they are obsolete, use Id instead. current name is: "
                             "Caption"));
}

using MessageDialogTest = Testing::LabTest;

TEST_F(MessageDialogTest, OneOnTheTabletOpensOnlyWhileTheTabletIsUp) {
    StartLab("",
             R"(<GUIScreenItems><GUIScreen Id="Home"><GUIMessageDialog Id="Note" IsVisible="false"/></GUIScreen>
                </GUIScreenItems>)",
             R"(<CurrentElement Id="Pad" Tags="Tablet" IsPickUpAllowed="false">
                <Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement>)");
    auto& hand = Find<Hand>("LeftHand");
    GUI::GUIScreen& display = *hand.GetKivtabGuiScreen();
    GUIBase& note = *display.GetGUIChildren()->GetItem(0);
    // As the screen's view does once it has found the display on the model.
    display.AttachToScreen(*Find<Element>("Pad").GetUIScreens().at(0));
    auto& messages = CastOrThrow<Core::MessageDialog>(GetEngine().GetMessageDialog());
    const auto show = [&] { messages.Show("Title", "Text", Model::Enums::MessageDialogButtons::Ok, nullptr); };
    const auto dismiss = [&] { messages.GetButtons()->GetItem(0)->Click(); };

    show();
    EXPECT_FALSE(note.IsVisible());
    dismiss();
    hand.SetIsKivtabEnlarged(true);
    show();
    EXPECT_TRUE(note.IsVisible());
    dismiss();
    EXPECT_FALSE(note.IsVisible());

    // A message shown while the tablet is lowered waits there: raising the tablet shows it, and the messages shown
    // over it before that, where it once stayed closed, unanswerable, and kept every later message closed too.
    hand.SetIsKivtabEnlarged(false);
    show();
    messages.Show("Second", "Text", Model::Enums::MessageDialogButtons::Ok, nullptr);
    EXPECT_FALSE(note.IsVisible());
    hand.SetIsKivtabEnlarged(true);
    EXPECT_TRUE(note.IsVisible());
    EXPECT_EQ(messages.GetTitle(), "Second");
    dismiss();
    EXPECT_FALSE(note.IsVisible());
    // One answered while the tablet was down leaves nothing to show when it rises.
    hand.SetIsKivtabEnlarged(false);
    show();
    dismiss();
    hand.SetIsKivtabEnlarged(true);
    EXPECT_FALSE(note.IsVisible());
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
