#include "content/portix/AssetDownloader.h"
#include "content/portix/Context.h"
#include "content/portix/DataDownloader.h"
#include "content/portix/VersionChecker.h"
#include "core/IoCContainer.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "launcher/api/DataController.h"
#include "launcher/download/DataDownloaderComponent.h"
#include "launcher/menu/SimulationObject.h"
#include "net/bundles/BundleCache.h"
#include "platform/assets/BundlePacker.h"
#include "platform/system/Application.h"
#include "settings/SetupModel.h"
#include "support/FullDisk.h"
#include "support/NetworkTest.h"
#include "support/WebApiStandIn.h"

#include <csignal>
#include <filesystem>

namespace {

using namespace Quintor::Portix::Menu::Scripts;
using namespace Zemra::Zarar::Components::Portix;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Not, testing::SizeIs;
using Zemra::Zarar::Settings::SetupModel;

struct CheckAnswer {
    bool IsNew = false;
    bool IsUpdate = false;
    std::string Code;

    bool operator==(const CheckAnswer&) const = default;
};

/// A simulation object of the launcher downloading from the stand-in of the web API.
class DownloadTest : public Testing::NetworkTest {
protected:
    DownloadTest() {
        Testing::DownloadQueue();
        Zemra::Zarar::Core::IoCContainer::GetGlobalInstance()
            ->RegisterInstanceFor<Zemra::Zarar::Interfaces::ICoroutineManager>()
            .To(Routines);
        Kelvo::Application::SetInternetReachable(true);
        Api.AddSimulation(Lab);
    }

    std::string Folder() const { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    CheckAnswer Check() {
        std::optional<CheckAnswer> answer;
        Object->CheckNewAssets(
            Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
            [&](bool isNew, bool isUpdate, const std::string& code) { answer = CheckAnswer{isNew, isUpdate, code}; });
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return answer.has_value(); }));
        return answer.value_or(CheckAnswer{});
    }

    /// The store lets a downloaded simulation's object go, and hands out a new one.
    void Download() {
        const Weak<SimulationObject> downloading = Object;
        Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
        Object->OnDownloadCompleted->Listeners += {Testing::Owner(), [this] { ++Completions; }};
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Completions > 0; }));
        EXPECT_THAT(DataAndAPI::DataController::Instance().CreatedSimulationObjects, IsEmpty());
        RunFrames(1);
        EXPECT_FALSE(downloading.Get());
        Object = &DataAndAPI::DataController::Instance().GetSimulationObject("ABC");
    }

    /// Another lab of the server's, in the store beside the first, with the object that the store hands out for it.
    SimulationObject& AddSimulation(const Testing::WebApiStandIn::Lab& lab) {
        Api.AddSimulation(lab);
        const Ref<DataAndAPI::Simulation> record = Make<DataAndAPI::Simulation>();
        record->id = lab.Id;
        record->name = lab.Name;
        record->engine_xml = lab.EngineXml;
        DataAndAPI::DataController::Instance().AddSimulation(record);
        return DataAndAPI::DataController::Instance().GetSimulationObject(lab.Name);
    }

    Testing::WebApiStandIn Api{Server};
    Testing::WebApiStandIn::Lab Lab = Testing::WebApiStandIn::SmallLab("ABC");
    Ptr<SimulationObject> Object = MakeObject();

private:
    Ptr<SimulationObject> MakeObject() {
        const Ref<DataAndAPI::Simulation> record = Make<DataAndAPI::Simulation>();
        record->id = Lab.Id;
        record->name = Lab.Name;
        record->engine_xml = Lab.EngineXml;
        record->settings_xml = Api.SettingsUrl(Lab);
        DataAndAPI::DataController::Instance().SetSimulationList({record});
        return &DataAndAPI::DataController::Instance().GetSimulationObject("ABC");
    }

protected:
    int Completions = 0;
};

TEST_F(DownloadTest, ANewSimulationIsDownloadedOnceAndThenPlaysFromTheDevice) {
    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
    EXPECT_TRUE(File::Exists(Folder() + "Settings.xml"));

    std::vector<std::string> ended;
    DataAndAPI::DataController::Instance().OtherSimulationDownloadCanceledOrDownloaded +=
        {Testing::Owner(), [&](const std::string& name) { ended.push_back(name); }};
    std::vector<float> progress;
    Object->OnDownloadProgress->Listeners +=
        {Testing::Owner(), [&](const std::string&, float p) { progress.push_back(p); }};
    Download();
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_THAT(ended, ElementsAre("ABC"));
    EXPECT_EQ(DataAndAPI::DataController::Instance().LastDownloadedSimulationName, "ABC");
    EXPECT_TRUE(File::Exists(Folder() + "Settings.xml"));
    EXPECT_TRUE(File::Exists(Folder() + "SavedSettings.xml"));
    EXPECT_FALSE(File::Exists(Folder() + "TempSettings.xml"));
    EXPECT_TRUE(File::Exists(Folder() + "Localizations/readme.txt"));
    EXPECT_TRUE(File::Exists(Folder() + "Assets/Android/AssetBundles/Assets.manifest"));

    const std::string local = File::ReadAllText(Folder() + "Settings.xml");
    EXPECT_THAT(local, HasSubstr("SimulationUrlPrefix=\"file://"));
    // Written for a headset's camera, which a desktop has not: the lab plays from its folder with the standard one.
    EXPECT_THAT(local, HasSubstr("CameraMode=\"Standard\""));
    for (const std::string file : {"Settings.xml", "SavedSettings.xml"}) {
        EXPECT_THAT(File::ReadAllText(Folder() + file), Not(HasSubstr("learner-token"))) << file;
    }
    // The baseline is the server's settings as they came, not the rewritten ones.
    EXPECT_THAT(File::ReadAllText(Folder() + "SavedSettings.xml"), HasSubstr(Api.ContentUrl(Lab)));

    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
    const auto transfers = Server.RequestsTo("/content/abc/Simulations.obb");
    EXPECT_EQ(std::ranges::count(transfers, std::string("GET"), &Testing::LoopbackServer::Request::Method), 1);
}

