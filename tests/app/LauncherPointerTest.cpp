#include "addons/hints/HintArrow.h"
#include "app/Modules.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/StartScenes.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/Snackbar.h"
#include "net/errors/FatalError.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/graphics/UIBasicSprite.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/text/TextLayout.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RisenUnderThePointer.h"
#include "support/RunningLab.h"
#include "support/WebApiStandIn.h"
#include "support/WidgetTest.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/scene/base/ViewableView.h"

#include <filesystem>

namespace {

using namespace Zemra::Zarar;
using namespace Quintor::Portix::Menu::Scripts;
using Kelvo::GameObject;

constexpr const char* Email = "learner@example.org";
constexpr const char* Password = "quintor";

/// The whole program in an offscreen window, started without a simulation, against the stand-in of the web API that
/// serves the sample lab; the learner uses the pointer and the keyboard only.
class LauncherPointerTest : public Testing::DrawingTest {
protected:
    LauncherPointerTest(int width = 1280, int height = 720) : DrawingTest(width, height) {}

    void SetUp() override {
        Kelvo::Application::SetPersistentDataPath(Data.string());
        Kelvo::Application::SetInternetReachable(true);
        Quintor::Portix::LauncherSettings settings;
        settings.DefaultBaseUrl = Api.BaseUrl();
        Quintor::Portix::LauncherSettings::Set(settings);
        Api.AddAccount(Email, Password);
        // The download lasts some six seconds, as the sample lab did before it carried its fonts for Chinese,
        // Japanese and Korean.
        Api.ContentBytesPerSecond = Testing::WebApiStandIn::PaceOver(Lab, 6);
        Api.AddSimulation(Lab);
        Api.WatchSaves(Data);
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        const Program::ProgramOptions options;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
        // What these tests see of the screen they see through its pictures.
        GetWindow().SetDrawsOnlyWhenCaptured(true);
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        Controller = Kelvo::FindObjectOfType<MenuController>();
    }

    void TearDown() override {
        Kelvo::Application::SetInternetReachable(std::nullopt);
        Kelvo::SceneManager::DestroyAll();
        TakeErrors();
        TakeWarnings();
    }

    /// Runs frames until the condition holds; false after two simulated minutes.
    static bool RunUntil(const std::function<bool()>& condition) { return Testing::AwaitNetwork(condition); }

    static void ClickOn(const Kelvo::Component& widget) {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        const auto corners = widget.GetGameObject().GetComponent<Kelvo::UIWidget>()->GetWorldCorners();
        const Kelvo::Vector3 point = camera.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        Testing::Pointer::Click({point.x, point.y});
    }

    /// Clicks what the lab shows of the element with this id, at the middle of what the screen shows of its colliders.
    static void ClickInLab(const std::string& id) {
        const auto& element = CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find(id));
        const auto view = Cast<Views::ViewableView>(element.GetView());
        const Ptr<GameObject> object = view ? view->GetGameObject() : nullptr;
        const std::optional<Kelvo::Bounds> bounds = object ? Testing::CollidersBoundsOf(*object) : std::nullopt;
        if (!bounds) {
            throw InvalidOperationException("{0} shows nothing to click", id);
        }
        // The middle of what the screen shows of it: the lowered tablet stands half below the screen's corner.
        const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
        const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
        const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
        Kelvo::Vector2 low{width, height};
        Kelvo::Vector2 high{0, 0};
        for (int corner = 0; corner < 8; ++corner) {
            const Kelvo::Vector3 point = camera.WorldToScreenPoint({corner & 1 ? bounds->Max().x : bounds->Min().x,
                                                                    corner & 2 ? bounds->Max().y : bounds->Min().y,
                                                                    corner & 4 ? bounds->Max().z : bounds->Min().z});
            low = {std::min(low.x, std::max(point.x, 0.0f)), std::min(low.y, std::max(point.y, 0.0f))};
            high = {std::max(high.x, std::min(point.x, width)), std::max(high.y, std::min(point.y, height))};
        }
        Testing::Pointer::Click((low + high) / 2);
        RunSeconds(1.5);
    }

