#include <string>

#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/DrawingTest.h"
#include "support/PictureDifference.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace {

using namespace Zemra::Zarar;

/// The titration's film as an author sets it to keep the learner's tablet in view over it, resumed where the film
/// begins, in a window of the learner's.
class TitrationFilmTabletTest : public Testing::DrawingTest {
protected:
    TitrationFilmTabletTest() : DrawingTest(1280, 720) {}

    void SetUp() override {
        const std::filesystem::path lab = Testing::CopySampleLab();
        const std::string document = (lab / "Engine_Titration.xml").string();
        const std::string text = File::ReadAllText(document);
        const std::string film = R"(ShowMedia Source="Neutralization" IsKivtabVisible="false")";
        ASSERT_NE(text.find(film), std::string::npos);
        File::Write(document, Text::Replace(text, film, R"(ShowMedia Source="Neutralization" IsKivtabVisible="true")"));
        ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(lab, "WatchFilm"));
        Testing::PrepareToPlayInTheWindow(lab, true);
        GetWindow().SetDrawsOnlyWhenCaptured(true);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }

    /// How many pixels of the window the tablet takes: those of a frame that differ from the same moment drawn again
    /// with the tablet put away.
    int PixelsOfTheTablet() {
        const Kelvo::Image with = Draw();
        Kelvo::GameObject& tablet = Testing::ObjectOfThing("Tablet");
        tablet.SetActive(false);
        Kelvo::FrameRenderer::Find()->SkipFrame();
        const Kelvo::Image without = Kelvo::FrameRenderer::Find()->CaptureScreen();
        tablet.SetActive(true);
        Kelvo::FrameRenderer::Find()->SkipFrame();
        return Testing::CountDiffering(with, without);
    }
};

/// While the film plays, the tablet that its author keeps in view is drawn over it, as the room's view has faded out:
/// the fade into the film switched off the camera that draws the tablet, just after the film had switched it on.
TEST_F(TitrationFilmTabletTest, TheTabletKeptInViewIsDrawnOverTheFilm) {
    ASSERT_TRUE(RunUntil([] { return GetEngine().GetMediaCenter()->IsMediaPlaying(); }, 20));
    RunSeconds(2);
    Testing::CapturePicture("titration-film-with-the-tablet");
    EXPECT_GT(PixelsOfTheTablet(), 2000) << "the tablet kept in view is not drawn over the film";
}

} // namespace