/// A first check, which has no folder of its own to come into, writes the copy of the engine document into the data
/// folder's "Simulations" through no link: a link in that folder's place, out of the data folder or to nowhere, fails
/// the check and leaves what it leads to as it was, and a link in the document's place gives way to the document.
TEST_F(DownloadTest, ACheckWritesTheEngineDocumentIntoTheDataFolderThroughNoLink) {
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version");
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const std::filesystem::path outside = Testing::TempFolder() / "elsewhere";
    const std::filesystem::path nowhere = Testing::TempFolder() / "nowhere";
    const std::string untouched = "<Engine Untouched=\"true\"/>";
    std::optional<CheckAnswer> answer;
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners +=
        {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
    for (const bool isFolder : {true, false}) {
        for (const bool isDangling : {false, true}) {
            SCOPED_TRACE(Format("a link {0} in the place of {1}", isDangling ? "to nowhere" : "out of the data folder",
                                isFolder ? "Simulations" : "the document"));
            std::filesystem::remove_all(data / "Simulations");
            std::filesystem::remove_all(data / "abc");
            std::filesystem::remove_all(outside);
            File::Write((outside / "Engine_ABC_Lab.xml").string(), untouched);
            const std::filesystem::path target = isDangling ? nowhere : outside;
            if (isFolder) {
                std::filesystem::create_directory_symlink(target, data / "Simulations");
            } else {
                std::filesystem::create_directories(data / "Simulations");
                std::filesystem::create_symlink(target / "Engine_ABC_Lab.xml", data / "Simulations/Engine_ABC_Lab.xml");
            }
            answer.reset();
            errors.clear();
            Object->CheckNewAssets(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
                                   [&](bool isNew, bool isUpdate, const std::string& code) {
                                       answer = CheckAnswer{isNew, isUpdate, code};
                                   });
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return answer.has_value() || !errors.empty(); }));
            EXPECT_EQ(File::ReadAllText((outside / "Engine_ABC_Lab.xml").string()), untouched);
            EXPECT_FALSE(std::filesystem::exists(nowhere));
            EXPECT_EQ(answer.has_value(), !isFolder);
            EXPECT_EQ(errors.size(), isFolder ? 1U : 0U);
            if (!isFolder) {
                EXPECT_FALSE(std::filesystem::is_symlink(data / "Simulations/Engine_ABC_Lab.xml"));
            }
        }
    }
}

TEST_F(DownloadTest, ASecondDownloadWithNothingToFetchKeepsTheBaselineAsDownloaded) {
    Check();
    Download();
    Completions = 0;
    Download();
    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
    EXPECT_THAT(File::ReadAllText(Folder() + "SavedSettings.xml"), HasSubstr(Api.ContentUrl(Lab)));
}

/// A cancel is what the learner asked for: it is logged as such, and no error is, where every cancel was logged as an
/// error of the download.
TEST_F(DownloadTest, ACancelledDownloadReportsZeroThenCancelledThenTheDeletedFolderAndNoError) {
    Check();
    Server.On("/content/abc/Simulations.obb", {{.Body = "not yet", .IsHeld = true}});
    std::vector<std::string> events;
    Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
    Object->OnDownloadProgress->Listeners += {Testing::Owner(), [&](const std::string&, float p) {
                                                  events.push_back("progress " + std::to_string(static_cast<int>(p)));
                                              }};
    Object->OnDownloadCancelled->Listeners += {Testing::Owner(), [&] { events.push_back("cancelled"); }};
    Object->OnSimulationDirectoryDeleted->Listeners += {Testing::Owner(), [&] { events.push_back("deleted"); }};
    Object->OnDownloadError->Listeners += {Testing::Owner(), [&] { events.push_back("error"); }};
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Simulations.obb").empty(); }));
    events.clear();
    Object->CancelDownload();
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !events.empty() && events.back() == "deleted"; }));
    EXPECT_THAT(events, ElementsAre("progress 0", "cancelled", "deleted"));
    EXPECT_FALSE(File::Exists(Folder() + "Settings.xml"));
    EXPECT_TRUE(Log.Contains(DataDownloader::CancelledDownloadLog + Lab.EngineXml));
}

TEST_F(DownloadTest, AFailedDownloadRaisesItsErrorOnceAndLeavesNoFolder) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download PlatformException: UWR URL [");
    Testing::ExpectLogged("ended up with an error [HTTP/1.1 500 Internal Server Error]");
    Check();
    Server.On("/content/abc/Simulations.obb", {{.Status = 500, .Body = "broken"}});
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners += {Testing::Owner(), [&](const std::string& name, const std::string& message) {
                                               errors.push_back(name + ": " + message);
                                           }};
    Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty(); }));
    RunFrames(3);
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr(Lab.EngineXml));
    EXPECT_FALSE(File::Exists(Folder()));
}

/// The settings name the folder of the asset manifest, which the download keeps below the shared asset folder. A folder
/// that leads out of it fails the download, and nothing is written out there.
TEST_F(DownloadTest, AnAssetFolderThatLeadsOutOfTheSharedAssetsFailsTheDownloadAndWritesNothingThere) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    Testing::ExpectLogged("leads out of");
    const std::string escape = "../../../../escaped";
    const std::string settings =
        Text::Replace(Api.SettingsOf(Lab), " Language=", " AssetFolder=\"" + escape + "\" Language=");
    ASSERT_NE(settings, Api.SettingsOf(Lab));
    Server.Serve("/content/abc/Settings.xml", settings);
    // The manifest is found wherever its address leads, with or without the dots taken out.
    for (const std::string& path :
         {"/content/abc/assets/Android/" + escape + "/Assets.manifest", std::string("/escaped/Assets.manifest")}) {
        Server.Serve(path, Lab.Files.at("Android/AssetBundles/Assets.manifest"));
    }
    const std::string outside = Kelvo::Application::GetPersistentDataPath() + "/Simulations/Assets/Android/" + escape;
    ASSERT_EQ(std::filesystem::weakly_canonical(outside),
              std::filesystem::weakly_canonical(Kelvo::Application::GetPersistentDataPath() + "/../escaped"));

    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners += {Testing::Owner(), [&](const std::string& name, const std::string& message) {
                                               errors.push_back(name + ": " + message);
                                           }};
    Object->OnDownloadCompleted->Listeners += {Testing::Owner(), [this] { ++Completions; }};
    Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty() || Completions > 0; }));
    RunFrames(3);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("leads out of")));
    EXPECT_EQ(Completions, 0);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(File::Exists(Folder() + "SavedSettings.xml"));
}

TEST_F(DownloadTest, AFailedCheckRaisesItsErrorAndNeverAnswers) {
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version");
    Server.On("/content/abc/Settings.xml", {{.Status = 404}});
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners +=
        {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
    bool answered = false;
    Object->CheckNewAssets(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
                           [&](bool, bool, const std::string&) { answered = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty(); }));
    EXPECT_FALSE(answered);
    EXPECT_THAT(Log.Errors(), testing::Contains(HasSubstr("while checking for a new version")));
}