    void SignIn(const std::string& password) {
        ClickOn(*Controller->signIn->emailInput);
        Controller->signIn->emailInput->SetValue("");
        Testing::Pointer::Type(Email);
        Testing::Pointer::PressKey(Kelvo::KeyCode::Tab);
        Controller->signIn->passwordInput->SetValue("");
        Testing::Pointer::Type(password);
        Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
    }

    /// Waits for the warning window, reads its title and closes it with its button.
    std::string DismissWarning() {
        if (!RunUntil([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); })) {
            return "";
        }
        const std::string title = Controller->warningWindow->windowLabel->GetText();
        ClickOn(*Controller->warningWindow->mainButton);
        return title;
    }

    /// From the course window to the sample lab's page; false when a screen does not come.
    bool OpenTheLabsPage() {
        ClickOn(*Controller->courseWindow->buttons.at(0));
        if (!RunUntil([&] { return Controller->categories->GetGameObject().IsActiveSelf(); })) {
            return false;
        }
        ClickOn(*CardNamed(*Controller->categories, "Chemistry").GetComponentInChildren<Kelvo::UIButton>());
        RunFrames(3);
        ClickOn(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
        return RunUntil([&] { return Controller->description->GetGameObject().IsActiveSelf(); });
    }

    /// Signs in with the account's password and goes on to the lab's page, which offers the download.
    bool SignInAndOpenTheLabsPage() {
        SignIn(Password);
        return RunUntil([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }) &&
               OpenTheLabsPage() && RunUntil([&] { return MainButtonText() == "DOWNLOAD"; });
    }

    /// Reads the greeting on, which leaves the learner with a task whose target the hint arrow points at.
    static void ReadTheGreeting() {
        ClickInLab("NextButton");
        ClickInLab("NextButton");
    }

    /// The hint arrows of the lab that show themselves whole: an arrow with its picture, and the pointer beside it.
    static int WholeHintArrows() {
        int whole = 0;
        for (const Ptr<Components::HintArrow> hint : Kelvo::FindObjectsOfType<Components::HintArrow>(true)) {
            const Ptr<GameObject> arrow = hint->GetArrow();
            const Ptr<Kelvo::Renderer> renderer = arrow ? arrow->GetComponent<Kelvo::Renderer>() : nullptr;
            const Ptr<Kelvo::Material> material = renderer ? renderer->GetSharedMaterial() : nullptr;
            if (IsAlive(material) && IsAlive(material->GetMainTexture()) && IsAlive(hint->GetPointer())) {
                ++whole;
            }
        }
        return whole;
    }

    ContentItem& CardNamed(const SwipePageView& view, std::string_view label) const {
        for (const Weak<ContentItem>& card : view.ContentItems) {
            if (card && card->Label == label) {
                return *card;
            }
        }
        throw InvalidOperationException(Format("No card is named {0}.", label));
    }

    std::string MainButtonText() const { return Controller->description->mainBtnText->GetText(); }

    static bool IsPlaying() {
        return Components::FatalError::HasDefault() ||
               (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive());
    }

    std::filesystem::path Data = Testing::TempFolder() / "data";
    const Testing::WebApiStandIn::Lab Lab = Testing::WebApiStandIn::SampleLab();
    Testing::LogCapture Log;
    Testing::LoopbackServer Server;
    Testing::WebApiStandIn Api{Server};
    Weak<MenuController> Controller;
};

