/*
 * Draws GUI screens into an offscreen window and checks the colours at chosen points. Each test
 * starts a GUI from XML, brings it to the state it wants, calls Draw to capture the screen and
 * then reads points with ColorAt. ColorAt looks at the picture that the last Draw kept, so a later
 * change to the GUI is seen only after another Draw. Points are given in the GUI's own units, with
 * y growing downward, and PixelOf turns them into pixels. The expected colours are the XML's
 * values divided by 255, compared with a tolerance.
 */
#include "engine/managers/ConversationManager.h"
#include "platform/render/components/Camera.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/system/Application.h"
#include "platform/window/Window.h"
#include "support/DrawingTest.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

/// Draws the overlay into an offscreen window. With QUINTOR_PICTURES set to a folder, each picture is kept there.
class GUIPictureTest : public GUIViewFixture {
protected:
    GUIPictureTest() {
        // Drawing has to be switched on before the window is made, as the tests read real pixels.
        Kelvo::Application::SetHeadless(false);
        _window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 1280, .Height = 720, .IsOffscreen = true});
        Kelvo::Camera& camera = *SceneRoots::Current().GUIRoot->GetComponentInChildren<Kelvo::Camera>();
        // A solid background gives a known colour wherever no widget is drawn, so a missing widget
        // cannot pass for a light card.
        camera.ClearFlags = Kelvo::CameraClearFlags::SolidColor;
        camera.BackgroundColor = Kelvo::Color{0.16f, 0.2f, 0.26f};
    }

    /// The colour at a point of the model.
    Kelvo::Color Draw(const std::string& name) {
        // The frames come before the capture, so that what the test has just changed is laid out
        // and drawn in it.
        Testing::SceneTest::RunFrames(3);
        _picture = Kelvo::Graphics::CaptureScreen().value();
        if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
            // The name becomes the file's name, "panel" giving panel.png, so two pictures of one
            // name would share a file.
            Kelvo::Graphics::SaveScreenshot(Format("{0}/{1}.png", folder, name));
        }
        return {};
    }

    // The pixel's fractions are cut off to index the picture. The point must lie inside the
    // window, and Draw must have run first.
    Kelvo::Color ColorAt(float x, float y) const {
        const Kelvo::Vector2 pixel = PixelOf(x, y);
        return _picture.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).ToColor();
    }

private:
    Ref<Kelvo::Window> _window;
    Kelvo::Image _picture;
};

TEST_F(GUIPictureTest, APanelOfButtonsAndAChecklist) {
    StartGUI(R"(<GUIPanel Id="Panel" Position="-400,-250" Size="520,360" ImageSource="Card" Color="235,240,245">
        <GUILabel Id="Title" Position="30,20" Size="460,50" Text="Titration: set up the burette" TextSize="30"
                  Color="20,40,70"/>
        <GUILabel Id="Body" Position="30,80" Size="460,90" TextSize="20" Color="40,40,40"
                  Text="Rinse the burette with the titrant, fill it to the zero mark and read the level at eye height."/>
        <GUICheckbox Id="Rinsed" Position="30,190" Size="36,36" ImageSource="Frame" Color="40,110,200"
                     CheckImageSource="Solid" CheckImageOffset="18,18" IsChecked="true"/>
        <GUILabel Position="80,196" Size="300,36" Text="Rinsed" TextSize="22" Color="40,40,40"/>
        <GUIButton Id="Start" Position="130,300" Align="Center" Size="200,60" ImageSource="Rounded"
                   Text="Start" TextSize="24" Normal="40,110,200" Hover="60,140,230" TextColor="255,255,255"/>
        <GUIButton Id="Cancel" Position="390,300" Align="Center" Size="200,60" ImageSource="Rounded"
                   Text="Cancel" TextSize="24" Normal="200,205,210" Hover="220,225,230" TextColor="30,30,30"/>
        </GUIPanel>)");
    Draw("panel");
    // Ten units in from the card's corner at (-400, -250), before the title that begins at (30,
    // 20), so only the card's colour is there: 235, 240, 245 over 255 is 0.92, 0.94, 0.96.
    EXPECT_THAT(ColorAt(-390, -240), Testing::Looks({0.92f, 0.94f, 0.96f}, 0.05f));
    // Align="Center" places the button by its middle: 200 by 60 about (130, 300) covers 30 to 230
    // across and 270 to 330 down. The point (40, 280) is ten units inside that corner, where 40,
    // 110, 200 gives 0.16, 0.43, 0.78.
    EXPECT_THAT(ColorAt(-400 + 40, -250 + 280), Testing::Looks({0.16f, 0.43f, 0.78f}, 0.05f));
}