TEST_F(DownloadTest, AnEngineDocumentAnsweredWithAnErrorFailsTheCheckInsteadOfAnOldCopy) {
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version PlatformException: The "
                          "engine document could not be");
    Check();
    Server.On("/content/abc/Engine_ABC_Lab.xml", {{.Status = 503, .Body = "<html>busy</html>"}});
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners +=
        {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
    bool answered = false;
    Object->CheckNewAssets(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
                           [&](bool, bool, const std::string&) { answered = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty(); }));
    EXPECT_FALSE(answered);
    EXPECT_THAT(errors[0], HasSubstr("engine document"));
}

/// A hashed bundle that does not come, or comes as no bundle, fails the download and says which, where a transfer that
/// brought no bundle once passed for one that did.
TEST_F(DownloadTest, AMissingOrBrokenHashedBundleFailsTheDownload) {
    Testing::ExpectLogged("An asset bundle could not be downloaded");
    Testing::ExpectLogged("BUNDLE NULL");
    Testing::ExpectLogged("does not match the manifest");
    Server.Serve("/content/abc/Engine_ABC_Lab.xml",
                 R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Lab/bench.kelvo3d"/></Assets></Engine>)");
    Server.Serve(
        "/content/abc/ConnectedAssets/Android/Assets.manifest",
        R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets><Asset Name="Lab/bench.kelvo3d" )"
        R"(Path=")" +
            Server.UrlOf("/bundles/bench.kelvo3d") + R"(" Hash="0a1b2c3d"/></Assets></Assets>)");
    const std::string bundle = "/content/abc/assets/Android/0a1b2c3d.kelvo3d";
    struct Case {
        const char* Name;
        Reply Transfer;
        const char* Said;
    };
    const std::vector<Case> cases = {{"missing", {.Status = 404}, "404"},
                                     {"a page", {.Body = "<html>Sign in</html>"}, bundle.c_str()},
                                     {"cut short", {.Body = std::string(4096, 'b'), .IsCutOff = true}, "partial file"},
                                     {"empty", {.Body = ""}, bundle.c_str()}};
    std::vector<std::string> errors;
    Ptr<SimulationObject> listened;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // The size probe finds the bundle; its transfer does not bring it.
        Server.On(bundle, {{.Body = "bundle"}, test.Transfer, test.Transfer, test.Transfer});
        EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
        if (listened != Object) {
            listened = Object;
            Object->OnDownloadError->Listeners +=
                {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
            Object->OnDownloadCompleted->Listeners += {Testing::Owner(), [this] { ++Completions; }};
        }
        errors.clear();
        const int completed = Completions;
        Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty() || Completions > completed; }));
        RunFrames(3);
        EXPECT_EQ(Completions, completed) << "a download without its bundle came as complete";
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr("An asset bundle could not be downloaded"));
        EXPECT_THAT(errors[0], HasSubstr(test.Said));
        EXPECT_FALSE(File::Exists(Folder()));
        Object = &DataAndAPI::DataController::Instance().GetSimulationObject("ABC");
    }
}

TEST_F(DownloadTest, OnlyUncachedBundlesAreMeasuredAndFetchedAndThenNothingIsNeeded) {
    // Hashed storage names each bundle by the digest of its file.
    const auto pack = [](const std::string& name) {
        const std::string folder = (Testing::TempFolder() / "bundles" / name).string();
        File::Write(folder + "/" + name + ".gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Jar"}]})");
        return Kelvo::BundlePacker::Pack(folder);
    };
    const Bytes benchBundle = pack("Bench");
    const Bytes flaskBundle = pack("Flask");
    const std::string benchHash = Digest::Md5(benchBundle);
    Server.Serve("/content/abc/Engine_ABC_Lab.xml",
                 R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Lab/bench.kelvo3d"/>)"
                 R"(<Asset AssetPath="Lab/flask.kelvo3d"/></Assets></Engine>)");
    Server.Serve("/content/abc/ConnectedAssets/Android/Assets.manifest",
                 R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets>)"
                 R"(<Asset Name="Lab/bench.kelvo3d" Path="bench.kelvo3d" Hash=")" +
                     benchHash + R"("/><Asset Name="Lab/flask.kelvo3d" Path="flask.kelvo3d" Hash=")" +
                     Digest::Md5(flaskBundle) + R"("/></Assets></Assets>)");
    const std::string bench = "/content/abc/assets/Android/" + benchHash + ".kelvo3d";
    const std::string flask = "/content/abc/assets/Android/" + Digest::Md5(flaskBundle) + ".kelvo3d";
    Server.Serve(bench, benchBundle);
    Server.Serve(flask, flaskBundle);
    PortixUwrCache::Initialize();
    Kelvo::BundleCache::GetCurrent()->Store({Server.UrlOf(bench), Kelvo::Hash128::Parse(benchHash)}, benchBundle);

    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
    Download();
    const auto methods = [&](const std::string& path, const std::string& method) {
        const auto asked = Server.RequestsTo(path);
        return std::ranges::count(asked, method, &Testing::LoopbackServer::Request::Method);
    };
    EXPECT_EQ(methods(flask, "HEAD"), 1);
    EXPECT_EQ(methods(bench, "HEAD"), 0) << "the size counts only what the cache lacks";
    EXPECT_EQ(methods(flask, "GET"), 1);
    EXPECT_EQ(methods(bench, "GET"), 0) << "a cached bundle comes from the cache";
    EXPECT_TRUE(File::Exists(Folder() + "ConnectedAssets/Android/Assets.manifest"));
    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
    EXPECT_EQ(methods(flask, "GET"), 1);
}

TEST_F(DownloadTest, PlayHandsTheEngineDocumentOverWithItsExtensionAndTheStandardCameraOnADesktop) {
    Check();
    Download();
    // Set as soon as the download has written the settings for a headset, and again at each check that rewrites
    // them, so that the lab also plays from its folder without the launcher.
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr(R"(CameraMode="Standard")"));
    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr(R"(CameraMode="Standard")"));
    Object->Play();
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr(R"(CameraMode="Standard")"));
    EXPECT_EQ(Zemra::Zarar::Components::BootstrapData::GetDefault().EngineXmlName, "Engine_ABC_Lab.xml");
    EXPECT_FALSE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
}

