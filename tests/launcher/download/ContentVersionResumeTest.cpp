#include "core/IoCContainer.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/io/GZip.h"
#include "kit/text/Text.h"
#include "launcher/api/DataController.h"
#include "launcher/menu/SimulationObject.h"
#include "platform/system/Application.h"
#include "support/Command.h"
#include "support/FirstLabFolder.h"
#include "support/NetworkTest.h"
#include "support/WebApiStandIn.h"

#include <filesystem>

namespace {

using namespace Quintor::Portix::Menu::Scripts;
using testing::HasSubstr;
using testing::Not;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";

/// What the learner is told of a save that the content at hand cannot take up.
constexpr const char* NoLongerAvailable =
    "Due to a scheduled system upgrade, your saved game is unfortunately no longer available.";

const std::string Titration = "titration";

/// The walkthrough of the sample lab in `sample` played through `step`, and no further.
std::string WalkthroughThrough(const std::string& step, const std::string& sample) {
    const std::string history = File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/" + sample + "/walkthrough.xml");
    const std::size_t at = history.find(R"(<Replay Task=")" + step + '"');
    EXPECT_NE(at, std::string::npos) << step;
    const std::size_t end = history.find("</Replay>", at) + std::string_view("</Replay>").size();
    const std::size_t replays = history.find("</Replays>");
    const std::size_t asserts = history.find("</PlayHistoryModel>");
    return history.substr(0, end) + "\n  " + history.substr(replays, std::string_view("</Replays>").size()) + "\n" +
           history.substr(asserts);
}

/// A resume that asks of the lab only that it opens at the step that was saved.
std::string OpensAt(const std::string& task) {
    return R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts><Assert Target="{Binding IsUnlocked, ElementId=)" +
           task + R"(}" Value="true"/></Asserts></PlayHistoryModel>)";
}

/// A save of the titration that the player of the build before the bench was laid out anew took at the end of
/// ReadTheory: it names no version of the content, as no save did then.
std::string SaveNamingNoVersion() {
    return Kit::GZip::Decompress(
        File::ReadAllBytes(QUINTOR_SOURCE_DIR "/tests/samples/fixtures/earlier-saves/titration-read-theory.xml.gz"));
}

/// The titration downloaded by the launcher from the platform's stand-in, played and resumed by the real program from
/// the launcher's data folder.
class ContentVersionResumeTest : public Testing::NetworkTest {
protected:
    ContentVersionResumeTest() {
        Zemra::Zarar::Core::IoCContainer::GetGlobalInstance()
            ->RegisterInstanceFor<Zemra::Zarar::Interfaces::ICoroutineManager>()
            .To(Routines);
        Kelvo::Application::SetInternetReachable(true);
    }

    /// The launcher's object of the lab, as the menu gets it from the store for the lab's page.
    static SimulationObject& ObjectOf(const Testing::WebApiStandIn::Lab& lab) {
        const Ref<DataAndAPI::Simulation> record = Make<DataAndAPI::Simulation>();
        record->id = lab.Id;
        record->name = lab.Name;
        record->engine_xml = lab.EngineXml;
        DataAndAPI::DataController::Instance().SetSimulationList({record});
        return DataAndAPI::DataController::Instance().GetSimulationObject(lab.Name);
    }

