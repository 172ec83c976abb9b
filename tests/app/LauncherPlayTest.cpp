#include "app/Modules.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/PortixScene.h"
#include "net/errors/FatalError.h"
#include "net/http/WebRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/ISetup.h"
#include "support/Command.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Testing.h"
#include "support/WebApiStandIn.h"
#include "viewmodels/progression/engine/Engine.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>

namespace {

using namespace Zemra::Zarar;
using namespace Quintor::Portix::Menu::Scripts;

/// The program in this process, started without a simulation, against the stand-in of the web API that serves
/// the sample lab.
class LauncherPlayTest : public ::testing::Test {
public:
    void SetUp() override {
        Kelvo::Application::SetHeadless(true);
        Kelvo::Application::SetPersistentDataPath((Testing::TempFolder() / "data").string());
        Kelvo::Application::SetInternetReachable(true);
        Quintor::Portix::LauncherSettings settings;
        settings.DefaultBaseUrl = Api.BaseUrl();
        Quintor::Portix::LauncherSettings::Set(settings);
        Api.AddAccount("learner@example.org", "quintor");
        Api.AddSimulation(Testing::WebApiStandIn::SampleLab());
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        const Program::ProgramOptions options;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        Controller = Kelvo::FindObjectOfType<MenuController>();
    }

    void TearDown() override {
        Kelvo::Application::SetInternetReachable(std::nullopt);
        Kelvo::SceneManager::DestroyAll();
    }