TEST_F(DownloadTest, AResumeCheckFetchesItsOwnSettingsWithTheAuthorizationItIsGiven) {
    Check();
    Download();
    // The object that the store hands out after the download learns its address from the check of its page.
    Check();
    // Another simulation's check then leaves the shared server pointed at that one's settings and token.
    const Testing::WebApiStandIn::Lab other = Testing::WebApiStandIn::SmallLab("DEF");
    SimulationObject& second = AddSimulation(other);
    bool checked = false;
    second.CheckNewAssets(Api.SettingsUrl(other), std::nullopt, "Bearer other-token",
                          [&](bool, bool, const std::string&) { checked = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return checked; }));
    const std::string otherSettings =
        File::ReadAllText(Kelvo::Application::GetPersistentDataPath() + "/def/Settings.xml");

    bool resumed = false;
    Object->PlayFromSaveGame(7, "Bearer resume-token", [&] { resumed = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return resumed; }));
    const Testing::LoopbackServer::Request asked = Server.RequestsTo("/content/abc/Settings.xml").back();
    EXPECT_THAT(asked.Target, HasSubstr("resumepoint=7"));
    EXPECT_THAT(asked.Headers.Get("Authorization"), HasSubstr("resume-token"));
    EXPECT_THAT(Server.RequestsTo("/content/def/Settings.xml"), SizeIs(1));
    EXPECT_EQ(File::ReadAllText(Kelvo::Application::GetPersistentDataPath() + "/def/Settings.xml"), otherSettings);
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr("SimulationUrlPrefix=\"file://"));
}

/// Where an update stops, and how: the transfer that it waits for is held until it is cancelled, or fails.
struct UpdateStop {
    const char* Name;
    /// The path whose reply is held, or fails; none for a stop inside the unpack.
    std::string Path;
    /// Held and cancelled, or answered with this status.
    int FailureStatus = 0;
    /// The reply of that path comes as the second one, after a first that goes through: the archive's transfer after
    /// its size.
    bool IsSecondReply = false;
    /// At the stop the disk fills, and the update goes on to its end, where it is cancelled otherwise.
    bool FillsTheDisk = false;
};

void PrintTo(const UpdateStop& stop, std::ostream* out) {
    *out << stop.Name;
}

/// A lab downloaded before whose content moved on the server: the second edition of its files lies at another place.
class SecondEditionTest : public DownloadTest {
protected:
    static constexpr int SecondEditionFiles = 40;

    SecondEditionTest() {
        Check();
        Download();
        File::Write(Folder() + "autosave.xml", "<Engine Saved=\"mid-titration\"/>");
        Before = Snapshot(Folder());
        ServeSecondEdition();
        EXPECT_EQ(Check(), (CheckAnswer{true, true, "abc"}));
        Downloader = Object->GetDataDownloader().GetDataDownloader();
    }

    /// Every file below a folder with what it holds.
    static std::map<std::string, std::string> Snapshot(const std::string& folder) {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(folder)) {
            return files;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[entry.path().lexically_relative(folder).string()] = File::ReadAllText(entry.path().string());
            }
        }
        return files;
    }

    std::string StagingRoot() const {
        return Kelvo::Application::GetPersistentDataPath() + "/" + Context::StagingFolder + "abc/";
    }

    /// How many files of the second edition have come into a staged folder.
    int StagedFiles() const {
        int count = 0;
        for (const auto& [path, content] : Snapshot(StagingRoot())) {
            count += Text::Contains(path, "Localizations/") ? 1 : 0;
        }
        return count;
    }

    std::string SecondSettings() const {
        return Text::Replace(Api.SettingsOf(Lab), "content/abc/\" Asset", "content/abc-2/\" Asset");
    }

    void ServeSecondEdition() {
        ZipWriter archive;
        archive.Add(Lab.EngineXml, Lab.Files.at(Lab.EngineXml));
        archive.Add("Localizations/readme.txt", "texts, second edition");
        for (int index = 0; index < SecondEditionFiles; ++index) {
            archive.Add("Localizations/page" + std::to_string(index) + ".txt", "page " + std::to_string(index));
        }
        archive.Add("Settings.xml", SecondSettings());
        Server.Serve("/content/abc/Settings.xml", SecondSettings());
        Server.Serve("/content/abc-2/Engine_ABC_Lab.xml", Lab.Files.at(Lab.EngineXml));
        Server.Serve("/content/abc-2/Simulations.obb", archive.ToBytes());
        SecondArchive = archive.ToBytes();
    }

    /// The reply that the second edition gives at `path`.
    std::string SecondEditionAt(const std::string& path) const {
        return path == "/content/abc/Settings.xml"           ? SecondSettings()
               : path == "/content/abc-2/Simulations.obb"    ? SecondArchive
               : path == "/content/abc-2/Engine_ABC_Lab.xml" ? Lab.Files.at(Lab.EngineXml)
                                                             : Lab.Files.at("Android/AssetBundles/Assets.manifest");
    }

    std::map<std::string, std::string> Before;
    std::string SecondArchive;
    Ptr<DataDownloader> Downloader;
};

class UpdateTest : public SecondEditionTest, public testing::WithParamInterface<UpdateStop> {
protected:
    /// Makes the stop's path hold its reply, or fail.
    void Arrange(const UpdateStop& stop) {
        if (stop.Path.empty()) {
            return;
        }
        const std::string body = SecondEditionAt(stop.Path);
        Reply stopped = stop.FailureStatus ? Reply{.Status = stop.FailureStatus} : Reply{.Body = body, .IsHeld = true};
        std::vector<Reply> replies = {stopped};
        if (stop.IsSecondReply) {
            replies.insert(replies.begin(), Reply{.Body = body});
        }
        Server.On(stop.Path, replies);
    }

    /// Whether the download has come to where the stop holds it.
    bool IsAtStop(const UpdateStop& stop, std::size_t asked) const {
        if (stop.Path.empty()) {
            return StagedFiles() > 0;
        }
        return Server.RequestsTo(stop.Path).size() > asked + (stop.IsSecondReply ? 1 : 0);
    }
};

