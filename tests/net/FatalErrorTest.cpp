/*
 * Checks the fatal error screen from raise to retry: which error it shows, what it draws over the
 * picture and which actions its button runs. FatalError keeps one current screen that the tests
 * reach through GetDefault, and a simulation host can turn a raise into a test failure or silence
 * it. A parameterized test captures the drawn screen at several window sizes, finds its parts by
 * colour and clicks where the button was drawn. The last test covers the headset dialog, which
 * keeps its own actions.
 */
#include "net/errors/FatalError.h"

#include "kit/text/Text.h"
#include "net/errors/HeadsetScreens.h"
#include "platform/input/Input.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/DrawingTest.h"
#include "support/LogCapture.h"

using namespace Zemra::Zarar::Components;
using namespace Kelvo;
using testing::ElementsAre, testing::EndsWith, testing::HasSubstr, testing::SizeIs;
using Testing::Owner;

namespace {

// Stands in for the running simulation; a test sets the fields to choose its answers. IsAutomated
// starts as true, so a test that wants a screen to open has to clear it first.
struct SimulationHost : Object, FatalError::ISimulationHost {
    bool IsReturningToLauncher() const override { return IsReturning; }
    bool IsRunningAutomatedTest() const override { return IsAutomated; }
    void OnRetryWithoutAction() override { ++RetriesWithoutAction; }

    bool IsReturning = false;
    bool IsAutomated = true;
    int RetriesWithoutAction = 0;
};

// The fixed size matters to the tests that name points in the window, such as the click at x 640,
// the middle of 1280.
class FatalErrorTest : public Testing::DrawingTest {
protected:
    FatalErrorTest() : DrawingTest(1280, 720) {}
};

TEST_F(FatalErrorTest, CoversThePictureWithTheFirstErrorUntilRetryIsClicked) {
    Testing::ExpectLogged("FATAL ERROR: Again");
    Testing::ExpectLogged("FATAL ERROR: Lost connection to server");
    Testing::ExpectLogged("FATAL ERROR: Second");
    // A blue background tells the two states apart: the corner is black while the error screen
    // covers the picture and blue again once it has closed.
    AddCamera({0, 0, -2}, {}).BackgroundColor = Color::Blue;
    const Testing::LogCapture log;
    int retries = 0;
    FatalError::Raise("Lost connection to server",
                      "Could not access \"https://example.com/labs/Engine_ABC.xml\".\nCouldn't resolve host name\n\n"
                      "Please check your internet connection and try again.",
                      {Owner(), [&] { ++retries; }});
    // The second raise leaves the first title in place, but its action is kept and runs on the
    // same click. That action raises again while Retry is being handled, and the new error has to
    // end up on a screen of its own.
    FatalError::Raise("Second", "", {Owner(), [] { FatalError::Raise("Again", ""); }});
    Draw();
    EXPECT_THAT(ColorAt(10, 10), Testing::Looks(Color::Black));
    EXPECT_EQ(FatalError::GetDefault()->ErrorTitle, "Lost connection to server");

    InputFeed::MoveMouse({640, 220});
    // Pressed and released in separate frames, since a click needs both states to be seen.
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames(2);
    }
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(FatalError::GetDefault()->ErrorTitle, "Again");

    // The screen for "Again" has no action, so this click just closes it. The count stays at 1,
    // which shows that actions already run are not kept for a later screen.
    FatalError::GetDefault()->OnErrorButtonClicked();
    Draw();
    EXPECT_THAT(ColorAt(10, 10), Testing::Looks(Color::Blue));
    EXPECT_EQ(retries, 1);
    // Each raise is logged, also the second one, whose title was not shown.
    EXPECT_THAT(log.Errors(), SizeIs(3));
}

/// The rows of the picture, from the top, that hold a run of at least `run` pixels of the kind side by side, and the
/// columns between which those pixels lie.
struct Band {
    // The starting values let min and max take the first match as it is. Bottom stays at -1 when
    // no row matches, which callers use as the sign for nothing found.
    int Top = std::numeric_limits<int>::max();
    int Bottom = -1;
    int Left = std::numeric_limits<int>::max();
    int Right = -1;
};
// Looks at the rows from `fromTop` up to but not including `toTop`. `run` decides whether a row
// counts, but Left and Right then span all its matching pixels: with a run of 3 and matches at 5,
// 10, 11 and 12, the row counts and reaches from 5 to 12. `run` has to be at least 1, or rows
// without a match would count too.
Band BandOf(const Image& picture, int fromTop, int toTop, const std::function<bool(Color)>& isOfKind, int run = 1) {
    Band band;
    for (int top = fromTop; top < toTop; ++top) {
        int left = std::numeric_limits<int>::max();
        int right = -1;
        int longest = 0;
        for (int x = 0, length = 0; x < picture.Width; ++x) {
            // The picture's rows are numbered from the bottom, so row 0 from the top of a picture
            // 720 high is its row 719. A pixel of another kind sets the run back to 0.
            length = isOfKind(picture.At(x, picture.Height - 1 - top).ToColor()) ? length + 1 : 0;
            if (length > 0) {
                left = std::min(left, x);
                right = x;
            }
            longest = std::max(longest, length);
        }
        // A row whose longest run is too short adds nothing, not even to the columns.
        if (longest >= run) {
            band = {std::min(band.Top, top), std::max(band.Bottom, top), std::min(band.Left, left),
                    std::max(band.Right, right)};
        }
    }
    return band;
}