    static void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Kelvo::Loop::RunFrame(0.02);
        }
    }

    /// Runs frames until the condition holds; false after two simulated minutes.
    static bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 6000; ++frame) {
            if (condition()) {
                return true;
            }
            Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(1));
            Kelvo::Loop::RunFrame(0.02);
        }
        return condition();
    }

    static void Press(Kelvo::UIButton& button) { button.OnClick(); }

    static ContentItem& CardNamed(const SwipePageView& view, std::string_view label) {
        for (const Weak<ContentItem>& card : view.ContentItems) {
            if (card && card->Label == label) {
                return *card;
            }
        }
        throw InvalidOperationException(Format("No card is named {0}.", label));
    }

    std::string MainButtonText() const { return Controller->description->mainBtnText->GetText(); }

    /// Signs in as the stand-in's learner and takes the first course, to the page of categories.
    void SignInToTheCategories() {
        ASSERT_TRUE(Controller);
        Controller->signIn->emailInput->SetValue("learner@example.org");
        Controller->signIn->passwordInput->SetValue("quintor");
        Press(*Controller->signIn->signInButton);
        ASSERT_TRUE(RunUntil([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
        Press(*Controller->courseWindow->buttons.at(0));
        ASSERT_TRUE(RunUntil([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    }

    /// From the page of categories, downloads the sample lab from its page, which then offers START.
    void DownloadTheSampleLab() {
        Press(*CardNamed(*Controller->categories, "Chemistry").GetComponentInChildren<Kelvo::UIButton>());
        Press(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
        ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "DOWNLOAD"; }));
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
    }

    /// From the page of categories, downloads the sample lab and starts it, until it runs or its start fails.
    void DownloadAndStartTheSampleLab() {
        ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLab());
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil([] {
            return Components::FatalError::HasDefault() ||
                   (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive());
        })) << "the lab did not start";
    }

    /// The message of a start of the sample lab without its hands' bundle.
    static constexpr const char* MissingHands = "Please include the 'Hand' asset";

    /// The sample lab's hands' bundle where the launcher keeps it, and the copy that gives it back.
    static std::filesystem::path HandsBundle() {
        return Testing::TempFolder() / "data" / "titration" / "Assets/Android/AssetBundles/Hands.kelvo3d";
    }
    static std::filesystem::path KeptHands() { return Testing::TempFolder() / "Hands.kelvo3d"; }

    /// Signs in and downloads the sample lab, and keeps a copy of its hands' bundle, for a test that starts it without
    /// the bundle: what such a start logs is declared.
    void DownloadTheSampleLabAndKeepItsHands() {
        Testing::ExpectLogged("FATAL ERROR");
        Testing::ExpectLogged("Asset Download Error");
        Testing::ExpectLogged("Could not find Asset");
        Testing::ExpectLogged(MissingHands);
        ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
        ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLab());
        std::filesystem::copy_file(HandsBundle(), KeptHands());
    }

    /// A missing bundle fails the start once the engine stands: only a lab whose engine has come whole has started.
    static bool IsStartedOrFailed() {
        return Components::FatalError::HasDefault() ||
               (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized());
    }

    /// What the error screen says.
    static std::string Failure() {
        return Components::FatalError::HasDefault() ? Components::FatalError::GetDefault()->ErrorTitle + "\n" +
                                                          Components::FatalError::GetDefault()->ErrorDesc
                                                    : std::string("no failure");
    }

    /// Leaves the lab, to the menu that offers START again.
    void BackToTheMenu() {
        Bootstrapper::GetDefault()->ReturnToMainMenu();
        ASSERT_TRUE(
            RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
        ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
    }

    Testing::LogCapture Log;
    Testing::LoopbackServer Server;
    Testing::WebApiStandIn Api{Server};
    Weak<MenuController> Controller;
};

TEST_F(LauncherPlayTest, TheSampleLabDownloadedFromTheMenuPlaysAndLeavingItShowsTheMenuAgain) {
    ASSERT_TRUE(Controller);
    ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
    ASSERT_NO_FATAL_FAILURE(DownloadAndStartTheSampleLab());
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    ASSERT_TRUE(PortixScene::Instance());
    EXPECT_FALSE(PortixScene::Instance()->IsTurnedOn());

    Bootstrapper::GetDefault()->ReturnToMainMenu();
    ASSERT_TRUE(RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
    EXPECT_TRUE(Controller->description->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
}

/// A learner who downloaded the sample lab and finds the server gone at the next sign-in of the same run, as the next
/// learner at this computer does, starts it from the labs that the sign-in form offers offline, and leaving it leads
/// back to its page.
TEST_F(LauncherPlayTest, TheLabThatTheSignInOffersOnceTheServerHasGonePlaysAndLeadsBackToItsPage) {
    Testing::ExpectLogged("ERROR on User's region server query => Couldn't connect to server.");
    ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
    ASSERT_NO_FATAL_FAILURE(DownloadAndStartTheSampleLab());
    Bootstrapper::GetDefault()->ReturnToMainMenu();
    ASSERT_TRUE(RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
    // Out of the catalogue and signed out, as the next learner at this computer finds the launcher.
    Press(*Controller->description->backButton);
    Press(*Controller->simulations->returnButton);
    Press(*Controller->categories->returnButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    Press(*Controller->courseWindow->backButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->signIn->GetGameObject().IsActiveSelf(); }));

    Server.Stop();
    Controller->signIn->passwordInput->SetValue("quintor");
    Press(*Controller->signIn->signInButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->windowLabel->GetText(), "LOGIN ERROR");
    Press(*Controller->warningWindow->mainButton);
    RunFrames(3);
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->signIn->offlineButton->GetGameObject().IsActiveSelf())
        << Controller->signIn->statusText->GetText();
    Press(*Controller->signIn->offlineButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    Press(*CardNamed(*Controller->categories, "Chemistry").GetComponentInChildren<Kelvo::UIButton>());
    Press(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; })) << MainButtonText();
    Press(*Controller->description->mainButton);
    ASSERT_TRUE(RunUntil([] {
        return Components::FatalError::HasDefault() ||
               (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive());
    })) << "the lab did not start";
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
}

/// A lab downloaded from the menu plays from its folder, as one given on the command line, also where the
/// learner never started it from the menu, right after its download and after its page checked it again: the folder's
/// settings, which the download writes for a headset's camera, asked on a desktop for a headset, and the lab stopped at
/// its start.
TEST_F(LauncherPlayTest, ALabDownloadedButNeverStartedFromTheMenuPlaysFromItsFolder) {
    ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
    ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLab());
    const std::filesystem::path folder = Testing::TempFolder() / "data" / "titration";
    const auto playsFromItsFolder = [&](const char* when) {
        const Testing::CommandOutcome played =
            Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor", folder.string(), "--headless", "--data-dir",
                                 Kelvo::Application::GetPersistentDataPath(), "--replay",
                                 QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml"});
        EXPECT_EQ(played.ExitCode, 0) << when << "\n"
                                      << played.Output.substr(played.Output.size() > 3000 ? played.Output.size() - 3000
                                                                                          : 0);
    };
    playsFromItsFolder("right after the download");
    // The page checks the lab again each time it opens.
    Press(*Controller->description->backButton);
    Press(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
    playsFromItsFolder("after its page checked it again");
}

/// The files of a folder as they stand, to be put back as they were: only a file that has been written or has gone
/// since is written again, so that putting back the sample lab, 17 MB, writes none of it to a disk that may be busy.
class KeptFolder {
public:
    explicit KeptFolder(const std::filesystem::path& folder) : _folder(folder) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                _files.push_back({std::filesystem::relative(entry.path(), folder),
                                  File::ReadAllBytes(entry.path().string()), IdentityOf(entry.path())});
            }
        }
    }

    void PutBack() const {
        for (const auto& [name, bytes, identity] : _files) {
            const std::filesystem::path file = _folder / name;
            if (IdentityOf(file) != identity) {
                std::filesystem::create_directories(file.parent_path());
                File::Write(file.string(), bytes);
            }
        }
    }