/// An update cancelled or failed at any step of its download or its unpack leaves the lab on the device as it was,
/// its autosave with it, and a later update then brings the second edition whole, where a cancelled update once
/// deleted the lab that played.
TEST_P(UpdateTest, AnUpdateThatStopsAtAnyStepLeavesTheLabAsItWasAndALaterOneStillComes) {
    const UpdateStop stop = GetParam();
    // A cancel is no error of the download's; a failure is.
    const bool isCancelled = stop.FailureStatus == 0 && !stop.FillsTheDisk;
    if (!isCancelled) {
        Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    }
    Arrange(stop);
    const std::size_t asked = stop.Path.empty() ? 0 : Server.RequestsTo(stop.Path).size();
    int deleted = 0;
    Downloader->SimulationDirectoryDeleted = [&, forward = Downloader->SimulationDirectoryDeleted] {
        ++deleted;
        if (forward) {
            forward();
        }
    };
    const Task<> update = Downloader->StartDownload(Lab.EngineXml, std::nullopt);
    if (stop.FailureStatus == 0) {
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsAtStop(stop, asked) || update.IsCompleted(); }));
        ASSERT_FALSE(update.IsCompleted()) << "the update ended before it came to the stop";
        if (stop.Path.empty()) {
            EXPECT_LT(StagedFiles(), SecondEditionFiles + 1) << "the unpack had ended";
        }
        EXPECT_EQ(Snapshot(Folder()), Before) << "while the update came in";
        if (stop.FillsTheDisk) {
            std::vector<std::string> errors;
            Downloader->ErrorThrown = [&](const std::string&, const std::string& message) {
                errors.push_back(message);
            };
            const Testing::FullDisk full(4);
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return update.IsCompleted(); }));
            EXPECT_THAT(errors, ElementsAre(HasSubstr("Could not write"))) << "the failure is said once";
        } else {
            Downloader->CancelDownload();
            Server.Release();
            if (stop.Path.empty()) {
                // The unpack stops at its next entry, and writes none of the rest.
                RunFrames(2);
                EXPECT_TRUE(update.IsCompleted()) << "the unpack went on after the cancel";
            }
        }
    }
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return update.IsCompleted(); }));
    EXPECT_FALSE(update.IsCompletedSuccessfully());
    EXPECT_EQ(Log.Contains(DataDownloader::CancelledDownloadLog + Lab.EngineXml), isCancelled);
    RunFrames(3);
    EXPECT_EQ(Snapshot(Folder()), Before);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(Object->HasCompleteDownload());
    EXPECT_FALSE(std::filesystem::exists(StagingRoot()));

    ServeSecondEdition();
    EXPECT_EQ(Check(), (CheckAnswer{true, true, "abc"}));
    Completions = 0;
    Download();
    const auto after = Snapshot(Folder());
    EXPECT_EQ(after.at("autosave.xml"), Before.at("autosave.xml"));
    EXPECT_EQ(after.at("Localizations/readme.txt"), "texts, second edition");
    EXPECT_TRUE(after.contains("Localizations/page" + std::to_string(SecondEditionFiles - 1) + ".txt"));
    EXPECT_THAT(after.at("SavedSettings.xml"), HasSubstr("/content/abc-2/"));
    EXPECT_THAT(after.at("Settings.xml"), HasSubstr("SimulationUrlPrefix=\"file://"));
    EXPECT_FALSE(after.contains("TempSettings.xml"));
    EXPECT_FALSE(std::filesystem::exists(StagingRoot()));
    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, UpdateTest,
    testing::Values(UpdateStop{"CancelledWhileTheSettingsCome", "/content/abc/Settings.xml"},
                    UpdateStop{"CancelledWhileTheManifestComes",
                               "/content/abc/assets/Android/AssetBundles/Assets.manifest"},
                    UpdateStop{"CancelledWhileTheEngineDocumentComes", "/content/abc-2/Engine_ABC_Lab.xml"},
                    UpdateStop{"CancelledWhileTheArchiveIsMeasured", "/content/abc-2/Simulations.obb"},
                    UpdateStop{"CancelledWhileTheArchiveComes", "/content/abc-2/Simulations.obb", 0, true},
                    UpdateStop{"CancelledWhileTheArchiveIsUnpacked", ""},
                    UpdateStop{"FailedByADiskThatFillsWhileTheArchiveIsUnpacked", "", 0, false, true},
                    UpdateStop{"FailedByTheSettings", "/content/abc/Settings.xml", 500},
                    UpdateStop{"FailedByTheEngineDocument", "/content/abc-2/Engine_ABC_Lab.xml", 503},
                    UpdateStop{"FailedByTheArchive", "/content/abc-2/Simulations.obb", 500, true}),
    [](const testing::TestParamInfo<UpdateStop>& stop) { return std::string(stop.param.Name); });

/// A step of an update at which a link is swapped in: the reply of the path is held until then, or with no path, the
/// swap comes while the archive is unpacked.
struct SwapStep {
    const char* Name;
    std::string Path;
    bool IsSecondReply = false;
};

/// What a link takes the place of, as it lies in the data folder; "{staged}" stands for the folder that the update
/// comes into.
struct SwappedPath {
    const char* Name;
    std::string Path;
    /// Where in the folder that the link leads to: what the update would write there through it.
    std::string There;
    /// The update fails, for it would write through the link; otherwise the link gives way to what the update brings.
    bool IsRefused = false;
};

void PrintTo(const SwappedPath& path, std::ostream* out) {
    *out << path.Name;
}

void PrintTo(const SwapStep& step, std::ostream* out) {
    *out << step.Name;
}

/// Where the link leads; a hard link is one more name of a file outside, and only a file's place can take it.
enum class LinkTarget { Outside, SiblingLab, Nowhere, HardToOutside };

std::string ToText(LinkTarget target) {
    return target == LinkTarget::Outside         ? "Outside"
           : target == LinkTarget::SiblingLab    ? "ToASiblingLab"
           : target == LinkTarget::HardToOutside ? "HardToOutside"
                                                 : "Dangling";
}

using LinkSwap = std::tuple<SwapStep, SwappedPath, LinkTarget>;

/// An update of a lab downloaded before, with a folder or a file of the lab, of the folder that the update comes into
/// or around them taken by a symbolic link while the update runs.
class LinkSwapTest : public SecondEditionTest, public testing::WithParamInterface<LinkSwap> {
protected:
    static constexpr const char* Untouched = "<Settings Untouched=\"true\"/>";

    LinkSwapTest() {
        for (const std::filesystem::path& folder : {Outside(), Sibling()}) {
            for (const std::string file : {"Settings.xml", "SavedSettings.xml", "TempSettings.xml", "autosave.xml",
                                           "Localizations/readme.txt", "Engine_ABC_Lab.xml"}) {
                File::Write((folder / file).string(), Untouched);
            }
        }
        OutsideBefore = Snapshot(Outside().string());
        SiblingBefore = Snapshot(Sibling().string());
    }

    static std::filesystem::path Data() { return Kelvo::Application::GetPersistentDataPath(); }
    static std::filesystem::path Outside() { return Testing::TempFolder() / "elsewhere" / "abc"; }
    static std::filesystem::path Sibling() { return Data() / "xyz"; }
    static std::filesystem::path Nowhere() { return Testing::TempFolder() / "nowhere"; }