TEST_F(GUIPictureTest, ADialogueWithItsOptionsInATable) {
    StartGUI(R"(<GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false"
            Position="-300,-200" Size="600,400" ImageSource="Card" Color="250,250,252">
            <GUITable Id="Rows" Position="30,30" Size="540,340" Columns="1" Padding="0,6"
                      ItemSource="{Binding Options}"><GUIItemTemplate Size="540,56">
                <GUIButton Id="Answer" Size="540,50" ImageSource="Rounded" Normal="225,235,248" Hover="200,220,245"
                           TextSize="22" TextColor="20,50,100" TextOffset="16,12" Text="{Binding SentenceDisplay}"
                           Command="NextConversationCommand"/></GUIItemTemplate></GUITable></GUIDialogue>)",
             R"(<Conversations><Conversation Id="Ask" Sentence="Which indicator suits a strong acid and a strong base?">
                 <Options><Option Sentence="Phenolphthalein"/><Option Sentence="Methyl orange"/>
                 <Option Sentence="Litmus"/></Options></Conversation></Conversations>)");
    // The dialogue starts hidden; beginning the conversation shows it and gives the table its
    // options.
    GetEngine().GetConversationManager()->StartConversation("Dialogue", "Ask", "", false, nullptr, true);
    Draw("dialogue");
    // The rows stand one below the other, each a light button on the card.
    const auto rowTop = [&](const char* row) {
        // The table's top is at -200 + 30 = -170. A row's local y grows upward while the GUI's
        // grows downward, hence the minus: a local y of -60 gives -110.
        return -170 - ObjectOf("Rows").GetTransform().Find(row)->GetLocalPosition().y;
    };
    EXPECT_THAT(ColorAt(200, rowTop("000") + 25), Testing::Looks({0.88f, 0.92f, 0.97f}, 0.05f));
    // Three options give rows up to "003", because the question takes row "000" for itself. Adding
    // 25 reaches the middle of a button 50 high.
    EXPECT_THAT(ColorAt(200, rowTop("003") + 25), Testing::Looks({0.88f, 0.92f, 0.97f}, 0.05f));
    // The button fills 50 of the 56 units of its item, so just above the next row the card shows
    // through.
    EXPECT_THAT(ColorAt(200, rowTop("001") - 6), Testing::Looks({0.98f, 0.98f, 0.99f}, 0.05f));
    EXPECT_LT(rowTop("000"), rowTop("001"));
}

TEST_F(GUIPictureTest, ATooltipBesideWhatItExplains) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Flask" Position="-60,-60" Size="120,120" ImageSource="Disc" Color="120,200,160"
                Tooltip="Conical flask, 250 ml: swirl it while the titrant drips in."/></GUIPanel>
        <GUITooltip2D Id="Tip" TooltipLabelId="TipText"><GUIImage Size="360,70" ImageSource="Card" Color="255,250,225"/>
            <GUILabel Id="TipText" Position="12,10" Size="336,50" TextSize="18" Color="40,40,40"/></GUITooltip2D>)");
    // The flask covers -60 to 60 both ways, so (0, 0) is its middle.
    Testing::Pointer::MoveTo(PixelOf(0, 0));
    // The tooltip does not come up at once; the picture is taken only after the pointer has rested
    // for this long.
    Testing::SceneTest::RunSeconds(2);
    Draw("tooltip");
    // The middle must still show the flask's own colour, so a tooltip laid over it fails here.
    EXPECT_THAT(ColorAt(0, 0), Testing::Looks({0.47f, 0.78f, 0.63f}, 0.05f));
    // A point to the lower right that has to lie on the card. For a card drawn at 360 by 70 this
    // puts its left edge between -110 and 250 and its top between 55 and 125.
    EXPECT_THAT(ColorAt(250, 125), Testing::Looks({1.0f, 0.98f, 0.88f}, 0.05f));
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