private:
    /// What changes as a file is written, in its place or by one renamed over it, or goes: its inode, size and time of
    /// change; nothing for what is no file.
    static std::optional<std::tuple<ino_t, off_t, std::int64_t, long>> IdentityOf(const std::filesystem::path& file) {
        struct stat status{};
        if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return std::nullopt;
        }
        return std::tuple{status.st_ino, status.st_size, std::int64_t{status.st_ctim.tv_sec}, status.st_ctim.tv_nsec};
    }

    struct Kept {
        std::filesystem::path Name;
        std::string Bytes;
        std::optional<std::tuple<ino_t, off_t, std::int64_t, long>> Identity;
    };
    std::filesystem::path _folder;
    std::vector<Kept> _files;
};

/// The frames before Retry of one share of them: every eighth, from the first, second and on to the eighth. Each of
/// them starts the sample lab some twenty-five times over the five faults: all of them in one test took most of the
/// time that a test may take on a busy machine, and a fourth of them up to a third of it.
class LauncherRetryTest : public LauncherPlayTest, public testing::WithParamInterface<int> {};

constexpr int LauncherRetryShares = 8;

INSTANTIATE_TEST_SUITE_P(Frames, LauncherRetryTest, testing::Range(0, LauncherRetryShares),
                         [](const testing::TestParamInfo<int>& share) { return Format("Share{0}", share.param + 1); });