    /// Brings the lab's version that the platform serves now onto the device, as DOWNLOAD and UPDATE do.
    void Download(Testing::WebApiStandIn& api, const Testing::WebApiStandIn::Lab& lab) {
        SimulationObject& downloading = ObjectOf(lab);
        bool isCompleted = false;
        downloading.OnDownloadCompleted->Listeners += {Testing::Owner(), [&] { isCompleted = true; }};
        downloading.StartDownload(api.SettingsUrl(lab), std::nullopt, "Bearer learner-token");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return isCompleted; }));
    }

    /// RESUME on the lab's page: the page's check of the content, then the check of the save point's.
    void ResumeFromTheLauncher(Testing::WebApiStandIn& api, const Testing::WebApiStandIn::Lab& lab) {
        SimulationObject& simulation = ObjectOf(lab);
        bool isChecked = false;
        simulation.CheckNewAssets(api.SettingsUrl(lab), std::nullopt, "Bearer learner-token",
                                  [&](bool, bool, const std::string&) { isChecked = true; });
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return isChecked; }));
        bool isResumed = false;
        simulation.PlayFromSaveGame(1, "Bearer learner-token", [&] { isResumed = true; });
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return isResumed; }));
        simulation.PlayFromAutosave();
    }

    static std::string DataFolder() { return Kelvo::Application::GetPersistentDataPath(); }
    /// Where the launcher keeps the lab of that code.
    static std::string LabFolder(const std::string& code = Titration) { return DataFolder() + "/" + code; }
    static std::string Autosave(const std::string& code = Titration) { return LabFolder(code) + "/autosave.xml"; }

    /// The learner plays the lab of that code on the device through `step` of the walkthrough of `sample`, which
    /// leaves its autosave.
    static std::string PlayThrough(const std::string& step, const std::string& code = Titration,
                                   const std::string& sample = Titration) {
        const std::string walk = (Testing::TempFolder() / ("walk-" + step + ".xml")).string();
        File::Write(walk, WalkthroughThrough(step, sample));
        std::filesystem::remove(Autosave(code));
        const Testing::CommandOutcome played =
            Testing::RunCommand({Program, LabFolder(code), "--headless", "--data-dir", DataFolder(), "--replay", walk});
        EXPECT_THAT(played.Output, HasSubstr("TaskId: " + step + ";")) << played.Output;
        EXPECT_TRUE(std::filesystem::exists(Autosave(code))) << played.Output;
        return std::filesystem::exists(Autosave(code)) ? File::ReadAllText(Autosave(code)) : "";
    }

    /// The learner resumes `save` on the device, in the folder `folder` of the data folder `data`.
    static Testing::CommandOutcome Resume(const std::string& save, const std::string& task,
                                          const std::string& folder = LabFolder(),
                                          const std::string& data = DataFolder()) {
        File::Write(folder + "/autosave.xml", save);
        const std::string check = (Testing::TempFolder() / "opens.xml").string();
        File::Write(check, OpensAt(task));
        return Testing::RunCommand({Program, folder, "--headless", "--data-dir", data, "--resume", "--replay", check});
    }
};