TEST_F(LauncherPointerTest, SignsInDownloadsPlaysLeavesAndResumesTheSampleLab) {
    Testing::ExpectLogged("ERROR on User's region server query => HTTP/1.1 503 Service Unavailable.");
    Testing::ExpectLogged("ParsingError");
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged(
        "DataDownloader encountered an error while trying to download PlatformException: The archive");
    ASSERT_TRUE(Controller);
    // The platform is down at first, and then the password is wrong: each says so, and the sign-in stays.
    Server.On("/api/regions/email/" + Text::ToLower(Digest::Sha512(Email)) + "/", {{.Status = 503}});
    SignIn(Password);
    EXPECT_EQ(DismissWarning(), "LOGIN ERROR");
    EXPECT_THAT(Controller->warningWindow->warningText->GetText(), testing::HasSubstr("503"));
    EXPECT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    Api.AddAccount(Email, Password);
    SignIn("wrong");
    EXPECT_EQ(DismissWarning(), "LOGIN ERROR");
    ASSERT_TRUE(SignInAndOpenTheLabsPage());

    // A download cut half way says so, and can be tried again.
    Server.On("/content/titration/Simulations.obb", {{.Body = std::string(200000, 'x'), .IsCutOff = true}});
    ClickOn(*Controller->description->mainButton);
    EXPECT_EQ(DismissWarning(), "DOWNLOAD UNSUCCESSFUL");
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "DOWNLOAD"; }));
    Api.ServeContent(Lab);

    // The bar of the download moves on while the content arrives.
    ClickOn(*Controller->description->mainButton);
    std::vector<float> shown;
    ASSERT_TRUE(RunUntil([&] {
        const float fill = Controller->snackbar->progressBar->GetFillAmount();
        if (fill > 0 && fill < 1 && (shown.empty() || fill != shown.back())) {
            shown.push_back(fill);
        }
        return MainButtonText() == "START";
    }));
    EXPECT_GE(shown.size(), 3);
    EXPECT_TRUE(std::ranges::is_sorted(shown));

    ClickOn(*Controller->description->mainButton);
    ASSERT_TRUE(RunUntil(IsPlaying));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    RunSeconds(1);
    ViewModels::Engine::GetDefault().SaveGame();
    const std::filesystem::path autosave = Data / "titration" / "autosave.xml";
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(autosave); }));

    // The greeting read, the learner raises the tablet from its corner and leaves by its button.
    ReadTheGreeting();
    Testing::Pointer::Click({100, 60});
    RunSeconds(1.5);
    ASSERT_TRUE(ViewModels::Engine::HasDefault());
    Draw();
    ClickInLab("LeaveLabButton");
    ASSERT_TRUE(RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
    ASSERT_TRUE(RunUntil([&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));
    EXPECT_THAT(Controller->description->secondaryBtnText->GetText(), testing::StartsWith("RESUME"));

    ClickOn(*Controller->description->secondaryButton);
    ASSERT_TRUE(RunUntil(IsPlaying));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_TRUE(Settings::Setup::Default().GetModel().IsResume);
    EXPECT_EQ(Settings::Setup::Default().GetModel().EngineXML, "autosave.xml");
    EXPECT_THAT(Server.RequestsTo("/content/titration/Settings.xml").back().Target,
                testing::HasSubstr("resumepoint=1"));
}

/// A computer on which the network transfer library cannot be loaded: the sign-in tells the learner in plain words
/// that nothing can be sent, names no file on the screen, and leaves the cause in the log.
TEST_F(LauncherPointerTest, ASignInFromAComputerThatCannotSendOverTheNetworkSaysSoAndLogsWhy) {
    // A fresh process, which meets an unusable copy of the library before the real one.
    const std::filesystem::path libraries = Testing::TempFolder() / "libraries";
    std::filesystem::create_directories(libraries);
    File::Write((libraries / "libcurl.so.4").string(), std::string("not a library"));
    ::setenv("LD_LIBRARY_PATH", libraries.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto signIn = [&] {
        const auto fail = [](const std::string& why) {
            std::cerr << why << "\n";
            std::exit(1);
        };
        if (!Controller) {
            fail("no menu");
        }
        SignIn(Password);
        if (!RunUntil([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); })) {
            fail("no warning");
        }
        const std::string title = Controller->warningWindow->windowLabel->GetText();
        const std::string body = Controller->warningWindow->warningText->GetText();
        if (title != "LOGIN ERROR" || body != "Nothing can be sent over the network from this computer") {
            fail("shown: " + title + " / " + body);
        }
        bool isCauseLogged = false;
        for (const std::string& error : Log.Errors()) {
            isCauseLogged = isCauseLogged || (Text::Contains(error, "transfer library cannot be used") &&
                                              Text::Contains(error, (libraries / "libcurl.so.4").string()));
            if (Text::Trim(error) == "ParsingError") {
                fail("a parsing error without its cause");
            }
        }
        if (!isCauseLogged) {
            fail("logged: " + Text::Join("\n", Log.Errors()));
        }
        std::exit(Controller->signIn->GetGameObject().IsActiveSelf() ? 0 : 2);
    };
    EXPECT_EXIT(signIn(), testing::ExitedWithCode(0), "");
    ::unsetenv("LD_LIBRARY_PATH");
}

/// Where nothing keeps a sign-in from one run to the next (tests never use the keyring), the form says what that costs:
/// the menu asks at every start anyway, but a lab downloaded now and played in a later run plays offline. The line is
/// drawn whole at its size, in two lines at most.
TEST_F(LauncherPointerTest, WithoutAKeyringTheSignInFormSaysThatTheSignInIsNotKept) {
    ASSERT_TRUE(Controller);
    const Kelvo::UILabel& status = *Controller->signIn->statusText;
    EXPECT_EQ(status.GetText(), "This computer has no keyring, so a lab you download keeps your sign-in for this run "
                                "only.");
    EXPECT_LE(status.GetLineCount(), 2);
    EXPECT_EQ(status.GetLayout().GetFontSize(), static_cast<float>(status.GetFontSize())) << "shrunk to fit";
}

/// The sign-in in windows of three shapes, for what depends on where the warning's button comes up.
class LauncherWindowTest : public LauncherPointerTest, public testing::WithParamInterface<Kelvo::Vector2> {
protected:
    LauncherWindowTest() : LauncherPointerTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    /// Signs in with a wrong password, and clicks on at LOG IN without moving the mouse for as long as the server's
    /// answer is on its way, however long that is in frames, until the warning comes up under the pointer.
    void ClickAtLogInUntilTheWarningRises() {
        Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
        Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
        ASSERT_TRUE(Controller);
        ClickOn(*Controller->signIn->emailInput);
        Testing::Pointer::Type(Email);
        ClickOn(*Controller->signIn->passwordInput);
        Testing::Pointer::Type("not the password");
        ClickOn(*Controller->signIn->signInButton);
        const auto& warning = Controller->warningWindow->GetGameObject();
        int frame = 0;
        ASSERT_TRUE(RunUntil([&] {
            Kelvo::InputFeed::SetMouseButton(0, frame++ % 6 == 0);
            return warning.IsActiveSelf();
        }));
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(1);
        ASSERT_EQ(Controller->warningWindow->buttonLabel->GetText(), "TRY AGAIN");
    }
    /// TRY AGAIN, risen under the resting pointer, is drawn lit, and takes a click, only once the learner aims at it.
    void ExpectTryAgainToWaitForAnAim(Testing::TakingAim aim) {
        ASSERT_NO_FATAL_FAILURE(ClickAtLogInUntilTheWarningRises());
        const auto& warning = Controller->warningWindow->GetGameObject();
        const Kelvo::Vector2 rested = Kelvo::Input::GetMousePosition();
        EXPECT_THAT(
            Testing::WhatDiffersFromWhatTakesAClick({.Nudge =
                                                         [&] {
                                                             Kelvo::InputFeed::MoveMouse(rested + Kelvo::Vector2{1, 0});
                                                             RunFrames(1);
                                                         },
                                                     .Hold =
                                                         [](bool isPressed) {
                                                             Kelvo::InputFeed::SetMouseButton(0, isPressed);
                                                             RunFrames(1);
                                                         },
                                                     .IsTaken = [&] { return !warning.IsActiveSelf(); }},
                                                    aim),
            testing::IsEmpty());
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, LauncherWindowTest,
                         testing::Values(Kelvo::Vector2{1280, 720}, Kelvo::Vector2{1024, 768},
                                         Kelvo::Vector2{800, 600}),
                         [](const testing::TestParamInfo<Kelvo::Vector2>& size) {
                             return Format("{0}x{1}", size.param.x, size.param.y);
                         });

/// A learner who clicks LOG IN again and again with a wrong password, without moving the mouse, does not press the
/// TRY AGAIN that comes up under the pointer: the warning stays until the pointer moves onto its button.
TEST_P(LauncherWindowTest, ClicksGoingOnAtLogInDoNotPressTheTryAgainThatRisesUnderThem) {
    ASSERT_NO_FATAL_FAILURE(ClickAtLogInUntilTheWarningRises());
    const auto& warning = Controller->warningWindow->GetGameObject();
    for (int click = 0; click < 9; ++click) {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(0.33);
    }
    EXPECT_TRUE(warning.IsActiveSelf()) << "a click in place pressed the TRY AGAIN that rose under it";
    ClickOn(*Controller->warningWindow->mainButton);
    EXPECT_TRUE(RunUntil([&] { return !warning.IsActiveSelf(); })) << "an aimed click presses TRY AGAIN";
}

TEST_P(LauncherWindowTest, TheTryAgainRisenUnderTheRestingPointerLightsOnlyOnceAMoveAimsAtIt) {
    ExpectTryAgainToWaitForAnAim(Testing::TakingAim::MovingByAPixel);
}

TEST_P(LauncherWindowTest, TheTryAgainRisenUnderTheRestingPointerLightsOnlyOnceAPressInPlaceAfterReadingAimsAtIt) {
    ExpectTryAgainToWaitForAnAim(Testing::TakingAim::PressingInPlace);
}

TEST_F(LauncherPointerTest, EveryLabStartedFromTheMenuShowsItsHintArrow) {
    ASSERT_TRUE(Controller);
    ASSERT_TRUE(SignInAndOpenTheLabsPage());
    ClickOn(*Controller->description->mainButton);
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));

    // Leaving the lab unloads what it showed; the next lab from the menu points the way as the first one did.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        ClickOn(*Controller->description->mainButton);
        ASSERT_TRUE(RunUntil(IsPlaying));
        ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
        RunSeconds(1);
        ReadTheGreeting();
        // The tablet that the next card names is held, and flashes without an arrow; the bench after the theory has
        // one.
        for (const char* id : {"Tablet", "TheoryTab", "PutAwayButton"}) {
            ClickInLab(id);
        }
        RunSeconds(1.5);
        EXPECT_EQ(WholeHintArrows(), 1);
        Testing::Pointer::Click({100, 60});
        RunSeconds(1.5);
        ClickInLab("LeaveLabButton");
        ASSERT_TRUE(
            RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
        ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; }));
    }
    // The lab keeps its bundles by asset path; neither start warned that the hashed layout's manifest is not there.
    for (const std::string& warning : Log.Warnings()) {
        EXPECT_THAT(warning, testing::Not(testing::HasSubstr("ConnectedAssets")));
    }
}