/// A failed start's screen at a shape of window, with a message of some length.
struct ErrorScreen {
    Vector2 Size;
    std::string Message;
};

// GoogleTest sets the parameter before it builds the fixture, so the constructor can already take
// the window size from it.
class FatalErrorScreenTest : public Testing::DrawingTest, public testing::WithParamInterface<ErrorScreen> {
protected:
    FatalErrorScreenTest() : DrawingTest(static_cast<int>(GetParam().Size.x), static_cast<int>(GetParam().Size.y)) {}
};

// 72 characters without a space, so a line that holds it cannot be broken at a word within the
// path.
const std::string LongPath = "/home/teacher/labs/the-first-lab/ConnectedAssets/Android/Assets.manifest";

INSTANTIATE_TEST_SUITE_P(Messages, FatalErrorScreenTest, testing::ValuesIn([] {
                             std::vector<ErrorScreen> screens;
                             const std::vector<std::string> messages = {
                                 "Couldn't connect to server",
                                 "There is no autosave to resume: neither " + LongPath + " nor " + LongPath +
                                     " exists. Start without --resume to begin afresh.",
                                 "The lab's models have not been packed: there is no " + LongPath + " and no " +
                                     LongPath + ". Pack the folder of its models, as in: pack " + LongPath + " " +
                                     LongPath + "\nCould not initialize Asset Loader.",
                                 Text::Join("\n", std::vector<std::string>(
                                                      12, "A line of a long message that the screen wraps."))};
                             // The messages are the inner loop, so the index modulo 4 is the
                             // number of the message: index 5 is the second message at 1024x768,
                             // named 1024x768_1. The 4 in the name has to follow the number of
                             // messages, as GoogleTest needs unique names.
                             for (const Vector2 size : {Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}}) {
                                 for (const std::string& message : messages) {
                                     screens.push_back({size, message});
                                 }
                             }
                             return screens;
                         }()),
                         [](const testing::TestParamInfo<ErrorScreen>& info) {
                             return Format("{0}x{1}_{2}", info.param.Size.x, info.param.Size.y, info.index % 4);
                         });

/// The title, the message and Retry stand apart, one under the other, whatever the message's length and the window's
/// shape; the message keeps off the window's sides, and Retry lies on the screen, where a click there retries.
TEST_P(FatalErrorScreenTest, TheTitleTheMessageAndRetryStandApartWithinTheWindow) {
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    AddCamera({0, 0, -2}, {}).BackgroundColor = Color::Blue;
    int retries = 0;
    FatalError::Raise("The simulation could not be started", GetParam().Message, {Owner(), [&] { ++retries; }});
    Draw();
    const Image picture = Testing::CapturePicture(
        Format("error-screen-{0}x{1}-{2}", GetParam().Size.x, GetParam().Size.y, GetParam().Message.size()));
    const int width = picture.Width;
    const int height = picture.Height;
    // The three kinds exclude each other. A title pixel has green below 0.55 and a text pixel
    // above 0.7, while a button pixel has red below 0.5, where the other two need more than 0.6.
    // The blue background has no red and matches none.
    const auto isTitle = [](Color color) { return color.r > 0.6f && color.g < 0.55f && color.b < 0.55f; };
    const auto isButton = [](Color color) {
        return color.r > 0.12f && color.r < 0.5f && std::abs(color.r - color.g) < 0.08f && color.b >= color.g &&
               color.b - color.r < 0.15f;
    };
    const auto isText = [](Color color) { return color.r > 0.7f && color.g > 0.7f && color.b > 0.7f; };
    const Band title = BandOf(picture, 0, height, isTitle);
    // Retry's plate is a run of its grey across most of its width; the edges of letters are grey a pixel or two wide.
    const Band button = BandOf(picture, 0, height, isButton, 120);
    ASSERT_GE(title.Bottom, 0) << "no title is drawn";
    // Has to stop the test here: without a button, Top keeps its huge starting value and the next
    // search would run off the picture.
    ASSERT_GE(button.Bottom, 0) << "no Retry is drawn";
    // Searching between the title and the button keeps Retry's own label out of the message's
    // band.
    const Band message = BandOf(picture, title.Bottom + 1, button.Top, isText);
    ASSERT_GE(message.Bottom, 0) << "no message is drawn between the title and Retry";
    EXPECT_EQ(BandOf(picture, 0, title.Top, isText).Bottom, -1) << "text is drawn above the title";
    EXPECT_GE(message.Top - title.Bottom, 8) << "the message touches the title";
    EXPECT_GE(button.Top - message.Bottom, 8) << "the message runs into Retry";
    EXPECT_GE(message.Left, 16) << "the message runs to the window's left side";
    // Columns run from 0 to width - 1, so this leaves 16 free on the right, as on the left: at 800
    // wide the last allowed column is 783.
    EXPECT_LE(message.Right, width - 17) << "the message runs to the window's right side";
    EXPECT_LE(button.Bottom, height - 1) << "Retry is off the screen";

    // The mouse counts from the bottom and the band from the top. In a window 720 high, a button
    // on rows 480 to 520 has its middle at 500, which is 219 for the mouse.
    InputFeed::MoveMouse(
        {static_cast<float>(width) / 2, static_cast<float>(height - 1 - (button.Top + button.Bottom) / 2)});
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames(2);
    }
    EXPECT_EQ(retries, 1) << "a click on Retry as drawn did not retry";
}