    /// The one folder that the update comes into; empty before there is one.
    std::filesystem::path StagedFolder() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(StagingRoot(), ignored)) {
            if (entry.is_directory() && !entry.is_symlink()) {
                return entry.path();
            }
        }
        return {};
    }

    /// Puts a link to `target` in the place of `swapped`, whatever was there.
    void SwapIn(const SwappedPath& swapped, LinkTarget target) {
        std::string relative = swapped.Path;
        if (Text::Contains(relative, "{staged}")) {
            const std::filesystem::path staged = StagedFolder();
            ASSERT_FALSE(staged.empty()) << "the update has no staged folder yet";
            relative = Text::Replace(relative, "{staged}", staged.lexically_relative(Data()).string());
        }
        const std::filesystem::path path = Data() / relative;
        const std::filesystem::path leadsTo = target == LinkTarget::SiblingLab ? Sibling() / swapped.There
                                              : target == LinkTarget::Nowhere  ? Nowhere() / swapped.There
                                                                               : Outside() / swapped.There;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path.parent_path());
        if (target == LinkTarget::HardToOutside) {
            std::filesystem::create_hard_link(leadsTo, path);
        } else if (std::filesystem::is_directory(leadsTo) || target == LinkTarget::Nowhere) {
            std::filesystem::create_directory_symlink(leadsTo, path);
        } else {
            std::filesystem::create_symlink(leadsTo, path);
        }
    }

    std::map<std::string, std::string> OutsideBefore;
    std::map<std::string, std::string> SiblingBefore;
};

/// A link that takes the place of the lab's folder, of a folder in it, of the folder that the update comes into or of
/// the ones that hold that, of the lab's settings, of the temporary settings or of the copy of the engine document, at
/// any step of the update, leads nothing that the update writes, renames or deletes out of the lab: what the link leads
/// to, outside the data folder or in a lab beside it, stays as it was, and nothing comes where a dangling one leads.
/// The update then either comes whole into the lab's own folder or fails and says so, where the download once wrote
/// through the link.
TEST_P(LinkSwapTest, AnUpdateWritesOnlyIntoItsOwnLabWhateverLinkIsSwappedInMeanwhile) {
    const auto& [step, swapped, target] = GetParam();
    if (swapped.IsRefused) {
        Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    }
    std::size_t asked = 0;
    if (!step.Path.empty()) {
        const std::string body = SecondEditionAt(step.Path);
        std::vector<Reply> replies = {Reply{.Body = body, .IsHeld = true}};
        if (step.IsSecondReply) {
            replies.insert(replies.begin(), Reply{.Body = body});
        }
        Server.On(step.Path, replies);
        asked = Server.RequestsTo(step.Path).size();
    }
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners +=
        {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
    const Task<> update = Downloader->StartDownload(Lab.EngineXml, std::nullopt);
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return update.IsCompleted() ||
               (step.Path.empty() ? StagedFiles() > 0
                                  : Server.RequestsTo(step.Path).size() > asked + (step.IsSecondReply ? 1 : 0));
    }));
    ASSERT_FALSE(update.IsCompleted()) << "the update ended before it came to the step";
    if (step.Path.empty()) {
        ASSERT_LT(StagedFiles(), SecondEditionFiles + 1) << "the unpack had ended";
    }
    ASSERT_NO_FATAL_FAILURE(SwapIn(swapped, target));
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return update.IsCompleted(); }));
    RunFrames(3);

    EXPECT_EQ(Snapshot(Outside().string()), OutsideBefore);
    EXPECT_EQ(Snapshot(Sibling().string()), SiblingBefore);
    EXPECT_FALSE(std::filesystem::exists(Nowhere()));
    EXPECT_EQ(update.IsCompletedSuccessfully(), !swapped.IsRefused);
    if (update.IsCompletedSuccessfully()) {
        // Come whole, into the lab's own folder.
        EXPECT_FALSE(std::filesystem::is_symlink(Folder().substr(0, Folder().size() - 1)));
        const auto after = Snapshot(Folder());
        EXPECT_EQ(after.count("Localizations/readme.txt") ? after.at("Localizations/readme.txt") : "",
                  "texts, second edition");
        EXPECT_THAT(after.count("SavedSettings.xml") ? after.at("SavedSettings.xml") : "",
                    HasSubstr("/content/abc-2/"));
        EXPECT_THAT(after.count("Settings.xml") ? after.at("Settings.xml") : "",
                    HasSubstr("SimulationUrlPrefix=\"file://"));
        EXPECT_THAT(errors, IsEmpty());
    } else {
        // A failure that says so, and why.
        EXPECT_THAT(errors, SizeIs(1));
    }
}

std::string NameOfSwap(const testing::TestParamInfo<LinkSwap>& swap) {
    return std::string(std::get<0>(swap.param).Name) + "_" + std::get<1>(swap.param).Name + "_" +
           ToText(std::get<2>(swap.param));
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, LinkSwapTest,
    testing::Combine(
        testing::Values(SwapStep{"WhileTheSettingsCome", "/content/abc/Settings.xml"},
                        SwapStep{"WhileTheEngineDocumentComes", "/content/abc-2/Engine_ABC_Lab.xml"},
                        SwapStep{"WhileTheArchiveComes", "/content/abc-2/Simulations.obb", true},
                        SwapStep{"WhileTheArchiveIsUnpacked", ""}),
        testing::Values(
            SwappedPath{"TheLabFolder", "abc", "", true},
            SwappedPath{"AFolderInTheLab", "abc/Localizations", "Localizations"},
            SwappedPath{"TheLabsSettings", "abc/Settings.xml", "Settings.xml"},
            SwappedPath{"AFileOfTheLab", "abc/Localizations/readme.txt", "Localizations/readme.txt"},
            SwappedPath{"TheFolderTheUpdateComesInto", "{staged}", "", true},
            SwappedPath{"AFolderInTheOneTheUpdateComesInto", "{staged}/Localizations", "Localizations", true},
            SwappedPath{"TheTemporarySettings", "{staged}/TempSettings.xml", "TempSettings.xml"},
            SwappedPath{"TheFolderThatHoldsTheOneTheUpdateComesInto", "Simulations/Downloads/abc", "", true},
            SwappedPath{"TheFolderOfEverySimulationsDocument", "Simulations", "", true},
            SwappedPath{"TheLabsEngineDocument", "Simulations/Engine_ABC_Lab.xml", "Engine_ABC_Lab.xml"}),
        testing::Values(LinkTarget::Outside, LinkTarget::SiblingLab, LinkTarget::Nowhere)),
    NameOfSwap);