/// A lab started or resumed from the menu whose folder fails its start, for whatever cause, an autosave cut short among
/// them, shows the cause; Retry shows it again while nothing is mended, and starts the lab once the
/// folder is whole again, as a start from the command line does. Retry pressed in the frame in which its screen comes,
/// before the start has looked at it, counts as one pressed later: the settings' failure once came back as a failure of
/// the start itself, which a mended folder did not mend. The lab left after that Retry leads back to the menu, also
/// while the reload that Retry began still runs: such a leave once started a second reload beside it, and the lab
/// stayed.
TEST_P(LauncherRetryTest, RetryOnALabStartedFromTheMenuThatCannotStartStartsItOnceItsFolderIsMended) {
    Testing::ExpectLogged("FATAL ERROR");
    // The menu's start sets the camera in the settings that cannot be read, and goes on to the start that says why.
    Testing::ExpectLogged("The camera of the simulation could not be set");
    const std::filesystem::path folder = Testing::TempFolder() / "data" / "titration";
    const std::string document = Testing::WebApiStandIn::SampleLab().EngineXml;
    const struct {
        const char* Fault;
        std::string File;
        /// Nothing removes the file.
        std::optional<std::string> Replacement;
        const char* Message;
        /// Started with RESUME, from the autosave, rather than with START.
        bool IsResumed = false;
    } faults[] = {
        {"unreadable settings", "Settings.xml", "<Settings", "The settings could not be loaded"},
        {"no engine document", document, std::nullopt, "A file could not be read"},
        {"an engine document cut short", document, R"(<Engine XmlVersion="85">)",
         "Simulation XML file migration is failed"},
        {"an autosave cut short", "autosave.xml", R"(<Engine XmlVersion="85"><Scenes>)",
         "Simulation XML file migration is failed", true},
        // The engine stands in part when its scene cannot be loaded.
        {"a bundle missing", "Assets/Android/AssetBundles/Hands.kelvo3d", std::nullopt,
         "Please include the 'Hand' asset"},
    };
    Testing::ExpectLogged("Asset Download Error");
    Testing::ExpectLogged("Could not find Asset");
    ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
    ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLab());
    // A whole autosave, which the engine document itself is, for RESUME to go on from; the page offers RESUME once it
    // is shown again.
    File::Write((folder / "autosave.xml").string(), File::ReadAllText((folder / document).string()));
    Press(*Controller->description->backButton);
    Press(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
    // How many frames the error screen shows before Retry is pressed: those of this share of the first forty, the
    // moments of the start that follows the screen.
    for (int framesShown = GetParam(); framesShown <= 40; framesShown += LauncherRetryShares) {
        for (const auto& [fault, file, replacement, message, isResumed] : faults) {
            SCOPED_TRACE(Format("{0}, Retry after {1} frames", fault, framesShown));
            Testing::ExpectLogged(message);
            const KeptFolder kept(folder);
            const auto breakFolder = [&] {
                if (replacement) {
                    File::Write((folder / file).string(), *replacement);
                } else {
                    std::filesystem::remove(folder / file);
                }
            };
            const auto mendFolder = [&] { kept.PutBack(); };
            const auto retry = [&] {
                RunFrames(framesShown);
                Components::FatalError::GetDefault()->OnErrorButtonClicked();
            };
            // A missing bundle leaves the engine of the failed start standing until Retry's reload has torn it
            // down: the lab is then left while that reload runs.
            const auto isStartedOrFailed = [] {
                return Components::FatalError::HasDefault() ||
                       (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive());
            };
            const auto start = [&] {
                Kelvo::UIButton& button =
                    isResumed ? *Controller->description->secondaryButton : *Controller->description->mainButton;
                ASSERT_TRUE(button.GetGameObject().IsActiveInHierarchy()) << "the page offers no RESUME";
                Press(button);
            };
            const auto backToTheMenu = [&] {
                ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorTitle;
                Bootstrapper::GetDefault()->ReturnToMainMenu();
                ASSERT_TRUE(RunUntil(
                    [] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
                ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
            };
            breakFolder();
            ASSERT_NO_FATAL_FAILURE(start());
            ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }));
            EXPECT_THAT(Components::FatalError::GetDefault()->ErrorTitle + "\n" +
                            Components::FatalError::GetDefault()->ErrorDesc,
                        testing::HasSubstr(message));
            retry();
            ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); })) << "Retry left no message";
            EXPECT_THAT(Components::FatalError::GetDefault()->ErrorTitle + "\n" +
                            Components::FatalError::GetDefault()->ErrorDesc,
                        testing::HasSubstr(message));

            mendFolder();
            retry();
            ASSERT_TRUE(RunUntil(isStartedOrFailed));
            ASSERT_NO_FATAL_FAILURE(backToTheMenu());

            // The folder mended while the start that Retry began runs, as many frames after the press: the start
            // either reads it mended, or brings the same message back, which the next Retry answers with the lab.
            breakFolder();
            ASSERT_NO_FATAL_FAILURE(start());
            ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }));
            Components::FatalError::GetDefault()->OnErrorButtonClicked();
            RunFrames(framesShown);
            mendFolder();
            ASSERT_TRUE(RunUntil(isStartedOrFailed));
            if (Components::FatalError::HasDefault()) {
                EXPECT_THAT(Components::FatalError::GetDefault()->ErrorTitle + "\n" +
                                Components::FatalError::GetDefault()->ErrorDesc,
                            testing::HasSubstr(message));
                Components::FatalError::GetDefault()->OnErrorButtonClicked();
                ASSERT_TRUE(RunUntil(isStartedOrFailed));
            }
            ASSERT_NO_FATAL_FAILURE(backToTheMenu());
        }
    }
}

/// The frames of the reload after Retry at which the lab is left, in shares of every fourth frame: all forty-one in one
/// test took most of the time that a test may take on a busy machine.
class LauncherReloadTest : public LauncherPlayTest, public testing::WithParamInterface<int> {};

constexpr int LauncherReloadShares = 4;

INSTANTIATE_TEST_SUITE_P(Frames, LauncherReloadTest, testing::Range(0, LauncherReloadShares),
                         [](const testing::TestParamInfo<int>& share) { return Format("Share{0}", share.param + 1); });