// With an automated test running, a raise fails with the description at the end of its message and
// opens no screen. Returning to the launcher goes before that: IsAutomated is still true for the
// second raise, yet it neither fails nor opens one.
TEST_F(FatalErrorTest, FailsAnAutomatedTestAndIsSilentOnTheWayToTheLauncher) {
    const auto host = Make<SimulationHost>();
    FatalError::SetSimulationHost(host);
    EXPECT_THAT(Testing::FailureOf([] { FatalError::Raise("Title", "Why"); }), EndsWith("Why"));
    host->IsReturning = true;
    FatalError::Raise("Title", "Why");
    EXPECT_FALSE(FatalError::HasDefault());
}

/// A screen that no raise gave anything to retry leaves Retry to the simulation's start, which begins again where it
/// failed; one with actions of its own runs only those.
TEST_F(FatalErrorTest, RetryWithoutAnActionOfItsOwnIsLeftToTheSimulationsStart) {
    Testing::ExpectLogged("FATAL ERROR: Started");
    Testing::ExpectLogged("FATAL ERROR: Downloaded");
    const auto host = Make<SimulationHost>();
    // Left at true, the raise below would fail the test instead of opening a screen.
    host->IsAutomated = false;
    FatalError::SetSimulationHost(host);
    FatalError::Raise("Started", "Why");
    FatalError::GetDefault()->OnErrorButtonClicked();
    EXPECT_EQ(host->RetriesWithoutAction, 1);
    int downloads = 0;
    FatalError::Raise("Downloaded", "Why", {Owner(), [&] { ++downloads; }});
    FatalError::GetDefault()->OnErrorButtonClicked();
    EXPECT_EQ(downloads, 1);
    // Still 1: the screen had an action of its own, so the host was not asked.
    EXPECT_EQ(host->RetriesWithoutAction, 1);
}

// Unlike the error screen, which keeps the actions of several raises, the dialog keeps the latest
// one.
TEST_F(FatalErrorTest, TheHeadsetDialogRunsTheLatestActionAndHides) {
    Testing::ExpectLogged("All FatalErrorVrDialog Properties needs to be filled.");
    auto& dialog = GameObject::Create().AddComponent<FatalErrorVrDialog>();
    // The missing properties are reported in the course of a frame, so one has to run before the
    // fields are filled.
    RunFrames();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("All FatalErrorVrDialog Properties needs to be filled.")));
    dialog.Dialog = GameObject::Create();
    dialog.ErrorTitle = GameObject::Create().AddComponent<UILabel>();
    dialog.ErrorDescription = GameObject::Create().AddComponent<UILabel>();
    dialog.RetryButton = GameObject::Create().AddComponent<UIButton>();
    dialog.BackButton = GameObject::Create().AddComponent<UIButton>();

    std::string ran;
    dialog.Show("Old", "", {Owner(), [&] { ran += "old"; }}, {});
    dialog.Show("New", "", {Owner(), [&] { ran += "new"; }}, {});
    // Calls the button's handler directly, so nothing has to be drawn or hit. Had both actions
    // been kept, the text would hold "old" as well.
    dialog.RetryButton->OnClick();
    EXPECT_EQ(ran, "new");
    EXPECT_EQ(dialog.ErrorTitle->GetText(), "New");
    EXPECT_FALSE(dialog.Dialog->IsActiveSelf());
}

} // namespace