/// A save resumes only with the version of the content that it was made with: with that version on the device the
/// learner goes on from it, whatever the document holds, and with another one the learner is told that the saved game
/// is no longer available and the save stays as it was, as the bench laid out anew would be drawn with the old
/// screens of the save. A save that names no version, made before saves named one, and a lab that the launcher did
/// not download, resume as they stand.
TEST_F(ContentVersionResumeTest, ASaveResumesOnlyWithTheVersionOfTheContentThatItWasMadeWith) {
    const Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SampleLab();
    ASSERT_FALSE(lab.EngineXml.empty()) << "The sample lab has not been built.";
    Testing::LoopbackServer server;
    Testing::WebApiStandIn api(server);
    api.AddSimulation(lab);
    Download(api, lab);
    const std::string first = PlayThrough("ReadTheory");
    ASSERT_THAT(first, HasSubstr(" ContentVersion=\"" + api.ContentVersionOf(lab) + "\""));

    // The same version, with its document changed on the device as a mended typo changes it: still the learner's.
    const std::string document = LabFolder() + "/" + lab.EngineXml;
    const std::string authored = File::ReadAllText(document);
    ASSERT_THAT(authored, HasSubstr("pH curve"));
    File::Write(document, Text::Replace(authored, "pH curve", "pH Curve"));
    const Testing::CommandOutcome sameVersion = Resume(first, "ReadTheory");
    EXPECT_EQ(sameVersion.ExitCode, 0) << sameVersion.Output;
    EXPECT_THAT(sameVersion.Output, Not(HasSubstr(NoLongerAvailable)));

    // The author lays the bench out anew and publishes it; the learner takes the update.
    const Testing::WebApiStandIn::Lab updated =
        api.PublishNewVersion(lab.Id, {{lab.EngineXml, Text::Replace(authored, "pH curve", "The pH as it rises")}});
    Download(api, updated);
    ASSERT_THAT(File::ReadAllText(document), HasSubstr("The pH as it rises"));
    const std::string second = PlayThrough("ReadTheory");

    struct Row {
        const char* Name;
        std::string Save;
        bool IsRefused;
    };
    const std::vector<Row> rows = {
        {"a save of the version before", first, true},
        {"a save of the version on the device", second, false},
        {"a save that names no version", SaveNamingNoVersion(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        if (row.IsRefused) {
            Testing::ExpectLogged(HasSubstr(NoLongerAvailable));
        }
        const Testing::CommandOutcome resumed = Resume(row.Save, "ReadTheory");
        EXPECT_EQ(resumed.ExitCode, row.IsRefused ? 1 : 0) << resumed.Output;
        EXPECT_EQ(resumed.Output.find(NoLongerAvailable) != std::string::npos, row.IsRefused) << resumed.Output;
        EXPECT_EQ(resumed.Output.find("Passed: ") != std::string::npos, !row.IsRefused) << resumed.Output;
        if (row.IsRefused) {
            EXPECT_EQ(File::ReadAllText(Autosave()), row.Save);
        }
    }

    // The lab copied away from the launcher's folder: nothing there names a version, so the save resumes as it stands.
    const std::filesystem::path elsewhere = Testing::TempFolder() / "elsewhere";
    std::filesystem::create_directories(elsewhere / "data");
    std::filesystem::copy(LabFolder(), elsewhere / "titration", std::filesystem::copy_options::recursive);
    std::filesystem::remove(elsewhere / "titration" / "SavedSettings.xml");
    const Testing::CommandOutcome copied =
        Resume(first, "ReadTheory", (elsewhere / "titration").string(), (elsewhere / "data").string());
    EXPECT_EQ(copied.ExitCode, 0) << copied.Output;
    EXPECT_THAT(copied.Output, Not(HasSubstr(NoLongerAvailable)));
}

/// RESUME in the launcher makes the version of the content that the autosave was made with the one on the device, as
/// the platform names it for the save point: the learner goes on from the save after an update. An autosave of the
/// version on the device keeps it, whatever the platform names. Where the platform no longer serves the autosave's
/// version, the device keeps the version it holds, and the learner is told that the saved game is no longer
/// available, with the save kept as it was.
TEST_F(ContentVersionResumeTest, ResumeInTheLauncherBringsBackTheVersionThatTheSaveWasMadeWith) {
    const Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SampleLab();
    ASSERT_FALSE(lab.EngineXml.empty()) << "The sample lab has not been built.";
    Testing::LoopbackServer server;
    Testing::WebApiStandIn api(server);
    api.AddSimulation(lab);
    api.WatchSaves(DataFolder());
    Download(api, lab);
    const std::string save = PlayThrough("ReadTheory");
    const std::string document = LabFolder() + "/" + lab.EngineXml;
    const std::string authored = File::ReadAllText(document);
    const Testing::WebApiStandIn::Lab updated =
        api.PublishNewVersion(lab.Id, {{lab.EngineXml, Text::Replace(authored, "pH curve", "The pH as it rises")}});
    Download(api, updated);
    ASSERT_THAT(File::ReadAllText(document), HasSubstr("The pH as it rises"));

    // The learner has played on after the update: the version on the device is the autosave's own, whichever version
    // the platform keeps the save point of.
    const std::string afterTheUpdate = PlayThrough("ReadTheory");
    api.KeepSavePointOf(lab.Id, lab.Version);
    ResumeFromTheLauncher(api, updated);
    EXPECT_THAT(File::ReadAllText(document), HasSubstr("The pH as it rises"));
    const Testing::CommandOutcome onTheUpdate = Resume(afterTheUpdate, "ReadTheory");
    EXPECT_EQ(onTheUpdate.ExitCode, 0) << onTheUpdate.Output;
    EXPECT_THAT(onTheUpdate.Output, HasSubstr("Passed: "));
    api.KeepSavePointOf(lab.Id, 0);

    File::Write(Autosave(), save);
    api.WithdrawVersion(lab.Id, lab.Version);
    Testing::ExpectLogged(HasSubstr("ended up with an error [HTTP/1.1 404 Not Found]"));
    ResumeFromTheLauncher(api, updated);
    EXPECT_THAT(File::ReadAllText(document), HasSubstr("The pH as it rises"));
    Testing::ExpectLogged(HasSubstr(NoLongerAvailable));
    const Testing::CommandOutcome withdrawn = Resume(save, "ReadTheory");
    EXPECT_EQ(withdrawn.ExitCode, 1) << withdrawn.Output;
    EXPECT_THAT(withdrawn.Output, HasSubstr(NoLongerAvailable));
    EXPECT_EQ(File::ReadAllText(Autosave()), save);

    api.ServeContent(lab);
    ResumeFromTheLauncher(api, updated);
    EXPECT_EQ(File::ReadAllText(document), authored);
    EXPECT_EQ(File::ReadAllText(Autosave()), save);
    const Testing::CommandOutcome served = Resume(save, "ReadTheory");
    EXPECT_EQ(served.ExitCode, 0) << served.Output;
    EXPECT_THAT(served.Output, HasSubstr("Passed: "));
    EXPECT_THAT(served.Output, Not(HasSubstr(NoLongerAvailable)));
}

/// The first lab, made from an empty folder as the guide to making a lab says and downloaded from the platform, takes
/// up a save only with the version of its content that the save was made with, as the titration does.
TEST_F(ContentVersionResumeTest, TheFirstLabResumesASaveOnlyWithItsOwnVersionToo) {
    const Testing::WebApiStandIn::Lab lab =
        Testing::WebApiStandIn::FromFolder(Testing::MakeTheFirstLab("first-lab"), "sim-firstlab-01", "First lab");
    ASSERT_EQ(lab.EngineXml, "Engine_FirstLab.xml");
    const std::string code = "firstlab";
    Testing::LoopbackServer server;
    Testing::WebApiStandIn api(server);
    api.AddSimulation(lab);
    Download(api, lab);
    const std::string first = PlayThrough("Pour", code, "first-lab");
    ASSERT_THAT(first, HasSubstr(" ContentVersion=\"" + api.ContentVersionOf(lab) + "\""));
    const std::string authored = File::ReadAllText(LabFolder(code) + "/" + lab.EngineXml);
    ASSERT_THAT(authored, HasSubstr("Pour and measure"));
    Download(api, api.PublishNewVersion(
                      lab.Id, {{lab.EngineXml, Text::Replace(authored, "Pour and measure", "Pour, then measure")}}));
    const std::string second = PlayThrough("Pour", code, "first-lab");

    Testing::ExpectLogged(HasSubstr(NoLongerAvailable));
    const Testing::CommandOutcome before = Resume(first, "Pour", LabFolder(code));
    EXPECT_EQ(before.ExitCode, 1) << before.Output;
    EXPECT_THAT(before.Output, HasSubstr(NoLongerAvailable));
    EXPECT_EQ(File::ReadAllText(Autosave(code)), first);
    const Testing::CommandOutcome own = Resume(second, "Pour", LabFolder(code));
    EXPECT_EQ(own.ExitCode, 0) << own.Output;
    EXPECT_THAT(own.Output, Not(HasSubstr(NoLongerAvailable)));
}

} // namespace