/// A lab whose bundle is missing, started from the menu, mended and Retried, and left at any of the first forty frames
/// of the reload that Retry began: the next start of the lab without its bundle fails with the same message every
/// time, and the next one with the bundle back plays. A start after a leave at some frames of that reload once played
/// without the bundle.
TEST_P(LauncherReloadTest, ALabLeftWhileRetryReloadsItFailsItsNextStartWithoutItsBundleAndPlaysWithIt) {
    ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLabAndKeepItsHands());
    const auto startWithoutTheBundle = [&] {
        std::filesystem::remove(HandsBundle());
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil(IsStartedOrFailed));
        ASSERT_TRUE(Components::FatalError::HasDefault()) << "the lab started without its bundle";
        EXPECT_THAT(Failure(), testing::HasSubstr(MissingHands));
    };
    for (int leftAfter = GetParam(); leftAfter <= 40; leftAfter += LauncherReloadShares) {
        SCOPED_TRACE(Format("left {0} frames into the reload", leftAfter));
        ASSERT_NO_FATAL_FAILURE(startWithoutTheBundle());
        std::filesystem::copy_file(KeptHands(), HandsBundle());
        Components::FatalError::GetDefault()->OnErrorButtonClicked();
        RunFrames(leftAfter);
        // The lab can be left once a lab's host stands again: the reload tears down the one of the failed start.
        ASSERT_TRUE(RunUntil([] { return Bootstrapper::GetDefault() != nullptr; }));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << Failure();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        // Nothing that the lab asked for outlives it.
        for (const char* bundleName : {"hands", "lab"}) {
            EXPECT_FALSE(Kelvo::AssetBundle::FindLoaded(bundleName)) << bundleName << " is still loaded";
        }

        ASSERT_NO_FATAL_FAILURE(startWithoutTheBundle());
        std::filesystem::copy_file(KeptHands(), HandsBundle());
        Components::FatalError::GetDefault()->OnErrorButtonClicked();
        ASSERT_TRUE(RunUntil(IsStartedOrFailed));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << "the bundle back, Retry failed: " << Failure();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());

        // Started again from the menu with its bundle, it plays.
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil(IsStartedOrFailed));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << "the lab with its bundle failed: " << Failure();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    }
}

/// A lab started from the menu with its bundles and left at any of the first frames of its start, while its bundles
/// still come: nothing that it asked for outlives it, so that the next start without a bundle fails with the message
/// of every such start, and the one after it with the bundle back plays.
TEST_F(LauncherPlayTest, ALabLeftAtAnyFrameOfItsFirstStartLeavesNoBundleForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(DownloadTheSampleLabAndKeepItsHands());
    for (int leftAfter = 0; leftAfter <= 30; ++leftAfter) {
        SCOPED_TRACE(Format("left {0} frames into the start", leftAfter));
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil([] { return Bootstrapper::GetDefault() != nullptr; }));
        RunFrames(leftAfter);
        ASSERT_TRUE(RunUntil([] { return Bootstrapper::GetDefault() != nullptr; }));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << Failure();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        for (const char* bundleName : {"hands", "lab"}) {
            EXPECT_FALSE(Kelvo::AssetBundle::FindLoaded(bundleName)) << bundleName << " is still loaded";
        }

        std::filesystem::remove(HandsBundle());
        Press(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil(IsStartedOrFailed));
        ASSERT_TRUE(Components::FatalError::HasDefault()) << "the lab started without its bundle";
        EXPECT_THAT(Failure(), testing::HasSubstr(MissingHands));
        std::filesystem::copy_file(KeptHands(), HandsBundle());
        Components::FatalError::GetDefault()->OnErrorButtonClicked();
        ASSERT_TRUE(RunUntil(IsStartedOrFailed));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << "the bundle back, Retry failed: " << Failure();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    }
}

/// The launcher starts in a language of its own list and offers German, to which the sample lab is translated: chosen
/// on the category page, the lab downloads and starts in German, without a word that it is not translated.
TEST_F(LauncherPlayTest, TheSampleLabChosenInGermanStartsInGerman) {
    ASSERT_TRUE(Controller);
    ASSERT_NO_FATAL_FAILURE(SignInToTheCategories());
    Kelvo::UIPopupList& languages = *Controller->categories->languageDropdown;
    EXPECT_THAT(languages.Items, testing::Contains(languages.GetValue())) << "it starts in a language it does not list";
    ASSERT_THAT(languages.Items, testing::Contains("German"));
    languages.SetValue("German");
    RunFrames(3);

    ASSERT_NO_FATAL_FAILURE(DownloadAndStartTheSampleLab());
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_FALSE(Controller->notSupportedLanguage->GetGameObject().IsActiveSelf());
    EXPECT_EQ(ViewModels::Engine::GetDefault().GetSetup()->GetLanguage(), "de_DE");
}

} // namespace
