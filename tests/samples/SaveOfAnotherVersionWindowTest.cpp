#include "core/scopes/HierarchicalDictionary.h"
#include "kit/io/File.h"
#include "kit/io/GZip.h"
#include "kit/text/Text.h"
#include "net/errors/FatalError.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/SetupModel.h"
#include "support/DrawingTest.h"
#include "support/SampleLabRun.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/quests/Task.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using testing::HasSubstr;

/// What the learner is told of a save that the content at hand cannot take up.
constexpr const char* NoLongerAvailable =
    "Due to a scheduled system upgrade, your saved game is unfortunately no longer available.";

constexpr const char* Platform = "https://platform.example/content/titration/";

/// The version of the titration's content that the platform served at `address`.
std::string VersionAt(const std::string& address) {
    const Ref<Settings::SetupModel> settings = Make<Settings::SetupModel>();
    settings->SimulationUrlPrefix = address;
    settings->AssetUrlPrefix = address + "assets/";
    return Settings::ContentVersionOf(*settings);
}

/// The titration in a window, as the launcher left it on the device after an update: its settings as the platform gave
/// them for the new version, and the learner's autosave of the version before, which the player of the build before
/// the bench was laid out anew took at the end of AddMillilitres, with the monitor's screen 576 wide and titled "pH
/// against mL of NaOH".
class SaveOfAnotherVersionWindowTest : public Testing::DrawingTest {
protected:
    SaveOfAnotherVersionWindowTest() : DrawingTest(960, 540) {}

    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static std::string UpdatedLabWithTheSaveOfTheVersionBefore(const std::filesystem::path& lab) {
        const std::filesystem::path kept =
            std::filesystem::path(Kelvo::Application::GetPersistentDataPath()) / "titration";
        std::filesystem::create_directories(kept);
        const std::string updated = std::string(Platform) + "v2/";
        File::Write((kept / "SavedSettings.xml").string(),
                    "<Settings EngineXML=\"Engine_Titration.xml\" SimulationUrlPrefix=\"" + updated +
                        "\" AssetUrlPrefix=\"" + updated + "assets/\"/>");
        // The launcher points the lab at its assets on the device.
        const std::string settings = (lab / "Settings.xml").string();
        File::Write(settings, Text::Replace(File::ReadAllText(settings), "<Settings ",
                                            "<Settings AssetUrlPrefix=\"file://" + lab.string() + "\" "));
        std::string save = Kit::GZip::Decompress(File::ReadAllBytes(
            QUINTOR_SOURCE_DIR "/tests/samples/fixtures/earlier-saves/titration-add-millilitres.xml.gz"));
        const std::size_t root = save.find("<Engine ");
        EXPECT_NE(root, std::string::npos);
        save.insert(root + 8, "ContentVersion=\"" + VersionAt(Platform) + "\" ");
        File::Write((lab / "autosave.xml").string(), save);
        return save;
    }

    static std::vector<std::string> LabelsShown() {
        std::vector<std::string> shown;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetGameObject().IsActiveInHierarchy()) {
                shown.push_back(label->GetText());
            }
        }
        return shown;
    }
};

/// The learner sees the message on the error screen and no lab, and Retry then starts the lab on the device from its
/// beginning: its monitor titled "pH curve", never the screen of the save. Until then the save stays as it was.
TEST_F(SaveOfAnotherVersionWindowTest, ShowsTheMessageAndRetryStartsTheLabOnTheDeviceFromItsBeginning) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    const std::string save = UpdatedLabWithTheSaveOfTheVersionBefore(lab);
    Testing::PrepareToPlayInTheWindow(lab, true);
    Testing::ExpectLogged("FATAL ERROR: The saved game could not be resumed");
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }, 60));
    RunSeconds(1);
    Draw();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("FATAL ERROR: The saved game could not be resumed")));
    EXPECT_THAT(Components::FatalError::GetDefault()->ErrorDesc, HasSubstr(NoLongerAvailable));
    Testing::CapturePicture("save-of-another-version-refused");
    EXPECT_FALSE(ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized());
    EXPECT_THAT(LabelsShown(), testing::Not(testing::Contains("pH against mL of NaOH")));
    EXPECT_EQ(File::ReadAllText((lab / "autosave.xml").string()), save);

    PressOnKeyboard(Kelvo::KeyCode::Return);
    ASSERT_TRUE(RunUntil(
        [] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized(); }, 60));
    RunSeconds(2);
    Draw();
    EXPECT_FALSE(Components::FatalError::HasDefault());
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    const auto task = [&](const std::string& id) {
        return CastOrThrow<ViewModels::Task>(*engine.GetLookup()->Find(id)).IsCompleted();
    };
    // From the beginning: nothing that the save had done is done.
    EXPECT_FALSE(task("Greet"));
    EXPECT_FALSE(task("FillFlask"));
    Testing::CapturePicture("save-of-another-version-after-retry");
    const std::vector<std::string> shown = LabelsShown();
    EXPECT_THAT(shown, testing::Contains("pH curve"));
    EXPECT_THAT(shown, testing::Not(testing::Contains("pH against mL of NaOH")));
}

} // namespace
