#include "net/errors/FatalError.h"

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

struct SimulationHost : Object, FatalError::ISimulationHost {
    bool IsReturningToLauncher() const override { return IsReturning; }
    bool IsRunningAutomatedTest() const override { return IsAutomated; }
    void OnRetryWithoutAction() override { ++RetriesWithoutAction; }

    bool IsReturning = false;
    bool IsAutomated = true;
    int RetriesWithoutAction = 0;
};

class FatalErrorTest : public Testing::DrawingTest {
protected:
    FatalErrorTest() : DrawingTest(1280, 720) {}
};

TEST_F(FatalErrorTest, CoversThePictureWithTheFirstErrorUntilRetryIsClicked) {
    Testing::ExpectLogged("FATAL ERROR: Again");
    Testing::ExpectLogged("FATAL ERROR: Lost connection to server");
    Testing::ExpectLogged("FATAL ERROR: Second");
    AddCamera({0, 0, -2}, {}).BackgroundColor = Color::Blue;
    const Testing::LogCapture log;
    int retries = 0;
    FatalError::Raise("Lost connection to server",
                      "Could not access \"https://example.com/labs/Engine_ABC.xml\".\nCouldn't resolve host name\n\n"
                      "Please check your internet connection and try again.",
                      {Owner(), [&] { ++retries; }});
    FatalError::Raise("Second", "", {Owner(), [] { FatalError::Raise("Again", ""); }});
    Draw();
    EXPECT_THAT(ColorAt(10, 10), Testing::Looks(Color::Black));
    EXPECT_EQ(FatalError::GetDefault()->ErrorTitle, "Lost connection to server");

    InputFeed::MoveMouse({640, 220});
    for (const bool isPressed : {true, false}) {
        InputFeed::SetMouseButton(0, isPressed);
        RunFrames(2);
    }
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(FatalError::GetDefault()->ErrorTitle, "Again");

    FatalError::GetDefault()->OnErrorButtonClicked();
    Draw();
    EXPECT_THAT(ColorAt(10, 10), Testing::Looks(Color::Blue));
    EXPECT_EQ(retries, 1);
    EXPECT_THAT(log.Errors(), SizeIs(3));
}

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
    host->IsAutomated = false;
    FatalError::SetSimulationHost(host);
    FatalError::Raise("Started", "Why");
    FatalError::GetDefault()->OnErrorButtonClicked();
    EXPECT_EQ(host->RetriesWithoutAction, 1);
    int downloads = 0;
    FatalError::Raise("Downloaded", "Why", {Owner(), [&] { ++downloads; }});
    FatalError::GetDefault()->OnErrorButtonClicked();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(host->RetriesWithoutAction, 1);
}

TEST_F(FatalErrorTest, TheHeadsetDialogRunsTheLatestActionAndHides) {
    Testing::ExpectLogged("All FatalErrorVrDialog Properties needs to be filled.");
    auto& dialog = GameObject::Create().AddComponent<FatalErrorVrDialog>();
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
    dialog.RetryButton->OnClick();
    EXPECT_EQ(ran, "new");
    EXPECT_EQ(dialog.ErrorTitle->GetText(), "New");
    EXPECT_FALSE(dialog.Dialog->IsActiveSelf());
}

} // namespace