/// A file of the lab, or of the update, that is one more name of a file outside: the update replaces it, and never
/// writes into the file that both names share.
INSTANTIATE_TEST_SUITE_P(
    HardLinks, LinkSwapTest,
    testing::Combine(
        testing::Values(SwapStep{"WhileTheSettingsCome", "/content/abc/Settings.xml"},
                        SwapStep{"WhileTheArchiveComes", "/content/abc-2/Simulations.obb", true},
                        SwapStep{"WhileTheArchiveIsUnpacked", ""}),
        testing::Values(SwappedPath{"TheLabsSettings", "abc/Settings.xml", "Settings.xml"},
                        SwappedPath{"TheLabsSavedSettings", "abc/SavedSettings.xml", "SavedSettings.xml"},
                        SwappedPath{"AFileOfTheLab", "abc/Localizations/readme.txt", "Localizations/readme.txt"},
                        SwappedPath{"TheAutosave", "abc/autosave.xml", "autosave.xml"},
                        SwappedPath{"TheTemporarySettings", "{staged}/TempSettings.xml", "TempSettings.xml"},
                        SwappedPath{"TheLabsEngineDocument", "Simulations/Engine_ABC_Lab.xml", "Engine_ABC_Lab.xml"}),
        testing::Values(LinkTarget::HardToOutside)),
    NameOfSwap);

TEST(DownloadContextTest, AnEngineDocumentNameMustNameAFolderOfItsOwn) {
    EXPECT_EQ(Context("Engine_ABC_Titration.xml", "file:///data").BaseSimulationFolder, "file:///data/abc/");
    EXPECT_EQ(Context("Engine_ABC_Titration.xml", "file:///data").SavedSettingsPath,
              "file:///data/abc/SavedSettings.xml");
    for (const std::string name : {"Engine_.._x", "", "Engine_a/b_x.xml", "Engine_Simulations_x.xml", "Engine_._x"}) {
        EXPECT_THROW(Context(name, "file:///data"), ArgumentException) << name;
    }
}

TEST(VersionCheckerTest, DecidesWhatToFetchFromTheTwoSettings) {
    const auto settings = [](std::string simulation, std::string asset, std::string language) {
        const Ref<SetupModel> model = Make<SetupModel>();
        model->SimulationUrlPrefix = std::move(simulation);
        model->AssetUrlPrefix = std::move(asset);
        model->Language = std::move(language);
        return model;
    };
    const Ref<SetupModel> saved = settings("s", "a", "en");
    const Ref<VersionChecker> checker = Make<VersionChecker>();
    const auto check = [&](bool uncached, bool hashed, Ptr<SetupModel> before, Ptr<SetupModel> after) {
        const VersionStatus status = checker->Check(uncached, hashed, before, after);
        return std::vector<bool>{status.DownloadNewContent, status.DownloadNewAsset, status.IsUpdate};
    };
    EXPECT_THAT(check(false, false, nullptr, nullptr), ElementsAre(true, true, false));
    EXPECT_THAT(check(false, true, nullptr, saved), ElementsAre(true, false, false));
    EXPECT_THAT(check(true, true, nullptr, saved), ElementsAre(true, true, false));
    EXPECT_THAT(check(false, false, saved, settings("s", "a", "en")), ElementsAre(false, false, false));
    EXPECT_THAT(check(false, false, saved, settings("s", "a", "de")), ElementsAre(false, true, true));
    EXPECT_THAT(check(false, true, saved, settings("s", "b", "de")), ElementsAre(false, false, false));
    EXPECT_THAT(check(true, true, saved, settings("t", "a", "en")), ElementsAre(true, true, true));
}

} // namespace

/// The program is killed, or the connection drops, while the archive comes in. Started again, the launcher still
/// finds the simulation new, and downloads it whole.
TEST_F(DownloadTest, ADownloadCutByAKillOrADroppedConnectionIsNeverTakenAsComplete) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
    GTEST_FLAG_SET(death_test_style, "fast");
    // Killed as the download starts, while the first files come in, and while the archive's answer waits.
    for (const int frames : {0, 3, 100}) {
        Server.On("/content/abc/Simulations.obb", {{.Body = "the archive", .IsHeld = true}});
        const auto killedWhileDownloading = [this, frames] {
            Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
            Testing::AwaitNetwork([frame = 0, frames]() mutable { return ++frame > frames; });
            std::raise(SIGKILL);
        };
        EXPECT_EXIT(killedWhileDownloading(), testing::KilledBySignal(SIGKILL), "") << frames;
        Server.Release();
        EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"})) << frames;
    }
    // The server's threads are this process's: they saw a killed one ask for the archive.
    EXPECT_THAT(Server.RequestsTo("/content/abc/Simulations.obb"), Not(IsEmpty()));

    Server.On("/content/abc/Simulations.obb", {{.Body = "0123456789", .IsCutOff = true}});
    std::vector<std::string> errors;
    Object->OnDownloadError->Listeners +=
        {Testing::Owner(), [&](const std::string&, const std::string& message) { errors.push_back(message); }};
    Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty() || Completions > 0; }));
    EXPECT_THAT(errors, SizeIs(1));
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));

    Api.AddSimulation(Lab);
    Download();
    EXPECT_TRUE(File::Exists(Folder() + "Localizations/readme.txt"));
    EXPECT_EQ(Check(), (CheckAnswer{false, false, "abc"}));
    // Neither the cut downloads nor the whole one left the learner's token in a file.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Kelvo::Application::GetPersistentDataPath())) {
        if (entry.is_regular_file()) {
            EXPECT_THAT(File::ReadAllText(entry.path().string()), Not(HasSubstr("learner-token"))) << entry.path();
        }
    }
}