TEST_F(LauncherPointerTest, ResumeRightAfterTheDownloadStartsTheLab) {
    // The platform holds a save point of this learner's, made on another device: this one has no autosave.
    const std::filesystem::path elsewhere = Testing::TempFolder() / "elsewhere";
    std::filesystem::create_directories(elsewhere / "titration");
    File::Write((elsewhere / "titration" / "autosave.xml").string(), "<Engine/>");
    Api.WatchSaves(elsewhere);
    ASSERT_TRUE(Controller);
    ASSERT_TRUE(SignInAndOpenTheLabsPage());
    ClickOn(*Controller->description->mainButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(MainButtonText(), "START");

    ClickOn(*Controller->description->secondaryButton);
    ASSERT_TRUE(RunUntil(IsPlaying));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_FALSE(Settings::Setup::Default().GetModel().IsResume);
    EXPECT_THAT(Server.RequestsTo("/content/titration/Settings.xml").back().Target,
                testing::HasSubstr("resumepoint=1"));
}

/// A learner who downloaded the sample lab in an earlier run and finds the server gone in this one starts it from the
/// menu. The sign-in form says that the server cannot be reached and why no sign-in was kept from the earlier run, and
/// offers the labs downloaded here; their catalogue, the lab's page and its START play it without the server, and
/// leaving it leads back to its page and from there to the form. The earlier run is a process of its own, which shares
/// nothing with this one but the data folder.
TEST_F(LauncherPointerTest, ALabDownloadedInAnEarlierRunStartsFromTheMenuWithoutTheServer) {
    Testing::ExpectLogged("ERROR on User's region server query => Couldn't connect to server.");
    ASSERT_TRUE(Controller);
    // The earlier run keeps its data where this one does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto earlierRun = [&] {
        const auto fail = [](const std::string& why) {
            std::cerr << why << "\n";
            std::exit(1);
        };
        if (!SignInAndOpenTheLabsPage()) {
            fail("the lab's page did not come: sign-in " +
                 std::to_string(Controller->signIn->GetGameObject().IsActiveSelf()) + ", courses " +
                 std::to_string(Controller->courseWindow->GetGameObject().IsActiveSelf()) + ", categories " +
                 std::to_string(Controller->categories->GetGameObject().IsActiveSelf()) + ", page " +
                 std::to_string(Controller->description->GetGameObject().IsActiveSelf()) + " " + MainButtonText() +
                 ", warning " + Controller->warningWindow->windowLabel->GetText() + " " +
                 std::to_string(Controller->warningWindow->GetGameObject().IsActiveSelf()));
        }
        ClickOn(*Controller->description->mainButton);
        if (!RunUntil([&] { return MainButtonText() == "START"; })) {
            fail("the download did not end: " + MainButtonText());
        }
        std::exit(0);
    };
    EXPECT_EXIT(earlierRun(), testing::ExitedWithCode(0), "");
    ASSERT_TRUE(std::filesystem::exists(Data / "titration" / "SavedSettings.xml")) << "the earlier run kept no lab";

    Server.Stop();
    SignIn(Password);
    EXPECT_EQ(DismissWarning(), "LOGIN ERROR");
    RunFrames(3);
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    const std::string status = Controller->signIn->statusText->GetText();
    EXPECT_THAT(status, testing::HasSubstr("The server cannot be reached"));
    EXPECT_THAT(status, testing::HasSubstr("no keyring")) << "the form does not say why no sign-in was kept";
    const Ptr<Kelvo::UIButton> offline = Controller->signIn->offlineButton.Get();
    ASSERT_TRUE(offline && offline->GetGameObject().IsActiveInHierarchy())
        << "the form offers no way to the lab downloaded here; it says: " << status;
    Draw();
    ClickOn(*offline);
    ASSERT_TRUE(RunUntil([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    ClickOn(*CardNamed(*Controller->categories, "Chemistry").GetComponentInChildren<Kelvo::UIButton>());
    RunFrames(3);
    ASSERT_EQ(Controller->simulations->ContentItems.size(), 1);
    ClickOn(*CardNamed(*Controller->simulations, "Titration").GetComponentInChildren<Kelvo::UIButton>());
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; })) << MainButtonText();
    EXPECT_THAT(Controller->description->mainTextArea->GetText(), testing::HasSubstr("hydrochloric acid"));
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
    // The pictures of its page were kept with it, where they once showed the default thumbnail.
    const auto showsItsPictures = [&] {
        for (std::size_t slot = 0; slot < Lab.Screenshots.size(); ++slot) {
            const Ptr<Kelvo::Texture> shown = Controller->description->pictures.at(slot)->GetMainTexture();
            if (!shown || shown == DataAndAPI::DataController::Instance().defaultThumbnailTexture ||
                shown->GetWidth() != Kelvo::Texture2D::Decode(Lab.Screenshots[slot])->GetWidth()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_GE(Lab.Screenshots.size(), 2);
    EXPECT_TRUE(RunUntil(showsItsPictures));

    ClickOn(*Controller->description->mainButton);
    ASSERT_TRUE(RunUntil(IsPlaying));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    RunSeconds(1);
    ViewModels::Engine::GetDefault().SaveGame();
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(Data / "titration" / "autosave.xml"); }));
    ReadTheGreeting();
    Testing::Pointer::Click({100, 60});
    RunSeconds(1.5);
    Draw();
    ClickInLab("LeaveLabButton");
    ASSERT_TRUE(RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; })) << MainButtonText();
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();

    // The autosave on this computer is gone on from without the server, too.
    ASSERT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) << "no RESUME offline";
    ClickOn(*Controller->description->secondaryButton);
    ASSERT_TRUE(RunUntil(IsPlaying));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_TRUE(Settings::Setup::Default().GetModel().IsResume);
    Bootstrapper::GetDefault()->ReturnToMainMenu();
    ASSERT_TRUE(RunUntil([] { return !ViewModels::Engine::HasDefault() && PortixScene::Instance()->IsTurnedOn(); }));
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "START"; })) << MainButtonText();

    ClickOn(*Controller->description->backButton);
    RunFrames(3);
    ClickOn(*Controller->simulations->returnButton);
    RunFrames(3);
    ClickOn(*Controller->categories->returnButton);
    ASSERT_TRUE(RunUntil([&] { return Controller->signIn->GetGameObject().IsActiveSelf(); }));
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
    // The server is still out of reach: the form offers the labs again, and keeps no password for the next learner.
    EXPECT_TRUE(offline->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
    EXPECT_EQ(Controller->signIn->emailInput->GetValue(), Email);
    EXPECT_THAT(Controller->signIn->statusText->GetText(), testing::HasSubstr("The server cannot be reached"));
}

} // namespace