namespace {

/// How a check or a download ends while the engine document comes into the program's own temporary folder.
enum class EngineDocumentEnd {
    TheDiskFills,
    TheServerFails,
    TheConnectionIsCut,
    TheDownloadIsCancelled,
    TheProgramExits,
    TheProgramIsKilled,
};

void PrintTo(EngineDocumentEnd end, std::ostream* out) {
    static const std::map<EngineDocumentEnd, const char*> names = {
        {EngineDocumentEnd::TheDiskFills, "TheDiskFills"},
        {EngineDocumentEnd::TheServerFails, "TheServerFails"},
        {EngineDocumentEnd::TheConnectionIsCut, "TheConnectionIsCut"},
        {EngineDocumentEnd::TheDownloadIsCancelled, "TheDownloadIsCancelled"},
        {EngineDocumentEnd::TheProgramExits, "TheProgramExits"},
        {EngineDocumentEnd::TheProgramIsKilled, "TheProgramIsKilled"},
    };
    *out << names.at(end);
}

/// A download whose temporary folder is one of the test's own, so that what it leaves there is seen.
class TemporaryFolderTest : public DownloadTest {
protected:
    TemporaryFolderTest() {
        std::filesystem::create_directories(Temporary);
        const char* previous = std::getenv("TMPDIR");
        _previous = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("TMPDIR", Temporary.c_str(), 1);
    }
    ~TemporaryFolderTest() override {
        if (_previous) {
            setenv("TMPDIR", _previous->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    /// The download folders there, each with how many files it holds.
    std::vector<std::string> DownloadFolders() const {
        std::vector<std::string> folders;
        for (const auto& entry : std::filesystem::directory_iterator(Temporary)) {
            if (entry.path().filename().string().starts_with("quintor-download")) {
                const auto files = std::distance(std::filesystem::directory_iterator(entry.path()), {});
                folders.push_back(entry.path().filename().string() + " with " + std::to_string(files) + " files");
            }
        }
        return folders;
    }

    /// Whether the engine document has begun to come: its file is open in a download folder.
    bool IsEngineDocumentComing() const {
        return std::ranges::any_of(DownloadFolders(),
                                   [](const std::string& folder) { return !folder.ends_with(" with 0 files"); });
    }

    static constexpr const char* EngineDocument = "/content/abc/Engine_ABC_Lab.xml";
    const std::filesystem::path Temporary = Testing::TempFolder() / "temporary";

private:
    std::optional<std::string> _previous;
};

/// However a check or a download ends while the engine document comes, by a write that fails, a server or a
/// connection that fails, a cancel, or the program's own end in the middle of it, it leaves no folder in the system's
/// temporary folder; a program killed in the middle of it leaves one only until the next download. Each such folder
/// was left for good.
class DownloadEndTest : public TemporaryFolderTest, public testing::WithParamInterface<EngineDocumentEnd> {};

TEST_P(DownloadEndTest, NoWayADownloadEndsLeavesItsTemporaryFolder) {
    const EngineDocumentEnd end = GetParam();
    // A program that ends tells nothing more of it, and a cancel is no error.
    if (end != EngineDocumentEnd::TheProgramExits && end != EngineDocumentEnd::TheProgramIsKilled &&
        end != EngineDocumentEnd::TheDownloadIsCancelled) {
        Testing::ExpectLogged("DataDownloader encountered an error");
    }
    EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
    const std::size_t asked = Server.RequestsTo(EngineDocument).size();
    const std::string document = Lab.Files.at(Lab.EngineXml);
    Server.On(EngineDocument,
              {end == EngineDocumentEnd::TheServerFails       ? Reply{.Status = 503}
               : end == EngineDocumentEnd::TheConnectionIsCut ? Reply{.Body = document, .IsCutOff = true}
                                                              : Reply{.Body = document, .IsHeld = true}});
    bool ended = false;
    Object->OnDownloadError->Listeners += {Testing::Owner(), [&] { ended = true; }};
    Object->OnSimulationDirectoryDeleted->Listeners += {Testing::Owner(), [&] { ended = true; }};
    switch (end) {
    case EngineDocumentEnd::TheDiskFills: {
        Object->CheckNewAssets(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
                               [&](bool, bool, const std::string&) { ended = true; });
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(EngineDocument).size() > asked; }));
        const Testing::FullDisk full(4);
        Server.Release();
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return ended; }));
        EXPECT_THAT(Log.Errors(), testing::Contains(HasSubstr("Could not write")));
        break;
    }
    case EngineDocumentEnd::TheServerFails:
    case EngineDocumentEnd::TheConnectionIsCut:
        Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return ended; }));
        break;
    case EngineDocumentEnd::TheDownloadIsCancelled:
        Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsEngineDocumentComing(); }));
        Object->CancelDownload();
        Server.Release();
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return ended; }));
        break;
    case EngineDocumentEnd::TheProgramExits:
    case EngineDocumentEnd::TheProgramIsKilled: {
        GTEST_FLAG_SET(death_test_style, "fast");
        const bool isKilled = end == EngineDocumentEnd::TheProgramIsKilled;
        const auto endingWhileItComes = [&] {
            Object->StartDownload(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token");
            Testing::AwaitNetwork([&] { return IsEngineDocumentComing(); });
            if (isKilled) {
                std::raise(SIGKILL);
            }
            std::exit(IsEngineDocumentComing() ? 0 : 1);
        };
        if (isKilled) {
            EXPECT_EXIT(endingWhileItComes(), testing::KilledBySignal(SIGKILL), "");
            EXPECT_THAT(DownloadFolders(), SizeIs(1)) << "the kill came before the document did";
        } else {
            EXPECT_EXIT(endingWhileItComes(), testing::ExitedWithCode(0), "");
        }
        Server.Release();
        if (isKilled) {
            Server.Serve(EngineDocument, document);
            EXPECT_EQ(Check(), (CheckAnswer{true, false, "abc"}));
        }
        break;
    }
    }
    RunFrames(3);
    EXPECT_THAT(DownloadFolders(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ends, DownloadEndTest,
                         testing::Values(EngineDocumentEnd::TheDiskFills, EngineDocumentEnd::TheServerFails,
                                         EngineDocumentEnd::TheConnectionIsCut,
                                         EngineDocumentEnd::TheDownloadIsCancelled, EngineDocumentEnd::TheProgramExits,
                                         EngineDocumentEnd::TheProgramIsKilled),
                         [](const testing::TestParamInfo<EngineDocumentEnd>& end) {
                             return testing::PrintToString(end.param);
                         });

/// A download's clearing of the folders that ended programs left takes none that another download still uses: the
/// check of one lab, whose engine document is held, keeps its folder while another lab's check comes and goes.
TEST_F(TemporaryFolderTest, TheClearingOfLeftFoldersTakesNoneThatADownloadStillUses) {
    const Testing::WebApiStandIn::Lab other = Testing::WebApiStandIn::SmallLab("DEF");
    SimulationObject& second = AddSimulation(other);
    Server.On(EngineDocument, {{.Body = Lab.Files.at(Lab.EngineXml), .IsHeld = true}});
    bool checked = false;
    Object->CheckNewAssets(Api.SettingsUrl(Lab), std::nullopt, "Bearer learner-token",
                           [&](bool, bool, const std::string&) { checked = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsEngineDocumentComing(); }));
    const std::vector<std::string> held = DownloadFolders();
    bool otherChecked = false;
    second.CheckNewAssets(Api.SettingsUrl(other), std::nullopt, "Bearer other-token",
                          [&](bool, bool, const std::string&) { otherChecked = true; });
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return otherChecked; }));
    EXPECT_EQ(DownloadFolders(), held);
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return checked; }));
    EXPECT_THAT(DownloadFolders(), IsEmpty());
}

} // namespace