/// The launcher's pages and dialogs cost nothing while the learner reads them: a frame in which nothing on the screen
/// changes is neither drawn nor copied to the window, where every frame was both, which kept a core busy.
TEST_F(LauncherPointerTest, ThePagesAndDialogsThatWaitForTheLearnerAreNotDrawnAgain) {
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged("ParsingError");
    GetWindow().SetDrawsOnlyWhenCaptured(false);
    const auto expectStill = [&](const char* screen) {
        RunIdle(1);
        const IdleCost cost = RunIdle(3);
        EXPECT_EQ(cost.Shown, 0) << screen;
        EXPECT_EQ(cost.Drawn, 0) << screen;
        EXPECT_LT(cost.ProcessorSeconds / cost.Frames, 0.002) << screen;
    };
    expectStill("the sign-in form");
    SignIn("wrong");
    ASSERT_TRUE(RunUntil([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    expectStill("LOGIN ERROR");
    ClickOn(*Controller->warningWindow->mainButton);
    SignIn(Password);
    ASSERT_TRUE(RunUntil([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    expectStill("the courses");
    ASSERT_TRUE(OpenTheLabsPage());
    ASSERT_TRUE(RunUntil([&] { return MainButtonText() == "DOWNLOAD"; }));
    expectStill("the lab's page");

    // What the learner does shows at once, and then the screen holds still again.
    ClickOn(*Controller->description->readMoreButton);
    EXPECT_GT(RunIdle(0.5).Shown, 0);
    expectStill("the lab's text");
}
