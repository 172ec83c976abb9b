#include "content/portix/DataDownloader.h"
#include "core/IoCContainer.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "launcher/LauncherTypes.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/ScreenFit.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/menu/Snackbar.h"
#include "localization/LocalizationHelper.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/Requesters.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTypes.h"
#include "platform/system/Application.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/system/Screen.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetDrawing.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIFooter.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/layout/UISwipePager.h"
#include "support/Command.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/LogCapture.h"
#include "support/NetworkTest.h"
#include "support/Testing.h"
#include "support/WebApiStandIn.h"
#include "support/WidgetTest.h"

#include <sys/stat.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <ranges>
#include <set>
#include <thread>

using namespace Quintor::Portix::Menu::Scripts;
using DataAndAPI::APIHandler;
using DataAndAPI::DataController;
using Kelvo::GameObject;
using testing::HasSubstr;
using testing::Not;
using Testing::Pointer::Click;

namespace {

constexpr const char* Email = "learner@example.org";
constexpr const char* Password = "quintor";

/// Opens, when the test ends, the gate that a responder of the server waits at, so that the server can stop.
struct OpenAtTheEnd {
    std::shared_ptr<std::atomic<bool>> Gate;
    ~OpenAtTheEnd() { *Gate = true; }
};

/// The launcher's menu against the stand-in of the web API, driven with the pointer and the keyboard.
class LauncherRoadTest : public Testing::DrawingTest {
protected:
    explicit LauncherRoadTest(int width = 1280, int height = 720) : DrawingTest(width, height) {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Kelvo::RegisterWidgetTypes();
        Quintor::Portix::RegisterLauncherTypes();
        Quintor::Portix::LauncherSettings settings;
        settings.DefaultBaseUrl = Api.BaseUrl();
        Quintor::Portix::LauncherSettings::Set(settings);
        Kelvo::Application::SetInternetReachable(true);
        // What these tests see of the screen they see through its pictures. A frame drawn for nobody waits in the
        // software rasterizer's queue, and the window's close waits for all of them: minutes of a loaded machine
        // after a wait that ran thousands of frames.
        GetWindow().SetDrawsOnlyWhenCaptured(true);
        Api.AddAccount(Email, Password);
        Kelvo::SceneManager::RegisterScene("MainSceneZurozu",
                                           {Testing::Owner(), [this](Kelvo::Scene&) { ++SimulationScenes; }});
        Kelvo::SceneManager::RegisterScene("PortixZurozu",
                                           {Testing::Owner(), [](Kelvo::Scene&) { BuildLauncherScene(); }});
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        Controller = Kelvo::FindObjectOfType<MenuController>();
    }
    ~LauncherRoadTest() override {
        Kelvo::Application::SetInternetReachable(std::nullopt);
        TakeErrors();
        TakeWarnings();
    }

    /// Where the pointer must go to hit the middle of an object's widget.
    Kelvo::Vector2 OnScreen(const GameObject& object) const {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        Kelvo::Vector3 middle = object.GetTransform().GetPosition();
        if (const Ptr<Kelvo::UIWidget> widget = object.GetComponent<Kelvo::UIWidget>()) {
            const auto corners = widget->GetWorldCorners();
            middle = (corners[0] + corners[2]) * 0.5f;
        }
        const Kelvo::Vector3 point = camera.WorldToScreenPoint(middle);
        return {point.x, point.y};
    }

    /// Scrolls what the window shows of the menu to the object, by the wheel as a learner does, and clicks it.
    void ClickOn(const GameObject& object) {
        ScrollToSee(object);
        Click(OnScreen(object));
    }

    /// The root of the menu, which scrolls where the window shows only a part of it.
    Kelvo::UIRoot& MenuRoot() const { return *Controller->GetGameObject().GetComponentInParent<Kelvo::UIRoot>(); }

    /// Where a rect of a transform's space lies in the window, in pixels.
    static Kelvo::Rect OnScreenRect(const Kelvo::Transform& transform, const Kelvo::Rect& local) {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        Kelvo::Vector2 low{1e9f, 1e9f};
        Kelvo::Vector2 high{-1e9f, -1e9f};
        for (const Kelvo::Vector2 corner : {local.Min(), local.Max(), Kelvo::Vector2{local.x, local.Max().y},
                                            Kelvo::Vector2{local.Max().x, local.y}}) {
            const Kelvo::Vector3 point =
                camera.WorldToScreenPoint(transform.TransformPoint(Kelvo::Vector3::FromXY(corner)));
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        return Kelvo::Rect::FromMinMax(low, high);
    }

    /// Whether two rects on the screen share more than a pixel's touch.
    static bool Meets(const Kelvo::Rect& a, const Kelvo::Rect& b) {
        return a.x < b.Max().x - 1 && b.x < a.Max().x - 1 && a.y < b.Max().y - 1 && b.y < a.Max().y - 1;
    }

    /// What shows of a rect on the screen whose widget lies in `panel`: where the panel is a list that scrolls, the
    /// part within its window, or nothing where it lies outside.
    std::optional<Kelvo::Rect> ClippedTo(const Kelvo::Rect& rect, Ptr<const Kelvo::UIPanel> panel) const {
        if (!panel || panel->Clipping == Kelvo::PanelClipping::None) {
            return rect;
        }
        const Kelvo::Rect clip = OnScreenRect(panel->GetTransform(), panel->GetClipRect());
        if (!Meets(rect, clip)) {
            return std::nullopt;
        }
        return Kelvo::Rect::FromMinMax({std::max(rect.x, clip.x), std::max(rect.y, clip.y)},
                                       {std::min(rect.Max().x, clip.Max().x), std::min(rect.Max().y, clip.Max().y)});
    }

    /// Where a widget's corners lie in the window, in pixels.
    static Kelvo::Rect OnScreenCorners(const Kelvo::UIWidget& widget) {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        Kelvo::Vector2 low{1e9f, 1e9f};
        Kelvo::Vector2 high{-1e9f, -1e9f};
        for (const Kelvo::Vector3 corner : widget.GetWorldCorners()) {
            const Kelvo::Vector3 point = camera.WorldToScreenPoint(corner);
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        return Kelvo::Rect::FromMinMax(low, high);
    }

    /// Where the pointer rests while the wheel turns: not over a list, which takes the wheel for itself.
    static void RestThePointerForTheWheel() {
        const auto isOverAList = [] {
            const Ptr<GameObject> hovered = Kelvo::UICamera::GetHoveredObject();
            return hovered && hovered->GetComponentInParent<Kelvo::UIDragScrollView>();
        };
        const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
        const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
        for (const Kelvo::Vector2 corner : {Kelvo::Vector2{3, 3}, Kelvo::Vector2{width - 4, 3},
                                            Kelvo::Vector2{3, height - 4}, Kelvo::Vector2{width - 4, height - 4}}) {
            if (!isOverAList()) {
                return;
            }
            Testing::Pointer::MoveTo(corner);
            RunFrames(1);
        }
    }

    /// The notches of the wheel, down and across, that bring a rect of the window's pixels nearer to showing whole:
    /// toward a side that cuts it, or, where a notch cannot bring the whole of it, a side that its middle is too near.
    /// None once it shows.
    Kelvo::Vector2 NotchesToSee(const Kelvo::Rect& rect, bool isOnTheBar = false) const {
        const float notchPixels = MenuRoot().ScrollStep / MenuRoot().GetPixelSizeAdjustment();
        const auto notch = [&](float low, float high, float from, float size) {
            if (high - low > size - from - notchPixels) {
                const float middle = (low + high) / 2;
                const float quarter = (size - from) / 4;
                return middle < from + quarter ? -1.0f : (middle > size - quarter ? 1.0f : 0.0f);
            }
            return low < from ? -1.0f : (high > size ? 1.0f : 0.0f);
        };
        // The download bar, where it shows, hides the foot of the window from all but its own controls.
        const float bar = isOnTheBar ? 0 : MenuRoot().GetFootBand() / MenuRoot().GetPixelSizeAdjustment();
        return {notch(rect.x, rect.Max().x, 0, static_cast<float>(Kelvo::Screen::GetWidth())),
                notch(rect.y, rect.Max().y, bar, static_cast<float>(Kelvo::Screen::GetHeight()))};
    }

    /// Where the window shows only a part of the menu, turns the wheel, down and across, until the whole of the
    /// object's widget shows, or its middle where a notch would take it past the window; fails the test where the
    /// wheel does not bring it.
    void ScrollToSee(const GameObject& object) {
        if (!MenuRoot().IsScrolling()) {
            return;
        }
        // A dialog that has just opened comes into view in its first frame.
        RunFrames(1);
        const Ptr<Kelvo::UIWidget> widget = object.GetComponent<Kelvo::UIWidget>()
                                                ? object.GetComponent<Kelvo::UIWidget>()
                                                : object.GetComponentInChildren<Kelvo::UIWidget>();
        const Ptr<Kelvo::UIPanel> panel = widget->GetGameObject().GetComponentInParent<Kelvo::UIPanel>();
        const bool isOnTheBar = object.GetComponentInParent<Kelvo::UIFooter>() != nullptr;
        for (int turn = 0; turn < 100; ++turn) {
            // Of a list that scrolls, what shows of the widget in its window, or the window.
            const std::optional<Kelvo::Rect> shown = ClippedTo(OnScreenCorners(*widget), panel);
            const Kelvo::Rect rect = shown ? *shown : OnScreenRect(panel->GetTransform(), panel->GetClipRect());
            const Kelvo::Vector2 notches = NotchesToSee(rect, isOnTheBar);
            if (notches == Kelvo::Vector2::Zero) {
                return;
            }
            RestThePointerForTheWheel();
            Kelvo::InputFeed::Scroll(notches);
            RunFrames(1);
        }
        ADD_FAILURE() << "the wheel does not bring " << object.GetName() << " into the window";
    }

    /// Lets every transfer under way end before the next frame, which hears its reply: a frame drawn for nobody
    /// takes no time, so the launcher's seconds would otherwise run ahead of the network. False after a minute.
    static bool AwaitTransfersWithoutFrames() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(20))) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
        }
        return true;
    }

    /// A click where the pointer rests, as a learner who double-clicks, or goes on clicking while waiting, makes.
    static void ClickInPlace() {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(2);
        (void)AwaitTransfersWithoutFrames();
    }

    /// Whether the pointer rests on an object's widget.
    bool IsUnderThePointer(const GameObject& object) const {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        // A card's widget may lie on a child of the object that the catalogue knows it by.
        const Ptr<Kelvo::UIWidget> widget = object.GetComponent<Kelvo::UIWidget>()
                                                ? object.GetComponent<Kelvo::UIWidget>()
                                                : object.GetComponentInChildren<Kelvo::UIWidget>();
        const auto corners = widget->GetWorldCorners();
        const Kelvo::Vector3 low = camera.WorldToScreenPoint(corners[0]);
        const Kelvo::Vector3 high = camera.WorldToScreenPoint(corners[2]);
        const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
        return pointer.x >= std::min(low.x, high.x) && pointer.x <= std::max(low.x, high.x) &&
               pointer.y >= std::min(low.y, high.y) && pointer.y <= std::max(low.y, high.y);
    }

    /// Whether the whole of an object's widget lies on the screen.
    bool IsWhollyOnScreen(const GameObject& object) const {
        const Kelvo::Camera& camera = *Kelvo::FindObjectOfType<Kelvo::Camera>();
        const auto corners = object.GetComponent<Kelvo::UIWidget>()->GetWorldCorners();
        return std::ranges::all_of(corners, [&](Kelvo::Vector3 corner) {
            const Kelvo::Vector3 point = camera.WorldToScreenPoint(corner);
            return point.x >= -0.5f && point.y >= -0.5f && point.x <= Kelvo::Screen::GetWidth() + 0.5f &&
                   point.y <= Kelvo::Screen::GetHeight() + 0.5f;
        });
    }

    /// Where the server answers which regions the learner's account lies in.
    static std::string RegionsPath() {
        return "/api/regions/email/" + Zemra::Zarar::Helpers::Extensions::StringExtensions::GetSha512String(Email) +
               "/";
    }

    /// Signs in, the first time with the whole form, later from the form that an earlier sign-in left: the password
    /// typed again, then LOG IN.
    void SignInOnceMore(bool& isFirst) {
        if (std::exchange(isFirst, false)) {
            SignIn(Password);
            return;
        }
        ClickOn(Controller->signIn->passwordInput->GetGameObject());
        Testing::Pointer::Type(Password);
        ClickOn(Controller->signIn->signInButton->GetGameObject());
    }

    void SignIn(const std::string& password) {
        ClickOn(Controller->signIn->emailInput->GetGameObject());
        Testing::Pointer::Type(Email);
        ClickOn(Controller->signIn->passwordInput->GetGameObject());
        Testing::Pointer::Type(password);
        ClickOn(Controller->signIn->signInButton->GetGameObject());
    }

    /// Signs in and takes the first course, which shows the category page; false when a screen does not come.
    bool OpenCategories() {
        SignIn(Password);
        return TakeTheFirstCourse();
    }

    /// Once the courses come, takes the first one, which shows the category page; false when a screen does not come.
    bool TakeTheFirstCourse() {
        if (!Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); })) {
            return false;
        }
        ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
        if (!Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); })) {
            return false;
        }
        RunFrames(3);
        return true;
    }

    /// From signing in to the simulations of a category; false when a screen does not come.
    bool OpenCategory(std::string_view category) {
        if (!OpenCategories()) {
            return false;
        }
        ClickOn(CardNamed(*Controller->categories, category).GetGameObject());
        RunFrames(3);
        return true;
    }

    /// Signs in and opens the page of the lab "ABC" of the category "Chemistry", which offers its download; false when
    /// a screen does not come.
    bool OpenTheDownloadPage() {
        if (!OpenCategory("Chemistry")) {
            return false;
        }
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        return AwaitMainButton("DOWNLOAD");
    }

    /// Opens the category page's language button and clicks the language in its list; false when it is not listed.
    bool ChooseLanguage(std::string_view language, std::string_view picture = {}) {
        Kelvo::UIPopupList& button = *Controller->categories->languageDropdown;
        ClickOn(button.GetGameObject());
        if (!button.IsOpen()) {
            return false;
        }
        if (!picture.empty()) {
            (void)Testing::CapturePicture(std::string(picture));
        }
        Ptr<Kelvo::UILabel> choice;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            choice = label->GetText() == language && label->GetGameObject().IsActiveInHierarchy() ? label : choice;
        }
        if (!choice) {
            return false;
        }
        ClickOn(choice->GetGameObject());
        return true;
    }

    /// Waits for the warning window; false when it does not come or comes with another title.
    bool AwaitWarning(std::string_view title) {
        return Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }) &&
               Controller->warningWindow->windowLabel->GetText() == title;
    }

    /// Keeps a picture of the warning, answers it with its main button and lets the screen behind it come.
    void AnswerWarning(const std::string& picture) {
        (void)Testing::CapturePicture(picture);
        ClickOn(Controller->warningWindow->mainButton->GetGameObject());
        RunFrames(3);
    }

    std::string MainButtonText() const { return Controller->description->mainBtnText->GetText(); }

    /// Plants a lab whose download completed here, as a version that kept no record of it leaves it: its settings
    /// name its engine document, whose code is the folder's name.
    static void PlantDownloadedLab(const std::filesystem::path& folder) {
        for (const char* file : {"SavedSettings.xml", "Settings.xml"}) {
            File::Write((folder / file).string(),
                        Format(R"(<Settings EngineXML="Engine_{0}_Lab.xml"/>)", folder.filename().string()));
        }
    }

    /// With two labs downloaded here, stops the server and signs in; true once LOGIN ERROR says that it cannot be
    /// reached.
    bool SignInWithoutAServer() {
        Testing::ExpectLogged("ERROR on User's region server query");
        const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
        for (const char* lab : {"abc", "titration"}) {
            PlantDownloadedLab(data / lab);
        }
        Server.Stop();
        SignIn(Password);
        return AwaitWarning("LOGIN ERROR");
    }

    /// Presses PLAY OFFLINE on the sign-in form and tells the names of the labs that its catalogue offers, then goes
    /// back to the form; nothing when the form offers no PLAY OFFLINE.
    std::optional<std::vector<std::string>> LabsOfferedOffline() {
        const Ptr<Kelvo::UIButton> button = Controller->signIn->offlineButton.Get();
        if (!button || !button->GetGameObject().IsActiveInHierarchy()) {
            return std::nullopt;
        }
        ClickOn(button->GetGameObject());
        RunFrames(3);
        std::vector<std::string> names;
        if (!Controller->categories->GetGameObject().IsActiveSelf()) {
            ADD_FAILURE() << "PLAY OFFLINE showed no catalogue";
            return names;
        }
        for (const auto& [name, textures] : DataController::Instance().GetSearchQueryData("")) {
            names.push_back(name);
        }
        ClickOn(Controller->categories->returnButton->GetGameObject());
        RunFrames(3);
        EXPECT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf()) << "BACK from the labs of this computer";
        EXPECT_TRUE(button->GetGameObject().IsActiveSelf()) << "the form no longer offers the labs after BACK";
        return names;
    }

    /// The title of the warning over the menu, or nothing while none shows.
    std::string WarningShown() const {
        return Controller->warningWindow->GetGameObject().IsActiveSelf()
                   ? Controller->warningWindow->windowLabel->GetText()
                   : std::string();
    }

    /// Waits until the request for the details of a lab has ended, answered or failed: the warning that its failure
    /// brings shows by then.
    static bool AwaitDetails() {
        return Testing::AwaitNetwork([] { return !APIHandler::Instance().IsIssuingGetSimulationDetailRequest; });
    }

    /// Presses START, and tells whether the lab begins.
    testing::AssertionResult StartsTheLab() {
        if (MainButtonText() != "START") {
            return testing::AssertionFailure() << "the page offers " << MainButtonText();
        }
        const int scenes = SimulationScenes;
        ClickOn(Controller->description->mainButton->GetGameObject());
        if (RunUntil([&] { return SimulationScenes > scenes; }, 2)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "START began nothing" << (WarningShown().empty() ? "" : " under the warning " + WarningShown());
    }

    /// As the simulation's bootstrapper leaves it for the launcher.
    void LeaveTheLab() {
        Kelvo::GameObject::Create("Reloader").AddComponent<Zemra::Zarar::GameEngineReloader>();
        RunFrames(3);
    }

    bool AwaitMainButton(std::string_view text) {
        return Testing::AwaitNetwork([&] { return MainButtonText() == text; });
    }

    /// From the simulations of a category, opens the page of a lab and presses its DOWNLOAD; presses nothing when the
    /// page offers something else.
    testing::AssertionResult PressDownloadOn(std::string_view lab) {
        ClickOn(CardNamed(*Controller->simulations, lab).GetGameObject());
        if (!AwaitMainButton("DOWNLOAD")) {
            return testing::AssertionFailure() << "the page of " << lab << " offers " << MainButtonText();
        }
        ClickOn(Controller->description->mainButton->GetGameObject());
        return testing::AssertionSuccess();
    }

    /// The same, and waits for the download to end, when the page offers START.
    testing::AssertionResult DownloadOnItsPage(std::string_view lab) {
        if (testing::AssertionResult pressed = PressDownloadOn(lab); !pressed) {
            return pressed;
        }
        if (!AwaitMainButton("START")) {
            return testing::AssertionFailure()
                   << "after its DOWNLOAD the page of " << lab << " offers " << MainButtonText();
        }
        return testing::AssertionSuccess();
    }

    /// What comes of DOWNLOAD pressed on the page of ABC: a refusal, whose warning is answered and which leaves the lab
    /// without a download, or the download, after which the page offers START.
    void ExpectTheDownloadRefusedOrDone(bool isRefused, const std::string& picture) {
        const auto abc = [] { return &DataController::Instance().GetSimulationObject("ABC"); };
        if (isRefused) {
            EXPECT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << WarningShown();
            AnswerWarning(picture);
            EXPECT_FALSE(abc()->HasCompleteDownload());
        } else {
            EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
            EXPECT_TRUE(abc()->HasCompleteDownload());
        }
    }

    /// The files of a lab's folder that a download writes or keeps, as the tests of links plant them where a link
    /// leads.
    static const std::vector<std::string>& LabFiles() {
        static const std::vector<std::string> files = {"SavedSettings.xml", "autosave.xml", "Settings.xml"};
        return files;
    }

    /// Writes each of those files into `folder`, as settings of a lab that is not the one downloaded.
    static void PlantLabFiles(const std::filesystem::path& folder) {
        for (const std::string& file : LabFiles()) {
            File::Write((folder / file).string(), "<Settings/>");
        }
    }

    /// Puts the lab ABC in the catalogue and downloads it from its page, which then offers START.
    testing::AssertionResult DownloadFromItsPage(const Testing::WebApiStandIn::Lab& abc) {
        Api.AddSimulation(abc);
        if (!OpenCategory("Chemistry")) {
            return testing::AssertionFailure() << "the simulations of Chemistry did not come";
        }
        return DownloadOnItsPage("ABC");
    }

    /// The platform holds a save point of this learner's in ABC, made on another device: this one has no autosave.
    void WatchSavesMadeElsewhere() {
        const std::filesystem::path elsewhere = Testing::TempFolder() / "elsewhere";
        std::filesystem::create_directories(elsewhere / "abc");
        File::Write((elsewhere / "abc" / "autosave.xml").string(), "<Engine/>");
        Api.WatchSaves(elsewhere);
    }

    /// The lab with two pictures of the stand-in's for its page, 640 wide.
    static Testing::WebApiStandIn::Lab WithScreenshots(Testing::WebApiStandIn::Lab lab) {
        for (const char* picture : {"titration-bench.png", "titration-welcome.png"}) {
            lab.Screenshots.push_back(
                File::ReadAllBytes(QUINTOR_SOURCE_DIR "/tests/support/standin/pictures/" + std::string(picture)));
        }
        return lab;
    }

    /// Whether a picture shown is one of those screenshots rather than the default thumbnail.
    static bool IsScreenshot(const Ptr<Kelvo::Texture>& shown) {
        return shown && shown != DataController::Instance().defaultThumbnailTexture && shown->GetWidth() == 640;
    }

    /// The learner's address is known in two data regions, both served here.
    void ServeTwoRegions() {
        Server.Serve(
            "/api/regions/email/" + Zemra::Zarar::Helpers::Extensions::StringExtensions::GetSha512String(Email) + "/",
            WriteJson(Json::array(
                {Json{{"name", "eu"}, {"url", Api.BaseUrl()}}, Json{{"name", "us"}, {"url", Api.BaseUrl()}}})));
    }

    ContentItem& CardNamed(const SwipePageView& view, std::string_view label) const {
        for (const Weak<ContentItem>& card : view.ContentItems) {
            if (card && card->Label == label) {
                return *card;
            }
        }
        throw InvalidOperationException(Format("No card is named {0}.", label));
    }

    Testing::LogCapture Log;
    Testing::LoopbackServer Server;
    Testing::WebApiStandIn Api{Server};
    Weak<MenuController> Controller;
    int SimulationScenes = 0;
};

} // namespace

TEST_F(LauncherRoadTest, SignsInDownloadsAndStartsASimulationAndShowsTheSameMenuAfterwards) {
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
    Testing::ExpectLogged(
        "DataDownloader encountered an error while trying to download PlatformException: The archive");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    SignIn("wrong");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->windowLabel->GetText(), "LOGIN ERROR");
    (void)Testing::CapturePicture("road-wrong-password");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    EXPECT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());

    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    (void)Testing::CapturePicture("road-courses");
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    (void)Testing::CapturePicture("road-categories");

    ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
    ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf());
    RunFrames(3);
    (void)Testing::CapturePicture("road-simulations");
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    ASSERT_TRUE(AwaitMainButton("DOWNLOAD"));
    ASSERT_TRUE(Controller->description->pictures[0]->GetMainTexture());
    (void)Testing::CapturePicture("road-description");

    // A download cut half way says so, and can be tried again.
    Server.On("/content/abc/Simulations.obb", {{.Body = std::string(200000, 'x'), .IsCutOff = true}});
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->windowLabel->GetText(), "DOWNLOAD UNSUCCESSFUL");
    EXPECT_EQ(MainButtonText(), "DOWNLOAD");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));

    ClickOn(Controller->description->mainButton->GetGameObject());
    EXPECT_EQ(MainButtonText(), "DOWNLOADING");
    EXPECT_TRUE(Controller->snackbar->canvasGroup->GetGameObject().IsActiveSelf());
    // Another simulation waits for this download.
    Controller->description->backButton->OnClick();
    CardNamed(*Controller->simulations, "DEF").GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
    ASSERT_TRUE(AwaitMainButton("DOWNLOAD"));
    EXPECT_EQ(Controller->snackbar->label->GetText(), "Download complete!");
    Controller->description->backButton->OnClick();
    CardNamed(*Controller->simulations, "ABC").GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    ASSERT_TRUE(AwaitMainButton("START"));
    (void)Testing::CapturePicture("road-downloaded");

    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    EXPECT_EQ(Zemra::Zarar::Components::BootstrapData::GetDefault().EngineXmlName, "Engine_ABC_Lab.xml");
    EXPECT_FALSE(PortixScene::Instance()->IsTurnedOn());

    Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
    RunFrames(3);
    EXPECT_TRUE(PortixScene::Instance()->IsTurnedOn());
    EXPECT_EQ(Kelvo::FindObjectsOfType<PortixScene>().size(), 1);
    EXPECT_TRUE(Controller->description->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(AwaitMainButton("START"));
}

/// After a refused password the learner types the password anew, into an empty field that has the keyboard, and the
/// e-mail address stays. Ctrl+A selects a field's text, also when Ctrl comes up in the frame in which A goes down, as
/// the desktop delivers a quick press.
TEST_F(LauncherRoadTest, ARefusedPasswordIsTypedAnewAndCtrlASelectsAllOfAField) {
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
    SignIn("wrong");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->buttonLabel->GetText(), "TRY AGAIN");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    Kelvo::UIInput& email = *Controller->signIn->emailInput;
    Kelvo::UIInput& password = *Controller->signIn->passwordInput;
    EXPECT_EQ(email.GetValue(), Email);
    EXPECT_EQ(password.GetValue(), "");
    EXPECT_TRUE(password.IsSelected());
    (void)Testing::CapturePicture("road-try-again");

    ClickOn(email.GetGameObject());
    Testing::Pointer::PressKey(Kelvo::KeyCode::End);
    ASSERT_EQ(email.GetSelectionAnchor(), email.GetCursorPosition());
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftControl, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::A, true);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftControl, false);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::A, false);
    RunFrames(3);
    EXPECT_EQ(email.GetSelectionAnchor(), 0);
    EXPECT_EQ(email.GetCursorPosition(), std::string_view(Email).size());
    (void)Testing::CapturePicture("road-select-all");
    Testing::Pointer::Type("teacher@example.org");
    EXPECT_EQ(email.GetValue(), "teacher@example.org");
}

/// A sign-in answered with a page that is not a token, as a proxy or a captive portal sends, or a course that the
/// server refuses to open, tells the learner so and leaves the screen from which to try again.
TEST_F(LauncherRoadTest, AnUnusableSignInOrCourseAnswerIsToldAndCanBeTriedAgain) {
    Testing::ExpectLogged("ParsingError");
    Testing::ExpectLogged("Context activation failed: HTTP/1.1 500 Internal Server Error");
    Testing::ExpectLogged("ParsingError <html>Internal Server Error</html>");
    Server.On("/api/user/login/", {{.Body = "<html>Please sign in to the network</html>"}});
    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->windowLabel->GetText(), "LOGIN ERROR");
    EXPECT_FALSE(Log.Contains(Testing::WebApiStandIn::Token));
    (void)Testing::CapturePicture("road-sign-in-not-a-token");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Controller->signIn->signInButton->IsEnabled());

    Api.AddAccount(Email, Password);
    Server.On("/api/user/me/context/activate/", {{.Status = 500, .Body = "<html>Internal Server Error</html>"}});
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    (void)Testing::CapturePicture("road-course-refused");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->courseWindow->GetGameObject().IsActiveSelf());
    Api.AddAccount(Email, Password);
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
}

/// Going back from the courses to the sign-in form signs the learner out: the next one at the device finds the
/// address but not the password, and signs in with their own.
TEST_F(LauncherRoadTest, BackFromTheCoursesLeavesNoPasswordForTheNextLearner) {
    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->courseWindow->backButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->signIn->emailInput->GetValue(), Email);
    EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
    EXPECT_TRUE(Controller->signIn->passwordInput->IsSelected());
}

/// Every way back to the sign-in form (a refused password, back from the courses, a session that the server ends)
/// leaves each of its empty fields showing what it asks for, also the one that has the keyboard: the learner is never
/// left with an unnamed empty box.
TEST_F(LauncherRoadTest, EveryWayBackToTheFormShowsWhatEachEmptyFieldAsksFor) {
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
    Testing::ExpectLogged("Access token has expired");
    Testing::ExpectLogged("Context activation failed: HTTP/1.1 401 Unauthorized");
    Kelvo::UIInput& email = *Controller->signIn->emailInput;
    Kelvo::UIInput& password = *Controller->signIn->passwordInput;
    const auto expectHints = [&](const char* way) {
        SCOPED_TRACE(way);
        RunFrames(3);
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
        for (Kelvo::UIInput* field : {&email, &password}) {
            SCOPED_TRACE(field->GetPlaceholder());
            if (field->GetValue().empty()) {
                EXPECT_EQ(field->GetLabel()->GetText(), field->GetPlaceholder()) << "selected: " << field->IsSelected();
                EXPECT_GT(field->GetLabel()->GetColor().a, 0.2f);
            }
        }
        // What is typed stands in for the hint at once, and the hint comes back as the field is emptied.
        if (password.IsSelected()) {
            Testing::Pointer::Type("x");
            EXPECT_EQ(password.GetLabel()->GetText(), "\u2022");
            Testing::Pointer::PressKey(Kelvo::KeyCode::Backspace);
            EXPECT_EQ(password.GetLabel()->GetText(), "Password");
        }
    };
    expectHints("at the start");
    ClickOn(email.GetGameObject());
    expectHints("the empty address field chosen");

    SignIn("wrong");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    expectHints("a refused password");

    ClickOn(password.GetGameObject());
    Testing::Pointer::Type(Password);
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->courseWindow->backButton->GetGameObject());
    expectHints("signed out from the courses");
    (void)Testing::CapturePicture("road-signed-out-form");

    ClickOn(password.GetGameObject());
    Testing::Pointer::Type(Password);
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    Server.On("/api/user/me/context/activate/", {{.Status = 401, .Body = R"({"detail": "Access token has expired"})"}});
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    expectHints("a session that ended");
}

/// A course whose opening is answered with a page that is not a token is told as such and chosen anew; the catalogue
/// of the course that did not open does not follow behind the warning.
TEST_F(LauncherRoadTest, ACourseAnsweredWithSomethingThatIsNotATokenIsChosenAnew) {
    Testing::ExpectLogged("ParsingError");
    Api.AddAccount(Email, Password);
    Server.On("/api/user/me/context/activate/", {{.Body = "<html>Please sign in to the network</html>"}});
    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    RunFrames(10);
    EXPECT_FALSE(Controller->categories->GetGameObject().IsActiveSelf());
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    RunFrames(10);
    EXPECT_TRUE(Controller->courseWindow->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Controller->categories->GetGameObject().IsActiveSelf());
    Api.AddAccount(Email, Password);
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
}

/// A list of courses or a catalogue answered with a page that is not a list, as a proxy or a captive portal sends, is
/// told as such and leaves the screen from which to try again: the sign-in form, or the choice of course.
TEST_F(LauncherRoadTest, ACourseListOrCatalogueThatIsNotAListIsToldAndCanBeTriedAgain) {
    constexpr const char* Portal = "<html>Please sign in to the network</html>";
    Testing::ExpectLogged(std::string("ParsingError ") + Portal);
    Server.On("/api/user/me/courses/", {{.Body = Portal}});
    SignIn(Password);
    ASSERT_TRUE(AwaitWarning("LOGIN ERROR"));
    EXPECT_EQ(Controller->warningWindow->warningText->GetText(), "Invalid server response");
    AnswerWarning("road-courses-not-a-list");
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->signIn->signInButton->IsEnabled());
    // A list refused outright leads back the same way, also through the window's other button.
    Testing::ExpectLogged("Courses request failed: HTTP/1.1 500 Internal Server Error");
    Server.On("/api/user/me/courses/", {{.Status = 500, .Body = Portal}});
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->warningWindow->backButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf());
    Server.Serve("/api/user/me/courses/", R"([{"id":"7","name":"Chemistry 101","institution":"Example School"}])");
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));

    Server.On("/api/vr/simulations/", {{.Body = Portal}});
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(AwaitWarning("LOGIN ERROR"));
    EXPECT_EQ(Controller->warningWindow->warningText->GetText(), "Invalid server response");
    AnswerWarning("road-catalogue-not-a-list");
    ASSERT_TRUE(Controller->courseWindow->GetGameObject().IsActiveSelf());
    // The stand-in serves its catalogue again.
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
}

/// A session whose refresh gives no token, whatever the server answers in its place, cannot go on: the learner is told
/// that it cannot be refreshed and signs in again, with the password typed anew.
TEST_F(LauncherRoadTest, ARefreshThatGivesNoTokenLeadsBackToSigningIn) {
    Testing::ExpectLogged("ParsingError");
    Testing::ExpectLogged("Token refresh failed: HTTP/1.1");
    const struct {
        const char* Case;
        Testing::LoopbackServer::Reply Reply;
    } answers[] = {
        {"a page in place of the token", {.Body = "<html>Please sign in to the network</html>"}},
        {"a page in place of the refusal", {.Status = 502, .Body = "<html>Bad gateway</html>"}},
        {"a refusal", {.Status = 400, .Body = R"({"error":"invalid_grant"})"}},
        {"an answer without a token", {.Body = R"({"detail":"ok"})"}},
    };
    ASSERT_TRUE(OpenCategories());
    for (const auto& [what, reply] : answers) {
        SCOPED_TRACE(what);
        Server.On("/auth-server/api/token/", {reply});
        // As a step of the menu refreshes the session.
        DataAndAPI::APIHandler::Instance().IssuePostRefreshTokenRequest();
        ASSERT_TRUE(AwaitWarning("AUTHORIZATION ERROR"));
        EXPECT_EQ(Controller->warningWindow->buttonLabel->GetText(), "BACK TO LOGIN MENU");
        AnswerWarning("road-refresh-gives-no-token");
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
        EXPECT_FALSE(Controller->categories->GetGameObject().IsActiveSelf());
        EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
        EXPECT_FALSE(Log.Contains("Please sign in to the network")) << "a reply in place of tokens is not logged";

        ClickOn(Controller->signIn->passwordInput->GetGameObject());
        Testing::Pointer::Type(Password);
        ClickOn(Controller->signIn->signInButton->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
        ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    }
}

/// A session that the server ends sends the learner back to sign in again, and that too leaves no password behind.
TEST_F(LauncherRoadTest, AnEndedSessionLeavesNoPasswordForTheNextLearner) {
    Testing::ExpectLogged("Access token has expired");
    Testing::ExpectLogged("Context activation failed: HTTP/1.1 401 Unauthorized");
    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    Server.On("/api/user/me/context/activate/", {{.Status = 401, .Body = R"({"detail": "Access token has expired"})"}});
    ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_EQ(Controller->warningWindow->windowLabel->GetText(), "AUTHORIZATION ERROR");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->signIn->emailInput->GetValue(), Email);
    EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
}

/// The category page's language button lists the launcher's languages, and the one that the learner clicks becomes
/// the launcher's language.
TEST_F(LauncherRoadTest, TheCategoryPagesLanguageButtonSwitchesTheLanguage) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategories());
    Kelvo::UIPopupList& button = *Controller->categories->languageDropdown;
    ASSERT_TRUE(ChooseLanguage("Spanish", "road-languages"));
    EXPECT_FALSE(button.IsOpen());
    EXPECT_EQ(button.Caption->GetText(), "Spanish");
    const auto& languages = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    EXPECT_EQ(languages.GetCurrentLanguage(), "Spanish");
    EXPECT_EQ(languages.GetCurrentLanguageCode(), "es_ES");
    EXPECT_EQ(Zemra::Zarar::Helpers::LocalizationHelper::GetDefault()->GetLanguageCode(), "es_ES");
    (void)Testing::CapturePicture("road-spanish");
}

/// The translation service at the stand-in server: it answers each text it is sent that `spanish`, or `portuguese`
/// for Portuguese, knows, and holds its answers to the catalogue's texts while `isCatalogueHeld` and all Spanish
/// answers while `isSpanishHeld`. A menu answer that ends with `strayText`, a text the menu never sends, fails that
/// request after the texts before it are stored.
struct SpanishTranslations {
    std::map<std::string, std::string> spanish;
    std::string strayText;
    bool isCatalogueHeld = false;
    std::map<std::string, std::string> portuguese;
    bool isSpanishHeld = false;

    Testing::LoopbackServer::Reply operator()(const Testing::LoopbackServer::Request& request) const {
        const Json body = ParseJson(request.Body);
        const std::string language = body["target_language"].at(0);
        const std::map<std::string, std::string>& known = language == "pt_BR" ? portuguese : spanish;
        Json translations = Json::array();
        for (const Json& text : body["text"]) {
            if (const auto found = known.find(text.get<std::string>()); found != known.end()) {
                translations.push_back(
                    Json{{"source", found->first}, {"target", found->second}, {"language", language}});
            }
        }
        if (body["slug"] == "CommonStrings" && !strayText.empty()) {
            translations.push_back(Json{{"source", strayText}, {"target", strayText}, {"language", language}});
        }
        return {.Body = Json{{"translations", translations}}.dump(),
                .IsHeld = (isCatalogueHeld && body["slug"] == "Catalog") || (isSpanishHeld && language == "es_ES")};
    }
};

class LauncherLanguageTest : public LauncherRoadTest {
protected:
    /// Signs in to the category page of a catalogue with the lab ABC, with the translation service at `service`.
    void OpenCategoriesTranslatedBy(const SpanishTranslations& service) {
        ServeTranslations(service);
        ASSERT_TRUE(OpenCategories());
        ASSERT_EQ(ChemistryCard(), "CHEMISTRY");
    }

    /// Puts the lab ABC in the catalogue, with the translation service at `service`.
    void ServeTranslations(const SpanishTranslations& service) {
        Quintor::Portix::LauncherSettings::Current().TranslationServiceAPI = Server.UrlOf("/api/v1/translate/");
        Server.Respond("/api/v1/translate/", service);
        Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
        // The program's start registers how texts are fetched; the launcher's scene alone does not.
        namespace Web = Zemra::Zarar::Core::DataLoading::Web;
        Zemra::Zarar::Ministrapper::GetIoCContainer()->RegisterInstanceFor<Web::IHttpRequestBuilder<std::string>>().To(
            Make<Web::UwrTextRequestBuilder>(*Zemra::Zarar::Ministrapper::GetCoroutineManager()));
    }

    static std::string Heading(const SwipePageView& page) {
        return page.GetTransform().Find("Heading")->GetGameObject().GetComponent<Kelvo::UILabel>()->GetText();
    }

    std::string ChemistryCard() const { return CardNamed(*Controller->categories, "Chemistry").itemLabel->GetText(); }

    std::string SearchPrompt() const { return Controller->categories->searchInput->GetPlaceholder(); }

    std::vector<std::string> TranslatedSlugs() const {
        std::vector<std::string> slugs;
        for (const auto& request : Server.RequestsTo("/api/v1/translate/")) {
            const Json body = ParseJson(request.Body);
            EXPECT_EQ(body["target_language"], Json::array({"es_ES"}));
            slugs.push_back(body["slug"]);
        }
        return slugs;
    }
};

/// The catalogue, the search field and the menu's fixed texts come in the language chosen, as the translation service
/// gives them.
TEST_F(LauncherLanguageTest, ChoosingALanguageShowsTheCatalogueInIt) {
    OpenCategoriesTranslatedBy({.spanish = {{"Chemistry", "Quimica"},
                                            {"TYPE TO SEARCH", "ESCRIBA PARA BUSCAR"},
                                            {"CHOOSE A CATEGORY", "ELIJA UNA CATEGORIA"},
                                            {"CHOOSE A SIMULATION", "ELIJA UNA SIMULACION"},
                                            {"BACK", "VOLVER"}}});
    const auto caption = [](const Weak<Kelvo::UIButton>& button) {
        return button->GetComponentInChildren<Kelvo::UILabel>()->GetText();
    };
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA"; })) << ChemistryCard();
    ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
    EXPECT_EQ(SearchPrompt(), "ESCRIBA PARA BUSCAR");
    EXPECT_EQ(Heading(*Controller->categories), "ELIJA UNA CATEGORIA");
    EXPECT_EQ(Heading(*Controller->simulations), "ELIJA UNA SIMULACION");
    EXPECT_EQ(caption(Controller->categories->returnButton), "VOLVER");
    EXPECT_EQ(caption(Controller->description->backButton), "VOLVER");
    EXPECT_THAT(TranslatedSlugs(), testing::ElementsAre("CommonStrings", "Catalog"));
    (void)Testing::CapturePicture("road-spanish-catalogue");
}

/// A language chosen in an earlier run shows in the catalogue and the menu as soon as the catalogue has come.
TEST_F(LauncherLanguageTest, TheLanguageOfAnEarlierRunShowsOnceTheCatalogueHasCome) {
    Kelvo::PlayerPrefs::SetString("LanguageName", "Spanish");
    Kelvo::PlayerPrefs::SetString("LanguageCode", "es_ES");
    ServeTranslations({.spanish = {{"Chemistry", "Quimica"}, {"CHOOSE A CATEGORY", "ELIJA UNA CATEGORIA"}}});
    ASSERT_TRUE(OpenCategories());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA"; })) << ChemistryCard();
    EXPECT_EQ(Heading(*Controller->categories), "ELIJA UNA CATEGORIA");
    EXPECT_THAT(TranslatedSlugs(), testing::ElementsAre("CommonStrings", "Catalog"));
}

/// The locale of a desktop whose texts are in Spanish while its other formats are British, set before the launcher
/// starts and put back after it.
struct SpanishDesktop {
    struct Variable {
        const char* Name;
        std::optional<std::string> Old;
        Variable(const char* name, const char* value) : Name(name) {
            if (const char* old = std::getenv(name)) {
                Old = old;
            }
            value ? setenv(name, value, 1) : unsetenv(name);
        }
        Variable(const Variable&) = delete;
        Variable& operator=(const Variable&) = delete;
        ~Variable() { Old ? setenv(Name, Old->c_str(), 1) : unsetenv(Name); }
    };
    Variable All{"LC_ALL", nullptr};
    Variable Messages{"LC_MESSAGES", "es_ES.UTF-8"};
    Variable Lang{"LANG", "en_GB.UTF-8"};
};

class LauncherDesktopLanguageTest : private SpanishDesktop, public LauncherLanguageTest {};

/// A learner's first run, with no language chosen before, starts in the language of the desktop where the launcher
/// offers it, as the locale's variables give it, the first set of LC_ALL, LC_MESSAGES and LANG: the catalogue comes in
/// it and the language button names it.
TEST_F(LauncherDesktopLanguageTest, AFirstRunStartsInTheLanguageOfTheDesktopWhereItIsOffered) {
    ServeTranslations({.spanish = {{"Chemistry", "Quimica"}, {"CHOOSE A CATEGORY", "ELIJA UNA CATEGORIA"}}});
    ASSERT_TRUE(OpenCategories());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA"; })) << ChemistryCard();
    EXPECT_EQ(Heading(*Controller->categories), "ELIJA UNA CATEGORIA");
    EXPECT_EQ(Controller->categories->languageDropdown->GetValue(), "Spanish");
    EXPECT_EQ(Kelvo::PlayerPrefs::GetString("LanguageCode"), "es_ES");
}

/// A second language chosen while the first one's menu texts are on their way shows in the menu and the catalogue.
TEST_F(LauncherLanguageTest, ALanguageChosenWhileAnotherIsOnItsWayShowsInTheMenuAndTheCatalogue) {
    OpenCategoriesTranslatedBy(
        {.spanish = {{"CHOOSE A CATEGORY", "ELIJA UNA CATEGORIA"}},
         .portuguese = {{"CHOOSE A CATEGORY", "ESCOLHA UMA CATEGORIA"}, {"Chemistry", "Quimica"}},
         .isSpanishHeld = true});
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/api/v1/translate/").size() == 1; }));
    ASSERT_TRUE(ChooseLanguage("Portuguese"));
    RunFrames(3);
    Server.Release();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA"; })) << ChemistryCard();
    EXPECT_EQ(Heading(*Controller->categories), "ESCOLHA UMA CATEGORIA");
}

/// A second language chosen while the first one's catalogue texts are on their way shows in the catalogue.
TEST_F(LauncherLanguageTest, ALanguageChosenWhileTheCatalogueOfAnotherIsOnItsWayShowsInTheCatalogue) {
    OpenCategoriesTranslatedBy(
        {.spanish = {{"Chemistry", "Quimica"}},
         .isCatalogueHeld = true,
         .portuguese = {{"CHOOSE A CATEGORY", "ESCOLHA UMA CATEGORIA"}, {"Chemistry", "Quimica Geral"}}});
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/api/v1/translate/").size() == 2; }));
    ASSERT_TRUE(ChooseLanguage("Portuguese"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Heading(*Controller->categories) == "ESCOLHA UMA CATEGORIA"; }));
    RunFrames(3);
    Server.Release();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA GERAL"; })) << ChemistryCard();
    std::vector<std::string> asked;
    for (const auto& request : Server.RequestsTo("/api/v1/translate/")) {
        const Json body = ParseJson(request.Body);
        asked.push_back(
            Format("{0} {1}", body["slug"].get<std::string>(), body["target_language"].at(0).get<std::string>()));
    }
    EXPECT_THAT(asked, testing::ElementsAre("CommonStrings es_ES", "Catalog es_ES", "CommonStrings pt_BR",
                                            "CommonStrings pt_BR", "Catalog pt_BR"));
}

/// A failed request for the menu's texts completes every pending request; the catalogue's translations, still on their
/// way then, show once they come.
TEST_F(LauncherLanguageTest, TheCatalogueComesInTheLanguageChosenWhenTheMenusTextsFail) {
    OpenCategoriesTranslatedBy({.spanish = {{"Chemistry", "Quimica"}, {"TYPE TO SEARCH", "ESCRIBA PARA BUSCAR"}},
                                .strayText = "Biology",
                                .isCatalogueHeld = true});
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    // The menu's answer stores what it holds before the stray text fails it.
    ASSERT_TRUE(Testing::AwaitNetwork([] {
        return Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize("TYPE TO SEARCH") == "ESCRIBA PARA BUSCAR";
    }));
    RunFrames(5);
    Server.Release();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return ChemistryCard() == "QUIMICA"; })) << ChemistryCard();
    EXPECT_THAT(TranslatedSlugs(), testing::ElementsAre("CommonStrings", "Catalog"));
}

/// A learner who chose a language that the simulation has no translation for is told, on START, that it plays in
/// English: Cancel stays on the page, Confirm starts it.
TEST_F(LauncherRoadTest, StartingASimulationWithoutTheChosenLanguageTellsThatItPlaysInEnglish) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategories());
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(DownloadOnItsPage("ABC"));

    ASSERT_TRUE(Controller->notSupportedLanguage);
    NotSupportedLanguageController& notice = *Controller->notSupportedLanguage;
    const GameObject& window = notice.GetGameObject();
    for (const bool confirms : {false, true}) {
        SCOPED_TRACE(confirms ? "confirm" : "cancel");
        ClickOn(Controller->description->mainButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(window.IsActiveSelf());
        EXPECT_EQ(SimulationScenes, 0);
        EXPECT_THAT(notice.bodyText->GetText(), HasSubstr("Spanish"));
        (void)Testing::CapturePicture("road-not-in-spanish");
        ClickOn((confirms ? notice.confirmButton : notice.backButton)->GetGameObject());
        RunFrames(3);
        EXPECT_FALSE(window.IsActiveSelf());
    }
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    EXPECT_FALSE(
        ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().ShouldShowLanguageNotSupported("ABC"));
}

/// A simulation downloaded while the server was there starts, and resumes from the autosave on the device, when the
/// server has gone, with its screenshots; leaving it says nothing of a download nor of signing in.
TEST_F(LauncherRoadTest, ADownloadedSimulationStartsAndResumesWhenTheServerIsGone) {
    Api.AddSimulation(WithScreenshots(Testing::WebApiStandIn::SmallLab("ABC")));
    const auto showsTheScreenshot = [&] {
        return IsScreenshot(Controller->description->pictures[0]->GetMainTexture());
    };
    Api.WatchSaves(Kelvo::Application::GetPersistentDataPath());
    const auto bootstrap = [] { return Zemra::Zarar::Components::BootstrapData::GetDefault(); };
    // As the simulation's bootstrapper leaves it: the reload destroys every picture on its way to the launcher.
    const auto leaveTheSimulation = [&] {
        Kelvo::GameObject::Create("Reloader").AddComponent<Zemra::Zarar::GameEngineReloader>();
        RunFrames(3);
        EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
        EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
            << Controller->warningWindow->windowLabel->GetText();
    };
    ASSERT_TRUE(OpenTheDownloadPage());
    ASSERT_TRUE(Testing::AwaitNetwork(showsTheScreenshot));
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START"));
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    File::Write(Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml", "<Engine/>");
    leaveTheSimulation();
    ASSERT_TRUE(Testing::AwaitNetwork(
        [&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));

    // The server goes down after the page has learnt of the save point: the learner resumes all the same.
    Server.Stop();
    ClickOn(Controller->description->secondaryButton->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 2; }));
    EXPECT_TRUE(bootstrap().IsResume);

    // Leaving it says nothing of a download nor of signing in, and the page offers START and RESUME.
    leaveTheSimulation();
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(Testing::AwaitNetwork(showsTheScreenshot)) << "the screenshot that came before the server went";
    EXPECT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf());
    (void)Testing::CapturePicture("road-offline");
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
    ClickOn(Controller->description->mainButton->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 3; }));
    EXPECT_EQ(bootstrap().EngineXmlName, "Engine_ABC_Lab.xml");
    EXPECT_FALSE(bootstrap().IsResume);
}

/// A downloaded simulation whose check for new content, or for its save point, gets the server's settings but not
/// the rest of what it asks for plays from its folder as it was, with the settings for playing there: the server's
/// once stayed in their place and sent it to the server for everything.
TEST_F(LauncherRoadTest, ACheckThatFailsHalfWayLeavesTheDownloadedSimulationPlayable) {
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    ASSERT_TRUE(DownloadFromItsPage(abc));
    const std::string folder = Kelvo::Application::GetPersistentDataPath() + "/abc/";
    const std::string playable = File::ReadAllText(folder + "Settings.xml");
    File::Write(folder + "autosave.xml", "<Engine/>");
    Api.WatchSaves(Kelvo::Application::GetPersistentDataPath());
    ClickOn(Controller->description->backButton->GetGameObject());
    Server.On("/content/abc/Engine_ABC_Lab.xml", {{.Status = 500}});

    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Engine_ABC_Lab.xml").empty(); }));
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_EQ(File::ReadAllText(folder + "Settings.xml"), playable) << "after the content check";

    ASSERT_TRUE(Testing::AwaitNetwork(
        [&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));
    const std::size_t asked = Server.RequestsTo("/content/abc/Settings.xml").size();
    ClickOn(Controller->description->secondaryButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    EXPECT_GT(Server.RequestsTo("/content/abc/Settings.xml").size(), asked) << "the save point's settings";
    EXPECT_TRUE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
    // Playing has since set the camera that the desktop uses.
    EXPECT_THAT(File::ReadAllText(folder + "Settings.xml"),
                HasSubstr("SimulationUrlPrefix=\"file://" + Kelvo::Application::GetPersistentDataPath() + "/abc/\""))
        << "after the check of the save point";
}

TEST_F(LauncherRoadTest, ResumeGoesOnFromTheAutosaveOnThisDeviceOrElseStartsAnew) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Api.WatchSaves(Kelvo::Application::GetPersistentDataPath());
    const std::string autosave = Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml";
    ASSERT_TRUE(OpenCategory("Chemistry"));
    const auto openPage = [&] {
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        return Testing::AwaitNetwork([&] { return MainButtonText() == "DOWNLOAD" || MainButtonText() == "START"; });
    };
    ASSERT_TRUE(openPage());
    EXPECT_FALSE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) << "no save point yet";
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START"));

    const auto leaveAndResume = [&](bool hasAutosave) {
        File::Write(autosave, "<Engine/>");
        ClickOn(Controller->description->backButton->GetGameObject());
        EXPECT_TRUE(openPage());
        EXPECT_TRUE(Testing::AwaitNetwork(
            [&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));
        (void)Testing::CapturePicture("road-resume");
        if (!hasAutosave) {
            File::Delete(autosave);
        }
        const int before = SimulationScenes;
        ClickOn(Controller->description->secondaryButton->GetGameObject());
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == before + 1; }));
        EXPECT_EQ(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume, hasAutosave);
        EXPECT_FALSE(PortixScene::Instance()->IsTurnedOn());
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        EXPECT_TRUE(AwaitMainButton("START"));
    };
    leaveAndResume(true);
    leaveAndResume(false);
    const auto settings = Server.RequestsTo("/content/abc/Settings.xml");
    EXPECT_EQ(
        std::ranges::count_if(
            settings, [](const auto& request) { return request.Target.find("resumepoint=1") != std::string::npos; }),
        2);
}

/// START begins the lab anew and leaves the autosave of the run before in place, as it leaves that run's save point on
/// the server: a learner who starts anew and leaves before the new run has saved still finds RESUME, and it goes on
/// from that save, not from nothing. The new run's first save replaces it.
TEST_F(LauncherRoadTest, StartingAnewLeavesTheEarlierRunsAutosaveForResume) {
    Api.WatchSaves(Kelvo::Application::GetPersistentDataPath());
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    const std::string autosave = Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml";
    const std::string earlierRun = R"(<Engine XmlVersion="85" Run="earlier"/>)";
    File::Write(autosave, earlierRun);
    const auto bootstrap = [] { return Zemra::Zarar::Components::BootstrapData::GetDefault(); };
    const auto backToThePage = [&] {
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        return AwaitMainButton("START") && Testing::AwaitNetwork([&] {
                   return Controller->description->secondaryButton->GetGameObject().IsActiveSelf();
               });
    };
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    ASSERT_TRUE(Testing::AwaitNetwork(
        [&] { return Controller->description->secondaryButton->GetGameObject().IsActiveSelf(); }));

    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    EXPECT_FALSE(bootstrap().IsResume);
    EXPECT_EQ(File::ReadAllText(autosave), earlierRun);

    // Left during its first mission, before anything was saved: RESUME goes on from the earlier run's save.
    ASSERT_TRUE(backToThePage());
    ClickOn(Controller->description->secondaryButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 2; }));
    EXPECT_TRUE(bootstrap().IsResume);
    EXPECT_EQ(bootstrap().EngineXmlName, "Engine_ABC_Lab.xml");
    EXPECT_EQ(File::ReadAllText(autosave), earlierRun);
}

/// RESUME clicked before the page has the learner's save points, on a device that holds no autosave, waits for them and
/// then goes on from the last one.
TEST_F(LauncherRoadTest, ResumeClickedBeforeTheSavePointsHaveComeGoesOnOnceTheyCome) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    WatchSavesMadeElsewhere();
    Server.On("/api/simulation/sim-abc/attempt/1/save/",
              {{.Body = R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])", .IsHeld = true}});
    ASSERT_TRUE(OpenTheDownloadPage());
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START"));
    ASSERT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->description->GetCurrentSimulation()->SavePoints.empty());

    ClickOn(Controller->description->secondaryButton->GetGameObject());
    RunFrames(20);
    EXPECT_EQ(SimulationScenes, 0) << "started before the save points came";
    // A second click meanwhile does not start it twice.
    ClickOn(Controller->description->secondaryButton->GetGameObject());
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    RunFrames(20);
    EXPECT_EQ(SimulationScenes, 1);
    EXPECT_FALSE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume) << "no autosave on this device";
    const auto settings = Server.RequestsTo("/content/abc/Settings.xml");
    ASSERT_FALSE(settings.empty());
    EXPECT_THAT(settings.back().Target, HasSubstr("resumepoint=1"));
}

/// What the learner does while RESUME waits for its save point: starts the lab anew, and may come back from it to its
/// page, or downloads another lab.
enum class LeftResume { StartsItAnew, StartsItAnewAndComesBack, DownloadsAnotherLab };

class LauncherLeftResumeTest : public LauncherRoadTest, public testing::WithParamInterface<LeftResume> {};

std::string NameOf(const testing::TestParamInfo<LeftResume>& road) {
    constexpr const char* names[] = {"StartsItAnew", "StartsItAnewAndComesBack", "DownloadsAnotherLab"};
    return names[static_cast<int>(road.param)];
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, LauncherLeftResumeTest,
                         testing::Values(LeftResume::StartsItAnew, LeftResume::StartsItAnewAndComesBack,
                                         LeftResume::DownloadsAnotherLab),
                         NameOf);

/// A RESUME whose save point is slow to come starts nothing once the learner has gone on: started the lab anew with
/// START, or left for another lab and downloaded it. It once started the lab all the same when the save point came,
/// over the lab that played or while the other download ran, which nobody then told of its end, and it started the
/// lab again for a learner back on its page from playing it.
TEST_P(LauncherLeftResumeTest, AResumeThatTheLearnerHasLeftStartsNothingWhenItsSavePointComes) {
    const bool startsAnew = GetParam() != LeftResume::DownloadsAnotherLab;
    const bool comesBack = GetParam() == LeftResume::StartsItAnewAndComesBack;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    Api.WatchSaves(Kelvo::Application::GetPersistentDataPath());
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    File::Write(Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml", "<Engine/>");
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return !APIHandler::Instance().IsIssuingGetSavePointsRequest &&
               !Controller->description->GetCurrentSimulation()->SavePoints.empty();
    }));
    Server.On("/content/abc/Settings.xml",
              {{.Body = Api.SettingsOf(Testing::WebApiStandIn::SmallLab("ABC")), .IsHeld = true}});
    const std::size_t asked = Server.RequestsTo("/content/abc/Settings.xml").size();
    ClickOn(Controller->description->secondaryButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/content/abc/Settings.xml").size() > asked; }));

    if (startsAnew) {
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
        if (comesBack) {
            Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
            ASSERT_TRUE(
                Testing::AwaitNetwork([&] { return Controller->GetStage() == MenuController::Stage::Browsing; }));
            RunFrames(3);
            ASSERT_EQ(Controller->description->GetCurrentSimulation()->name, "ABC");
        }
    } else {
        ClickOn(Controller->description->backButton->GetGameObject());
        ASSERT_TRUE(PressDownloadOn("DEF"));
        ASSERT_EQ(MainButtonText(), "DOWNLOADING");
        ASSERT_EQ(SimulationScenes, 0);
    }
    const int started = SimulationScenes;
    Server.Release();
    EXPECT_FALSE(Testing::AwaitNetwork([&] { return SimulationScenes > started; }))
        << "the lab left behind started when its save point came";
    if (startsAnew && !comesBack) {
        EXPECT_FALSE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
    } else {
        EXPECT_EQ(Controller->GetStage(), MenuController::Stage::Browsing);
        EXPECT_EQ(Controller->description->GetCurrentSimulation()->name, comesBack ? "ABC" : "DEF");
    }
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
}

/// A page that waits for the learner's save points before it offers START goes on when they do not come, where a
/// refused list once held it on RETRIEVING DATA... for good.
TEST_F(LauncherRoadTest, APageWhoseSavePointsDoNotComeStillOffersStart) {
    Testing::ExpectLogged("Save points request failed: HTTP/1.1 502 Bad Gateway");
    Testing::ExpectLogged("ParsingError <html>Bad gateway</html>");
    WatchSavesMadeElsewhere();
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    Server.On("/api/simulation/sim-abc/attempt/1/save/",
              {{.Status = 502, .Body = "<html>Bad gateway</html>", .IsHeld = true}});
    const std::size_t checks = Server.RequestsTo("/content/abc/Settings.xml").size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/content/abc/Settings.xml").size() > checks; }));
    RunFrames(20);
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "the page waits for the save points";

    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->warningWindow->GetGameObject().IsActiveSelf(); }));
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
}

/// RESUME, shown because the learner's attempt has a save point, starts the simulation anew on a device without an
/// autosave when the list of save points comes empty or unreadable, as it does for a save point without an autosave;
/// the click once did nothing at all.
TEST_F(LauncherRoadTest, ResumeWithoutASavePointInTheListOrAnAutosaveStartsAnew) {
    Testing::ExpectLogged("ParsingError <html>Portal</html>");
    WatchSavesMadeElsewhere();
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    for (const std::string list : {"[]", "<html>Portal</html>"}) {
        SCOPED_TRACE(list);
        Server.Serve("/api/simulation/sim-abc/attempt/1/save/", list);
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !APIHandler::Instance().IsIssuingGetSavePointsRequest; }));
        ASSERT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf());
        ASSERT_TRUE(Controller->description->GetCurrentSimulation()->SavePoints.empty());

        const int before = SimulationScenes;
        ClickOn(Controller->description->secondaryButton->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == before + 1; }));
        EXPECT_FALSE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
        EXPECT_EQ(Zemra::Zarar::Components::BootstrapData::GetDefault().EngineXmlName, "Engine_ABC_Lab.xml");
        Kelvo::SceneManager::LoadSceneAsync("PortixZurozu");
        RunFrames(3);
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    }
}

/// Whether the learner's save points come before the other simulation's download ends, or after.
class LauncherWaitingPageTest : public LauncherRoadTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherWaitingPageTest, testing::Bool(), [](const auto& order) {
    return std::string(order.param ? "SavePointsFirst" : "OtherDownloadFirst");
});

/// A page opened while another simulation downloads, whose content check answers while the learner's save points are
/// still on their way, offers START once the other download has ended and the save points have come, in either
/// order; it once showed OTHER DOWNLOAD IN PROGRESS again, with its button dead, until it was opened anew.
TEST_P(LauncherWaitingPageTest, APageThatWaitedForAnotherDownloadAndItsSavePointsOffersStartOnceBothHaveEnded) {
    const bool doSavePointsComeFirst = GetParam();
    // The other simulation's archives take some seconds to come, long enough for this page's check to answer.
    Api.ContentBytesPerSecond = 60;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("XYZ"));
    Api.ContentBytesPerSecond = 0;
    WatchSavesMadeElsewhere();
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    const auto isOtherDownloading = [] { return DataController::Instance().SimObjectBeingDownloaded.Get() != nullptr; };

    ClickOn(Controller->description->backButton->GetGameObject());
    ASSERT_TRUE(PressDownloadOn("XYZ"));
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << MainButtonText();
    ClickOn(Controller->description->backButton->GetGameObject());

    Server.On("/api/simulation/sim-abc/attempt/1/save/",
              {{.Body = R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])", .IsHeld = true}});
    const std::size_t checks = Server.RequestsTo("/content/abc/Settings.xml").size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return Server.RequestsTo("/content/abc/Settings.xml").size() > checks &&
               Controller->description->GetCheckResult().IsDoneChecking;
    }));
    ASSERT_TRUE(isOtherDownloading()) << "the other download ended before the check answered";
    ASSERT_TRUE(APIHandler::Instance().IsIssuingGetSavePointsRequest);
    EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");

    if (doSavePointsComeFirst) {
        Server.Release();
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !APIHandler::Instance().IsIssuingGetSavePointsRequest; }));
        RunFrames(5);
        ASSERT_TRUE(isOtherDownloading()) << "the other download ended before the save points came";
        EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !isOtherDownloading(); }));
    } else {
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !isOtherDownloading(); }));
        RunFrames(5);
        EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "the page waits for the save points";
        Server.Release();
    }
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Controller->description->GetCurrentSimulation()->SavePoints.empty());
    (void)Testing::CapturePicture(doSavePointsComeFirst ? "road-savepoints-first" : "road-download-first");
}

/// Whether the lab was downloaded before, whether its page's content check answers before the other download ends,
/// and whether that download fails, its connection lost halfway through its archive, rather than coming whole.
class LauncherHeldCheckTest : public LauncherRoadTest,
                              public testing::WithParamInterface<std::tuple<bool, bool, bool>> {};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherHeldCheckTest,
                         testing::Combine(testing::Bool(), testing::Bool(), testing::Bool()), [](const auto& variant) {
                             return std::string(std::get<0>(variant.param) ? "Downloaded" : "New") +
                                    (std::get<1>(variant.param) ? "CheckFirst" : "OtherDownloadFirst") +
                                    (std::get<2>(variant.param) ? "AndFailing" : "");
                         });

/// A page opened while another simulation downloads offers what its content check found once both the check and the
/// other download have ended, in either order, and whether that download came whole or failed: START for a lab
/// downloaded before, DOWNLOAD for one that is not. A check that answered after the other download ended once left the
/// page on OTHER DOWNLOAD IN PROGRESS, its button dead, until it was opened anew.
TEST_P(LauncherHeldCheckTest, APageBehindAnotherDownloadOffersWhatItsCheckFoundInEitherOrder) {
    const auto [isDownloaded, doesCheckAnswerFirst, doesOtherFail] = GetParam();
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    // The other simulation's archives take some seconds to come, long enough for either order.
    Api.ContentBytesPerSecond = 60;
    const Testing::WebApiStandIn::Lab xyz = Testing::WebApiStandIn::SmallLab("XYZ");
    Api.AddSimulation(xyz);
    Api.ContentBytesPerSecond = 0;
    if (doesOtherFail) {
        Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
        Server.On("/content/xyz/Simulations.obb",
                  {{.Body = Api.ContentArchiveOf(xyz), .IsCutOff = true, .BytesPerSecond = 60}});
    }
    if (isDownloaded) {
        ASSERT_TRUE(DownloadFromItsPage(abc));
        ClickOn(Controller->description->backButton->GetGameObject());
    } else {
        Api.AddSimulation(abc);
        ASSERT_TRUE(OpenCategory("Chemistry"));
    }
    const auto isOtherDownloading = [] { return DataController::Instance().SimObjectBeingDownloaded.Get() != nullptr; };
    ASSERT_TRUE(PressDownloadOn("XYZ"));
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << MainButtonText();
    ClickOn(Controller->description->backButton->GetGameObject());

    Server.On("/content/abc/Settings.xml", {{.Body = Api.SettingsOf(abc), .IsHeld = true}});
    const std::size_t checks = Server.RequestsTo("/content/abc/Settings.xml").size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/content/abc/Settings.xml").size() > checks; }));
    EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
    if (doesCheckAnswerFirst) {
        Server.Release();
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->description->GetCheckResult().IsDoneChecking; }));
        ASSERT_TRUE(isOtherDownloading()) << "the other download ended before the check answered";
        EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !isOtherDownloading(); }));
    } else {
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !isOtherDownloading(); }));
        RunFrames(5);
        ASSERT_FALSE(Controller->description->GetCheckResult().IsDoneChecking) << "the check answered first";
        EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "the page goes on waiting for its check";
        Server.Release();
    }
    EXPECT_TRUE(AwaitMainButton(isDownloaded ? "START" : "DOWNLOAD")) << MainButtonText();
    EXPECT_TRUE(Controller->description->mainButton->IsEnabled()) << "its button takes clicks";
    if (doesOtherFail) {
        // The learner is told over the page they are on, and GO TO SIMULATION leads to the page of the lab whose
        // download failed, which offers it again.
        ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << WarningShown();
        AnswerWarning("road-held-check-other-failed");
        EXPECT_EQ(WarningShown(), "");
        EXPECT_EQ(Controller->description->GetCurrentSimulation()->name, "XYZ");
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
        EXPECT_TRUE(Controller->description->mainButton->IsEnabled()) << "its button takes clicks";
    }
}

/// What a page opened behind another download waits for: its own content check, the end of the other download and
/// the learner's save points.
enum class PageWait { Check, OtherEnds, SavePoints };

/// One order of those three, and whether the other download comes whole or fails.
struct PageWaitOrder {
    std::array<PageWait, 3> Order;
    bool DoesOtherFail;
};

std::string NameOf(const testing::TestParamInfo<PageWaitOrder>& order) {
    std::string name;
    for (const PageWait wait : order.param.Order) {
        name += wait == PageWait::Check ? "Check" : wait == PageWait::OtherEnds ? "OtherEnds" : "SavePoints";
    }
    return name + (order.param.DoesOtherFail ? "OtherFailing" : "");
}

class LauncherPageWaitOrderTest : public LauncherRoadTest, public testing::WithParamInterface<PageWaitOrder> {};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherPageWaitOrderTest, testing::ValuesIn([] {
                             std::vector<PageWaitOrder> all;
                             for (const bool doesOtherFail : {false, true}) {
                                 std::array<PageWait, 3> order{PageWait::Check, PageWait::OtherEnds,
                                                               PageWait::SavePoints};
                                 do {
                                     all.push_back({order, doesOtherFail});
                                 } while (std::ranges::next_permutation(order).found);
                             }
                             return all;
                         }()),
                         [](const auto& order) { return NameOf(order); });

/// A downloaded lab's page opened while another lab downloads waits for its content check, for that download's end
/// and for the learner's save points, which each come when the test lets them, in every order: until the other
/// download ends the page says OTHER DOWNLOAD IN PROGRESS, its button off; then RETRIEVING DATA... until the other two
/// have come; then START with RESUME, its button on, whether that download came whole or failed.
TEST_P(LauncherPageWaitOrderTest, APageBehindAnotherDownloadOffersStartOnceAllThatItWaitsForHasComeInAnyOrder) {
    const PageWaitOrder& order = GetParam();
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    const Testing::WebApiStandIn::Lab xyz = Testing::WebApiStandIn::SmallLab("XYZ");
    Api.AddSimulation(xyz);
    WatchSavesMadeElsewhere();
    ASSERT_TRUE(DownloadFromItsPage(abc));
    ClickOn(Controller->description->backButton->GetGameObject());

    std::map<PageWait, std::shared_ptr<std::atomic<bool>>> gates;
    for (const PageWait wait : order.Order) {
        gates[wait] = std::make_shared<std::atomic<bool>>(false);
    }
    const OpenAtTheEnd openCheck{gates[PageWait::Check]};
    const OpenAtTheEnd openOther{gates[PageWait::OtherEnds]};
    const OpenAtTheEnd openSavePoints{gates[PageWait::SavePoints]};
    const auto gated = [&](PageWait wait) { return [gate = gates[wait]] { return gate->load(); }; };
    if (order.DoesOtherFail) {
        Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    }
    Server.On(
        "/content/xyz/Simulations.obb",
        {{.Body = Api.ContentArchiveOf(xyz), .IsLet = gated(PageWait::OtherEnds), .IsCutOff = order.DoesOtherFail}});
    const auto isOtherDownloading = [] { return DataController::Instance().SimObjectBeingDownloaded.Get() != nullptr; };
    ASSERT_TRUE(PressDownloadOn("XYZ"));
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << MainButtonText();
    ClickOn(Controller->description->backButton->GetGameObject());

    Server.On("/content/abc/Settings.xml", {{.Body = Api.SettingsOf(abc), .IsLet = gated(PageWait::Check)}});
    Server.On("/api/simulation/sim-abc/attempt/1/save/",
              {{.Body = R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])",
                .IsLet = gated(PageWait::SavePoints)}});
    const std::size_t checks = Server.RequestsTo("/content/abc/Settings.xml").size();
    const std::size_t savePoints = Server.RequestsTo("/api/simulation/sim-abc/attempt/1/save/").size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return Server.RequestsTo("/content/abc/Settings.xml").size() > checks &&
               Server.RequestsTo("/api/simulation/sim-abc/attempt/1/save/").size() > savePoints;
    }));
    EXPECT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
    (void)Testing::CapturePicture("road-page-wait-" + NameOf({order, 0}) + "-0-of-3");

    const std::map<PageWait, std::function<bool()>> hasCome = {
        {PageWait::Check, [&] { return Controller->description->GetCheckResult().IsDoneChecking; }},
        {PageWait::OtherEnds, [&] { return !isOtherDownloading(); }},
        {PageWait::SavePoints, [] { return !APIHandler::Instance().IsIssuingGetSavePointsRequest; }}};
    std::set<PageWait> come;
    for (const PageWait wait : order.Order) {
        *gates[wait] = true;
        ASSERT_TRUE(Testing::AwaitNetwork(hasCome.at(wait))) << static_cast<int>(wait);
        come.insert(wait);
        for (const auto& [other, isThere] : hasCome) {
            ASSERT_EQ(isThere(), come.contains(other)) << static_cast<int>(other) << " came before it was let";
        }
        RunFrames(5);
        const std::string expected = !come.contains(PageWait::OtherEnds) ? "OTHER DOWNLOAD IN PROGRESS"
                                     : come.size() < 3                   ? "RETRIEVING DATA..."
                                                                         : "START";
        EXPECT_EQ(MainButtonText(), expected) << come.size() << " of 3 come";
        EXPECT_EQ(Controller->description->mainButton->IsEnabled(), expected == "START") << come.size() << " of 3";
        (void)Testing::CapturePicture(Format("road-page-wait-{0}-{1}-of-3", NameOf({order, 0}), come.size()));
    }
    EXPECT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) << "RESUME";
    if (order.DoesOtherFail) {
        ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << WarningShown();
        AnswerWarning("road-page-wait-other-failed");
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << "the failed lab's page: " << MainButtonText();
        EXPECT_TRUE(Controller->description->mainButton->IsEnabled());
    }
}

/// A page opened without network retrieves its data ten seconds later, and then on every frame until the network is
/// back; the count of seconds starts again only with a check that reaches the simulation.
TEST_F(LauncherRoadTest, OfflineThePageChecksForContentTenSecondsLaterAndThenOnEveryFrame) {
    Testing::ExpectLogged("Request network error");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    const auto isChecking = [&] { return Controller->description->GetCheckResult().IsCheckingAsset; };

    Kelvo::Application::SetInternetReachable(false);
    CardNamed(*Controller->simulations, "ABC").GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    // The page's details are asked for all the same; their reply is heard offline, in the next frame.
    ASSERT_TRUE(AwaitTransfersWithoutFrames());
    RunSeconds(5);
    Kelvo::Application::SetInternetReachable(true);
    RunSeconds(4.8);
    EXPECT_FALSE(isChecking());
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    // The check starts at ten seconds; its reply may come back within the frames that follow, so it is watched
    // frame by frame rather than looked at once.
    EXPECT_TRUE(RunUntil(isChecking, 0.4));
    ASSERT_TRUE(AwaitMainButton("DOWNLOAD"));

    // Past the ten seconds, the first frame with network checks.
    Controller->description->backButton->OnClick();
    Kelvo::Application::SetInternetReachable(false);
    CardNamed(*Controller->simulations, "ABC").GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    ASSERT_TRUE(AwaitTransfersWithoutFrames());
    RunSeconds(12);
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    Kelvo::Application::SetInternetReachable(true);
    RunFrames(1);
    EXPECT_TRUE(isChecking());
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD"));
}

/// A lab downloaded before plays from the device when the check for new content cannot reach the server: on a machine
/// without network, where the page once stayed on RETRIEVING DATA... for good, and behind a server that takes the
/// connection and never answers, which the page once waited an hour for.
TEST_F(LauncherRoadTest, ADownloadedLabPlaysWithoutNetworkAndBehindAServerThatNeverAnswers) {
    Testing::ExpectLogged("Could not check");
    Testing::ExpectLogged("Request network error");
    const Testing::ShortStallLimit shortStallLimit;
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    // Offline, the launcher tells of the lost connection when it comes back from the lab, so that case comes last.
    const struct {
        const char* Network;
        std::function<void()> Cause;
        /// What the failure of the lab's details tells.
        const char* Warning;
    } networks[] = {
        {"a server that never answers",
         [&] { Server.On("/content/abc/Settings.xml", {{.Body = "never", .IsHeld = true}}); }, ""},
        {"no network", [] { Kelvo::Application::SetInternetReachable(false); }, "CONNECTION LOST"},
    };
    for (const auto& [network, cause, warning] : networks) {
        ClickOn(Controller->description->backButton->GetGameObject());
        ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf()) << network;
        cause();
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        EXPECT_TRUE(AwaitMainButton("START")) << network << ": " << MainButtonText();
        // START is pressed once the details have failed, as it comes to a learner who reads the page first; the other
        // orders are those of the offline start's own tests.
        ASSERT_TRUE(AwaitDetails()) << network;
        ASSERT_EQ(WarningShown(), warning) << network;
        if (!WarningShown().empty()) {
            ClickOn(Controller->warningWindow->mainButton->GetGameObject());
            ASSERT_TRUE(AwaitDetails()) << network;
            EXPECT_EQ(WarningShown(), "") << network << ": after TRY AGAIN";
        }
        EXPECT_TRUE(StartsTheLab()) << network;
        LeaveTheLab();
        ASSERT_TRUE(AwaitMainButton("START")) << network << ": " << MainButtonText();
    }
}

/// What the server does with the two requests that a downloaded lab's page makes before it offers START, its details
/// and then its check for new content: takes the connection and answers nothing, or answers as it does.
struct SilentServer {
    const char* Name;
    bool IsSilentToTheDetails;
    bool IsSilentToTheContent;
};

class LauncherSilentServerTest : public LauncherRoadTest, public testing::WithParamInterface<SilentServer> {};

INSTANTIATE_TEST_SUITE_P(Servers, LauncherSilentServerTest,
                         testing::Values(SilentServer{"SilentToBoth", true, true},
                                         SilentServer{"SilentToTheDetails", true, false},
                                         SilentServer{"SilentToTheContent", false, true}),
                         [](const auto& server) { return std::string(server.param.Name); });

/// A lab downloaded here offers START behind a server that takes connections and answers nothing within one limit on
/// a silent transfer, as it opens and again on the way back from the lab: its page waited for its details to be given
/// up on, and then for its check for new content, asked of the same silent server, to be given up on too, so that the
/// learner looked at RETRIEVING DATA... for two limits, four minutes. What is counted is the transfers that the page
/// waits for in turn on the silent server, each for the whole limit: the launcher's own clock, which the check's
/// limit is measured on, runs ahead of the network in these frames drawn for nobody.
TEST_P(LauncherSilentServerTest, ADownloadedLabsPageBehindAServerThatAnswersNothingWaitsOneSilentLimitNotTwo) {
    const SilentServer& server = GetParam();
    const Testing::ShortStallLimit stallLimit;
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    ASSERT_TRUE(DownloadFromItsPage(abc));
    ClickOn(Controller->description->backButton->GetGameObject());
    std::vector<std::string> silentPaths;
    if (server.IsSilentToTheDetails) {
        silentPaths.push_back("/api/vr/simulations/" + abc.Id + "/");
    }
    if (server.IsSilentToTheContent) {
        silentPaths.push_back("/content/abc/Settings.xml");
    }
    for (const std::string& path : silentPaths) {
        Server.On(path, {{.Body = "never", .IsHeld = true}});
    }
    const auto silentTransfers = [&] {
        std::size_t count = 0;
        for (const std::string& path : silentPaths) {
            count += Server.RequestsTo(path).size();
        }
        return count;
    };

    for (const char* opening : {"as it opens", "on the way back from the lab"}) {
        const std::size_t before = silentTransfers();
        if (opening == std::string_view("as it opens")) {
            ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        } else {
            LeaveTheLab();
        }
        ASSERT_TRUE(AwaitMainButton("START")) << opening << ": " << MainButtonText();
        EXPECT_EQ(silentTransfers() - before, 1U) << opening << ": transfers given up on as silent before START";
        EXPECT_EQ(WarningShown(), "") << opening;
        ASSERT_TRUE(StartsTheLab()) << opening;
    }
}

/// Offline, TRY AGAIN on the warning of the lost connection leads back to the screen it covered, the sign-in form or
/// the choice of course, where it once sent the same request, which failed the same way and raised the warning again
/// for good; once the network is back it sends the request again.
TEST_F(LauncherRoadTest, OfflineTryAgainLeadsBackToTheScreenItCoveredAndSendsAgainOnceTheNetworkIsBack) {
    Testing::ExpectLogged("Request network error");
    const auto isCourseShown = [&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); };
    const struct {
        const char* Screen;
        std::function<void()> Send;
        std::function<void()> SendAgain;
        std::string Path;
        /// The requests whose replies find the connection lost: a course's activation asks for the catalogue too.
        std::size_t Failures;
        std::function<bool()> IsShown;
        std::function<bool()> IsNextShown;
    } screens[] = {
        {"sign-in", [&] { SignIn(Password); }, [&] { ClickOn(Controller->signIn->signInButton->GetGameObject()); },
         "/api/user/login/", 1,
         [&] {
             return Controller->signIn->GetGameObject().IsActiveSelf() && Controller->signIn->signInButton->IsEnabled();
         },
         isCourseShown},
        {"course", [&] { ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject()); },
         [&] { ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject()); }, "/api/user/me/context/activate/",
         2, isCourseShown, [&] { return Controller->categories->GetGameObject().IsActiveSelf(); }},
    };
    const auto awaitFailures = [&](std::size_t count) {
        return Testing::AwaitNetwork([&] {
            return std::ranges::count_if(Log.Errors(), [](const std::string& message) {
                       return message.find("Request network error") != std::string::npos;
                   }) == static_cast<std::ptrdiff_t>(count);
        });
    };
    for (const auto& [screen, send, sendAgain, path, failures, isShown, isNextShown] : screens) {
        Kelvo::Application::SetInternetReachable(false);
        Log.Clear();
        send();
        ASSERT_TRUE(awaitFailures(failures)) << screen;
        ASSERT_EQ(WarningShown(), "CONNECTION LOST") << screen;
        const std::size_t sent = Server.RequestsTo(path).size();
        AnswerWarning(std::string("offline-") + screen);
        RunFrames(30);
        EXPECT_EQ(WarningShown(), "") << screen;
        EXPECT_TRUE(isShown()) << screen;
        EXPECT_EQ(Server.RequestsTo(path).size(), sent) << screen << ": sent again while offline";

        // Sent again from that screen, the request fails again; with the network back, TRY AGAIN sends it anew.
        Log.Clear();
        sendAgain();
        ASSERT_TRUE(awaitFailures(failures)) << screen;
        ASSERT_EQ(WarningShown(), "CONNECTION LOST") << screen;
        Kelvo::Application::SetInternetReachable(true);
        AnswerWarning(std::string("online-") + screen);
        EXPECT_TRUE(Testing::AwaitNetwork(isNextShown)) << screen << ": " << WarningShown();
        EXPECT_EQ(Server.RequestsTo(path).size(), sent + 2) << screen;
        EXPECT_EQ(WarningShown(), "") << screen;
    }
}

/// Offline, the way back from the categories to the courses finds the connection lost; TRY AGAIN leads back to the
/// categories it left, whose downloaded lab still starts, where it once led to the sign-in form, which offline could
/// never be passed again, so that the lab on this device was out of reach for the rest of the run.
TEST_F(LauncherRoadTest, OfflineTryAgainOnTheWayBackToTheCoursesLeadsBackToTheCatalogue) {
    Testing::ExpectLogged("Request network error");
    const Testing::ShortStallLimit shortStallLimit;
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(Controller->simulations->returnButton->GetGameObject());
    ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
    Kelvo::Application::SetInternetReachable(false);
    const std::size_t asked = Server.RequestsTo("/api/user/me/courses/").size();
    ClickOn(Controller->categories->returnButton->GetGameObject());
    ASSERT_TRUE(AwaitWarning("CONNECTION LOST")) << WarningShown();
    ASSERT_EQ(Server.RequestsTo("/api/user/me/courses/").size(), asked + 1);
    AnswerWarning("offline-back-to-courses");
    EXPECT_EQ(WarningShown(), "");
    EXPECT_FALSE(Controller->signIn->GetGameObject().IsActiveSelf()) << "TRY AGAIN signed the learner out";
    ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
    ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
    RunFrames(3);
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitDetails());
    ASSERT_EQ(WarningShown(), "CONNECTION LOST");
    AnswerWarning("offline-back-to-courses-page");
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(StartsTheLab());
}

/// The network drops while the courses that a sign-in asks for are on their way: their reply finds the connection lost,
/// TRY AGAIN offline leads to the sign-in form, ready to be sent, and once the network is back LOG IN reaches the
/// courses.
TEST_F(LauncherRoadTest, TheNetworkLostBetweenTheSignInAndItsCoursesLeadsBackToTheFormReadyToBeSent) {
    Testing::ExpectLogged("Request network error");
    Server.On("/api/user/me/courses/",
              {{.Body = R"([{"id":"7","name":"Chemistry 101","institution":"Example School"}])", .IsHeld = true}});
    SignIn(Password);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/api/user/me/courses/").size() == 1; }));
    Kelvo::Application::SetInternetReachable(false);
    Server.Release();
    ASSERT_TRUE(AwaitWarning("CONNECTION LOST")) << WarningShown();
    AnswerWarning("offline-courses-of-the-sign-in");
    EXPECT_EQ(WarningShown(), "");
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Controller->signIn->signInButton->IsEnabled());
    Kelvo::Application::SetInternetReachable(true);
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }))
        << WarningShown();
}

/// A sign-in, or the courses after it, that cannot reach the server, because the server refuses the connection, drops
/// it, holds its answer past the launcher's limit on a silent transfer, or the network is down, tells the learner so in
/// the words of a lost connection, where it showed the transfer's own text, such as "Couldn't connect to server". TRY
/// AGAIN leads back to the form, ready to be sent, which says why the labs downloaded here play offline and offers
/// exactly those whose downloads completed here: none where there are none, never a folder that a download left
/// half-way. Once the server is back, LOG IN reaches the courses.
TEST_F(LauncherRoadTest, ASignInThatCannotReachTheServerSaysSoAndOffersTheLabsThatPlayWithoutIt) {
    Testing::ExpectLogged("ERROR on User's region server query");
    Testing::ExpectLogged("Courses request failed");
    Testing::ExpectLogged("Request network error");
    const Testing::ShortStallLimit shortStallLimit;
    const std::string regions = RegionsPath();
    const auto serveRegions = [&] { Api.AddAccount(Email, Password); };
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const struct {
        const char* Fault;
        std::function<void()> Cause;
        /// Brings the server back; none for one that never comes back.
        std::function<void()> Mend;
        const char* Title;
        /// The labs whose downloads completed here.
        std::vector<std::string> Downloaded;
    } faults[] = {
        {"a server that drops the connection",
         [&] { Server.On(regions, {{.Body = std::string(100000, ' '), .IsCutOff = true}}); },
         serveRegions,
         "LOGIN ERROR",
         {}},
        {"a server that holds its answer",
         [&] { Server.On(regions, {{.Body = "[]", .IsHeld = true}}); },
         serveRegions,
         "LOGIN ERROR",
         {"abc"}},
        {"no network",
         [] { Kelvo::Application::SetInternetReachable(false); },
         [] { Kelvo::Application::SetInternetReachable(true); },
         "CONNECTION LOST",
         {"abc", "titration"}},
        {"a server that drops the courses after the sign-in",
         [&] { Server.On("/api/user/me/courses/", {{.Body = std::string(100000, ' '), .IsCutOff = true}}); },
         [&] {
             Server.Serve("/api/user/me/courses/",
                          R"([{"id":"7","name":"Chemistry 101","institution":"Example School"}])");
         },
         "CONNECTION LOST",
         {"titration"}},
        {"a server that refuses the connection", [&] { Server.Stop(); }, nullptr, "LOGIN ERROR", {"abc"}},
    };
    (void)Testing::CapturePicture("sign-in-without-a-keyring");
    EXPECT_THAT(Controller->signIn->statusText->GetText(), HasSubstr("This computer has no keyring"));
    bool isFirst = true;
    for (const auto& [fault, cause, mend, title, downloaded] : faults) {
        SCOPED_TRACE(fault);
        for (const char* lab : {"abc", "titration"}) {
            std::filesystem::remove_all(data / lab);
        }
        for (const std::string& lab : downloaded) {
            PlantDownloadedLab(data / lab);
        }
        // A folder that a download left half-way plays nothing.
        File::Write((data / "half" / "TempSettings.xml").string(), "<Settings/>");
        cause();
        SignInOnceMore(isFirst);
        ASSERT_TRUE(AwaitWarning(title)) << WarningShown();
        EXPECT_EQ(Controller->warningWindow->warningText->GetText(),
                  "Please check your internet connection and try again.");
        if (Controller->signIn->GetGameObject().IsActiveSelf()) {
            EXPECT_NE(Controller->signIn->statusText->GetText(), "Signing in...") << "behind the warning of its end";
        }
        AnswerWarning(std::string("sign-in-without-server-") + std::to_string(downloaded.size()) + "-" + title);
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
        EXPECT_TRUE(Controller->signIn->signInButton->IsEnabled());
        const std::string status = Controller->signIn->statusText->GetText();
        (void)Testing::CapturePicture(std::string("sign-in-form-without-server-") + std::to_string(downloaded.size()));
        const std::optional<std::vector<std::string>> offered = LabsOfferedOffline();
        if (downloaded.empty()) {
            EXPECT_FALSE(offered) << "PLAY OFFLINE with no lab downloaded";
            EXPECT_THAT(status, Not(HasSubstr("The server cannot be reached")));
        } else {
            EXPECT_THAT(status, HasSubstr("The server cannot be reached"));
            EXPECT_THAT(status, HasSubstr("no keyring"));
            ASSERT_TRUE(offered) << "no PLAY OFFLINE; the form says: " << status;
            EXPECT_EQ(*offered, downloaded);
        }
        if (!mend) {
            continue;
        }
        mend();
        // PLAY OFFLINE left no password in the form.
        if (offered) {
            EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
            ClickOn(Controller->signIn->passwordInput->GetGameObject());
            Testing::Pointer::Type(Password);
        }
        ClickOn(Controller->signIn->signInButton->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }))
            << WarningShown();
        ClickOn(Controller->courseWindow->backButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
        EXPECT_FALSE(Controller->signIn->offlineButton->GetGameObject().IsActiveSelf()) << "with the server back";
    }
    Server.Release();
}

/// A sign-in that the server answers badly, with an error page, an error cut off, an answer cut off after its headers
/// or one that comes only just before the launcher would give up on it, never shows the learner the transfer's own
/// text: a server that gave no whole answer is the lost connection, one that answered with an error says what the
/// server said or, with nothing to say, its status, and one that answers in time signs in.
TEST_F(LauncherRoadTest, ASignInThatTheServerAnswersBadlyOrLateTellsTheLearnerInTheLaunchersWords) {
    Testing::ExpectLogged("ERROR on User's region server query");
    Testing::ExpectLogged("ParsingError");
    const Testing::ShortStallLimit shortStallLimit;
    const std::string regions = RegionsPath();
    const struct {
        const char* Case;
        Testing::LoopbackServer::Reply Reply;
        /// The warning's title; none for a sign-in that reaches the courses.
        const char* Title;
        /// What the warning says.
        std::string Text = "Please check your internet connection and try again.";
    } answers[] = {
        {"an error page",
         {.Status = 502, .Body = "<html>Bad gateway</html>"},
         "LOGIN ERROR",
         "HTTP/1.1 502 Bad Gateway"},
        {"an error of the server's",
         {.Status = 503, .Body = R"({"detail":"Down for maintenance"})"},
         "LOGIN ERROR",
         "Down for maintenance"},
        {"an error page cut off",
         {.Status = 500, .Body = std::string(100000, ' '), .IsCutOff = true},
         "LOGIN ERROR",
         "HTTP/1.1 500 Internal Server Error"},
        {"an answer cut off after its headers", {.Body = "[]", .IsCutOff = true}, "LOGIN ERROR"},
        {"an answer cut off in its middle", {.Body = std::string(100000, ' '), .IsCutOff = true}, "LOGIN ERROR"},
        // The stand-in's answer, whose first byte comes three quarters of the way to the limit.
        {"an answer silent for most of the limit",
         {.Body = Format(R"(["{0}"])", Server.UrlOf("/")),
          .BytesPerSecond = 1000,
          .Silences = {{.AtByte = 0, .Milliseconds = 1500}}},
         nullptr},
    };
    Api.AddAccount(Email, Password);
    bool isFirst = true;
    for (const auto& [what, reply, title, said] : answers) {
        SCOPED_TRACE(what);
        Server.On(regions, {reply});
        SignInOnceMore(isFirst);
        if (!title) {
            const auto started = std::chrono::steady_clock::now();
            ASSERT_TRUE(Testing::AwaitNetwork([&] {
                return Controller->courseWindow->GetGameObject().IsActiveSelf() ||
                       Controller->warningWindow->GetGameObject().IsActiveSelf();
            }));
            ASSERT_TRUE(Controller->courseWindow->GetGameObject().IsActiveSelf()) << WarningShown();
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500)) << "the silence";
            ClickOn(Controller->courseWindow->backButton->GetGameObject());
            RunFrames(3);
            continue;
        }
        ASSERT_TRUE(AwaitWarning(title)) << WarningShown();
        EXPECT_EQ(Controller->warningWindow->warningText->GetText(), said);
        AnswerWarning(std::string("sign-in-answered-badly-") + what);
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
        EXPECT_TRUE(Controller->signIn->signInButton->IsEnabled());
    }
}

/// The courses, the opening of a course or the catalogue, asked for from a server that drops the connection or holds
/// its answer past the launcher's limit on a silent transfer, tell the learner of the lost connection, where they
/// showed the transfer's own text under the title of a failed sign-in. TRY AGAIN leads back to the screen that the
/// warning covered, since sent again at once the request would only fail the same way, with no other way out of the
/// warning; asked again from there once the server is back, it brings the next screen.
TEST_F(LauncherRoadTest, AMenuRequestThatFindsNoServerTellsOfTheLostConnectionAndLeadsBackToItsScreen) {
    const Testing::ShortStallLimit shortStallLimit;
    const std::string courses = R"([{"id":"7","name":"Chemistry 101","institution":"Example School"}])";
    const auto isFormReady = [&] {
        return Controller->signIn->GetGameObject().IsActiveSelf() && Controller->signIn->signInButton->IsEnabled();
    };
    const auto isCourseShown = [&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); };
    const auto areCategoriesShown = [&] { return Controller->categories->GetGameObject().IsActiveSelf(); };
    const auto logIn = [&] { ClickOn(Controller->signIn->signInButton->GetGameObject()); };
    const auto chooseTheFirstCourse = [&] {
        ASSERT_TRUE(Testing::AwaitNetwork(isCourseShown));
        ClickOn(Controller->courseWindow->buttons.at(0)->GetGameObject());
    };
    const auto leaveTheCategories = [&] { ClickOn(Controller->categories->returnButton->GetGameObject()); };
    const Testing::LoopbackServer::Reply dropped = {.Body = std::string(100000, ' '), .IsCutOff = true};
    const Testing::LoopbackServer::Reply held = {.Body = "{}", .IsHeld = true};
    const struct {
        const char* Request;
        std::string Path;
        /// The error that the failure logs.
        const char* Logged;
        Testing::LoopbackServer::Reply Failure;
        std::function<void()> Ask;
        std::function<bool()> IsCoveredShown;
        std::function<void()> AskAgain;
        std::function<bool()> IsNextShown;
    } requests[] = {
        {"the courses of a sign-in", "/api/user/me/courses/", "Courses request failed: ", dropped,
         [&] { SignIn(Password); }, isFormReady, logIn, isCourseShown},
        {"the opening of a course", "/api/user/me/context/activate/", "Context activation failed: ", held,
         chooseTheFirstCourse, isCourseShown, chooseTheFirstCourse, areCategoriesShown},
        {"the courses on the way back from the catalogue", "/api/user/me/courses/", "Courses request failed: ", dropped,
         leaveTheCategories, areCategoriesShown, leaveTheCategories, isCourseShown},
        {"the catalogue", "/api/vr/simulations/", "ERROR: ", dropped, chooseTheFirstCourse, isCourseShown,
         chooseTheFirstCourse, areCategoriesShown},
    };
    for (const auto& [request, path, logged, failure, ask, isCoveredShown, askAgain, isNextShown] : requests) {
        SCOPED_TRACE(request);
        Testing::ExpectLogged(logged);
        const std::size_t before = Server.RequestsTo(path).size();
        Server.On(path, {failure});
        ask();
        ASSERT_TRUE(AwaitWarning("CONNECTION LOST")) << WarningShown();
        EXPECT_EQ(Controller->warningWindow->warningText->GetText(),
                  "Please check your internet connection and try again.");
        AnswerWarning(std::string("no-server-for-") + request);
        RunFrames(30);
        EXPECT_EQ(WarningShown(), "");
        ASSERT_TRUE(isCoveredShown());
        EXPECT_EQ(Server.RequestsTo(path).size(), before + 1) << "sent again while the server is still gone";
        // The server is back.
        Server.Serve("/api/user/me/courses/", courses);
        Api.AddAccount(Email, Password);
        Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
        askAgain();
        ASSERT_TRUE(Testing::AwaitNetwork(isNextShown)) << WarningShown();
        EXPECT_EQ(WarningShown(), "");
        Testing::VerifyLogged();
    }
    Server.Release();
}

/// The network comes back while the details asked for offline are still on their way: their reply is read as any
/// other, with no warning of a lost connection, and the page offers START. The server here holds its reply and is not
/// silent, so the launcher's own limit on a silent transfer applies: a shorter one, on a busy machine, ran out while
/// the frames before the release were drawn, and the details failed offline: the order of the offline start whose
/// server is silent.
TEST_F(LauncherRoadTest, DetailsAskedForOfflineThatComeOnceTheNetworkIsBackAreReadWithoutAWarning) {
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    Kelvo::Application::SetInternetReachable(false);
    Api.HoldDetails(true);
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    ASSERT_TRUE(APIHandler::Instance().IsIssuingGetSimulationDetailRequest) << "the details came first";
    Kelvo::Application::SetInternetReachable(true);
    Api.HoldDetails(false);
    ASSERT_TRUE(AwaitDetails());
    RunFrames(10);
    EXPECT_EQ(WarningShown(), "");
    EXPECT_EQ(MainButtonText(), "START");
    EXPECT_TRUE(StartsTheLab());
}

/// What keeps a downloaded lab's page from its details, and when the learner presses START.
struct OfflineStart {
    enum class Network { None, RefusingServer, SilentServer, NoneAndSilentServer };
    enum class Order { BeforeTheDetailsEnd, AfterTheDetailsEnd, AfterTryAgain, AfterTryAgainWithTheNetworkBack };

    const char* Name;
    Network Cause;
    Order When;
};

std::ostream& operator<<(std::ostream& out, const OfflineStart& start) {
    return out << start.Name;
}

class LauncherOfflineStartTest : public LauncherRoadTest, public testing::WithParamInterface<OfflineStart> {};

INSTANTIATE_TEST_SUITE_P(
    Orders, LauncherOfflineStartTest,
    testing::Values(
        OfflineStart{"NoNetworkStartBeforeTheDetailsFail", OfflineStart::Network::None,
                     OfflineStart::Order::BeforeTheDetailsEnd},
        OfflineStart{"NoNetworkStartAfterTheDetailsFail", OfflineStart::Network::None,
                     OfflineStart::Order::AfterTheDetailsEnd},
        OfflineStart{"NoNetworkStartAfterTryAgain", OfflineStart::Network::None, OfflineStart::Order::AfterTryAgain},
        OfflineStart{"NoNetworkTryAgainOnceTheNetworkIsBack", OfflineStart::Network::None,
                     OfflineStart::Order::AfterTryAgainWithTheNetworkBack},
        OfflineStart{"ARefusingServer", OfflineStart::Network::RefusingServer, OfflineStart::Order::AfterTheDetailsEnd},
        OfflineStart{"ASilentServer", OfflineStart::Network::SilentServer, OfflineStart::Order::AfterTheDetailsEnd},
        OfflineStart{"NoNetworkAndASilentServerStartBeforeTheDetailsEnd", OfflineStart::Network::NoneAndSilentServer,
                     OfflineStart::Order::BeforeTheDetailsEnd},
        OfflineStart{"NoNetworkAndASilentServerStartAfterTheDetailsFail", OfflineStart::Network::NoneAndSilentServer,
                     OfflineStart::Order::AfterTheDetailsEnd},
        OfflineStart{"NoNetworkAndASilentServerStartAfterTryAgain", OfflineStart::Network::NoneAndSilentServer,
                     OfflineStart::Order::AfterTryAgain}),
    [](const auto& start) { return std::string(start.param.Name); });

/// A lab downloaded before starts from its page whatever keeps the page from the lab's details, and whenever START is
/// pressed: before the details fail, after, after TRY AGAIN on the warning of the lost connection, and again on coming
/// back from the lab. Offline, the warning's TRY AGAIN once sent the same request, which failed the same way and
/// raised the warning again, so that a learner without network never reached START again. Offline, the details that
/// a silent server keeps past the launcher's limit tell of the lost connection as a reply does: on a busy machine a
/// reply held for a few frames comes after that limit, and the page once said nothing then.
TEST_P(LauncherOfflineStartTest, ADownloadedLabStartsWhateverKeepsItsDetailsAndWheneverStartIsPressed) {
    using Network = OfflineStart::Network;
    using Order = OfflineStart::Order;
    const OfflineStart& road = GetParam();
    const bool isOffline = road.Cause == Network::None || road.Cause == Network::NoneAndSilentServer;
    const bool isSilent = road.Cause == Network::SilentServer || road.Cause == Network::NoneAndSilentServer;
    // Without network the connection is lost, whether the server's reply comes or the transfer gives up on it.
    const bool isWarned = isOffline;
    if (isWarned) {
        Testing::ExpectLogged("Request network error");
    }
    // A server that did not answer the details is not asked for the content as well.
    if (!isOffline) {
        Testing::ExpectLogged("Simulation details request found no server");
    }
    if (isOffline && isSilent) {
        Testing::ExpectLogged("Simulation details request failed offline");
    }
    const Testing::ShortStallLimit shortStallLimit;
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    Kelvo::Application::SetInternetReachable(!isOffline);
    if (road.Cause == Network::RefusingServer) {
        Server.Stop();
    }
    if (isSilent) {
        Server.On("/content/abc/Settings.xml", {{.Body = "never", .IsHeld = true}});
    }
    // The details come when the test lets them go, or, from a silent server, never.
    Api.HoldDetails(true);
    const std::size_t asked = Server.RequestsTo("/api/vr/simulations/sim-abc/").size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());

    if (road.When == Order::BeforeTheDetailsEnd) {
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
        ASSERT_TRUE(APIHandler::Instance().IsIssuingGetSimulationDetailRequest) << "the details came first";
        ASSERT_TRUE(StartsTheLab());
        Api.HoldDetails(isSilent);
        // The failure told while the lab plays is told over the page the learner comes back to.
        ASSERT_TRUE(AwaitDetails());
    } else {
        Api.HoldDetails(isSilent);
        ASSERT_TRUE(AwaitDetails());
        ASSERT_EQ(WarningShown(), isWarned ? "CONNECTION LOST" : "") << "over " << MainButtonText();
        if (road.When == Order::AfterTheDetailsEnd && isWarned) {
            EXPECT_FALSE(StartsTheLab()) << "through the warning";
        }
        if (road.When == Order::AfterTryAgainWithTheNetworkBack) {
            Kelvo::Application::SetInternetReachable(true);
        }
        if (isWarned) {
            (void)Testing::CapturePicture(std::string("offline-") + road.Name);
            ClickOn(Controller->warningWindow->mainButton->GetGameObject());
            ASSERT_TRUE(AwaitDetails());
            EXPECT_EQ(WarningShown(), "") << "after TRY AGAIN";
        }
        if (road.When == Order::AfterTryAgainWithTheNetworkBack) {
            EXPECT_EQ(Server.RequestsTo("/api/vr/simulations/sim-abc/").size(), asked + 2) << "TRY AGAIN asks again";
        }
        EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
        ASSERT_TRUE(StartsTheLab());
    }

    // Back from the lab, the page asks for the details again, and the lab starts again the same way.
    LeaveTheLab();
    ASSERT_TRUE(AwaitDetails());
    const bool isStillWarned = isWarned && road.When != Order::AfterTryAgainWithTheNetworkBack;
    ASSERT_EQ(WarningShown(), isStillWarned ? "CONNECTION LOST" : "") << "back from the lab";
    if (isStillWarned) {
        ClickOn(Controller->warningWindow->mainButton->GetGameObject());
        ASSERT_TRUE(AwaitDetails());
        EXPECT_EQ(WarningShown(), "") << "after TRY AGAIN, back from the lab";
    }
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    (void)Testing::CapturePicture(std::string("offline-") + road.Name + "-again");
    EXPECT_TRUE(StartsTheLab()) << "back from the lab";
}

/// A lab not downloaded yet, opened without network, tells of the lost connection; TRY AGAIN leaves its page retrieving
/// its data, with BACK to leave it, and the page offers the download once the network is back.
TEST_F(LauncherRoadTest, ALabNotDownloadedOpenedOfflineWaitsBehindTryAgainForTheNetwork) {
    Testing::ExpectLogged("Request network error");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    Kelvo::Application::SetInternetReachable(false);
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitDetails());
    ASSERT_EQ(WarningShown(), "CONNECTION LOST");
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitDetails());
    RunSeconds(1);
    EXPECT_EQ(WarningShown(), "") << "after TRY AGAIN";
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    EXPECT_TRUE(Controller->description->backButton->IsEnabled());

    Kelvo::Application::SetInternetReachable(true);
    RunSeconds(10);
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
    EXPECT_EQ(WarningShown(), "");
    ClickOn(Controller->description->backButton->GetGameObject());
    EXPECT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf());
}

/// Where the network goes, in the middle of one of the requests of a lab's page, and whether the lab lies on this
/// device.
struct NetworkGone {
    const char* Name;
    /// Beside the lab's folder on the server.
    std::string Request;
    bool IsDownloaded;
};

class LauncherNetworkGoneTest : public LauncherRoadTest, public testing::WithParamInterface<NetworkGone> {};

INSTANTIATE_TEST_SUITE_P(Requests, LauncherNetworkGoneTest, testing::ValuesIn([] {
                             std::vector<NetworkGone> all;
                             for (const bool isDownloaded : {false, true}) {
                                 for (const auto& [name, request] : std::vector<std::pair<const char*, std::string>>{
                                          {"Settings", "Settings.xml"},
                                          {"EngineDocument", "Engine_ABC_Lab.xml"},
                                          {"Manifest", "assets/Android/AssetBundles/Assets.manifest"}}) {
                                     all.push_back({name, request, isDownloaded});
                                 }
                             }
                             return all;
                         }()),
                         [](const auto& gone) {
                             return std::string(gone.param.IsDownloaded ? "Downloaded" : "New") + gone.param.Name;
                         });

/// The network goes while the content check of a lab's page waits for one of its replies, whose connection is then
/// lost. A lab that lies on this device offers START at once and all the while; one that does not retrieves its data
/// while there is no network, and offers DOWNLOAD once the network is back, with its button on; the page never stays
/// on RETRIEVING DATA... once the network has come back.
TEST_P(LauncherNetworkGoneTest, APageWhoseCheckLosesTheNetworkOffersWhatItCanOnceTheNetworkIsBack) {
    const NetworkGone& gone = GetParam();
    Testing::ExpectLogged(gone.IsDownloaded ? "Could not check"
                                            : "DataDownloader encountered an error while checking for a new version");
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    const std::map<std::string, std::string> served = {
        {"Settings.xml", Api.SettingsOf(abc)},
        {"Engine_ABC_Lab.xml", abc.Files.at("Engine_ABC_Lab.xml")},
        {"assets/Android/AssetBundles/Assets.manifest", abc.Files.at("Android/AssetBundles/Assets.manifest")}};
    if (gone.IsDownloaded) {
        ASSERT_TRUE(DownloadFromItsPage(abc));
        ClickOn(Controller->description->backButton->GetGameObject());
    } else {
        Api.AddSimulation(abc);
        ASSERT_TRUE(OpenCategory("Chemistry"));
    }
    const std::string path = "/content/abc/" + gone.Request;
    const std::string& body = served.at(gone.Request);
    const auto isLost = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd openAtTheEnd{isLost};
    Server.On(path, {{.Body = body, .IsLet = [isLost] { return isLost->load(); }, .IsCutOff = true}});
    const std::size_t asked = Server.RequestsTo(path).size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(path).size() > asked; })) << MainButtonText();
    ASSERT_TRUE(AwaitDetails());

    Kelvo::Application::SetInternetReachable(false);
    *isLost = true;
    // The settings are tried three times, each time lost in the same way.
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return Log.Contains(gone.IsDownloaded ? "Could not check" : "OnCheckFailed");
    })) << "the check lost nothing";
    // A lab not on this device asks again ten seconds after its check failed, and from then on in every frame until
    // the network is back.
    RunSeconds(15);
    EXPECT_EQ(WarningShown(), "");
    if (gone.IsDownloaded) {
        EXPECT_TRUE(AwaitMainButton("START")) << "offline: " << MainButtonText();
    } else {
        EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "offline";
    }
    (void)Testing::CapturePicture(std::string("network-gone-") + (gone.IsDownloaded ? "downloaded-" : "new-") +
                                  gone.Name);

    Server.Serve(path, body);
    Kelvo::Application::SetInternetReachable(true);
    // The page asks again in the first frame with network, and its answer comes over the network.
    EXPECT_TRUE(AwaitMainButton(gone.IsDownloaded ? "START" : "DOWNLOAD"))
        << "with the network back: " << MainButtonText() << [&] {
               std::string text;
               for (const std::string& message : Log.Messages()) {
                   text += "\n  " + message.substr(0, 300);
               }
               for (const std::string file :
                    {"Settings.xml", "Engine_ABC_Lab.xml", "assets/Android/AssetBundles/Assets.manifest"}) {
                   for (const auto& request : Server.RequestsTo("/content/abc/" + file)) {
                       text += "\n  asked " + request.Method + " " + request.Target;
                   }
               }
               return text;
           }();
    ASSERT_TRUE(AwaitTransfersWithoutFrames());
    RunFrames(3);
    EXPECT_EQ(MainButtonText(), gone.IsDownloaded ? "START" : "DOWNLOAD");
    EXPECT_TRUE(Controller->description->mainButton->IsEnabled()) << "its button takes clicks";
    EXPECT_EQ(WarningShown(), "");
    if (gone.IsDownloaded) {
        EXPECT_TRUE(StartsTheLab());
    }
}

/// The network goes while a downloaded lab's page, its check answered, waits for the learner's save points, whose
/// connection is then lost: the page offers START under the warning of the lost connection, whose TRY AGAIN, with the
/// network back, brings the save points and RESUME.
TEST_F(LauncherRoadTest, APageWhoseSavePointsLoseTheNetworkOffersStart) {
    Testing::ExpectLogged("Save points request failed offline");
    Testing::ExpectLogged("Request network error");
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    WatchSavesMadeElsewhere();
    ASSERT_TRUE(DownloadFromItsPage(abc));
    ClickOn(Controller->description->backButton->GetGameObject());
    const auto isLost = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd openAtTheEnd{isLost};
    const std::string path = "/api/simulation/sim-abc/attempt/1/save/";
    Server.On(path, {{.Body = R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])",
                      .IsLet = [isLost] { return isLost->load(); },
                      .IsCutOff = true}});
    const std::size_t asked = Server.RequestsTo(path).size();
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return Server.RequestsTo(path).size() > asked && Controller->description->GetCheckResult().IsDoneChecking;
    }));
    RunFrames(5);
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "the page waits for the save points";
    Kelvo::Application::SetInternetReachable(false);
    *isLost = true;
    ASSERT_TRUE(Testing::AwaitNetwork([] { return !APIHandler::Instance().IsIssuingGetSavePointsRequest; }));
    RunFrames(5);
    EXPECT_EQ(MainButtonText(), "START");
    ASSERT_EQ(WarningShown(), "CONNECTION LOST");
    (void)Testing::CapturePicture("road-save-points-lost");

    // TRY AGAIN with the network back asks for the save points again, which come, and RESUME shows beside START.
    Server.Serve(path, R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])");
    Kelvo::Application::SetInternetReachable(true);
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([] { return !APIHandler::Instance().IsIssuingGetSavePointsRequest; }));
    RunFrames(5);
    EXPECT_EQ(WarningShown(), "");
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(Controller->description->mainButton->IsEnabled());
    EXPECT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) << "RESUME";
    EXPECT_FALSE(Controller->description->GetCurrentSimulation()->SavePoints.empty());
    EXPECT_TRUE(StartsTheLab());
}

/// A lab not downloaded yet behind a server that takes the connection and never answers: its check is given up within
/// the launcher's limit on a silent transfer and tried again, and the page offers the download once the server
/// answers, where the page once waited an hour for the first answer.
TEST_F(LauncherRoadTest, ACheckThatTheServerNeverAnswersIsGivenUpAndTriedAgain) {
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version "
                          "LoadRequestExtendedException: Connection Timeout");
    const Testing::ShortStallLimit shortStallLimit;
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    Api.AddSimulation(abc);
    ASSERT_TRUE(OpenCategory("Chemistry"));
    Server.On("/content/abc/Settings.xml", {{.Body = Api.SettingsOf(abc), .IsHeld = true}});
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Settings.xml").empty(); }));
    EXPECT_TRUE(RunUntil([&] { return Log.Contains("OnCheckFailed"); }, 4)) << "the check is given up";
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");
    Server.Serve("/content/abc/Settings.xml", Api.SettingsOf(abc));
    RunSeconds(11);
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
}

/// A content check that fails is tried again ten seconds later, and the page then answers: whether the server fails it
/// after a while, or the disk fails it before anything is asked of the server.
TEST_F(LauncherRoadTest, AFailedContentCheckIsTriedAgain) {
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    Api.AddSimulation(abc);
    const std::string folder = Kelvo::Application::GetPersistentDataPath() + "/abc";
    const struct {
        const char* Failure;
        const char* Logged;
        std::function<void()> Cause;
        std::function<void()> Mend;
    } failures[] = {
        // The download of a file tries three times of its own.
        {"server error", "500 Internal Server Error",
         [&] {
             Server.On("/content/abc/Settings.xml",
                       {{.Status = 500}, {.Status = 500}, {.Status = 500}, {.Body = Api.SettingsOf(abc)}});
         },
         [] {}},
        // A file where the simulation's folder belongs: the settings cannot be written.
        {"disk error", "Could not create",
         [&] {
             std::filesystem::remove_all(folder);
             File::Write(folder, "in the way");
         },
         [&] { std::filesystem::remove(folder); }},
    };
    ASSERT_TRUE(OpenCategory("Chemistry"));
    for (const auto& [failure, logged, cause, mend] : failures) {
        Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version");
        Testing::ExpectLogged(logged);
        cause();
        Log.Clear();
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Log.Contains("OnCheckFailed"); })) << failure;
        EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << failure;
        mend();
        RunSeconds(11);
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << failure << ": " << MainButtonText();
        Testing::VerifyLogged();
        ClickOn(Controller->description->backButton->GetGameObject());
    }
}

/// A simulation for which the server gives no settings document, as it does for a version of the program that the
/// content does not support, cannot be downloaded.
TEST_F(LauncherRoadTest, ASimulationWhoseDetailsGiveNoSettingsDocumentIsNotAvailable) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Server.Serve("/api/vr/simulations/sim-abc/", R"({"id":"sim-abc","name":"ABC","description":"","settings_xml":""})");
    ASSERT_TRUE(OpenCategory("Chemistry"));
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("NOT AVAILABLE"));
    EXPECT_FALSE(Controller->description->mainButton->IsEnabled());
    EXPECT_FALSE(Controller->description->cancelButton->GetGameObject().IsActiveSelf());
    RunSeconds(1);
    EXPECT_EQ(MainButtonText(), "NOT AVAILABLE");
}

/// The catalogue names each simulation's engine document, and its folder on the device follows from that name. A name
/// that gives no folder of its own, such as the shared "Simulations" folder, the data folder's parent or a path,
/// makes the simulation not available: nothing is fetched, and nothing in the data folder is written or deleted.
TEST_F(LauncherRoadTest, ASimulationWhoseEngineDocumentNamesNoFolderOfItsOwnIsNotAvailable) {
    const std::string data = Kelvo::Application::GetPersistentDataPath();
    const auto everything = [&] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            found.insert(entry.path().string());
        }
        return found;
    };
    const std::string codes[] = {"Simulations", "..", "a/b"};
    for (const std::string& code : codes) {
        Api.AddSimulation(Testing::WebApiStandIn::SmallLab(code));
    }
    ASSERT_TRUE(OpenCategory("Chemistry"));
    ASSERT_TRUE(std::filesystem::is_directory(data + "/Simulations/Assets/UwrCache"));
    const std::set<std::string> before = everything();
    for (const std::string& code : codes) {
        Log.Clear();
        ClickOn(CardNamed(*Controller->simulations, code).GetGameObject());
        EXPECT_TRUE(AwaitMainButton("NOT AVAILABLE")) << code << ": " << MainButtonText();
        EXPECT_FALSE(Controller->description->mainButton->IsEnabled()) << code;
        (void)Testing::CapturePicture("road-no-folder-of-its-own");
        RunSeconds(11);
        EXPECT_EQ(MainButtonText(), "NOT AVAILABLE") << code;
        EXPECT_TRUE(Log.Contains("names no simulation folder")) << code;
        ClickOn(Controller->description->backButton->GetGameObject());
    }
    EXPECT_EQ(everything(), before);
    for (const std::string& code : codes) {
        EXPECT_THAT(Server.RequestsTo("/content/" + Text::ToLower(code) + "/Settings.xml"), testing::IsEmpty());
    }
    EXPECT_THAT(Server.RequestsTo("/Settings.xml"), testing::IsEmpty());
}

/// The settings kept from the last complete download are only the baseline of the next check: when they are damaged on
/// the device, or the disk cannot read them, the page offers the download again, where it once waited for ever without
/// a word.
TEST_F(LauncherRoadTest, DamagedSettingsOfTheLastDownloadAreDownloadedAgain) {
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    const std::string saved = Kelvo::Application::GetPersistentDataPath() + "/abc/SavedSettings.xml";
    const std::string whole = File::ReadAllText(saved);
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"cut short", [&] { File::Write(saved, whole.substr(0, whole.size() / 2)); }},
        // A link in its place, here to a file whose reading fails as a failing disk does, is no baseline of the lab's.
        {"unreadable",
         [&] {
             std::filesystem::remove(saved);
             std::filesystem::create_symlink("/proc/self/mem", saved);
         }},
    };
    for (const auto& [damage, cause] : damages) {
        Testing::ExpectLogged("so the simulation counts as not downloaded");
        cause();
        ClickOn(Controller->description->backButton->GetGameObject());
        ASSERT_TRUE(DownloadOnItsPage("ABC")) << damage;
        EXPECT_EQ(File::ReadAllText(saved), whole) << damage;
        Testing::VerifyLogged();
    }
}

/// The learner's autosave lies in the simulation's folder on the device: an update whose download fails, or that the
/// learner cancels, leaves the lab there as it played, with the autosave, and its page offers the update again, where
/// such an update once deleted the lab.
TEST_F(LauncherRoadTest, AnUpdateThatFailsOrIsCancelledKeepsTheLabAndItsAutosave) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    ASSERT_TRUE(DownloadFromItsPage(abc));
    const std::string folder = Kelvo::Application::GetPersistentDataPath() + "/abc/";
    File::Write(folder + "autosave.xml", "<Engine/>");
    const std::string playable = File::ReadAllText(folder + "Settings.xml");
    const std::string baseline = File::ReadAllText(folder + "SavedSettings.xml");

    // The content moves to a new place, whose archive is cut off half way, and then held.
    const std::string moved = Text::Replace(Api.SettingsOf(abc), "content/abc/\" Asset", "content/abc-2/\" Asset");
    ASSERT_NE(moved, Api.SettingsOf(abc));
    Server.Serve("/content/abc/Settings.xml", moved);
    Server.Serve("/content/abc-2/Engine_ABC_Lab.xml", abc.Files.at("Engine_ABC_Lab.xml"));
    Server.On("/content/abc-2/Simulations.obb", {{.Body = std::string(200000, 'x'), .IsCutOff = true},
                                                 {.Body = std::string(200000, 'x'), .IsCutOff = true},
                                                 {.Body = "held", .IsHeld = true}});
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL"));
    AnswerWarning("road-update-failed");
    EXPECT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();

    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << MainButtonText();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/content/abc-2/Simulations.obb").size() >= 3; }));
    ClickOn(Controller->description->cancelButton->GetGameObject());
    EXPECT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
    Server.Release();
    RunFrames(10);
    EXPECT_EQ(MainButtonText(), "UPDATE");
    EXPECT_EQ(File::ReadAllText(folder + "autosave.xml"), "<Engine/>");
    EXPECT_EQ(File::ReadAllText(folder + "Settings.xml"), playable);
    EXPECT_EQ(File::ReadAllText(folder + "SavedSettings.xml"), baseline);
    EXPECT_EQ(File::ReadAllText(folder + "Localizations/readme.txt"), "texts");
}

/// Every file below a folder, by its path there.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).generic_string()] =
                File::ReadAllBytes(entry.path().string());
        }
    }
    return files;
}

/// An update that the platform published after the lab was downloaded, cancelled at each of its steps in turn: while
/// the new settings, engine document, manifest or either archive are held on the server, and at each frame of the
/// unpacking once both archives have come, until a cancel comes too late; and failed, its connection lost halfway
/// through each of those replies. Each time the lab keeps every file it played with, its autosave too, and nothing of
/// the try stays beside it; the update that is let run brings the new version's files and keeps the autosave.
TEST_F(LauncherRoadTest, AnUpdateCancelledAtAnyOfItsStepsKeepsTheLabAsItPlayed) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    for (int part = 0; part < 6; ++part) {
        abc.Files[Format("Localizations/part{0}.txt", part)] = Format("first version, part {0}", part);
    }
    ASSERT_TRUE(DownloadFromItsPage(abc));
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    File::Write((data / "abc" / "autosave.xml").string(), "<Engine/>");
    const std::map<std::string, std::string> played = FilesBelow(data / "abc");
    std::set<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        beside.insert(entry.path().filename().string());
    }

    std::map<std::string, std::string> changes;
    for (int part = 0; part < 6; ++part) {
        changes[Format("Localizations/part{0}.txt", part)] = Format("second version, part {0}", part);
    }
    const Testing::WebApiStandIn::Lab newer = Api.PublishNewVersion(abc.Id, changes);
    const std::string version = "/content/abc/v2/";
    const std::map<std::string, std::string> served = {
        {"/content/abc/Settings.xml", Api.SettingsOf(newer)},
        {version + "Engine_ABC_Lab.xml", newer.Files.at("Engine_ABC_Lab.xml")},
        {version + "assets/Android/AssetBundles/Assets.manifest",
         newer.Files.at("Android/AssetBundles/Assets.manifest")},
        {version + "Simulations.obb", Api.ContentArchiveOf(newer)},
        {version + "assets/Android.obb", Testing::WebApiStandIn::AssetArchiveOf(newer)},
    };
    const auto reopenThePage = [&] {
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    };
    reopenThePage();
    ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();

    const auto expectTheLabAsItPlayed = [&](const std::string& step) {
        EXPECT_TRUE(AwaitMainButton("UPDATE")) << step << ": " << MainButtonText();
        ASSERT_TRUE(AwaitTransfersWithoutFrames()) << step;
        RunFrames(10);
        EXPECT_EQ(FilesBelow(data / "abc"), played) << step;
        std::set<std::string> now;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            now.insert(entry.path().filename().string());
        }
        EXPECT_EQ(now, beside) << step;
    };

    // Held on the server.
    for (const auto& [path, body] : served) {
        const auto gate = std::make_shared<std::atomic<bool>>(false);
        const OpenAtTheEnd openAtTheEnd{gate};
        const std::size_t asked = Server.RequestsTo(path).size();
        Server.On(path, {{.Body = body, .IsLet = [gate] { return gate->load(); }}});
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << path;
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(path).size() > asked; })) << path;
        ClickOn(Controller->description->cancelButton->GetGameObject());
        *gate = true;
        expectTheLabAsItPlayed("held at " + path);
        Server.Serve(path, body);
    }

    // Its connection lost halfway through each reply: the learner is told on the page, which offers the update again.
    for (const auto& [path, body] : served) {
        Server.On(path, {{.Body = body, .IsCutOff = true}});
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << path << ": " << WarningShown();
        AnswerWarning("road-update-cut-off");
        EXPECT_EQ(WarningShown(), "") << path;
        expectTheLabAsItPlayed("cut off at " + path);
        Server.Serve(path, body);
    }

    // At each frame once both archives have come, until the update is whole.
    const auto fetches = [&](const std::string& path) {
        return std::ranges::count(Server.RequestsTo(path), std::string("GET"),
                                  &Testing::LoopbackServer::Request::Method);
    };
    bool isDone = false;
    for (int frames = 0; !isDone && frames < 40; ++frames) {
        const auto assets = fetches(version + "assets/Android.obb");
        const auto content = fetches(version + "Simulations.obb");
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << frames;
        ASSERT_TRUE(Testing::AwaitNetwork([&] {
            return fetches(version + "assets/Android.obb") > assets && fetches(version + "Simulations.obb") > content;
        })) << frames;
        ASSERT_TRUE(AwaitTransfersWithoutFrames()) << frames;
        RunFrames(frames);
        if (MainButtonText() == "DOWNLOADING") {
            ClickOn(Controller->description->cancelButton->GetGameObject());
        }
        // A cancel that comes after the update took its place finds nothing to cancel.
        isDone = MainButtonText() == "START";
        if (!isDone) {
            expectTheLabAsItPlayed(Format("cancelled {0} frames after the archives came", frames));
        }
    }
    ASSERT_TRUE(isDone);
    const std::map<std::string, std::string> updated = FilesBelow(data / "abc");
    for (const auto& [path, text] : changes) {
        EXPECT_EQ(updated.at(path), text) << path;
    }
    EXPECT_EQ(updated.at("autosave.xml"), "<Engine/>");
    EXPECT_THAT(updated.at("SavedSettings.xml"), HasSubstr(Api.VersionUrl(newer)));

    // Cancelled while the next version's archive is held, and started again at once: the reply that the cancelled try
    // still gets goes nowhere near what the second one brings, which comes whole.
    changes["Localizations/readme.txt"] = "third version";
    const Testing::WebApiStandIn::Lab third = Api.PublishNewVersion(abc.Id, changes);
    const std::string archive = "/content/abc/v3/Simulations.obb";
    const auto gate = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd openAtTheEnd{gate};
    Server.On(archive, {{.Body = Api.ContentArchiveOf(third), .IsLet = [gate] { return gate->load(); }}});
    reopenThePage();
    ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
    ClickOn(Controller->description->mainButton->GetGameObject());
    // The first thing asked of the archive, its size, is held.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(archive).size() == 1; }));
    ClickOn(Controller->description->cancelButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo(archive).size() == 2; }));
    *gate = true;
    ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    ASSERT_TRUE(AwaitTransfersWithoutFrames());
    RunFrames(10);
    const std::map<std::string, std::string> again = FilesBelow(data / "abc");
    EXPECT_EQ(again.at("Localizations/readme.txt"), "third version");
    EXPECT_EQ(again.at("autosave.xml"), "<Engine/>");
    EXPECT_THAT(again.at("SavedSettings.xml"), HasSubstr(Api.VersionUrl(third)));
    std::set<std::string> now;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        now.insert(entry.path().filename().string());
    }
    EXPECT_EQ(now, beside);
}

/// An update that ends in the frame whose pointer comes onto CANCEL, where RESUME then stands, or onto DOWNLOADING,
/// which turns into START: the download ends in a fixed step of the frame, which reads the move only after it, while
/// the learner moved to what was shown. The click that follows at once, meant for what was there, resumes and starts
/// nothing, where it once took the learner into the lab in the middle of the menu's work; the page offers both, and a
/// click aimed anew starts the lab.
TEST_F(LauncherRoadTest, AClickMeantForCancelOrDownloadingAsTheUpdateEndsResumesAndStartsNothing) {
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    ASSERT_TRUE(DownloadFromItsPage(abc));
    File::Write(Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml", "<Engine/>");
    const struct {
        const char* Aimed;
        Weak<Kelvo::UIButton> Button;
    } rows[] = {
        {"CANCEL", Controller->description->cancelButton},
        {"DOWNLOADING", Controller->description->mainButton},
    };
    for (const auto& [aimed, button] : rows) {
        SCOPED_TRACE(aimed);
        (void)Api.PublishNewVersion(abc.Id, {{"Localizations/readme.txt", Format("after {0}", aimed)}});
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_EQ(MainButtonText(), "DOWNLOADING");
        // The pointer moves over the button by a pixel in every frame, until the update has ended in one of them.
        const Kelvo::Vector2 middle = OnScreen(button->GetGameObject());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int frame = 0; MainButtonText() == "DOWNLOADING" && std::chrono::steady_clock::now() < deadline; ++frame) {
            Kelvo::InputFeed::MoveMouse(middle + Kelvo::Vector2{static_cast<float>(frame % 2), 0});
            (void)Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5));
            RunFrames(1);
        }
        ASSERT_EQ(MainButtonText(), "START");
        const int scenes = SimulationScenes;
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(3);
        EXPECT_EQ(SimulationScenes, scenes) << "the click meant for " << aimed << " began the lab";
        ASSERT_TRUE(Controller) << "the menu is gone";
        EXPECT_EQ(MainButtonText(), "START");
        EXPECT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) << "no RESUME";
    }
    EXPECT_TRUE(StartsTheLab());
}

/// A download that fails while the learner looks at another lab's page, or at the catalogue, is told as one that
/// fails on its own page is, where the snackbar once only faded away without a word; GO TO SIMULATION then opens
/// the page of the lab that failed, which offers its download again, and closes the other lab's text if it was open.
TEST_F(LauncherRoadTest, ADownloadThatFailsWhileTheLearnerIsElsewhereIsToldAndLeadsToItsPage) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    // The archive is cut off half way, once the learner has gone elsewhere.
    const auto isArchiveCut = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd openAtTheEnd{isArchiveCut};
    Server.Respond("/content/abc/Simulations.obb", [isArchiveCut](const Testing::LoopbackServer::Request&) {
        while (!*isArchiveCut) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Testing::LoopbackServer::Reply{.Body = std::string(200000, 'x'), .IsCutOff = true};
    });
    ASSERT_TRUE(OpenCategory("Chemistry"));
    const auto openDef = [&] {
        ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
        EXPECT_TRUE(AwaitMainButton("OTHER DOWNLOAD IN PROGRESS")) << MainButtonText();
    };
    const std::function<void()> elsewhere[] = {
        openDef,
        [] {},
        // Reading about the other lab: its text gives way to the page of the lab that failed.
        [&] {
            openDef();
            ClickOn(Controller->description->readMoreButton->GetGameObject());
            EXPECT_TRUE(Controller->description->descPopUp->IsOpen());
        },
    };
    for (std::size_t place = 0; place < std::size(elsewhere); ++place) {
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("DOWNLOAD")) << place;
        *isArchiveCut = false;
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_EQ(MainButtonText(), "DOWNLOADING") << place;
        ClickOn(Controller->description->backButton->GetGameObject());
        elsewhere[place]();
        *isArchiveCut = true;
        ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << place;
        EXPECT_NE(Controller->snackbar->GetCurrentDisplayState(), Snackbar::DisplayState::DownloadingVisible) << place;
        AnswerWarning(Format("road-download-failed-elsewhere-{0}", place));
        EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf()) << place;
        ASSERT_TRUE(Controller->description->GetGameObject().IsActiveSelf()) << place;
        EXPECT_EQ(Controller->description->GetCurrentSimulation()->name, "ABC") << place;
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << place << ": " << MainButtonText();
        (void)Testing::CapturePicture(Format("road-download-failed-elsewhere-page-{0}", place));
        EXPECT_FALSE(Controller->description->descPopUp->IsOpen()) << place;
        ASSERT_TRUE(Controller->description->backButton->GetGameObject().IsActiveSelf()) << place;
        ClickOn(Controller->description->backButton->GetGameObject());
    }

    // A content check of the lab that fails once the learner has left its page is no failed download: nothing is told.
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version");
    const auto isCheckAsked = std::make_shared<std::atomic<bool>>(false);
    const auto isCheckRefused = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd refuseAtTheEnd{isCheckRefused};
    Server.Respond("/content/abc/Settings.xml",
                   [isCheckAsked, isCheckRefused](const Testing::LoopbackServer::Request&) {
                       *isCheckAsked = true;
                       while (!*isCheckRefused) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       }
                       return Testing::LoopbackServer::Reply{.Status = 500};
                   });
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return isCheckAsked->load(); }));
    ClickOn(Controller->description->backButton->GetGameObject());
    *isCheckRefused = true;
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Log.Contains("while checking for a new version"); }));
    RunFrames(10);
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
}

/// The snackbar's GO TO, pressed on another lab's page whose content check still waits for its server, opens the
/// downloaded lab's page, which checks its own content and offers START; it once stayed on RETRIEVING DATA... for as
/// long as it was shown, because the other lab's check still counted as this page's and its answer was not this lab's.
TEST_F(LauncherRoadTest, GoToFromAPageWhoseCheckIsOnItsWayOpensAPageThatChecksItsOwnContent) {
    // The learner takes a while on the other lab's page: the snackbar still tells of the finished download.
    Controller->snackbar->timeToStayVisibleAfterAlert = 600;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ASSERT_EQ(Controller->snackbar->label->GetText(), "Download complete!");

    ClickOn(Controller->description->backButton->GetGameObject());
    Server.On("/content/def/Settings.xml",
              {{.Body = Api.SettingsOf(Testing::WebApiStandIn::SmallLab("DEF")), .IsHeld = true}});
    ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/def/Settings.xml").empty(); }));
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...");

    ClickOn(Controller->snackbar->goToButton->GetGameObject());
    ASSERT_EQ(Controller->description->GetCurrentSimulation()->name, "ABC");
    EXPECT_TRUE(AwaitMainButton("START")) << "while the other lab's check waits: " << MainButtonText();
    const auto answers = [&] { return std::ranges::count(Log.Messages(), std::string("OnNewAssetsChecked")); };
    const auto answered = answers();
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return answers() > answered; }));
    RunFrames(10);
    EXPECT_TRUE(AwaitMainButton("START")) << "once the other lab's check has answered: " << MainButtonText();
    (void)Testing::CapturePicture("road-go-to-from-a-checking-page");
    EXPECT_FALSE(Controller->description->GetCheckResult().IsCheckingAsset);
}

/// GO TO, pressed on another lab's page whose details the server is slow to give, opens the downloaded lab's page
/// with its own details fetched again, as a click on its card does, and that page does not wait for the other lab's.
TEST_F(LauncherRoadTest, GoToFromAPageWhoseDetailsAreOnTheirWayFetchesTheDownloadedLabsDetails) {
    Controller->snackbar->timeToStayVisibleAfterAlert = 600;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    Server.On("/api/vr/simulations/sim-def/", {{.Body = "{}", .IsHeld = true}});
    ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/api/vr/simulations/sim-def/").empty(); }));
    const std::size_t fetched = Server.RequestsTo("/api/vr/simulations/sim-abc/").size();

    ClickOn(Controller->snackbar->goToButton->GetGameObject());
    ASSERT_EQ(Controller->description->GetCurrentSimulation()->name, "ABC");
    EXPECT_TRUE(AwaitMainButton("START")) << "while the other lab's details wait: " << MainButtonText();
    EXPECT_EQ(Server.RequestsTo("/api/vr/simulations/sim-abc/").size(), fetched + 1);
    Server.Release();
    RunFrames(10);
    EXPECT_TRUE(AwaitMainButton("START")) << "once the other lab's details have come: " << MainButtonText();
}

/// The replies to one path, each held on the server until the test lets it go: the reply to the first request is
/// number 0, the next one's number 1, and so on. Those still held go once the holder ends, so that the server can stop.
class HeldReplies {
public:
    using MakeReply = std::function<Testing::LoopbackServer::Reply(std::size_t index)>;

    /// Only the replies that `isHeld` names are held, where it is given.
    HeldReplies(Testing::LoopbackServer& server, const std::string& path, MakeReply reply,
                std::function<bool(std::size_t index)> isHeld = {}) {
        server.Respond(path, [state = _state, reply = std::move(reply),
                              isHeld = std::move(isHeld)](const Testing::LoopbackServer::Request&) {
            const std::lock_guard lock(state->Mutex);
            const std::size_t index = state->Asked++;
            Testing::LoopbackServer::Reply held = reply(index);
            held.IsLet = [state, index, isHeld] {
                const std::lock_guard lock(state->Mutex);
                if (!state->IsOver && !state->Let.contains(index) && (!isHeld || isHeld(index))) {
                    return false;
                }
                state->Sent.insert(index);
                return true;
            };
            return held;
        });
    }
    ~HeldReplies() {
        const std::lock_guard lock(_state->Mutex);
        _state->IsOver = true;
    }
    HeldReplies(const HeldReplies&) = delete;
    HeldReplies& operator=(const HeldReplies&) = delete;

    /// Requests that came since the holder was made.
    std::size_t Asked() const {
        const std::lock_guard lock(_state->Mutex);
        return _state->Asked;
    }

    /// Lets one reply go and waits until the server has given it.
    bool Let(std::size_t index) {
        {
            const std::lock_guard lock(_state->Mutex);
            _state->Let.insert(index);
        }
        return Testing::AwaitNetwork([&] {
            const std::lock_guard lock(_state->Mutex);
            return _state->Sent.contains(index);
        });
    }

private:
    struct State {
        std::mutex Mutex;
        std::size_t Asked = 0;
        std::set<std::size_t> Let;
        std::set<std::size_t> Sent;
        bool IsOver = false;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// One order of a lab's page opened, left and another page opened, and of the replies with the two pages' details.
struct DetailsOrder {
    enum class Step { OpenFirst, Back, OpenSecond, LetFirst, LetSecond };

    std::vector<Step> Steps;
    /// The second page is another lab's, or the first lab's again.
    bool IsSecondAnotherLab;
    /// The server refuses the first page's details.
    bool IsFirstRefused;
};

std::string NameOf(const testing::TestParamInfo<DetailsOrder>& order) {
    using Step = DetailsOrder::Step;
    std::string name = order.param.IsSecondAnotherLab ? "OtherLab" : "SameLab";
    name += order.param.IsFirstRefused ? "FirstRefused" : "";
    for (const Step step : order.param.Steps) {
        name += step == Step::OpenFirst    ? "_Open"
                : step == Step::Back       ? "_Back"
                : step == Step::OpenSecond ? "_OpenAgain"
                : step == Step::LetFirst   ? "_FirstReply"
                                           : "_SecondReply";
    }
    return name;
}

/// Every place of the first page's reply among the learner's steps, and both orders of the two replies once both
/// pages were opened; a refusal only where the learner has left the page, since on its own page it is told.
std::vector<DetailsOrder> DetailsOrders() {
    using Step = DetailsOrder::Step;
    const std::vector<std::vector<Step>> orders = {
        {Step::OpenFirst, Step::LetFirst, Step::Back, Step::OpenSecond, Step::LetSecond},
        {Step::OpenFirst, Step::Back, Step::LetFirst, Step::OpenSecond, Step::LetSecond},
        {Step::OpenFirst, Step::Back, Step::OpenSecond, Step::LetFirst, Step::LetSecond},
        {Step::OpenFirst, Step::Back, Step::OpenSecond, Step::LetSecond, Step::LetFirst},
    };
    std::vector<DetailsOrder> all;
    for (const bool isAnotherLab : {true, false}) {
        for (const bool isRefused : {false, true}) {
            for (const std::vector<Step>& steps : orders) {
                if (!isRefused || steps[1] != Step::LetFirst) {
                    all.push_back({steps, isAnotherLab, isRefused});
                }
            }
        }
    }
    return all;
}

class LauncherDetailsOrderTest : public LauncherRoadTest, public testing::WithParamInterface<DetailsOrder> {
protected:
    /// The details as the server gives them, with the settings document that the catalogue leaves out.
    Testing::LoopbackServer::Reply DetailsOf(const Testing::WebApiStandIn::Lab& lab) const {
        return {.Body = WriteJson({{"id", lab.Id},
                                   {"name", lab.Name},
                                   {"engine_xml", lab.EngineXml},
                                   {"category", lab.Category},
                                   {"short_description", "A lab of " + lab.Name + "."},
                                   {"description", "Everything about " + lab.Name + ", from its details."},
                                   {"settings_xml", Api.SettingsUrl(lab)},
                                   {"attempts", Json::array()}})};
    }

    /// The catalogue as a server gives it that tells the settings document in a lab's details alone.
    void ServeCatalogueWithoutSettings(const std::vector<Testing::WebApiStandIn::Lab>& labs) {
        Json catalogue = Json::array();
        for (const Testing::WebApiStandIn::Lab& lab : labs) {
            catalogue.push_back({{"id", lab.Id},
                                 {"name", lab.Name},
                                 {"engine_xml", lab.EngineXml},
                                 {"category", lab.Category},
                                 {"short_description", "A lab of " + lab.Name + "."}});
        }
        Server.Serve("/api/vr/simulations/", WriteJson(catalogue));
    }

    /// Waits until the launcher has read one more reply with details than `read`, or for two seconds where it has
    /// dropped the request: nothing then comes to wait for.
    void AwaitDetailsRead(std::ptrdiff_t read) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (DetailsRead() <= read && std::chrono::steady_clock::now() < deadline) {
            RunFrames(1);
            (void)Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5));
        }
        RunFrames(3);
    }

    std::ptrdiff_t DetailsRead() const {
        return std::ranges::count_if(Log.Messages(), [](const std::string& line) {
            return line.ends_with(" simDetailsREsponse") || line.starts_with("Simulation details request failed");
        });
    }
};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherDetailsOrderTest, testing::ValuesIn(DetailsOrders()),
                         [](const auto& order) { return NameOf(order); });

/// A page shows what its own details and its own content check say, whatever the order of the learner's steps and
/// of the replies: a page the learner left neither ends the wait of the page opened next, nor tells of its failure
/// over it. The first reply to come once ended the wait of both, so that the second page checked its content before
/// its own details had given where that lies and showed NOT AVAILABLE for good, and a refusal of the details of a page
/// left was told over the next one as a failed sign-in.
TEST_P(LauncherDetailsOrderTest, EachPageWaitsForItsOwnDetailsAndHearsNothingOfAPageLeft) {
    using Step = DetailsOrder::Step;
    const DetailsOrder& order = GetParam();
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    const Testing::WebApiStandIn::Lab def = Testing::WebApiStandIn::SmallLab("DEF");
    Api.AddSimulation(abc);
    Api.AddSimulation(def);
    ServeCatalogueWithoutSettings({abc, def});
    const Testing::WebApiStandIn::Lab& second = order.IsSecondAnotherLab ? def : abc;
    HeldReplies abcDetails(Server, "/api/vr/simulations/sim-abc/",
                           [details = DetailsOf(abc), isRefused = order.IsFirstRefused](std::size_t index) {
                               return index == 0 && isRefused
                                          ? Testing::LoopbackServer::Reply{.Status = 500,
                                                                           .Body = R"({"detail":"Server error"})"}
                                          : details;
                           });
    HeldReplies defDetails(Server, "/api/vr/simulations/sim-def/",
                           [details = DetailsOf(def)](std::size_t) { return details; });
    HeldReplies& secondDetails = order.IsSecondAnotherLab ? defDetails : abcDetails;
    const std::size_t secondIndex = order.IsSecondAnotherLab ? 0 : 1;
    ASSERT_TRUE(OpenCategory("Chemistry"));

    bool isSecondOpen = false;
    bool isSecondLet = false;
    for (const Step step : order.Steps) {
        switch (step) {
        case Step::OpenFirst:
        case Step::OpenSecond: {
            const bool isFirst = step == Step::OpenFirst;
            HeldReplies& details = isFirst ? abcDetails : secondDetails;
            const std::size_t asked = details.Asked();
            ClickOn(CardNamed(*Controller->simulations, isFirst ? "ABC" : second.Name).GetGameObject());
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return details.Asked() > asked; }));
            isSecondOpen = !isFirst;
            break;
        }
        case Step::Back:
            ClickOn(Controller->description->backButton->GetGameObject());
            RunFrames(3);
            ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf());
            break;
        case Step::LetFirst:
        case Step::LetSecond: {
            const std::ptrdiff_t read = DetailsRead();
            ASSERT_TRUE(step == Step::LetFirst ? abcDetails.Let(0) : secondDetails.Let(secondIndex));
            AwaitDetailsRead(read);
            isSecondLet = isSecondLet || step == Step::LetSecond;
            break;
        }
        }
        const std::string shown = Controller->description->GetGameObject().IsActiveSelf() ? MainButtonText() : "";
        ASSERT_NE(shown, "NOT AVAILABLE") << "after step " << static_cast<int>(step);
        ASSERT_EQ(WarningShown(), "") << "over " << shown;
        // The first page's check of the same lab, made with its details, may answer for it.
        if (isSecondOpen && !isSecondLet && order.IsSecondAnotherLab) {
            EXPECT_EQ(shown, "RETRIEVING DATA...") << "before its own details";
        }
    }
    ASSERT_TRUE(isSecondOpen);
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
    EXPECT_EQ(Controller->description->GetCurrentSimulation()->name, second.Name);
    EXPECT_EQ(Controller->description->GetCurrentSimulation()->description,
              "Everything about " + second.Name + ", from its details.");
    EXPECT_FALSE(APIHandler::Instance().IsIssuingGetSimulationDetailRequest);
    EXPECT_EQ(WarningShown(), "");
    (void)Testing::CapturePicture("road-details-order-" + NameOf({order, 0}));
    // A check of the page left, for the same lab, may still be on its way.
    const auto settingsAsked = [&] {
        return Server.RequestsTo("/content/abc/Settings.xml").size() +
               Server.RequestsTo("/content/def/Settings.xml").size();
    };
    EXPECT_TRUE(Testing::AwaitNetwork([&] {
        return static_cast<std::size_t>(std::ranges::count(Log.Messages(), std::string("OnNewAssetsChecked"))) >=
               settingsAsked();
    }));
}

/// A page waits for its own save points, not for those of a page the learner left: RESUME, pressed once it shows,
/// goes on from the lab's save point. The first save points to come once ended the wait of both pages, so that the
/// second page offered RESUME before its own had come, and RESUME then started the lab anew.
TEST_F(LauncherRoadTest, APageWaitsForItsOwnSavePointsAndResumesFromThemWhateverComesFirst) {
    const std::filesystem::path elsewhere = Testing::TempFolder() / "elsewhere";
    for (const char* code : {"abc", "def"}) {
        std::filesystem::create_directories(elsewhere / code);
        File::Write((elsewhere / code / "autosave.xml").string(), "<Engine/>");
    }
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    Api.WatchSaves(elsewhere);
    ASSERT_TRUE(DownloadFromItsPage(Testing::WebApiStandIn::SmallLab("ABC")));
    ClickOn(Controller->description->backButton->GetGameObject());
    ASSERT_TRUE(DownloadOnItsPage("DEF"));
    ClickOn(Controller->description->backButton->GetGameObject());

    const std::string savePoints = R"([{"id":1,"mission_id":"","date":"2026-01-05T09:45:00Z"}])";
    HeldReplies abcSavePoints(Server, "/api/simulation/sim-abc/attempt/1/save/",
                              [savePoints](std::size_t) { return Testing::LoopbackServer::Reply{.Body = savePoints}; });
    HeldReplies defSavePoints(Server, "/api/simulation/sim-def/attempt/1/save/",
                              [savePoints](std::size_t) { return Testing::LoopbackServer::Reply{.Body = savePoints}; });
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return abcSavePoints.Asked() == 1; }));
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return defSavePoints.Asked() == 1; }));
    ASSERT_TRUE(abcSavePoints.Let(0));
    RunFrames(20);
    EXPECT_EQ(MainButtonText(), "RETRIEVING DATA...") << "before its own save points";
    if (Controller->description->secondaryButton->GetGameObject().IsActiveSelf()) {
        ClickOn(Controller->description->secondaryButton->GetGameObject());
    }
    ASSERT_TRUE(defSavePoints.Let(0));
    if (SimulationScenes == 0) {
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
        ASSERT_TRUE(Controller->description->secondaryButton->GetGameObject().IsActiveSelf());
        ClickOn(Controller->description->secondaryButton->GetGameObject());
    }
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenes == 1; }));
    const auto settings = Server.RequestsTo("/content/def/Settings.xml");
    ASSERT_FALSE(settings.empty());
    EXPECT_THAT(settings.back().Target, HasSubstr("resumepoint=1")) << "RESUME started the lab anew";
}

/// Which of the first download's requests the server holds, and whether it holds the first try there or the second.
struct SecondTry {
    /// The file asked for, beside the lab's folder on the server.
    std::string Held;
    bool IsFirstTryHeld = true;
    /// The held reply's status, headers and first half go out at once, and its second half waits: the cancel finds
    /// that try in the middle of its transfer rather than waiting for a reply.
    bool IsHeldHalfway = false;
};

std::string NameOf(const testing::TestParamInfo<SecondTry>& order) {
    std::string file = order.param.Held.substr(order.param.Held.rfind('/') + 1);
    std::erase_if(file, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return file + (order.param.IsFirstTryHeld ? "_FirstTryHeld" : "_SecondTryHeld") +
           (order.param.IsHeldHalfway ? "Halfway" : "");
}

class LauncherSecondTryTest : public LauncherRoadTest, public testing::WithParamInterface<SecondTry> {};

/// The first try held at each request of its way in turn: the settings, the engine document and the manifest, which
/// the check of what to download asks for, and the size of either archive; the second try held at its settings; and
/// either archive held halfway through its body.
INSTANTIATE_TEST_SUITE_P(Orders, LauncherSecondTryTest,
                         testing::Values(SecondTry{"Settings.xml", true}, SecondTry{"Settings.xml", false},
                                         SecondTry{"Engine_ABC_Lab.xml", true},
                                         SecondTry{"assets/Android/AssetBundles/Assets.manifest", true},
                                         SecondTry{"Simulations.obb", true}, SecondTry{"assets/Android.obb", true},
                                         SecondTry{"Simulations.obb", true, true},
                                         SecondTry{"assets/Android.obb", true, true}),
                         [](const auto& order) { return NameOf(order); });

/// A download cancelled while one of its requests is on its way, and started again at once, is brought to its end by
/// the second try and keeps what that brought, whichever try's reply comes last: the first try's end neither waits for
/// the second nor deletes the lab's folder beneath it, and what it fetched after it was cancelled takes the place of
/// nothing that the second try brought. The first try's end once deleted that folder, its settings coming last once
/// took the place of the lab's own, so that the lab played from the server, and the test once counted the page's own
/// check as the first try's request, so that the second try could take the held reply. On a busy machine the test
/// itself failed now and then: it waited for the second try's request to be the second exactly, where a prompt
/// second try asks for the archive's size and then the archive between two looks, and it knew a cancel by what one
/// that finds the first try waiting for a reply says, where one that finds it in the middle of a transfer says another.
TEST_P(LauncherSecondTryTest, ADownloadCancelledAndStartedAgainKeepsWhatTheSecondTryBrought) {
    const bool isFirstTryHeld = GetParam().IsFirstTryHeld;
    const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    Api.AddSimulation(abc);
    ASSERT_TRUE(OpenTheDownloadPage());
    const std::string path = "/content/abc/" + GetParam().Held;
    const std::map<std::string, std::string> served = {
        {"Settings.xml", Api.SettingsOf(abc)},
        {"Engine_ABC_Lab.xml", abc.Files.at("Engine_ABC_Lab.xml")},
        {"assets/Android/AssetBundles/Assets.manifest", abc.Files.at("Android/AssetBundles/Assets.manifest")},
        {"Simulations.obb", Api.ContentArchiveOf(abc)},
        {"assets/Android.obb", Testing::WebApiStandIn::AssetArchiveOf(abc)}};
    const std::string& body = served.at(GetParam().Held);
    const Testing::LoopbackServer::Reply held =
        GetParam().IsHeldHalfway ? Testing::LoopbackServer::Reply{.Body = body, .HeldAtByte = body.size() / 2}
                                 : Testing::LoopbackServer::Reply{.Body = body, .IsHeld = true};
    const Testing::LoopbackServer::Reply prompt{.Body = body};
    // Halfway, what is held is the archive itself, which the first try asks for after its size.
    Server.On(path, GetParam().IsHeldHalfway ? std::vector{prompt, held, prompt}
                    : isFirstTryHeld         ? std::vector{held, prompt}
                                             : std::vector{prompt, held});
    const std::size_t checked = Server.RequestsTo(path).size();
    const auto asked = [&] { return Server.RequestsTo(path).size() - checked; };
    // The cancelled try ends as cancelled at whichever step the cancel finds it, waiting for a reply or in the middle
    // of a transfer, and says so.
    const auto isCancelLogged = [&] {
        return Log.Contains(Zemra::Zarar::Components::Portix::DataDownloader::CancelledDownloadLog);
    };
    // What the lab's page logged and what the server was asked, in their orders, for a failure to tell.
    const auto told = [&] {
        std::string text = "\nThe log:";
        for (const std::string& message : Log.Messages()) {
            text += "\n  " + message.substr(0, 300);
        }
        text += "\nThe server was asked for:";
        for (const char* file : {"Settings.xml", "Engine_ABC_Lab.xml", "assets/Android/AssetBundles/Assets.manifest",
                                 "Simulations.obb", "assets/Android.obb"}) {
            for (const auto& request : Server.RequestsTo(std::string("/content/abc/") + file)) {
                text += "\n  " + request.Method + " " + request.Target;
            }
        }
        return text;
    };
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return asked() == (GetParam().IsHeldHalfway ? 2 : 1); })) << told();
    if (GetParam().IsHeldHalfway) {
        // The page shows that the archives have begun to come.
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->description->progressBar->GetFillAmount() > 0; }))
            << told();
    }
    ClickOn(Controller->description->cancelButton->GetGameObject());
    ASSERT_EQ(MainButtonText(), "DOWNLOAD");
    ClickOn(Controller->description->mainButton->GetGameObject());
    // A second try whose reply is not held goes on at once, to the archive itself after its size: on a busy machine
    // both requests may come between two looks.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return asked() >= (GetParam().IsHeldHalfway ? 3 : 2); })) << told();
    if (GetParam().IsHeldHalfway) {
        // A cancel stops a transfer under way, whose second half is still held: that try ends by itself.
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged)) << told();
        EXPECT_TRUE(AwaitMainButton("START")) << "while the first try's second half is held: " << MainButtonText();
        Server.Release();
    } else if (isFirstTryHeld) {
        EXPECT_TRUE(AwaitMainButton("START")) << "while the first try waits: " << MainButtonText();
        EXPECT_FALSE(isCancelLogged()) << "the first try ended before its reply came";
        Server.Release();
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged));
    } else {
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged)) << "the first try ends once its settings come" << told();
        RunFrames(10);
        EXPECT_EQ(MainButtonText(), "DOWNLOADING") << "the second try waits for its settings";
        Server.Release();
    }
    RunFrames(10);
    EXPECT_TRUE(AwaitMainButton("START")) << "once both tries have ended: " << MainButtonText();
    EXPECT_EQ(Controller->snackbar->label->GetText(), "Download complete!");
    const std::string folder = Kelvo::Application::GetPersistentDataPath() + "/abc/";
    EXPECT_TRUE(File::Exists(folder + "SavedSettings.xml"));
    EXPECT_TRUE(File::Exists(folder + "Engine_ABC_Lab.xml"));
    EXPECT_THAT(File::ReadAllText(folder + "Settings.xml"), testing::HasSubstr("SimulationUrlPrefix=\"file://"))
        << "the lab plays from the server's settings, which the first try wrote as they came";
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf())
        << Controller->warningWindow->windowLabel->GetText();
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_TRUE(AwaitMainButton("START")) << "the page opened again: " << MainButtonText();
}

/// A request of a download's way, by the file asked for beside the lab's folder on the server and its method: the
/// size of an archive is asked for first, then the archive itself.
struct TryStep {
    const char* Name;
    std::string File;
    std::string Method = "GET";
    /// What the same try asks for alongside it, which comes before the test goes on.
    std::optional<std::string> Alongside = {};
    /// A transfer that the cancel itself stops, so that the cancelled try ends at once.
    bool IsStoppedByTheCancel = false;
};

const std::vector<TryStep>& TrySteps() {
    static const std::vector<TryStep> steps = {
        {"Settings", "Settings.xml"},
        {"EngineDocument", "Engine_ABC_Lab.xml", "GET", "assets/Android/AssetBundles/Assets.manifest"},
        {"Manifest", "assets/Android/AssetBundles/Assets.manifest", "GET", "Engine_ABC_Lab.xml"},
        {"ArchiveSize", "Simulations.obb", "HEAD", "assets/Android.obb"},
        {"Archive", "Simulations.obb", "GET", "assets/Android.obb", true},
    };
    return steps;
}

/// Whether a first download or an update of a lab that played, where its first try waits when it is cancelled, where
/// the second one waits, and which of the two is let go first.
struct TwoTries {
    bool IsUpdate;
    std::size_t First;
    std::size_t Second;
    bool IsFirstLetFirst;
};

class LauncherTwoTriesTest : public LauncherRoadTest, public testing::WithParamInterface<TwoTries> {
protected:
    /// Holds one request of the first try's and one of the second's, each until the test lets it go; every other
    /// request is answered at once. A request is the second try's once `IsSecondTry` is set.
    class Holds {
    public:
        /// The steps are the paths and methods of the two held requests.
        Holds(Testing::LoopbackServer& server, const std::map<std::string, std::string>& served,
              std::pair<std::string, std::string> first, std::pair<std::string, std::string> second) {
            for (const auto& [file, body] : served) {
                server.Respond(
                    file, [state = _state, file, body, first, second](const Testing::LoopbackServer::Request& request) {
                        const std::lock_guard lock(state->Mutex);
                        Testing::LoopbackServer::Reply reply{.Body = body};
                        const auto isStep = [&](const std::pair<std::string, std::string>& step) {
                            return step.first == file && step.second == request.Method;
                        };
                        std::shared_ptr<std::atomic<bool>> gate;
                        if (!state->IsSecondTry && isStep(first) && !state->HasFirstCome) {
                            state->HasFirstCome = true;
                            gate = state->FirstGate;
                        } else if (state->IsSecondTry && isStep(second) && !state->HasSecondCome) {
                            state->HasSecondCome = true;
                            gate = state->SecondGate;
                        }
                        ++state->Asked[{file, request.Method}];
                        if (gate) {
                            reply.IsLet = [gate] { return gate->load(); };
                        }
                        return reply;
                    });
            }
        }
        ~Holds() {
            *_state->FirstGate = true;
            *_state->SecondGate = true;
        }
        Holds(const Holds&) = delete;
        Holds& operator=(const Holds&) = delete;

        void BeginSecondTry() {
            const std::lock_guard lock(_state->Mutex);
            _state->IsSecondTry = true;
        }
        bool HasFirstCome() const {
            const std::lock_guard lock(_state->Mutex);
            return _state->HasFirstCome;
        }
        bool HasSecondCome() const {
            const std::lock_guard lock(_state->Mutex);
            return _state->HasSecondCome;
        }
        std::size_t Asked(const std::string& file, const std::string& method = "GET") const {
            const std::lock_guard lock(_state->Mutex);
            const auto found = _state->Asked.find({file, method});
            return found == _state->Asked.end() ? 0 : found->second;
        }
        void LetFirst() { *_state->FirstGate = true; }
        void LetSecond() { *_state->SecondGate = true; }

    private:
        struct State {
            std::mutex Mutex;
            bool IsSecondTry = false;
            bool HasFirstCome = false;
            bool HasSecondCome = false;
            std::map<std::pair<std::string, std::string>, std::size_t> Asked;
            std::shared_ptr<std::atomic<bool>> FirstGate = std::make_shared<std::atomic<bool>>(false);
            std::shared_ptr<std::atomic<bool>> SecondGate = std::make_shared<std::atomic<bool>>(false);
        };
        std::shared_ptr<State> _state = std::make_shared<State>();
    };
};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherTwoTriesTest, testing::ValuesIn([] {
                             std::vector<TwoTries> all;
                             for (const bool isUpdate : {false, true}) {
                                 for (std::size_t first = 0; first < TrySteps().size(); ++first) {
                                     for (std::size_t second = 0; second < TrySteps().size(); ++second) {
                                         all.push_back({isUpdate, first, second, true});
                                         if (!TrySteps()[first].IsStoppedByTheCancel) {
                                             all.push_back({isUpdate, first, second, false});
                                         }
                                     }
                                 }
                             }
                             return all;
                         }()),
                         [](const auto& order) {
                             return std::string(order.param.IsUpdate ? "Update" : "Download") + "FirstAt" +
                                    TrySteps()[order.param.First].Name + "SecondAt" +
                                    TrySteps()[order.param.Second].Name +
                                    (order.param.IsFirstLetFirst ? "FirstLetFirst" : "SecondLetFirst");
                         });

/// A download cancelled while one request of its way is held on the server, and started again at once, its second
/// try held at any request of its own way, each let go in either order, for a lab's first download and for an update
/// of a lab that played: the second try waits on the page for what it waits for, the first try's end changes nothing
/// of it, a lab that played stays as it played, with its autosave, until the update has come whole, and once both
/// tries have ended the lab lies whole on the device, plays from there, and its page opened again offers START.
TEST_P(LauncherTwoTriesTest, ADownloadCancelledAtAnyStepAndStartedAgainEndsWholeWhicheverTryEndsFirst) {
    const TwoTries& order = GetParam();
    const TryStep& first = TrySteps()[order.First];
    const TryStep& second = TrySteps()[order.Second];
    Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
    const std::string folder = Kelvo::Application::GetPersistentDataPath() + "/abc/";
    std::string content = "/content/abc/";
    std::string playable;
    if (order.IsUpdate) {
        ASSERT_TRUE(DownloadFromItsPage(abc));
        File::Write(folder + "autosave.xml", "<Engine/>");
        playable = File::ReadAllText(folder + "Settings.xml");
        abc = Api.PublishNewVersion(abc.Id, {{"Localizations/readme.txt", "second version"}});
        content = "/content/abc/v2/";
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
    } else {
        Api.AddSimulation(abc);
        ASSERT_TRUE(OpenTheDownloadPage());
    }
    const auto where = [&](const std::string& file) {
        return (file == "Settings.xml" ? "/content/abc/" : content) + file;
    };
    const std::map<std::string, std::string> served = {
        {where("Settings.xml"), Api.SettingsOf(abc)},
        {where("Engine_ABC_Lab.xml"), abc.Files.at("Engine_ABC_Lab.xml")},
        {where("assets/Android/AssetBundles/Assets.manifest"), abc.Files.at("Android/AssetBundles/Assets.manifest")},
        {where("Simulations.obb"), Api.ContentArchiveOf(abc)},
        {where("assets/Android.obb"), Testing::WebApiStandIn::AssetArchiveOf(abc)}};
    Holds holds(Server, served, {where(first.File), first.Method}, {where(second.File), second.Method});
    const auto isCancelLogged = [&] {
        return Log.Contains(Zemra::Zarar::Components::Portix::DataDownloader::CancelledDownloadLog);
    };
    // Until the update has come whole, the lab plays as it did.
    const auto expectTheLabAsItPlayed = [&](const std::string& when) {
        if (order.IsUpdate) {
            EXPECT_EQ(File::ReadAllText(folder + "Settings.xml"), playable) << when;
            EXPECT_TRUE(File::Exists(folder + "SavedSettings.xml")) << when;
            EXPECT_EQ(File::ReadAllText(folder + "Localizations/readme.txt"), "texts") << when;
            EXPECT_EQ(File::ReadAllText(folder + "autosave.xml"), "<Engine/>") << when;
        }
    };

    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return holds.HasFirstCome() && (!first.Alongside || holds.Asked(where(*first.Alongside), first.Method) > 0);
    }));
    ClickOn(Controller->description->cancelButton->GetGameObject());
    ASSERT_EQ(MainButtonText(), order.IsUpdate ? "UPDATE" : "DOWNLOAD");
    holds.BeginSecondTry();
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return holds.HasSecondCome(); })) << MainButtonText();
    if (first.IsStoppedByTheCancel) {
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged)) << "the cancel did not stop the transfer";
    }
    RunFrames(10);
    EXPECT_EQ(MainButtonText(), "DOWNLOADING") << "while the second try waits";
    EXPECT_EQ(isCancelLogged(), first.IsStoppedByTheCancel) << "the first try ended before it was let go";
    expectTheLabAsItPlayed("while both tries wait");
    (void)Testing::CapturePicture(
        Format("road-two-tries-{0}{1}-{2}-waiting", order.IsUpdate ? "update" : "download", first.Name, second.Name));

    if (order.IsFirstLetFirst) {
        holds.LetFirst();
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged)) << "the first try never ended";
        RunFrames(10);
        EXPECT_EQ(MainButtonText(), "DOWNLOADING") << "the first try's end, while the second waits";
        expectTheLabAsItPlayed("once the first try has ended");
        holds.LetSecond();
    } else {
        holds.LetSecond();
        EXPECT_TRUE(AwaitMainButton("START")) << "while the first try waits: " << MainButtonText();
        holds.LetFirst();
        EXPECT_TRUE(Testing::AwaitNetwork(isCancelLogged)) << "the first try never ended";
    }
    EXPECT_TRUE(AwaitMainButton("START")) << "once both tries have ended: " << MainButtonText();
    ASSERT_TRUE(AwaitTransfersWithoutFrames());
    RunFrames(10);
    EXPECT_EQ(MainButtonText(), "START");
    EXPECT_TRUE(Controller->description->mainButton->IsEnabled());
    EXPECT_EQ(WarningShown(), "");
    EXPECT_TRUE(File::Exists(folder + "SavedSettings.xml"));
    EXPECT_TRUE(File::Exists(folder + "Engine_ABC_Lab.xml"));
    EXPECT_THAT(File::ReadAllText(folder + "Settings.xml"), HasSubstr("SimulationUrlPrefix=\"file://"));
    if (order.IsUpdate) {
        EXPECT_EQ(File::ReadAllText(folder + "Localizations/readme.txt"), "second version");
        EXPECT_EQ(File::ReadAllText(folder + "autosave.xml"), "<Engine/>");
        EXPECT_THAT(File::ReadAllText(folder + "SavedSettings.xml"), HasSubstr(Api.VersionUrl(abc)));
    }
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_TRUE(AwaitMainButton("START")) << "the page opened again: " << MainButtonText();
    EXPECT_TRUE(StartsTheLab());
}

/// One order of a download or an update cancelled at one of its steps, a second try, and the end of the first.
struct DownloadOrder {
    enum class Kind { FirstDownload, Update };
    /// Where the first try is when the learner cancels it: waiting for its settings or its content archive, or
    /// unpacking that archive.
    enum class CancelledAt { Settings, Archive, Unpacking };
    /// What the learner does next: nothing, the same again on the page, the same again and then a look at another
    /// lab's page while it runs, or the same on the page of a catalogue fetched anew, whose lab has a downloader of
    /// its own.
    enum class Then { Nothing, SamePage, SamePageThenOtherLab, NewCatalogue };

    Kind What;
    CancelledAt When;
    Then Next;
    /// When the first try's held reply goes: at once after the cancel, while the second try waits for its archive,
    /// or once the second try has brought the lab and the learner has played it.
    enum class FirstEnds { AtOnce, WhileTheSecondDownloads, AfterTheLabPlayed };
    FirstEnds WhenFirstEnds;
};

std::string NameOf(const testing::TestParamInfo<DownloadOrder>& order) {
    using Order = DownloadOrder;
    const Order& o = order.param;
    return std::string(o.What == Order::Kind::Update ? "Update" : "Download") + "CancelledAt" +
           (o.When == Order::CancelledAt::Settings  ? "Settings"
            : o.When == Order::CancelledAt::Archive ? "Archive"
                                                    : "Unpacking") +
           (o.Next == Order::Then::Nothing                ? "ThenNothing"
            : o.Next == Order::Then::SamePage             ? "ThenAgain"
            : o.Next == Order::Then::SamePageThenOtherLab ? "ThenAgainAndAnotherLabsPage"
                                                          : "ThenAgainFromANewCatalogue") +
           (o.WhenFirstEnds == Order::FirstEnds::WhileTheSecondDownloads ? "FirstEndsWhileTheSecondDownloads"
            : o.WhenFirstEnds == Order::FirstEnds::AfterTheLabPlayed     ? "FirstEndsLast"
                                                                         : "");
}

std::vector<DownloadOrder> DownloadOrders() {
    using Order = DownloadOrder;
    std::vector<Order> all;
    for (const Order::Kind what : {Order::Kind::FirstDownload, Order::Kind::Update}) {
        for (const Order::CancelledAt when :
             {Order::CancelledAt::Settings, Order::CancelledAt::Archive, Order::CancelledAt::Unpacking}) {
            for (const Order::Then next : {Order::Then::Nothing, Order::Then::SamePage,
                                           Order::Then::SamePageThenOtherLab, Order::Then::NewCatalogue}) {
                all.push_back({what, when, next, Order::FirstEnds::AtOnce});
                // An unpacking goes on by itself; a held reply can be let go during the second try or after it.
                if (next != Order::Then::Nothing && when != Order::CancelledAt::Unpacking) {
                    all.push_back({what, when, next, Order::FirstEnds::WhileTheSecondDownloads});
                    if (next != Order::Then::SamePageThenOtherLab) {
                        all.push_back({what, when, next, Order::FirstEnds::AfterTheLabPlayed});
                    }
                }
            }
        }
    }
    return all;
}

class LauncherDownloadOrderTest : public LauncherRoadTest, public testing::WithParamInterface<DownloadOrder> {
protected:
    static constexpr int Pages = 60;

    /// The page's file name; its number has three digits, so that the archive holds the pages in their order.
    static std::string PageFile(int page) {
        const std::string number = std::to_string(page);
        return "Localizations/page-" + std::string(3 - number.size(), '0') + number + ".txt";
    }

    /// A lab whose archive takes some tens of frames to unpack, one file a frame.
    static Testing::WebApiStandIn::Lab LabOfManyFiles() {
        Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SmallLab("ABC");
        for (int page = 0; page < Pages; ++page) {
            lab.Files[PageFile(page)] = Format("page {0}", page);
        }
        return lab;
    }

    static std::string Folder() { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    /// Whether a try is unpacking into a folder of its own beside the lab: some of its pages are there, not all.
    static bool IsUnpacking() {
        const std::filesystem::path staging =
            Kelvo::Application::GetPersistentDataPath() + "/Simulations/Downloads/abc";
        if (!std::filesystem::is_directory(staging)) {
            return false;
        }
        for (const auto& entry : std::filesystem::directory_iterator(staging)) {
            if (std::filesystem::exists(entry.path() / PageFile(0)) &&
                !std::filesystem::exists(entry.path() / PageFile(Pages - 1))) {
                return true;
            }
        }
        return false;
    }

    std::ptrdiff_t TriesEnded() const {
        return std::ranges::count_if(Log.Messages(), [](const std::string& line) {
            return line.starts_with(Zemra::Zarar::Components::Portix::DataDownloader::CancelledDownloadLog);
        });
    }

    /// From the lab's page back to the courses and in again, which fetches the catalogue anew, to the lab's page.
    bool OpenThePageFromANewCatalogue() {
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(Controller->simulations->returnButton->GetGameObject());
        ClickOn(Controller->categories->returnButton->GetGameObject());
        if (!TakeTheFirstCourse()) {
            return false;
        }
        ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
        RunFrames(3);
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        return true;
    }

    bool IsMainButtonOn() const {
        return Controller->description->mainButton->GetState() != Kelvo::ButtonState::Disabled;
    }
};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherDownloadOrderTest, testing::ValuesIn(DownloadOrders()),
                         [](const auto& order) { return NameOf(order); });

/// Whatever step of a download or an update the learner cancels, whatever comes next and whenever the cancelled try
/// ends, the page ends offering what the device holds with its button on, the lab that came whole and played keeps
/// its content and its autosave, an update that did not come whole leaves the lab as it was, and a cancel is told as
/// no failure. A first try cancelled on a page of the catalogue fetched before once deleted the lab that the page of
/// the catalogue fetched anew had downloaded, and that the learner had played, once it ended.
TEST_P(LauncherDownloadOrderTest, NoOrderOfCancelSecondTryAndEndLeavesAPageStuckOrALabLost) {
    using Order = DownloadOrder;
    const Order& order = GetParam();
    const bool isUpdate = order.What == Order::Kind::Update;
    const Testing::WebApiStandIn::Lab abc = LabOfManyFiles();
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    std::string playable;
    std::string baseline;
    std::string settings = Api.SettingsOf(abc);
    std::string contentPath = "/content/abc/";
    if (isUpdate) {
        // The lab came and played; then its content moves to a new place on the server.
        ASSERT_TRUE(DownloadFromItsPage(abc));
        ASSERT_TRUE(StartsTheLab());
        File::Write(Folder() + "autosave.xml", "<Engine/>");
        playable = File::ReadAllText(Folder() + "Settings.xml");
        baseline = File::ReadAllText(Folder() + "SavedSettings.xml");
        settings = Text::Replace(settings, "content/abc/\" Asset", "content/abc-2/\" Asset");
        contentPath = "/content/abc-2/";
        Server.Serve(contentPath + "Engine_ABC_Lab.xml", abc.Files.at("Engine_ABC_Lab.xml"));
    } else {
        Api.AddSimulation(abc);
    }
    // Every reply goes at once but the one that the first try waits for.
    const auto heldSettings = std::make_shared<std::atomic<std::size_t>>(SIZE_MAX);
    const auto heldArchive = std::make_shared<std::atomic<std::size_t>>(SIZE_MAX);
    const auto heldSecondArchive = std::make_shared<std::atomic<std::size_t>>(SIZE_MAX);
    HeldReplies settingsReplies(
        Server, "/content/abc/Settings.xml",
        [settings](std::size_t) { return Testing::LoopbackServer::Reply{.Body = settings}; },
        [heldSettings](std::size_t index) { return index == *heldSettings; });
    HeldReplies archiveReplies(
        Server, contentPath + "Simulations.obb",
        [archive = Api.ContentArchiveOf(abc)](std::size_t) { return Testing::LoopbackServer::Reply{.Body = archive}; },
        [heldArchive, heldSecondArchive](std::size_t index) {
            return index == *heldArchive || index == *heldSecondArchive;
        });
    const std::string offered = isUpdate ? "UPDATE" : "DOWNLOAD";
    if (isUpdate) {
        LeaveTheLab();
    } else {
        ASSERT_TRUE(OpenCategory("Chemistry"));
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    }
    ASSERT_TRUE(AwaitMainButton(offered)) << MainButtonText();

    const std::ptrdiff_t ended = TriesEnded();
    const std::size_t firstSettings = settingsReplies.Asked();
    const std::size_t firstArchive = archiveReplies.Asked();
    if (order.When == Order::CancelledAt::Settings) {
        *heldSettings = firstSettings;
    } else if (order.When == Order::CancelledAt::Archive) {
        *heldArchive = firstArchive;
    }
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_EQ(MainButtonText(), "DOWNLOADING");
    if (order.When == Order::CancelledAt::Settings) {
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return settingsReplies.Asked() > firstSettings; }));
    } else if (order.When == Order::CancelledAt::Archive) {
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return archiveReplies.Asked() > firstArchive; }));
    } else {
        ASSERT_TRUE(Testing::AwaitNetwork(IsUnpacking)) << MainButtonText();
    }
    ClickOn(Controller->description->cancelButton->GetGameObject());
    ASSERT_EQ(MainButtonText(), offered);
    ASSERT_TRUE(IsMainButtonOn());

    const auto letTheFirstEnd = [&] {
        if (order.When == Order::CancelledAt::Settings) {
            ASSERT_TRUE(settingsReplies.Let(firstSettings));
        } else if (order.When == Order::CancelledAt::Archive) {
            ASSERT_TRUE(archiveReplies.Let(firstArchive));
        }
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return TriesEnded() > ended; })) << "the cancelled try never ended";
        RunFrames(10);
    };
    if (order.WhenFirstEnds == Order::FirstEnds::AtOnce) {
        letTheFirstEnd();
    }
    if (order.Next == Order::Then::NewCatalogue) {
        ASSERT_TRUE(OpenThePageFromANewCatalogue());
        ASSERT_TRUE(AwaitMainButton(offered)) << MainButtonText();
    }
    if (order.Next != Order::Then::Nothing) {
        const bool isFirstEndingMeanwhile = order.WhenFirstEnds == Order::FirstEnds::WhileTheSecondDownloads;
        const bool isOtherLabShown = order.Next == Order::Then::SamePageThenOtherLab;
        const std::size_t secondArchive = archiveReplies.Asked();
        if (isFirstEndingMeanwhile || isOtherLabShown) {
            *heldSecondArchive = secondArchive;
        }
        ClickOn(Controller->description->mainButton->GetGameObject());
        if (isFirstEndingMeanwhile || isOtherLabShown) {
            ASSERT_TRUE(Testing::AwaitNetwork([&] { return archiveReplies.Asked() > secondArchive; }));
        }
        if (isFirstEndingMeanwhile) {
            letTheFirstEnd();
            ASSERT_EQ(MainButtonText(), "DOWNLOADING");
        }
        if (isOtherLabShown) {
            // The other lab's page waits for this download, and offers its own once this one has ended.
            ClickOn(Controller->description->backButton->GetGameObject());
            ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
            ASSERT_TRUE(AwaitMainButton("OTHER DOWNLOAD IN PROGRESS")) << MainButtonText();
            EXPECT_FALSE(IsMainButtonOn());
            ASSERT_TRUE(archiveReplies.Let(secondArchive));
            EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << "the other lab's page: " << MainButtonText();
            EXPECT_TRUE(IsMainButtonOn()) << "the other lab's page";
            ClickOn(Controller->description->backButton->GetGameObject());
            ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        } else if (isFirstEndingMeanwhile) {
            ASSERT_TRUE(archiveReplies.Let(secondArchive));
        }
        ASSERT_TRUE(AwaitMainButton("START")) << "the second try: " << MainButtonText();
        EXPECT_EQ(Controller->snackbar->label->GetText(), "Download complete!");
        ASSERT_TRUE(StartsTheLab());
        File::Write(Folder() + "autosave.xml", "<Engine>second</Engine>");
        LeaveTheLab();
    }
    if (order.WhenFirstEnds == Order::FirstEnds::AfterTheLabPlayed) {
        letTheFirstEnd();
    }
    if (HasFatalFailure()) {
        return;
    }

    const bool hasCome = order.Next != Order::Then::Nothing;
    const std::string expected = hasCome ? "START" : offered;
    EXPECT_TRUE(AwaitMainButton(expected)) << MainButtonText();
    EXPECT_TRUE(IsMainButtonOn()) << MainButtonText();
    EXPECT_EQ(WarningShown(), "");
    if (hasCome || isUpdate) {
        EXPECT_TRUE(File::Exists(Folder() + "Engine_ABC_Lab.xml"));
        EXPECT_TRUE(File::Exists(Folder() + PageFile(Pages - 1)));
        EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr("SimulationUrlPrefix=\"file://"));
        ASSERT_TRUE(File::Exists(Folder() + "autosave.xml")) << "the lab that played lost its autosave";
        EXPECT_EQ(File::ReadAllText(Folder() + "autosave.xml"), hasCome ? "<Engine>second</Engine>" : "<Engine/>");
    }
    if (isUpdate && !hasCome) {
        EXPECT_EQ(File::ReadAllText(Folder() + "Settings.xml"), playable);
        EXPECT_EQ(File::ReadAllText(Folder() + "SavedSettings.xml"), baseline);
    }
    if (!isUpdate && !hasCome) {
        EXPECT_FALSE(File::Exists(Folder() + "SavedSettings.xml")) << "a cancelled download counts as whole";
    }
    (void)Testing::CapturePicture("road-download-order-" + NameOf({order, 0}));

    // The page opened again says the same, and a lab on the device starts.
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_TRUE(AwaitMainButton(expected)) << "the page opened again: " << MainButtonText();
    if (expected == "START") {
        EXPECT_TRUE(StartsTheLab());
    }
}

/// A card whose picture has come keeps it when the learner comes back from the lab's page, where it once showed the
/// default thumbnail again for as long as the category stayed open: the picture is not fetched a second time.
TEST_F(LauncherRoadTest, ACardKeepsItsPictureWhenTheLearnerComesBackFromTheLabsPage) {
    Api.AddSimulation(WithScreenshots(Testing::WebApiStandIn::SmallLab("ABC")));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    const auto showsItsPicture = [&] {
        return IsScreenshot(CardNamed(*Controller->simulations, "ABC").itemPicture->GetMainTexture());
    };
    ASSERT_TRUE(Testing::AwaitNetwork(showsItsPicture));
    for (int visit = 0; visit < 2; ++visit) {
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("DOWNLOAD")) << visit;
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf()) << visit;
        EXPECT_TRUE(showsItsPicture()) << visit;
    }
    (void)Testing::CapturePicture("road-card-picture-after-return");
    EXPECT_EQ(Server.RequestsTo("/content/abc/screenshots/0.png").size(), 1);
}

/// Back from a lab, the list of labs shows a picture on every card, its screenshot where that came and the default
/// thumbnail where the server keeps it silent: the cards showed the pictures that the lab's start had taken away with
/// it, blank, and behind a silent server no screenshot came to take their place.
TEST_F(LauncherRoadTest, BackFromALabEveryCardShowsItsPictureOrTheDefaultOneWhateverThePicturesServerDoes) {
    Api.AddSimulation(WithScreenshots(Testing::WebApiStandIn::SmallLab("ABC")));
    Api.AddSimulation(WithScreenshots(Testing::WebApiStandIn::SmallLab("XYZ")));
    // XYZ's pictures never come.
    for (const char* picture : {"/content/xyz/screenshots/0.png", "/content/xyz/screenshots/1.png"}) {
        Server.On(picture, {{.Body = "never", .IsHeld = true}});
    }
    ASSERT_TRUE(OpenCategory("Chemistry"));
    const auto shown = [&](std::string_view lab) {
        return CardNamed(*Controller->simulations, lab).itemPicture->GetMainTexture();
    };
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return IsScreenshot(shown("ABC")); }));
    ASSERT_TRUE(DownloadOnItsPage("ABC"));
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(AwaitMainButton("START")) << visit;
        ASSERT_TRUE(StartsTheLab()) << visit;
        LeaveTheLab();
        ASSERT_TRUE(AwaitMainButton("START")) << visit;
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf()) << visit;
        (void)Testing::CapturePicture("road-cards-back-from-the-lab");
        const Ptr<Kelvo::Texture> abc = shown("ABC");
        const Ptr<Kelvo::Texture> xyz = shown("XYZ");
        EXPECT_TRUE(abc && !abc->IsDestroyed() && IsScreenshot(abc)) << visit << ": ABC's card";
        EXPECT_TRUE(xyz && !xyz->IsDestroyed() && xyz == DataController::Instance().defaultThumbnailTexture)
            << visit << ": XYZ's card";
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    }
    Server.Release();
}

/// Each start of a downloaded lab keeps its record and pictures for the computer's later runs without the server, and
/// writes only what its folder does not already hold as it is: every start wrote the record and each picture again
/// and flushed each to the disk, which a busy disk made the learner wait for at START. A part that is damaged, cut
/// short or gone is written whole again at the next start.
TEST_F(LauncherRoadTest, AStartWritesNoPartOfTheLabsKeptRecordThatItsFolderAlreadyHolds) {
    Api.AddSimulation(WithScreenshots(Testing::WebApiStandIn::SmallLab("ABC")));
    ASSERT_TRUE(OpenTheDownloadPage());
    ASSERT_TRUE(
        Testing::AwaitNetwork([&] { return IsScreenshot(Controller->description->pictures[0]->GetMainTexture()); }));
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    const std::filesystem::path folder = std::filesystem::path(Kelvo::Application::GetPersistentDataPath()) / "abc";
    const std::vector<std::filesystem::path> parts = {folder / "Catalogue.json", folder / "Screenshots/0.picture",
                                                      folder / "Screenshots/1.picture"};
    // A file written again in its place has another inode, as the write to a new file renamed over it gives it.
    const auto identity = [](const std::filesystem::path& file) {
        struct stat status{};
        EXPECT_EQ(lstat(file.c_str(), &status), 0) << file;
        return std::pair{status.st_ino, std::filesystem::exists(file) ? File::ReadAllBytes(file.string()) : ""};
    };
    const auto startAndLeave = [&] {
        ASSERT_TRUE(StartsTheLab());
        LeaveTheLab();
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
    };
    ASSERT_NO_FATAL_FAILURE(startAndLeave());
    std::vector<std::pair<ino_t, std::string>> kept;
    for (const std::filesystem::path& part : parts) {
        kept.push_back(identity(part));
        ASSERT_FALSE(kept.back().second.empty()) << part;
    }
    for (int start = 0; start < 2; ++start) {
        ASSERT_NO_FATAL_FAILURE(startAndLeave());
        for (std::size_t index = 0; index < parts.size(); ++index) {
            EXPECT_EQ(identity(parts[index]), kept[index]) << parts[index] << " was written again at start " << start;
        }
    }
    const struct {
        const char* Damage;
        std::size_t Part;
        std::function<void(const std::filesystem::path&)> Cause;
    } damages[] = {
        {"the record cut short", 0, [](const auto& file) { File::Write(file.string(), R"({"name": "AB)"); }},
        {"a picture gone", 2, [](const auto& file) { std::filesystem::remove(file); }},
        {"a picture of other bytes of its size", 1,
         [](const auto& file) {
             std::string bytes = File::ReadAllBytes(file.string());
             bytes.back() ^= 1;
             File::Write(file.string(), bytes);
         }},
        {"the record a link to a file elsewhere", 0,
         [&](const auto& file) {
             const std::filesystem::path elsewhere = Testing::TempFolder() / "elsewhere.json";
             File::Write(elsewhere.string(), File::ReadAllBytes(file.string()));
             std::filesystem::remove(file);
             std::filesystem::create_symlink(elsewhere, file);
         }},
    };
    for (const auto& [damage, part, cause] : damages) {
        SCOPED_TRACE(damage);
        cause(parts[part]);
        ASSERT_NO_FATAL_FAILURE(startAndLeave());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(parts[part])));
        EXPECT_EQ(identity(parts[part]).second, kept[part].second);
    }
}

namespace {

/// The menu on screens of other shapes than the one it was laid out on: a laptop's 16:10, an old monitor's 4:3, and
/// a wide 21:9.
class LauncherScreenShapeTest : public LauncherRoadTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    LauncherScreenShapeTest() : LauncherRoadTest(GetParam().first, GetParam().second) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, LauncherScreenShapeTest,
                         testing::Values(std::pair{1280, 800}, std::pair{1024, 768}, std::pair{1680, 720}),
                         [](const auto& shape) { return Format("{0}x{1}", shape.param.first, shape.param.second); });

TEST_P(LauncherScreenShapeTest, EveryButtonOfTheRoadToASimulationLiesOnTheScreenAndAnswersThePointer) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenTheDownloadPage());
    (void)Testing::CapturePicture(Format("road-description-{0}x{1}", GetParam().first, GetParam().second));
    DescWindowView& description = *Controller->description;
    for (const Ptr<GameObject> object :
         {&description.backButton->GetGameObject(), &description.mainButton->GetGameObject(),
          &description.pictures[0]->GetGameObject(), &description.pictures.back()->GetGameObject()}) {
        EXPECT_TRUE(IsWhollyOnScreen(*object)) << object->GetName();
    }
    ClickOn(description.backButton->GetGameObject());
    RunFrames(3);
    EXPECT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf());
    const GameObject& back =
        Controller->simulations->GetGameObject().GetTransform().FindDescendant("Return")->GetGameObject();
    EXPECT_TRUE(IsWhollyOnScreen(back));
    ClickOn(back);
    RunFrames(3);
    EXPECT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
}

/// The sign-in form, what it says once the server cannot be reached and its PLAY OFFLINE lie wholly on the screen, the
/// text at its own size, and PLAY OFFLINE answers the pointer.
TEST_P(LauncherScreenShapeTest, TheSignInFormAndWhatItSaysWithoutAServerLieOnTheScreen) {
    ASSERT_TRUE(SignInWithoutAServer()) << WarningShown();
    AnswerWarning(Format("sign-in-without-server-{0}x{1}-warning", GetParam().first, GetParam().second));
    const SignInWindow& form = *Controller->signIn;
    ASSERT_THAT(form.statusText->GetText(), HasSubstr("The server cannot be reached"));
    (void)Testing::CapturePicture(Format("sign-in-without-server-{0}x{1}", GetParam().first, GetParam().second));
    for (const Ptr<GameObject> object : {&form.emailInput->GetGameObject(), &form.signInButton->GetGameObject(),
                                         &form.statusText->GetGameObject(), &form.offlineButton->GetGameObject()}) {
        EXPECT_TRUE(IsWhollyOnScreen(*object)) << object->GetName();
    }
    EXPECT_EQ(form.statusText->GetLayout().GetFontSize(), static_cast<float>(form.statusText->GetFontSize()))
        << "shrunk to fit";
    EXPECT_TRUE(form.statusText->GetLayout().IsComplete());
    const std::optional<std::vector<std::string>> offered = LabsOfferedOffline();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->size(), 2);
}

/// The launcher's screens in windows of every common shape, walked by the pointer against the stand-in: each page uses
/// the window's whole area, and in each screen and dialog every text is drawn at a size a learner reads, whole, on the
/// screen and clear of every other text and control.
class LauncherWindowShapeTest : public LauncherRoadTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    LauncherWindowShapeTest() : LauncherRoadTest(GetParam().first, GetParam().second) {}

    /// The smallest letters a learner reads with ease on a desktop screen, in pixels of font size.
    static constexpr float SmallestText = 12;
    /// How much of the window's height or width a page reaches across.
    static constexpr float LeastReach = 0.75f;

    struct Drawn {
        std::string Name;
        Kelvo::Rect Rect;
        Ptr<const Kelvo::Transform> Owner;
    };

    std::string Shape() const { return Format("{0}x{1}", GetParam().first, GetParam().second); }

    /// The screen, or the dialog over it, that the learner sees and answers.
    Ptr<GameObject> Foremost() const {
        const MenuController& menu = *Controller;
        for (const Ptr<GameObject> dialog :
             {&menu.warningWindow->GetGameObject(), &menu.notSupportedLanguage->GetGameObject(),
              &menu.logoutPrompt->GetGameObject(), &menu.regionWindow->GetGameObject(),
              &menu.courseWindow->GetGameObject(), &menu.description->descPopUp->GetGameObject()}) {
            if (dialog->IsActiveInHierarchy()) {
                return dialog;
            }
        }
        for (const Ptr<GameObject> screen : {&menu.signIn->GetGameObject(), &menu.categories->GetGameObject(),
                                             &menu.simulations->GetGameObject(), &menu.description->GetGameObject()}) {
            if (screen->IsActiveInHierarchy()) {
                // An open drop-down list lies over the page.
                const Ptr<Kelvo::Transform> list = screen->GetTransform().FindDescendant("Drop-down List");
                return list && list->GetGameObject().IsActiveInHierarchy() ? &list->GetGameObject() : screen;
            }
        }
        return nullptr;
    }

    /// What is wrong with the look of the foremost screen or dialog, one line for each fault. Where the window shows
    /// only a part of the menu, what the wheel brings into it counts as on the screen; a screen or dialog that has
    /// just opened shows its top left corner, where a learner starts to read, in the window.
    std::vector<std::string> FaultsOfTheLayout(bool isPage, bool isOpening) const {
        std::vector<std::string> faults;
        const Ptr<GameObject> shown = Foremost();
        if (!shown) {
            return {"nothing shows"};
        }
        const Kelvo::Rect window = Kelvo::Rect::FromMinMax(
            {-0.5f, -0.5f}, {Kelvo::Screen::GetWidth() + 0.5f, Kelvo::Screen::GetHeight() + 0.5f});
        const Kelvo::Rect area = OnScreenRect(MenuRoot().GetTransform(), MenuRoot().GetScreenRect());
        const Kelvo::Rect screen = Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(window.Min(), area.Min()),
                                                           Kelvo::Vector2::Max(window.Max(), area.Max()));
        const auto isOnScreen = [&](const Kelvo::Rect& rect) {
            return rect.x >= screen.x && rect.y >= screen.y && rect.Max().x <= screen.Max().x &&
                   rect.Max().y <= screen.Max().y;
        };
        // The page's and the download bar's, which lies over the page at the window's foot.
        std::vector<Drawn> texts;
        std::vector<Drawn> controls;
        std::vector<Drawn> barTexts;
        std::vector<Drawn> barControls;
        Kelvo::Rect reach = Kelvo::Rect::FromMinMax({1e9f, 1e9f}, {-1e9f, -1e9f});
        float smallestText = std::numeric_limits<float>::infinity();
        std::vector<GameObject*> roots{shown.Get()};
        if (const Ptr<Kelvo::Transform> bar = Controller->snackbar->GetTransform().Find("Snackbar");
            isPage && bar && bar->GetGameObject().IsActiveInHierarchy()) {
            roots.push_back(&bar->GetGameObject());
        }
        for (GameObject* root : roots) {
            const bool isBar = root != shown.Get();
            // The bar keeps to the window itself, however far the menu scrolls.
            const auto isInPlace = [&](const Kelvo::Rect& rect) {
                return isBar ? rect.x >= window.x && rect.y >= window.y && rect.Max().x <= window.Max().x &&
                                   rect.Max().y <= window.Max().y
                             : isOnScreen(rect);
            };
            std::vector<Drawn>& rootTexts = isBar ? barTexts : texts;
            std::vector<Drawn>& rootControls = isBar ? barControls : controls;
            for (const Ptr<Kelvo::UIWidget>& widget : root->GetComponentsInChildren<Kelvo::UIWidget>()) {
                const Kelvo::Transform& transform = widget->GetTransform();
                const Ptr<Kelvo::UIPanel> panel = widget->GetGameObject().GetComponentInParent<Kelvo::UIPanel>();
                if (widget->GetAlpha() <= 0 || (panel && panel->GetFinalAlpha() <= 0) ||
                    widget->GetGameObject().GetName() == "Shade") {
                    continue;
                }
                const std::string name =
                    widget->GetGameObject().GetName() + " of " +
                    (transform.GetParent() ? transform.GetParent()->GetGameObject().GetName() : "");
                const std::optional<Kelvo::Rect> shownRect =
                    ClippedTo(OnScreenRect(transform, widget->GetLocalRect()), panel);
                if (!shownRect) {
                    continue;
                }
                const Kelvo::Rect rect = *shownRect;
                // The pages of cards beside the one in view wait off the screen.
                if (!Meets(rect, screen) && widget->GetGameObject().GetComponentInParent<Kelvo::UISwipePager>()) {
                    continue;
                }
                const auto* label = dynamic_cast<const Kelvo::UILabel*>(widget.Get());
                if (!label) {
                    if (!isBar) {
                        reach = Kelvo::Rect::FromMinMax(
                            {std::min(reach.x, rect.x), std::min(reach.y, rect.y)},
                            {std::max(reach.Max().x, rect.Max().x), std::max(reach.Max().y, rect.Max().y)});
                    }
                    const bool isControl = widget->GetGameObject().GetComponent<Kelvo::BoxCollider>() ||
                                           dynamic_cast<const Kelvo::UITexture*>(widget.Get());
                    if (isControl) {
                        rootControls.push_back({name, rect, &transform});
                        if (!isInPlace(rect)) {
                            faults.push_back(Format("{0} is cut by the edge of the window", name));
                        }
                    }
                    continue;
                }
                if (label->GetText().empty()) {
                    continue;
                }
                const float pixels = label->GetLayout().GetFontSize() *
                                     Kelvo::WidgetDrawing::GetScreenPixelsPerUnit(label->GetTransform());
                smallestText = isBar ? smallestText : std::min(smallestText, pixels);
                if (pixels < SmallestText - 0.01f) {
                    faults.push_back(Format("\"{0}\" ({1}) is drawn {2:F1} px high", label->GetText(), name, pixels));
                }
                const bool isField = label->GetOverflow() == Kelvo::TextOverflow::ClampContent;
                if (!isField && !label->GetLayout().IsComplete()) {
                    faults.push_back(Format("\"{0}\" ({1}) is cut short", label->GetText(), name));
                }
                for (const Kelvo::Rect& line :
                     label->GetSelectionRects(0, label->GetText().size(), Kelvo::TextIndexing::WithMarkup)) {
                    const std::optional<Kelvo::Rect> shownLine = ClippedTo(OnScreenRect(transform, line), panel);
                    if (!shownLine) {
                        continue;
                    }
                    const Kelvo::Rect drawn = *shownLine;
                    if (!isInPlace(drawn)) {
                        faults.push_back(
                            Format("\"{0}\" ({1}) is cut by the edge of the window", label->GetText(), name));
                    }
                    rootTexts.push_back({"\"" + label->GetText() + "\"", drawn, &transform});
                }
            }
        }
        const Kelvo::Vector2 corner{std::min(reach.x, reach.Max().x), reach.Max().y};
        if (isOpening &&
            (corner.x < window.x || corner.x > window.Max().x || corner.y < window.y || corner.y > window.Max().y)) {
            faults.push_back(Format("it opens with its top left corner out of the window, at {0:F0}, {1:F0} px",
                                    corner.x, corner.y));
        }
        // A part grows past its own size only into what the window shows: where the window shows less than the
        // screen, a form that fits the window at its size is not drawn larger and cut by it.
        for (const Ptr<ScreenFit>& fit : shown->GetComponentsInChildren<ScreenFit>()) {
            if (isOpening && fit->GetArrangement() >= 0 && fit->GetTransform().GetLocalScale().x > 1.001f) {
                const Kelvo::Rect grown = OnScreenRect(
                    fit->GetTransform(), fit->Arrangements.at(static_cast<std::size_t>(fit->GetArrangement())).Box);
                if (grown.x < window.x || grown.y < window.y || grown.Max().x > window.Max().x ||
                    grown.Max().y > window.Max().y) {
                    faults.push_back(Format("{0}, grown {1:F2} times, spans {2:F0} x {3:F0} px past the window",
                                            fit->GetGameObject().GetName(), fit->GetTransform().GetLocalScale().x,
                                            grown.width, grown.height));
                }
            }
        }
        // A dialog opens whole in the window, unless its texts would then be drawn too small to read.
        if (const Ptr<ScreenFit> fit = shown->GetComponent<ScreenFit>(); isOpening && fit && fit->IsOver) {
            const Kelvo::UIWidget& plate =
                *shown->GetTransform().Find("Plate")->GetGameObject().GetComponent<Kelvo::UIWidget>();
            const Kelvo::Rect drawn = OnScreenRect(plate.GetTransform(), plate.GetLocalRect());
            const bool isWhole = drawn.x >= window.x && drawn.y >= window.y && drawn.Max().x <= window.Max().x &&
                                 drawn.Max().y <= window.Max().y;
            if (!isWhole && smallestText > SmallestText + 0.5f) {
                faults.push_back(Format("the dialog is drawn {0:F0} x {1:F0} px, past the window, where its smallest "
                                        "text, {2:F1} px high, leaves room to draw it smaller",
                                        drawn.width, drawn.height, smallestText));
            }
        }
        const auto isWithin = [](const Drawn& inner, const Drawn& outer) {
            return inner.Owner->IsChildOf(*outer.Owner);
        };
        const auto overlapsOf = [&](const std::vector<Drawn>& texts, const std::vector<Drawn>& controls) {
            for (std::size_t first = 0; first < texts.size(); ++first) {
                for (std::size_t second = first + 1; second < texts.size(); ++second) {
                    if (texts[first].Owner != texts[second].Owner && Meets(texts[first].Rect, texts[second].Rect)) {
                        faults.push_back(Format("{0} and {1} overlap", texts[first].Name, texts[second].Name));
                    }
                }
                // A caption lies on its control: below it, or beside it on the same parent, as a list's rows are made.
                const auto isCaptionOf = [&](const Drawn& text, const Drawn& control) {
                    const Kelvo::Rect& inner = text.Rect;
                    const Kelvo::Rect& outer = control.Rect;
                    const bool isInside = inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
                                          inner.Max().x <= outer.Max().x + 1 && inner.Max().y <= outer.Max().y + 1;
                    return isWithin(text, control) ||
                           (isInside && text.Owner->GetParent() == control.Owner->GetParent());
                };
                for (const Drawn& control : controls) {
                    if (!isCaptionOf(texts[first], control) && Meets(texts[first].Rect, control.Rect)) {
                        faults.push_back(Format("{0} lies over {1}", texts[first].Name, control.Name));
                    }
                }
            }
            for (std::size_t first = 0; first < controls.size(); ++first) {
                for (std::size_t second = first + 1; second < controls.size(); ++second) {
                    const Drawn& a = controls[first];
                    const Drawn& b = controls[second];
                    if (!isWithin(a, b) && !isWithin(b, a) && Meets(a.Rect, b.Rect)) {
                        faults.push_back(Format("{0} and {1} overlap", a.Name, b.Name));
                    }
                }
            }
        };
        overlapsOf(texts, controls);
        overlapsOf(barTexts, barControls);
        // The bar lies over the page, which the wheel scrolls on until the foot of the page lies above the bar.
        if (!barControls.empty()) {
            float barTop = window.y;
            for (const Drawn& piece : barControls) {
                barTop = std::max(barTop, piece.Rect.Max().y);
            }
            const Kelvo::Rect scrolled = OnScreenRect(MenuRoot().GetTransform(), MenuRoot().GetScrollRect());
            const float lift = std::max(window.y - scrolled.y, 0.0f);
            for (const std::vector<Drawn>* pieces : {&texts, &controls}) {
                for (const Drawn& piece : *pieces) {
                    if (piece.Rect.y + lift < barTop - 1) {
                        faults.push_back(Format("{0} lies under the download bar, and the wheel cannot bring it "
                                                "above the bar: it comes {1:F0} px short",
                                                piece.Name, barTop - piece.Rect.y - lift));
                    }
                }
            }
        }
        // Of the window that the learner sees, which shows a part of the screen where the screen is larger.
        if (isPage && reach.width < LeastReach * window.width && reach.height < LeastReach * window.height) {
            faults.push_back(Format("the page spans only {0:F0} x {1:F0} px of the window", reach.width, reach.height));
        }
        return faults;
    }

    /// Keeps a picture of the screen, and fails the test with each fault of its look.
    void ExpectLaidOutWell(const std::string& step, bool isPage = true, bool isOpening = true) {
        RunFrames(3);
        (void)Testing::CapturePicture(Format("window-shape-{0}-{1}", Shape(), step));
        for (const std::string& fault : FaultsOfTheLayout(isPage, isOpening)) {
            ADD_FAILURE() << step << " in " << Shape() << ": " << fault;
        }
    }

    /// Opens the course window listing `count` courses: by signing in the first time, and after that by BACK from the
    /// categories, which asks for the courses again. False where the window does not open.
    bool OpenTheCourses(int count, bool isFirst) {
        Json courses = Json::array();
        for (int index = 0; index < count; ++index) {
            courses.push_back(Json{{"id", std::to_string(7 + index)},
                                   {"name", Format("Chemistry {0}", 101 + index)},
                                   {"institution", "Example School"}});
        }
        Server.Serve("/api/user/me/courses/", WriteJson(courses));
        if (isFirst) {
            SignIn(Password);
        } else {
            ClickOn(Controller->categories->returnButton->GetGameObject());
        }
        return Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); });
    }

    /// Walks the road to a lab by the pointer: a wrong password and its LOGIN ERROR, the sign-in, the courses, the
    /// categories and their open language list, the simulations, the lab's page and its READ MORE, the download,
    /// another lab's page meanwhile, the downloaded lab and its update. `atEachStep` is given the name of each screen
    /// on the way, whether it is a page rather than a dialog or a list over one, and whether it has just opened rather
    /// than changed where the learner clicked.
    void WalkTheRoadToALab(const std::function<void(const std::string&, bool, bool)>& atEachStep) {
        Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
        Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
        Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
        abc.Description = "A lab whose page tells at length what the learner does in it. " + std::string(40, 'x') +
                          " Then the learner measures, pours and answers the questions of the tablet.";
        Api.AddSimulation(abc);
        Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
        const auto at = [&](const std::string& step, bool isPage = true, bool isOpening = true) {
            atEachStep(step, isPage, isOpening);
            return !HasFatalFailure();
        };
        ASSERT_TRUE(at("sign-in"));
        SignIn("wrong");
        ASSERT_TRUE(AwaitWarning("LOGIN ERROR")) << WarningShown();
        ASSERT_TRUE(at("login-error", false));
        ClickOn(Controller->warningWindow->mainButton->GetGameObject());
        RunFrames(3);
        ClickOn(Controller->signIn->passwordInput->GetGameObject());
        Testing::Pointer::Type(Password);
        ClickOn(Controller->signIn->signInButton->GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
        ASSERT_TRUE(at("courses", false));
        ASSERT_TRUE(TakeTheFirstCourse());
        ASSERT_TRUE(at("categories"));
        ClickOn(Controller->categories->languageDropdown->GetGameObject());
        ASSERT_TRUE(Controller->categories->languageDropdown->IsOpen());
        ASSERT_TRUE(at("languages", false));
        ClickOn(Controller->categories->languageDropdown->GetGameObject());
        ASSERT_FALSE(Controller->categories->languageDropdown->IsOpen());
        ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
        ASSERT_TRUE(at("simulations"));
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("DOWNLOAD"));
        ASSERT_TRUE(at("page"));
        ClickOn(Controller->description->readMoreButton->GetGameObject());
        ASSERT_TRUE(
            RunUntil([&] { return Controller->description->descPopUp->GetGameObject().IsActiveInHierarchy(); }, 2));
        ASSERT_TRUE(at("read-more", false));
        ClickOn(Controller->description->descPopUp->backButton->GetGameObject());
        ASSERT_TRUE(
            RunUntil([&] { return !Controller->description->descPopUp->GetGameObject().IsActiveInHierarchy(); }, 2));
        // The lab's content waits on the server until the road has seen another lab's page meanwhile.
        Api.HoldContent(true);
        ClickOn(Controller->description->mainButton->GetGameObject());
        ASSERT_TRUE(
            RunUntil([&] { return Controller->description->cancelButton->GetGameObject().IsActiveInHierarchy(); }, 5));
        ASSERT_TRUE(at("downloading", true, false));
        ClickOn(Controller->description->backButton->GetGameObject());
        ASSERT_TRUE(at("simulations-downloading"));
        ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("OTHER DOWNLOAD IN PROGRESS"));
        ASSERT_TRUE(at("other-download"));
        Api.HoldContent(false);
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("START"));
        ASSERT_TRUE(at("downloaded"));
        (void)Api.PublishNewVersion(abc.Id);
        ClickOn(Controller->description->backButton->GetGameObject());
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        ASSERT_TRUE(AwaitMainButton("UPDATE")) << MainButtonText();
        ASSERT_TRUE(at("update"));
    }
};

/// The common shapes of a window, and a grid from the smallest window that the program opens, 320x240, to 2560x1600,
/// whose rows and columns hold shapes as odd as 320x1600 and 2560x240.
std::vector<std::pair<int, int>> WindowShapes() {
    std::vector<std::pair<int, int>> shapes{{800, 600},  {1024, 768}, {1280, 800}, {1280, 720}, {768, 1024},
                                            {1680, 720}, {2560, 720}, {1111, 777}, {640, 480},  {800, 450},
                                            {600, 1200}, {1024, 600}, {1366, 768}, {480, 800},  {599, 449},
                                            {333, 251},  {1003, 317}, {361, 1187}};
    for (const int width : {320, 400, 480, 640, 960, 1440, 1920, 2560}) {
        for (const int height : {240, 300, 400, 480, 600, 800, 1080, 1600}) {
            if (std::ranges::find(shapes, std::pair{width, height}) == shapes.end()) {
                shapes.emplace_back(width, height);
            }
        }
    }
    return shapes;
}

INSTANTIATE_TEST_SUITE_P(Windows, LauncherWindowShapeTest, testing::ValuesIn(WindowShapes()),
                         [](const auto& shape) { return Format("{0}x{1}", shape.param.first, shape.param.second); });

TEST_P(LauncherWindowShapeTest, EveryScreenOnTheRoadToALabUsesTheWindowAndIsReadable) {
    WalkTheRoadToALab(
        [&](const std::string& step, bool isPage, bool isOpening) { ExpectLaidOutWell(step, isPage, isOpening); });
}

/// A window resized while a screen, a dialog or a download shows, to a tall, a wide and a 4:3 shape and back: each
/// shape is laid out as if the window had opened at it, and the road goes on by clicks on its controls once back, from
/// wherever the pointer rested meanwhile.
TEST_P(LauncherWindowShapeTest, EveryScreenFollowsTheWindowAsItIsResizedAndBack) {
    WalkTheRoadToALab([&](const std::string& step, bool isPage, bool /*isOpening*/) {
        for (const auto& [width, height] : {std::pair{768, 1024}, std::pair{1680, 720}, std::pair{800, 600},
                                            std::pair{GetParam().first, GetParam().second}}) {
            GetWindow().Resize(width, height);
            RunFrames(2);
            ASSERT_EQ(Kelvo::Screen::GetWidth(), width);
            ExpectLaidOutWell(Format("{0}-resized-{1}x{2}", step, width, height), isPage, false);
        }
    });
}

/// At each screen and dialog of the road, a control that a resize of the window took away and brought back under the
/// resting pointer takes the click that the learner aims at it, a pixel from where the pointer rests.
TEST_P(LauncherWindowShapeTest, AControlBackUnderTheRestingPointerAfterAResizeTakesAClickAimedAtIt) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    // Whether the click on the control, once the window has been resized under the resting pointer, was taken.
    const auto isTakenAfterResizes = [&](const GameObject& control, const std::function<bool()>& isTaken) {
        ScrollToSee(control);
        Testing::Pointer::MoveTo(OnScreen(control));
        for (const auto& [width, height] : {std::pair{768, 1024}, std::pair{1680, 720}, std::pair{640, 480},
                                            std::pair{GetParam().first, GetParam().second}}) {
            GetWindow().Resize(width, height);
            RunFrames(2);
        }
        if (!IsUnderThePointer(control)) {
            ADD_FAILURE() << control.GetName() << " in " << Shape() << " is no longer under the pointer";
            return false;
        }
        ClickOn(control);
        return Testing::AwaitNetwork(isTaken);
    };
    const SignInWindow& form = *Controller->signIn;
    ASSERT_TRUE(isTakenAfterResizes(form.emailInput->GetGameObject(), [&] { return form.emailInput->IsSelected(); }));
    Testing::Pointer::Type(Email);
    ASSERT_TRUE(
        isTakenAfterResizes(form.passwordInput->GetGameObject(), [&] { return form.passwordInput->IsSelected(); }));
    Testing::Pointer::Type(Password);
    SmallWindowController& courses = *Controller->courseWindow;
    ASSERT_TRUE(isTakenAfterResizes(form.signInButton->GetGameObject(), [&] {
        return courses.GetGameObject().IsActiveSelf() && !courses.buttons.empty();
    }));
    ASSERT_TRUE(isTakenAfterResizes(courses.buttons.at(0)->GetGameObject(),
                                    [&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
    RunFrames(3);
    ASSERT_TRUE(isTakenAfterResizes(CardNamed(*Controller->categories, "Chemistry").GetGameObject(),
                                    [&] { return Controller->simulations->GetGameObject().IsActiveSelf(); }));
    RunFrames(3);
    ASSERT_TRUE(isTakenAfterResizes(CardNamed(*Controller->simulations, "ABC").GetGameObject(),
                                    [&] { return MainButtonText() == "DOWNLOAD"; }));
    DescWindowView& page = *Controller->description;
    ASSERT_TRUE(isTakenAfterResizes(page.readMoreButton->GetGameObject(),
                                    [&] { return page.descPopUp->GetGameObject().IsActiveInHierarchy(); }));
    ASSERT_TRUE(isTakenAfterResizes(page.descPopUp->backButton->GetGameObject(),
                                    [&] { return !page.descPopUp->GetGameObject().IsActiveInHierarchy(); }));
    ASSERT_TRUE(isTakenAfterResizes(page.backButton->GetGameObject(),
                                    [&] { return Controller->simulations->GetGameObject().IsActiveSelf(); }));
}

/// The keys reach what the window does not show: Tab from the e-mail field brings the password field into the window,
/// and where the window shows a part of the menu, Page Down and Page Up scroll it down and back.
TEST_P(LauncherWindowShapeTest, WhatTheKeysSelectComesIntoTheWindowAndThePageKeysScroll) {
    const SignInWindow& form = *Controller->signIn;
    ClickOn(form.emailInput->GetGameObject());
    Testing::Pointer::Type(Email);
    Testing::Pointer::PressKey(Kelvo::KeyCode::Tab);
    RunFrames(2);
    ASSERT_TRUE(form.passwordInput->IsSelected());
    const GameObject& password = form.passwordInput->GetGameObject();
    const Ptr<Kelvo::UIWidget> field = password.GetComponent<Kelvo::UIWidget>()
                                           ? password.GetComponent<Kelvo::UIWidget>()
                                           : password.GetComponentInChildren<Kelvo::UIWidget>();
    EXPECT_EQ(NotchesToSee(OnScreenCorners(*field)), Kelvo::Vector2::Zero) << "the password field is out of the window";
    if (!MenuRoot().IsScrolling()) {
        return;
    }
    const Kelvo::Rect area = MenuRoot().GetScreenRect();
    const auto viewTop = [&] { return MenuRoot().GetViewRect().Max().y; };
    // The view moves by whole pixels, toward the middle: it stops within two of the area's edge.
    const float twoPixels = 2 * MenuRoot().GetPixelSizeAdjustment();
    for (int press = 0; press < 20 && MenuRoot().GetViewRect().y > area.y + twoPixels; ++press) {
        const float before = viewTop();
        Testing::Pointer::PressKey(Kelvo::KeyCode::PageDown);
        RunFrames(1);
        ASSERT_LT(viewTop(), before) << "Page Down did not scroll";
    }
    for (int press = 0; press < 20 && viewTop() < area.Max().y - twoPixels; ++press) {
        const float before = viewTop();
        Testing::Pointer::PressKey(Kelvo::KeyCode::PageUp);
        RunFrames(1);
        ASSERT_GT(viewTop(), before) << "Page Up did not scroll";
    }
    EXPECT_NEAR(viewTop(), area.Max().y, twoPixels);
}

/// The same for the dialogs that a learner meets now and then: the choice of a data region, and the notice that a lab
/// plays in English.
TEST_P(LauncherWindowShapeTest, TheRegionAndLanguageDialogsAreReadable) {
    Server.Serve(RegionsPath(), WriteJson(Json::array({Json{{"name", "eu"}, {"url", Api.BaseUrl()}},
                                                       Json{{"name", "us"}, {"url", Api.BaseUrl()}}})));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    SignIn(Password);
    RegionSelectionWindowController& regions = *Controller->regionWindow;
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return regions.GetGameObject().IsActiveSelf(); }));
    ExpectLaidOutWell("regions", false);
    ClickOn(regions.regionButtons.at(0)->GetGameObject());
    ASSERT_TRUE(TakeTheFirstCourse());
    ASSERT_TRUE(ChooseLanguage("Spanish"));
    ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(DownloadOnItsPage("ABC"));
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return Controller->notSupportedLanguage->GetGameObject().IsActiveSelf(); }, 2));
    ExpectLaidOutWell("not-translated", false);
}

/// A learner in several courses sees each of them on a button of its own in the course window, which grows with them
/// and stays on the screen; beyond six the list scrolls, by a drag that chooses nothing.
TEST_P(LauncherWindowShapeTest, EachCourseHasAButtonOfItsOwnOnTheScreen) {
    bool isFirst = true;
    for (const int count : {2, 4, 5, 6, 8}) {
        SCOPED_TRACE(Format("{0} courses", count));
        ASSERT_TRUE(OpenTheCourses(count, std::exchange(isFirst, false)));
        SmallWindowController& window = *Controller->courseWindow;
        ASSERT_EQ(window.buttons.size(), static_cast<std::size_t>(count));
        ExpectLaidOutWell(Format("{0}-courses", count), false);
        // The last course is reached, by dragging the list up where it is longer than the window.
        Kelvo::UIButton& last = *window.buttons.back();
        // Where the list scrolls, a button is seen only within the list's window; in a window that shows a part of the
        // menu, as the wheel shows it.
        const auto isShown = [&](const GameObject& button) {
            const Kelvo::Rect drawn =
                OnScreenRect(button.GetTransform(), button.GetComponent<Kelvo::UIWidget>()->GetLocalRect());
            const std::optional<Kelvo::Rect> shown = ClippedTo(drawn, button.GetComponentInParent<Kelvo::UIPanel>());
            return NotchesToSee(drawn) == Kelvo::Vector2::Zero && shown && shown->height >= drawn.height - 1;
        };
        for (int turn = 0; turn < 10; ++turn) {
            // A window that shows a part of the menu is scrolled to the list first.
            ScrollToSee(last.GetGameObject());
            if (isShown(last.GetGameObject())) {
                break;
            }
            const GameObject& middle = window.buttons.at(window.buttons.size() / 2)->GetGameObject();
            ScrollToSee(middle);
            const Kelvo::Vector2 from = OnScreen(middle);
            const float room = static_cast<float>(Kelvo::Screen::GetHeight()) - 2 - from.y;
            Testing::Pointer::Drag(from, from + Kelvo::Vector2{0, std::clamp(room, 60.0f, 150.0f)});
            RunFrames(10);
        }
        ASSERT_TRUE(isShown(last.GetGameObject()));
        ASSERT_TRUE(window.GetGameObject().IsActiveSelf()) << "a drag of the list chose a course";
        ClickOn(last.GetGameObject());
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
        RunFrames(3);
    }
}

/// The wheel over the course list scrolls the list while it can go that way, and then goes on to scroll the window,
/// down to the foot of the menu and back up to its top, as nested scrolling does; a list that fits its window, or one
/// at its end, leaves the wheel to the window at once.
TEST_P(LauncherWindowShapeTest, TheWheelOverAListScrollsTheWindowOnceTheListHasEnded) {
    bool isFirst = true;
    for (const int count : {2, 8}) {
        SCOPED_TRACE(Format("{0} courses", count));
        ASSERT_TRUE(OpenTheCourses(count, std::exchange(isFirst, false)));
        SmallWindowController& window = *Controller->courseWindow;
        RunFrames(3);
        Kelvo::UIScrollView& list = *window.scrollRect;
        Kelvo::UIRoot& root = MenuRoot();
        const GameObject& first = window.buttons.front()->GetGameObject();
        ScrollToSee(first);
        Testing::Pointer::MoveTo(OnScreen(first));
        RunFrames(3);
        ASSERT_EQ(Kelvo::UICamera::GetHoveredObject().Get(), &first) << "the pointer is not over the list";
        const Kelvo::Rect screen = root.GetScreenRect();
        // The view moves by whole pixels, and stops within two of the menu's edge.
        const float nearTheEdge = 2 * root.GetPixelSizeAdjustment() + 0.01f;
        const float listEnd = list.IsActiveAndEnabled() && list.ShouldMoveVertically() ? 1.0f : 0.0f;
        // Down to the foot of the menu, then back up to its top: the window waits for the list's end each way.
        for (const float notch : {-1.0f, 1.0f}) {
            const float listGoal = notch < 0 ? listEnd : 0;
            for (int turn = 0; turn < 200; ++turn) {
                const Kelvo::Rect view = root.GetViewRect();
                const bool isAtTheEdge =
                    notch < 0 ? view.y <= screen.y + nearTheEdge : view.Max().y >= screen.Max().y - nearTheEdge;
                if (isAtTheEdge && std::abs(list.GetDragAmount().y - listGoal) < 0.01f) {
                    break;
                }
                const bool isListMoving =
                    std::abs(list.GetDragAmount().y - listGoal) >= 0.01f && Kelvo::UICamera::GetHoveredObject() &&
                    Kelvo::UICamera::GetHoveredObject()->GetTransform().IsChildOf(list.GetTransform());
                Kelvo::InputFeed::Scroll({0, notch});
                // Until the list has glided to where the notch takes it.
                RunFrames(25);
                if (isListMoving) {
                    EXPECT_EQ(root.GetViewRect().Center(), view.Center())
                        << "the window scrolled while the list under the pointer could still go that way";
                }
            }
            const Kelvo::Rect view = root.GetViewRect();
            EXPECT_TRUE(notch < 0 ? view.y <= screen.y + nearTheEdge : view.Max().y >= screen.Max().y - nearTheEdge)
                << "the wheel over the list did not bring the window to the " << (notch < 0 ? "foot" : "top")
                << " of the menu: the view lies at " << view.y << " to " << view.Max().y << " of " << screen.y << " to "
                << screen.Max().y;
        }
        if (count == 8) {
            break;
        }
        // The list that fits shows its first course wherever the window has been scrolled.
        ClickOn(first);
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->categories->GetGameObject().IsActiveSelf(); }));
        RunFrames(3);
    }
}

/// While a download runs, its bar keeps to the foot of the window, whole, wherever the wheel takes the view, down,
/// across and back; and on the lab's page and on the list of labs the wheel scrolls on until the foot of the page lies
/// above the bar, so that nothing of the page stays under it.
TEST_P(LauncherWindowShapeTest, TheDownloadBarKeepsToTheWindowAndTheWheelBringsThePageAboveIt) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenTheDownloadPage());
    ASSERT_TRUE(AwaitMainButton("DOWNLOAD"));
    Api.HoldContent(true);
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(
        RunUntil([&] { return Controller->description->cancelButton->GetGameObject().IsActiveInHierarchy(); }, 5));
    const GameObject& plate = Controller->snackbar->label->GetTransform().GetParent()->GetGameObject();
    ASSERT_TRUE(RunUntil([&] { return Controller->snackbar->canvasGroup->GetAlpha() >= 1; }, 2));
    Kelvo::UIRoot& root = MenuRoot();
    const Kelvo::Rect window =
        Kelvo::Rect::FromMinMax({-0.5f, -0.5f}, {Kelvo::Screen::GetWidth() + 0.5f, Kelvo::Screen::GetHeight() + 0.5f});
    const auto barRect = [&] {
        return OnScreenRect(plate.GetTransform(), plate.GetComponent<Kelvo::UIWidget>()->GetLocalRect());
    };
    const auto expectTheBarInTheWindow = [&](const std::string& where) {
        for (const Ptr<Kelvo::UIWidget>& piece : plate.GetComponentsInChildren<Kelvo::UIWidget>()) {
            const Kelvo::Rect rect = OnScreenRect(piece->GetTransform(), piece->GetLocalRect());
            EXPECT_TRUE(rect.x >= window.x && rect.y >= window.y && rect.Max().x <= window.Max().x &&
                        rect.Max().y <= window.Max().y)
                << piece->GetGameObject().GetName() << " of the download bar lies at " << rect.x << ", " << rect.y
                << " to " << rect.Max().x << ", " << rect.Max().y << " px, " << where << ", out of the window "
                << Shape();
        }
    };
    // Turns the wheel, over the page and not over the bar, until the view stops; the bar stays whole at every notch.
    const auto wheelToTheEnd = [&](Kelvo::Vector2 notch, const std::string& where) {
        Testing::Pointer::MoveTo(
            {static_cast<float>(Kelvo::Screen::GetWidth()) / 2, static_cast<float>(Kelvo::Screen::GetHeight()) - 4});
        for (int turn = 0; turn < 100; ++turn) {
            const Kelvo::Vector2 before = root.GetViewRect().Center();
            Kelvo::InputFeed::Scroll(notch);
            RunFrames(1);
            expectTheBarInTheWindow(where);
            if (root.GetViewRect().Center() == before) {
                return;
            }
        }
    };
    for (const std::string page : {"the lab's page", "the list of labs"}) {
        SCOPED_TRACE(page);
        if (page == "the list of labs") {
            ClickOn(Controller->description->backButton->GetGameObject());
            ASSERT_TRUE(RunUntil([&] { return Controller->simulations->GetGameObject().IsActiveSelf(); }, 2));
            RunFrames(3);
        }
        expectTheBarInTheWindow("as the page opens");
        wheelToTheEnd({0, -1}, "scrolled down");
        // At the foot, nothing of the page lies under the bar.
        const GameObject& shown = page == "the lab's page" ? Controller->description->GetGameObject()
                                                           : Controller->simulations->GetGameObject();
        const Kelvo::Rect bar = barRect();
        float lowest = 1e9f;
        for (const Ptr<Kelvo::UIWidget>& piece : shown.GetComponentsInChildren<Kelvo::UIWidget>()) {
            const Ptr<Kelvo::UIPanel> panel = piece->GetGameObject().GetComponentInParent<Kelvo::UIPanel>();
            const std::optional<Kelvo::Rect> rect =
                ClippedTo(OnScreenRect(piece->GetTransform(), piece->GetLocalRect()), panel);
            if (!rect || piece->GetAlpha() <= 0 || !Meets(*rect, window)) {
                continue;
            }
            lowest = std::min(lowest, rect->y);
            EXPECT_FALSE(Meets(*rect, bar)) << piece->GetGameObject().GetName() << " of " << page
                                            << " lies under the download bar with the view at the foot in " << Shape();
        }
        EXPECT_GT(lowest, bar.Max().y - 1) << "the foot of " << page << " in " << Shape();
        // Across and back, then up to the top.
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, true);
        wheelToTheEnd({0, -1}, "scrolled across");
        wheelToTheEnd({0, 1}, "scrolled back");
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, false);
        wheelToTheEnd({0, 1}, "scrolled up");
        EXPECT_NEAR(root.GetViewRect().Max().y, root.GetScreenRect().Max().y,
                    2 * root.GetPixelSizeAdjustment() + 0.01f);
    }
    Api.HoldContent(false);
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->snackbar->label->GetText() == "Download complete!"; }));
}

/// The same for the road without a server: the warning, the form that says why and offers the labs of this computer,
/// and their catalogue.
TEST_P(LauncherWindowShapeTest, TheRoadWithoutAServerUsesTheWindowAndIsReadable) {
    ASSERT_TRUE(SignInWithoutAServer()) << WarningShown();
    ExpectLaidOutWell("no-server", false);
    ClickOn(Controller->warningWindow->mainButton->GetGameObject());
    RunFrames(3);
    ASSERT_THAT(Controller->signIn->statusText->GetText(), HasSubstr("The server cannot be reached"));
    ExpectLaidOutWell("offline-form", true, false);
    ClickOn(Controller->signIn->offlineButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
    ExpectLaidOutWell("offline-categories");
}

/// The launcher in the windows a learner's desktop opens it in, from 480x480 to 1920x1080: wherever the screens fit the
/// window at a size that reads, every control of every screen and dialog on the road to a lab lies in the window as
/// it opens and after each resize, with no wheel turned; where a page does not fit, the rows of its top and foot (BACK,
/// the heading, the search field, the language and the page's dots) still do, and the rest lies a turn of the wheel
/// away.
struct WindowInRange {
    int Width = 0;
    int Height = 0;
    /// Whether every page fits the window at a size that reads. Below 640 px wide the menu is drawn with 640 units
    /// across, where the cards go two to a row and the lab's page stacks its screenshots above its text: 800 px of
    /// height hold those; a lower window holds neither.
    bool IsWhole = true;
};

std::vector<WindowInRange> WindowsInRange() {
    return {{480, 480, false}, {480, 640, false}, {600, 480, false}, {480, 800},  {480, 1080},
            {600, 800},        {640, 480},        {800, 600},        {1024, 768}, {768, 1024},
            {1280, 720},       {1366, 768},       {1920, 480},       {1920, 1080}};
}

class LauncherWindowRangeTest : public LauncherWindowShapeTest {
protected:
    static bool IsWhole(int width, int height) {
        const std::vector<WindowInRange> windows = WindowsInRange();
        const auto row = std::ranges::find_if(
            windows, [&](const WindowInRange& window) { return window.Width == width && window.Height == height; });
        return row == windows.end() || row->IsWhole;
    }

    /// Whether a widget belongs to the rows along the top and the foot of a page.
    static bool IsOnAnEdgeRow(const Kelvo::Transform& transform) {
        for (Ptr<const Kelvo::Transform> piece = &transform; piece; piece = piece->GetParent()) {
            const std::string& name = piece->GetGameObject().GetName();
            if (name == "Return" || name == "Back" || name == "Heading" || name == "SearchField" ||
                name == "Language" || name == "Pagination") {
                return true;
            }
        }
        return false;
    }

    /// Each control and line of text of the foremost screen or dialog, and of the download bar, that does not lie
    /// wholly in the window as it stands: of a page that does not fit the window, those of its edge rows.
    std::vector<std::string> FaultsOutOfTheWindow() const {
        std::vector<std::string> faults;
        const Ptr<GameObject> shown = Foremost();
        if (!shown) {
            return {"nothing shows"};
        }
        const bool isDialog = shown->GetComponent<ScreenFit>() && shown->GetComponent<ScreenFit>()->IsOver;
        const bool isWhole = isDialog || IsWhole(Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        const Kelvo::Rect window = Kelvo::Rect::FromMinMax(
            {-0.5f, -0.5f}, {Kelvo::Screen::GetWidth() + 0.5f, Kelvo::Screen::GetHeight() + 0.5f});
        const auto isInTheWindow = [&](const Kelvo::Rect& rect) {
            return rect.x >= window.x && rect.y >= window.y && rect.Max().x <= window.Max().x &&
                   rect.Max().y <= window.Max().y;
        };
        std::vector<GameObject*> roots{shown.Get()};
        if (const Ptr<Kelvo::Transform> bar = Controller->snackbar->GetTransform().Find("Snackbar");
            !isDialog && bar && bar->GetGameObject().IsActiveInHierarchy()) {
            roots.push_back(&bar->GetGameObject());
        }
        for (GameObject* root : roots) {
            for (const Ptr<Kelvo::UIWidget>& widget : root->GetComponentsInChildren<Kelvo::UIWidget>()) {
                const Kelvo::Transform& transform = widget->GetTransform();
                const Ptr<Kelvo::UIPanel> panel = widget->GetGameObject().GetComponentInParent<Kelvo::UIPanel>();
                if (widget->GetAlpha() <= 0 || (panel && panel->GetFinalAlpha() <= 0) ||
                    widget->GetGameObject().GetName() == "Shade" || !(isWhole || IsOnAnEdgeRow(transform))) {
                    continue;
                }
                const std::string name =
                    widget->GetGameObject().GetName() + " of " +
                    (transform.GetParent() ? transform.GetParent()->GetGameObject().GetName() : "");
                std::vector<Kelvo::Rect> drawn;
                const auto* label = dynamic_cast<const Kelvo::UILabel*>(widget.Get());
                if (label) {
                    drawn = label->GetText().empty()
                                ? std::vector<Kelvo::Rect>{}
                                : label->GetSelectionRects(0, label->GetText().size(), Kelvo::TextIndexing::WithMarkup);
                } else if (widget->GetGameObject().GetComponent<Kelvo::BoxCollider>() ||
                           dynamic_cast<const Kelvo::UITexture*>(widget.Get())) {
                    drawn.push_back(widget->GetLocalRect());
                }
                for (const Kelvo::Rect& local : drawn) {
                    const std::optional<Kelvo::Rect> rect = ClippedTo(OnScreenRect(transform, local), panel);
                    // The pages of cards beside the one in view wait off the window.
                    if (!rect || (!Meets(*rect, window) &&
                                  widget->GetGameObject().GetComponentInParent<Kelvo::UISwipePager>())) {
                        continue;
                    }
                    if (!isInTheWindow(*rect)) {
                        faults.push_back(
                            Format("{0} \"{1}\" lies at {2:F0}..{3:F0} x {4:F0}..{5:F0} px, out of the window", name,
                                   label ? label->GetText() : "", rect->x, rect->Max().x, rect->y, rect->Max().y));
                    }
                }
            }
        }
        return faults;
    }

    void ExpectInTheWindow(const std::string& step) {
        RunFrames(3);
        (void)Testing::CapturePicture(Format("window-range-{0}-{1}", Shape(), step));
        for (const std::string& fault : FaultsOutOfTheWindow()) {
            ADD_FAILURE() << step << " in " << Kelvo::Screen::GetWidth() << "x" << Kelvo::Screen::GetHeight() << ": "
                          << fault;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, LauncherWindowRangeTest, testing::ValuesIn([] {
                             std::vector<std::pair<int, int>> shapes;
                             for (const WindowInRange& window : WindowsInRange()) {
                                 shapes.emplace_back(window.Width, window.Height);
                             }
                             return shapes;
                         }()),
                         [](const auto& shape) { return Format("{0}x{1}", shape.param.first, shape.param.second); });

/// At each screen and dialog of the road, as it opens in the window and after the window has been resized to each of
/// a row of other sizes, from a large to a narrow one and from a narrow to a low one, and back.
TEST_P(LauncherWindowRangeTest, EveryControlOfEveryScreenLiesInTheWindowWithoutAWheelTurnedWhereItFits) {
    WalkTheRoadToALab([&](const std::string& step, bool /*isPage*/, bool /*isOpening*/) {
        ExpectInTheWindow(step);
        for (const auto& [width, height] :
             {std::pair{800, 600}, std::pair{480, 800}, std::pair{1920, 1080}, std::pair{480, 480},
              std::pair{1280, 720}, std::pair{600, 480}, std::pair{GetParam().first, GetParam().second}}) {
            GetWindow().Resize(width, height);
            RunFrames(2);
            ASSERT_EQ(Kelvo::Screen::GetWidth(), width);
            ExpectInTheWindow(Format("{0}-resized-{1}x{2}", step, width, height));
        }
    });
}

/// Where the view of the menu cuts what it moves over on both sides, across or up and down: the learner sees a part
/// from the middle of a page with no edge of it in sight. Empty where it does not.
std::string CutOnBothSides(const Kelvo::UIRoot& root) {
    const Kelvo::Rect view = root.GetViewRect();
    const Kelvo::Rect reach = root.GetScrollRect();
    // The view stands on whole pixels, so an edge within a pixel of the view's is in sight.
    const float slack = root.GetPixelSizeAdjustment() + 0.5f;
    const bool across = view.x > reach.x + slack && view.Max().x < reach.Max().x - slack;
    const bool upAndDown = view.y > reach.y + slack && view.Max().y < reach.Max().y - slack;
    if (!across && !upAndDown) {
        return {};
    }
    return Format(
        "the view {0:F0}..{1:F0} x {2:F0}..{3:F0} cuts the page {4:F0}..{5:F0} x {6:F0}..{7:F0} on both sides", view.x,
        view.Max().x, view.y, view.Max().y, reach.x, reach.Max().x, reach.y, reach.Max().y);
}

/// At each screen and dialog of the road, the window resized from its size to each of a row of others and back, in
/// both directions between every pair of the row: wherever the menu must scroll, the window shows it from an edge, the
/// page's start or what the keys selected kept in view, never from a middle with both sides cut, unless the learner
/// scrolled there in that window; and a plain turn of the wheel moves the view where the page goes on, across where it
/// scrolls only across.
TEST_P(LauncherWindowRangeTest, AfterAnyResizeTheWindowShowsThePageFromAnEdgeAndTheWheelScrollsIt) {
    const std::pair<int, int> start = GetParam();
    const auto expectSound = [&](const std::string& step) {
        RunFrames(2);
        (void)Testing::CapturePicture(Format("window-settle-{0}-{1}", Shape(), step));
        const std::string where = Format("{0} in {1}x{2}", step, Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        if (const std::string cut = CutOnBothSides(MenuRoot()); !cut.empty()) {
            ADD_FAILURE() << where << ": " << cut;
        }
        // What the learner selected on the screen or dialog in front, not on a screen behind a dialog.
        const Ptr<GameObject> selected = Kelvo::UICamera::GetSelectedObject();
        const Ptr<GameObject> shown = Foremost();
        if (selected && shown && selected->IsActiveInHierarchy() && selected->GetComponent<Kelvo::UIWidget>() &&
            selected->GetTransform().IsChildOf(shown->GetTransform())) {
            EXPECT_EQ(NotchesToSee(OnScreenCorners(*selected->GetComponent<Kelvo::UIWidget>())), Kelvo::Vector2::Zero)
                << where << ": " << selected->GetName() << ", which the learner selected, is out of the window";
        }
    };
    const auto expectTheWheelScrolls = [&](const std::string& step) {
        Kelvo::UIRoot& root = MenuRoot();
        if (!root.IsScrolling()) {
            return;
        }
        const Kelvo::Rect reach = root.GetScrollRect();
        const bool isAcrossOnly = reach.height <= root.GetViewRect().height + 0.5f;
        // Down, or right where it scrolls only across; up, or left, where the view has come to that end already.
        const bool isAtTheEnd =
            isAcrossOnly ? root.GetViewRect().Max().x >= reach.Max().x - 0.5f : root.GetViewRect().y <= reach.y + 0.5f;
        const float turn = isAtTheEnd ? 1.0f : -1.0f;
        RestThePointerForTheWheel();
        const Kelvo::Vector2 before = root.GetViewRect().Center();
        Kelvo::InputFeed::Scroll({0, turn});
        RunFrames(1);
        const Kelvo::Vector2 moved = root.GetViewRect().Center() - before;
        EXPECT_GT(isAcrossOnly ? std::abs(moved.x) : std::abs(moved.y), 1.0f)
            << step << " in " << Kelvo::Screen::GetWidth() << "x" << Kelvo::Screen::GetHeight()
            << ": a plain turn of the wheel does not move the view over a page that the window shows a part of";
        Kelvo::InputFeed::Scroll({0, -turn});
        RunFrames(1);
    };
    WalkTheRoadToALab([&](const std::string& step, bool /*isPage*/, bool /*isOpening*/) {
        // Where the road's own clicks turned the wheel in this window, the view is where the learner took it.
        const bool isScrolledHere = !CutOnBothSides(MenuRoot()).empty();
        for (const auto& [width, height] :
             {std::pair{480, 480}, std::pair{480, 640}, std::pair{600, 480}, std::pair{800, 600}, std::pair{1280, 720},
              std::pair{1920, 1080}, std::pair{320, 240}}) {
            if (std::pair{width, height} == start) {
                continue;
            }
            GetWindow().Resize(width, height);
            RunFrames(1);
            ASSERT_EQ(Kelvo::Screen::GetWidth(), width);
            expectSound(Format("{0}-from-{1}-to-{2}x{3}", step, Shape(), width, height));
            expectTheWheelScrolls(Format("{0}-from-{1}-to-{2}x{3}", step, Shape(), width, height));
            GetWindow().Resize(start.first, start.second);
            RunFrames(1);
            if (!isScrolledHere) {
                expectSound(Format("{0}-from-{1}x{2}-back", step, width, height));
            }
        }
    });
}

/// At each screen of the road, in a window that shows only a part of it, a button stands in the window at each edge
/// past which the screen goes on, and none at an edge that the view has reached: clicked with the pointer again and
/// again, it scrolls the screen that way to its end, where it goes; the one at the other edge brings it back. While a
/// dialog that the window holds is open, none shows.
TEST_P(LauncherWindowRangeTest, AButtonAtEachEdgePastWhichTheScreenGoesOnScrollsItThereWithThePointer) {
    struct Way {
        const char* Cue;
        Kelvo::Vector2 Direction;
    };
    const std::array<Way, 4> ways{Way{"MoreToTheRight", {1, 0}}, Way{"MoreToTheLeft", {-1, 0}},
                                  Way{"MoreBelow", {0, -1}}, Way{"MoreAbove", {0, 1}}};
    int clicked = 0;
    WalkTheRoadToALab([&](const std::string& step, bool /*isPage*/, bool /*isOpening*/) {
        RunFrames(2);
        Kelvo::UIRoot& root = MenuRoot();
        const Ptr<GameObject> shown = Foremost();
        const bool isDialog = shown && shown->GetComponent<ScreenFit>() && shown->GetComponent<ScreenFit>()->IsOver;
        const Kelvo::Rect window = Kelvo::Rect::FromMinMax(
            {-0.5f, -0.5f}, {Kelvo::Screen::GetWidth() + 0.5f, Kelvo::Screen::GetHeight() + 0.5f});
        const auto isMore = [&](const Way& way) {
            const Kelvo::Rect view = root.GetViewRect();
            const Kelvo::Rect reach = root.GetScrollRect();
            const float slack = root.GetPixelSizeAdjustment() + 0.5f;
            const float more = way.Direction.x > 0   ? reach.Max().x - view.Max().x
                               : way.Direction.x < 0 ? view.x - reach.x
                               : way.Direction.y > 0 ? reach.Max().y - view.Max().y
                                                     : view.y - reach.y;
            return more > slack;
        };
        for (const Way& way : ways) {
            const Ptr<Kelvo::Transform> found = Controller->GetTransform().FindDescendant(way.Cue);
            ASSERT_TRUE(found) << "there is no button that scrolls the menu: " << way.Cue;
            const GameObject& cue = found->GetGameObject();
            const std::string where = Format("{0} in {1}: {2}", step, Shape(), way.Cue);
            if (isDialog) {
                EXPECT_FALSE(cue.IsActiveInHierarchy()) << where << " shows over a dialog that the window holds";
                continue;
            }
            for (int turn = 0; turn < 12 && isMore(way); ++turn) {
                ASSERT_TRUE(cue.IsActiveInHierarchy()) << where << " does not show where the screen goes on";
                const Kelvo::Rect rect = OnScreenCorners(*cue.GetComponent<Kelvo::UIWidget>());
                ASSERT_TRUE(rect.x >= window.x && rect.y >= window.y && rect.Max().x <= window.Max().x &&
                            rect.Max().y <= window.Max().y)
                    << where << " lies out of the window";
                const Kelvo::Vector2 before = root.GetViewRect().Center();
                ClickOn(cue);
                RunFrames(1);
                ++clicked;
                const Kelvo::Vector2 moved = root.GetViewRect().Center() - before;
                ASSERT_GT(moved.x * way.Direction.x + moved.y * way.Direction.y, 1.0f)
                    << where << ": the click did not scroll the screen that way";
            }
            EXPECT_FALSE(isMore(way)) << where << ": the clicks did not bring the screen's end";
            EXPECT_FALSE(cue.IsActiveInHierarchy()) << where << " shows where the screen has come to its end";
        }
    });
    // The windows of the table that show the pages a scroll away have their cues clicked.
    if (!IsWhole(GetParam().first, GetParam().second)) {
        EXPECT_GT(clicked, 0);
    }
}

/// At each screen and dialog of the road, in the window's own size and three odd ones, with the view taken by the
/// wheel over every place it reaches, a notch at a time, down and across: no button that scrolls the menu covers
/// anything that takes the pointer, so that a click aimed at a control never scrolls instead.
TEST_P(LauncherWindowRangeTest, NoButtonThatScrollsTheMenuCoversAControlAtAnySizeOrPlaceOfTheView) {
    // What takes the pointer in the window, in pixels: each live collider's widget as it is drawn, cut to the list
    // that it scrolls in, but for the buttons that scroll the menu and a shade over the whole window behind a dialog.
    const auto clickablesInTheWindow = [&](const Kelvo::UIRoot& root) {
        const Kelvo::Rect window = Kelvo::Rect::FromMinMax(
            {0, 0}, {static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())});
        const Ptr<Kelvo::Transform> holder = root.GetTransform().FindDescendant("ScrollCues");
        std::vector<std::pair<std::string, Kelvo::Rect>> clickables;
        for (const Ptr<Kelvo::BoxCollider>& collider :
             root.GetGameObject().GetComponentsInChildren<Kelvo::BoxCollider>()) {
            const GameObject& object = collider->GetGameObject();
            const Ptr<Kelvo::UIWidget> widget = object.GetComponent<Kelvo::UIWidget>();
            if (!collider->IsActiveAndEnabled() || !widget || (holder && object.GetTransform().IsChildOf(*holder))) {
                continue;
            }
            const std::optional<Kelvo::Rect> rect =
                ClippedTo(OnScreenRect(object.GetTransform(), widget->GetLocalRect()),
                          object.GetComponentInParent<Kelvo::UIPanel>());
            const bool isShade = rect && rect->x <= window.x + 1 && rect->y <= window.y + 1 &&
                                 rect->Max().x >= window.Max().x - 1 && rect->Max().y >= window.Max().y - 1;
            if (rect && !isShade && Meets(*rect, window)) {
                const Ptr<Kelvo::Transform> parent = object.GetTransform().GetParent();
                clickables.emplace_back(object.GetName() + " of " + (parent ? parent->GetGameObject().GetName() : ""),
                                        *rect);
            }
        }
        return clickables;
    };
    int looked = 0;
    WalkTheRoadToALab([&](const std::string& step, bool /*isPage*/, bool /*isOpening*/) {
        for (const auto& [width, height] : {std::pair{333, 251}, std::pair{599, 449}, std::pair{1003, 317},
                                            std::pair{GetParam().first, GetParam().second}}) {
            GetWindow().Resize(width, height);
            RunFrames(2);
            Kelvo::UIRoot& root = MenuRoot();
            const auto expectNoCueOverAControl = [&](const std::string& where) {
                ++looked;
                const std::vector<std::pair<std::string, Kelvo::Rect>> clickables = clickablesInTheWindow(root);
                for (const char* name : {"MoreToTheRight", "MoreToTheLeft", "MoreBelow", "MoreAbove"}) {
                    const GameObject& cue = Controller->GetTransform().FindDescendant(name)->GetGameObject();
                    if (!cue.IsActiveInHierarchy()) {
                        continue;
                    }
                    const Kelvo::Rect drawn = OnScreenCorners(*cue.GetComponent<Kelvo::UIWidget>());
                    for (const auto& [control, rect] : clickables) {
                        EXPECT_FALSE(Meets(drawn, rect))
                            << where << ": " << name << " at " << Format("{0:F0},{1:F0}", drawn.x, drawn.y)
                            << " covers " << control << " at " << Format("{0:F0},{1:F0}", rect.x, rect.y);
                    }
                }
            };
            // To the top left corner, then row by row down, each row across.
            RestThePointerForTheWheel();
            for (int turn = 0; turn < 30 && root.IsScrolling(); ++turn) {
                Kelvo::InputFeed::Scroll({-1, 1});
                RunFrames(1);
            }
            for (int row = 0; row < 14; ++row) {
                const float across = row % 2 == 0 ? 1.0f : -1.0f;
                for (int column = 0; column < 14; ++column) {
                    expectNoCueOverAControl(Format("{0} in {1}x{2}, row {3}, column {4}, the view at {5:F0},{6:F0}",
                                                   step, width, height, row, column, root.GetViewRect().x,
                                                   root.GetViewRect().y));
                    const Kelvo::Vector2 before = root.GetViewRect().Center();
                    Kelvo::InputFeed::Scroll({across, 0});
                    RunFrames(1);
                    if ((root.GetViewRect().Center() - before).SqrMagnitude() < 0.25f) {
                        break;
                    }
                }
                const Kelvo::Vector2 before = root.GetViewRect().Center();
                Kelvo::InputFeed::Scroll({0, -1});
                RunFrames(1);
                if ((root.GetViewRect().Center() - before).SqrMagnitude() < 0.25f) {
                    break;
                }
            }
        }
    });
    EXPECT_GT(looked, 0);
}

/// The launcher in a window that shows the lab's page a scroll across.
class LauncherNarrowWindowTest : public LauncherRoadTest {
protected:
    LauncherNarrowWindowTest() : LauncherRoadTest(480, 480) {}
};

/// A learner drags the window's edge through 500 sizes, resting a frame or two in each: the menu keeps the view's place
/// for the sizes the window rested in last, no more, and brings the view back to where the learner took it in each of
/// those; each frame of the drag costs no more at its end than at its start.
TEST_F(LauncherNarrowWindowTest, ALongDragOfTheWindowsEdgeKeepsThePlacesOfTheLastSizesOnly) {
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenTheDownloadPage());
    const ScreenRoom& room = *MenuRoot().GetComponent<ScreenRoom>();
    Kelvo::UIRoot& root = MenuRoot();
    ASSERT_TRUE(root.IsScrolling());
    RestThePointerForTheWheel();
    // The learner takes the view to the page's right end in the last sizes of the drag, and to its left in the first.
    const auto sizeAt = [](int step) { return std::pair{480 + step % 100, 480 + (step / 100) * 6}; };
    std::vector<double> costs;
    for (int step = 0; step < 500; ++step) {
        const auto [width, height] = sizeAt(step);
        GetWindow().Resize(width, height);
        const auto begun = std::chrono::steady_clock::now();
        RunFrames(1 + step % 2);
        costs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        if (step >= 500 - static_cast<int>(ScreenRoom::MostPlaces) && root.IsScrolling()) {
            Kelvo::InputFeed::Scroll({1, 0});
            RunFrames(1);
        }
        ASSERT_LE(room.GetPlacesKept(), ScreenRoom::MostPlaces) << "after " << step + 1 << " sizes";
    }
    // Back through the last sizes: each shows the view where the learner took it there.
    for (int step = 500 - static_cast<int>(ScreenRoom::MostPlaces) + 1; step < 500; ++step) {
        const auto [width, height] = sizeAt(step);
        GetWindow().Resize(width, height);
        RunFrames(1);
        const Kelvo::Rect view = root.GetViewRect();
        if (root.IsScrolling()) {
            EXPECT_GT(view.x, root.GetScrollRect().x + 1)
                << Format("{0}x{1}", width, height) << ": the view is not where the learner took it in that size";
        }
    }
    const auto median = [&](std::size_t from) {
        std::vector<double> part(costs.begin() + static_cast<std::ptrdiff_t>(from),
                                 costs.begin() + static_cast<std::ptrdiff_t>(from + 50));
        std::ranges::nth_element(part, part.begin() + 25);
        return part[25];
    };
    std::cout << Format("a frame of the drag: {0:F2} ms among its first sizes, {1:F2} ms among its last", median(20),
                        median(400))
              << '\n';
}

/// Whether a lab lies in the data folder is decided where its links lead, as for every file that a lab names: a lab
/// folder, or its settings, that a symbolic link leads out of the data folder is not offered by the sign-in form
/// without a server, where the form named it as if it had been downloaded here; links that stay inside are followed.
TEST_F(LauncherRoadTest, TheSignInWithoutAServerOffersOnlyTheLabsThatLieInTheDataFolderWhereTheirLinksLead) {
    Testing::ExpectLogged("ERROR on User's region server query");
    const std::filesystem::path outside = Testing::TempFolder() / "elsewhere";
    // Each folder's settings name the engine document of a lab of that folder's name.
    const auto plant = [](const std::filesystem::path& settings, std::string_view code) {
        File::Write(settings.string(), Format(R"(<Settings EngineXML="Engine_{0}_Lab.xml"/>)", code));
    };
    plant(outside / "lab" / "SavedSettings.xml", "linked");
    const auto keep = [&](const std::filesystem::path& data) { PlantDownloadedLab(data / "kept"); };
    const struct {
        const char* Case;
        std::function<std::filesystem::path(const std::filesystem::path& root)> Make;
        bool IsNamed;
    } cases[] = {
        {"a lab folder linked out",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directory_symlink(outside / "lab", data / "linked");
             return data;
         },
         false},
        {"a lab folder linked out by a relative link",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directory_symlink("../../elsewhere/lab", data / "linked");
             return data;
         },
         false},
        {"a lab's settings linked out",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directories(data / "linked");
             std::filesystem::create_symlink(outside / "lab" / "SavedSettings.xml",
                                             data / "linked" / "SavedSettings.xml");
             return data;
         },
         false},
        {"a link that leads nowhere",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directory_symlink(outside / "none", data / "linked");
             return data;
         },
         false},
        {"a link to a lab beside it",
         [&](const std::filesystem::path& data) {
             plant(data / "other" / "SavedSettings.xml", "linked");
             std::filesystem::create_directory_symlink(data / "other", data / "linked");
             return data;
         },
         true},
        {"a data folder that is itself a link",
         [&](const std::filesystem::path& data) {
             const std::filesystem::path real = data.parent_path() / "real data";
             std::filesystem::rename(data, real);
             PlantDownloadedLab(real / "linked");
             std::filesystem::create_directory_symlink(real, data);
             return data;
         },
         true},
    };
    const std::string dataPath = Kelvo::Application::GetPersistentDataPath();
    Server.Stop();
    bool isFirst = true;
    int index = 0;
    for (const auto& [name, make, isNamed] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path data = Testing::TempFolder() / Format("case{0}", index++) / "data";
        keep(data);
        Kelvo::Application::SetPersistentDataPath(make(data).string());
        SignInOnceMore(isFirst);
        ASSERT_TRUE(AwaitWarning("LOGIN ERROR")) << WarningShown();
        AnswerWarning("sign-in-linked-warning");
        const std::optional<std::vector<std::string>> offered = LabsOfferedOffline();
        ASSERT_TRUE(offered);
        const std::vector<std::string> expected =
            isNamed ? std::vector<std::string>{"kept", "linked"} : std::vector<std::string>{"kept"};
        EXPECT_EQ(*offered, expected);
    }
    Kelvo::Application::SetPersistentDataPath(dataPath);
}

/// The labs that the sign-in form offers without a server are shown as the catalogue showed them when their downloads
/// completed, from the record kept beside each; a lab whose record is missing, damaged, nameless or another lab's is
/// shown under its folder's name, in a category of its own, and still starts.
TEST_F(LauncherRoadTest, TheLabsOfferedWithoutAServerAreShownAsTheCatalogueShowedThem) {
    Testing::ExpectLogged("ERROR on User's region server query");
    Testing::ExpectLogged("cannot be read");
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const auto record = [](std::string_view name, std::string_view engineXml) {
        return WriteJson(Json{{"id", "sim-7"},
                              {"name", name},
                              {"engine_xml", engineXml},
                              {"category", "Chemistry"},
                              {"short_description", "Find out how strong the acid is."},
                              {"settings_xml", "http://127.0.0.1:9/content/titration/Settings.xml"},
                              {"translation_whitelist", Json::array({Json{{"name", "English"}, {"code", "en_US"}}})}});
    };
    const struct {
        const char* Case;
        /// What the lab's folder keeps of its record; nothing for no record.
        std::optional<std::string> Kept;
        const char* Name;
        const char* Category;
    } cases[] = {
        {"a kept record", record("Titration", "Engine_Titration_Lab.xml"), "Titration", "Chemistry"},
        {"no record", std::nullopt, "titration", "Downloaded"},
        {"a damaged record", R"({"name": "Titration", "engine_xml": )", "titration", "Downloaded"},
        {"a record without a name", record("", "Engine_Titration_Lab.xml"), "titration", "Downloaded"},
        {"the record of another lab", record("Acids", "Engine_Acids_Lab.xml"), "titration", "Downloaded"},
        {"a record with a member of the wrong kind", R"({"name": 7, "engine_xml": "Engine_Titration_Lab.xml"})",
         "titration", "Downloaded"},
    };
    Server.Stop();
    bool isFirst = true;
    for (const auto& [name, kept, shownName, category] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data / "titration");
        PlantDownloadedLab(data / "titration");
        if (kept) {
            File::Write((data / "titration" / "Catalogue.json").string(), *kept);
        }
        SignInOnceMore(isFirst);
        ASSERT_TRUE(AwaitWarning("LOGIN ERROR")) << WarningShown();
        AnswerWarning("offline-record-warning");
        ASSERT_TRUE(Controller->signIn->offlineButton->GetGameObject().IsActiveSelf());
        ClickOn(Controller->signIn->offlineButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
        EXPECT_EQ(DataController::Instance().CategoryList, std::vector<std::string>{category});
        ClickOn(CardNamed(*Controller->categories, category).GetGameObject());
        RunFrames(3);
        ClickOn(CardNamed(*Controller->simulations, shownName).GetGameObject());
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
        const bool isKept = std::string_view(category) == "Chemistry";
        if (isKept) {
            EXPECT_EQ(Controller->description->mainTextArea->GetText(), "Find out how strong the acid is.");
        }
        const int scenes = SimulationScenes;
        ClickOn(Controller->description->mainButton->GetGameObject());
        RunFrames(3);
        // Which languages a lab that kept no record is translated to is not known here: the learner is told that it
        // may play in English.
        EXPECT_EQ(Controller->notSupportedLanguage->GetGameObject().IsActiveSelf(), !isKept);
        if (!isKept) {
            ClickOn(Controller->notSupportedLanguage->confirmButton->GetGameObject());
        }
        EXPECT_TRUE(RunUntil([&] { return SimulationScenes > scenes; }, 2)) << "START began nothing";
        LeaveTheLab();
        ASSERT_TRUE(AwaitMainButton("START")) << MainButtonText();
        EXPECT_EQ(WarningShown(), "");
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
        ClickOn(Controller->simulations->returnButton->GetGameObject());
        RunFrames(3);
        ClickOn(Controller->categories->returnButton->GetGameObject());
        RunFrames(3);
        ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    }
}

/// A lab whose folder or settings a symbolic link leads out of the data folder is not taken for one downloaded here:
/// its page offers its download, where it offered to update or play what the link led to. The download refuses to
/// write into a folder that a link leads out, where it overwrote what the link led to, and replaces a file that a link
/// stands for, leaving what the link led to as it was.
TEST_F(LauncherRoadTest, ALabThatALinkLeadsOutOfTheDataFolderIsOfferedForDownloadAndNotWrittenThrough) {
    Testing::ExpectLogged("a link that leads out of its own folder");
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const std::filesystem::path outside = Testing::TempFolder() / "elsewhere";
    const std::vector<std::string>& files = LabFiles();
    PlantLabFiles(outside / "abc");
    const auto isUntouched = [&] {
        return std::ranges::all_of(files, [&](const std::string& file) {
            return File::ReadAllText((outside / "abc" / file).string()) == "<Settings/>";
        });
    };
    const struct {
        const char* Case;
        std::function<void()> Link;
        bool IsRefused;
    } cases[] = {
        {"the lab's folder", [&] { std::filesystem::create_directory_symlink(outside / "abc", data / "abc"); }, true},
        {"a folder below it",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_directory_symlink(outside, data / "abc" / "Android");
         },
         true},
        {"its files",
         [&] {
             std::filesystem::create_directories(data / "abc");
             for (const std::string& file : files) {
                 std::filesystem::create_symlink(outside / "abc" / file, data / "abc" / file);
             }
         },
         false},
    };
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    for (const auto& [name, link, isRefused] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data / "abc");
        link();
        ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
        const auto abc = [] { return &DataController::Instance().GetSimulationObject("ABC"); };
        EXPECT_FALSE(abc()->HasCompleteDownload());
        EXPECT_FALSE(abc()->HasAutosave());
        ClickOn(Controller->description->mainButton->GetGameObject());
        ExpectTheDownloadRefusedOrDone(isRefused, "linked-lab-download-refused");
        if (!isRefused) {
            // The learner's autosave is kept as it lies, as every download keeps it.
            EXPECT_FALSE(std::filesystem::is_symlink(data / "abc" / "SavedSettings.xml"));
            EXPECT_FALSE(std::filesystem::is_symlink(data / "abc" / "Settings.xml"));
        }
        EXPECT_TRUE(isUntouched());
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
    }
    // With the link gone the lab downloads into the data folder.
    std::filesystem::remove_all(data / "abc");
    ASSERT_TRUE(PressDownloadOn("ABC"));
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(isUntouched());
}

/// A download writes only into its own lab's folder: a lab's folder that is a link, or a folder in it that a link leads
/// to another lab's folder or out, however spelled or chained, refuses the download and leaves the other lab as it was,
/// where the other lab's files were overwritten; a file that a link leads to a device, a pipe or the other lab's is
/// replaced by the downloaded one.
TEST_F(LauncherRoadTest, ADownloadIsNotWrittenIntoAnotherLabsFolderThatALinkInItsOwnLeadsTo) {
    Testing::ExpectLogged("a link that leads out of its own folder");
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const std::vector<std::string>& files = LabFiles();
    const auto plantSibling = [&] {
        std::filesystem::remove_all(data / "xyz");
        PlantLabFiles(data / "xyz");
    };
    const auto isSiblingUntouched = [&] {
        return std::ranges::all_of(files, [&](const std::string& file) {
            std::error_code error;
            return !std::filesystem::is_symlink(data / "xyz" / file, error) &&
                   File::ReadAllText((data / "xyz" / file).string()) == "<Settings/>";
        });
    };
    const std::filesystem::path pipe = Testing::TempFolder() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* Case;
        std::function<void()> Link;
        bool IsRefused = true;
    } cases[] = {
        {"the lab's folder to the other lab's",
         [&] { std::filesystem::create_directory_symlink(data / "xyz", data / "abc"); }},
        {"the lab's folder, relative", [&] { std::filesystem::create_directory_symlink("xyz", data / "abc"); }},
        {"the lab's folder through a chain",
         [&] {
             std::filesystem::create_directory_symlink("xyz", data / "hop");
             std::filesystem::create_directory_symlink(data / "hop", data / "abc");
         }},
        {"a folder below it to the other lab's",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_directory_symlink(data / "xyz", data / "abc" / "Android");
         }},
        {"a folder below it by ../xyz",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_directory_symlink("../xyz", data / "abc" / "Android");
         }},
        {"a folder below it by ../..",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_directory_symlink("../..", data / "abc" / "Android");
         }},
        {"a folder below it to the data folder",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_directory_symlink("..", data / "abc" / "Android");
         }},
        {"its settings to /dev/zero",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_symlink("/dev/zero", data / "abc" / "Settings.xml");
         },
         false},
        {"its saved settings to /dev/zero",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_symlink("/dev/zero", data / "abc" / "SavedSettings.xml");
         },
         false},
        {"its settings to a pipe",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_symlink(pipe, data / "abc" / "Settings.xml");
         },
         false},
        {"its settings to the other lab's",
         [&] {
             std::filesystem::create_directories(data / "abc");
             std::filesystem::create_symlink(data / "xyz" / "Settings.xml", data / "abc" / "Settings.xml");
         },
         false},
    };
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    for (const auto& [name, link, isRefused] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data / "abc");
        std::filesystem::remove(data / "hop");
        plantSibling();
        link();
        EXPECT_TRUE(PressDownloadOn("ABC"));
        ExpectTheDownloadRefusedOrDone(isRefused, "linked-lab-download-refused-within");
        if (!isRefused) {
            // Neither read from the device or pipe nor written through: the linked file is replaced.
            EXPECT_FALSE(std::filesystem::is_symlink(data / "abc" / "Settings.xml"));
        }
        EXPECT_TRUE(isSiblingUntouched());
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
    }
    std::filesystem::remove_all(data / "abc");
    std::filesystem::remove(data / "hop");
    ASSERT_TRUE(PressDownloadOn("ABC"));
    EXPECT_TRUE(AwaitMainButton("START")) << MainButtonText();
    EXPECT_TRUE(isSiblingUntouched());
}

/// A lab's folder that a link takes the place of while its download is under way, after the download was let begin,
/// leaves what the link leads to as it was: the downloaded files land in the lab's own folder or nowhere.
TEST_F(LauncherRoadTest, ALabFolderLinkedOutWhileItsDownloadIsUnderWayIsNotWrittenThrough) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    const std::filesystem::path data = Kelvo::Application::GetPersistentDataPath();
    const std::filesystem::path outside = Testing::TempFolder() / "elsewhere";
    const std::vector<std::string>& files = LabFiles();
    PlantLabFiles(outside / "abc");
    Api.ContentBytesPerSecond = 2000;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    ASSERT_TRUE(OpenCategory("Chemistry"));
    ASSERT_TRUE(PressDownloadOn("ABC"));
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING")) << MainButtonText();
    std::filesystem::remove_all(data / "abc");
    std::filesystem::create_directory_symlink(outside / "abc", data / "abc");
    ASSERT_TRUE(Testing::AwaitNetwork(
        [&] { return Controller->warningWindow->GetGameObject().IsActiveSelf() || MainButtonText() == "START"; }));
    for (const std::string& file : files) {
        EXPECT_EQ(File::ReadAllText((outside / "abc" / file).string()), "<Settings/>") << file;
    }
    // The download that did not come into the lab's folder says so, rather than offering START.
    EXPECT_TRUE(Controller->warningWindow->GetGameObject().IsActiveSelf()) << MainButtonText();
}

/// The main button grows with its label, and the longest, shown on a lab's page while another lab downloads, still
/// lies wholly on the screen beside the screenshots, where it once ran past the screen's right edge.
TEST_P(LauncherScreenShapeTest, TheMainButtonWithItsLongestLabelLiesOnTheScreenBesideTheScreenshots) {
    // Slow enough that the download still runs when the other lab's page opens.
    Api.ContentBytesPerSecond = 2000;
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    ASSERT_TRUE(OpenTheDownloadPage());
    ClickOn(Controller->description->mainButton->GetGameObject());
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
    ASSERT_EQ(MainButtonText(), "OTHER DOWNLOAD IN PROGRESS");
    RunFrames(2);
    (void)Testing::CapturePicture(Format("road-other-download-{0}x{1}", GetParam().first, GetParam().second));
    const DescWindowView& description = *Controller->description;
    EXPECT_TRUE(IsWhollyOnScreen(description.mainButton->GetGameObject()));
    const auto button = description.mainButton->GetComponent<Kelvo::UIWidget>()->GetWorldCorners();
    for (const Weak<Kelvo::UITexture>& picture : description.pictures) {
        EXPECT_LT(picture->GetWorldCorners()[2].x, button[0].x) << picture->GetGameObject().GetName();
    }
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << "once the other download has ended";
}

/// The search field takes what the learner types: the simulations whose category or name holds it show on the page of
/// simulations, where the typing goes on in that page's field; a search that finds nothing shows the page that says so,
/// and the way back leaves the categories with their field as it was.
TEST_F(LauncherRoadTest, TheSearchFieldShowsTheSimulationsThatHoldWhatIsTyped) {
    Testing::WebApiStandIn::Lab ghi = Testing::WebApiStandIn::SmallLab("GHI");
    ghi.Category = "Physics";
    for (const Testing::WebApiStandIn::Lab& lab :
         {Testing::WebApiStandIn::SmallLab("ABC"), Testing::WebApiStandIn::SmallLab("DEF"), ghi}) {
        Api.AddSimulation(lab);
    }
    ASSERT_TRUE(OpenCategories());
    const auto shownCards = [&] {
        std::vector<std::string> labels;
        for (const Weak<ContentItem>& card : Controller->simulations->ContentItems) {
            if (card && card->GetGameObject().IsActiveInHierarchy()) {
                labels.push_back(card->Label);
            }
        }
        return labels;
    };
    const auto isSayingNothingFound = [&] {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetText() == "Nothing to show here yet." && label->GetGameObject().IsActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    };
    const auto searchFieldOf = [](const SwipePageView& view) -> GameObject& {
        return view.GetGameObject().GetTransform().Find("SearchField")->GetGameObject();
    };
    ClickOn(searchFieldOf(*Controller->categories));
    TypeOnKeyboard("de");
    RunFrames(3);
    EXPECT_FALSE(Controller->categories->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->simulations->GetGameObject().IsActiveSelf());
    EXPECT_EQ(shownCards(), std::vector<std::string>{"DEF"});
    EXPECT_EQ(Controller->simulations->searchText->GetText(), "de");
    // A category's name finds all of its simulations.
    EraseOnKeyboard(2);
    TypeOnKeyboard("PHY");
    RunFrames(3);
    EXPECT_EQ(shownCards(), std::vector<std::string>{"GHI"});
    EXPECT_FALSE(isSayingNothingFound());
    TypeOnKeyboard("z");
    RunFrames(3);
    EXPECT_TRUE(shownCards().empty());
    EXPECT_TRUE(isSayingNothingFound());
    (void)Testing::CapturePicture("search-nothing-found");
    // A card found opens its page.
    EraseOnKeyboard(4);
    TypeOnKeyboard("chem");
    RunFrames(3);
    ASSERT_EQ(shownCards(), (std::vector<std::string>{"ABC", "DEF"}));
    ClickOn(Controller->simulations->returnButton->GetGameObject());
    RunFrames(3);
    ASSERT_TRUE(Controller->categories->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->categories->searchText->GetText(), "TYPE TO SEARCH");
    ClickOn(searchFieldOf(*Controller->categories));
    TypeOnKeyboard("abc");
    RunFrames(3);
    ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return MainButtonText() == "DOWNLOAD"; }));
    EXPECT_EQ(Controller->description->titleText->GetText(), "ABC");
}

} // namespace

TEST_F(LauncherRoadTest, APasswordThatDoesNotMatchTheChosenRegionIsTypedAnewForThatRegion) {
    // The address is known in two regions, both served here.
    Server.Serve(
        "/api/regions/email/" + Zemra::Zarar::Helpers::Extensions::StringExtensions::GetSha512String(Email) + "/",
        WriteJson(
            Json::array({Json{{"name", "eu"}, {"url", Api.BaseUrl()}}, Json{{"name", "us"}, {"url", Api.BaseUrl()}}})));
    Testing::ExpectLogged("ERROR on Email login request");
    Testing::ExpectLogged("ParsingError");
    SignIn("wrong");
    RegionSelectionWindowController& regions = *Controller->regionWindow;
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return regions.GetGameObject().IsActiveSelf(); }));
    ClickOn(regions.regionButtons.at(1)->GetGameObject());
    ASSERT_TRUE(AwaitWarning("LOGIN ERROR"));
    EXPECT_EQ(Controller->warningWindow->buttonLabel->GetText(), "INPUT PASSWORD");

    // INPUT PASSWORD asks for the password of the region chosen, rather than sending the refused one again.
    AnswerWarning("road-region-password-refused");
    RunFrames(3);
    EXPECT_FALSE(regions.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Controller->warningWindow->GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->signIn->passwordInput->GetValue(), "");
    EXPECT_THAT(Controller->signIn->statusText->GetText(), HasSubstr("us"));
    Draw();
    (void)Testing::CapturePicture("road-region-password-again");
    Testing::Pointer::Type(Password);
    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
    EXPECT_FALSE(regions.GetGameObject().IsActiveSelf());
}

/// A learner who does not know which data region to pick goes back to the form, whence the sign-in starts anew.
TEST_F(LauncherRoadTest, TheRegionWindowsBackLeadsToTheFormAgain) {
    ServeTwoRegions();
    SignIn(Password);
    RegionSelectionWindowController& regions = *Controller->regionWindow;
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return regions.GetGameObject().IsActiveSelf(); }));
    Draw();
    (void)Testing::CapturePicture("road-regions");
    ASSERT_TRUE(IsWhollyOnScreen(regions.backButton->GetGameObject()));
    ClickOn(regions.backButton->GetGameObject());
    RunFrames(3);
    EXPECT_FALSE(regions.GetGameObject().IsActiveSelf());
    ASSERT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Controller->signIn->signInButton->IsEnabled());
    EXPECT_EQ(Controller->courseWindow->GetGameObject().IsActiveSelf(), false);

    ClickOn(Controller->signIn->signInButton->GetGameObject());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return regions.GetGameObject().IsActiveSelf(); }));
    ClickOn(regions.regionButtons.at(0)->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->courseWindow->GetGameObject().IsActiveSelf(); }));
}

namespace {

/// What the menu changes under a pointer that rests where the learner clicked to begin it: the same button with a new
/// meaning, or a window or screen of new buttons over the one clicked or in its place.
enum class InPlaceChange {
    DownloadBecomesStart,
    UpdateBecomesStart,
    WrongPasswordBecomesTryAgain,
    CategoryBecomesALab,
    BackBecomesBack
};

class LauncherClicksInPlaceTest : public LauncherRoadTest, public testing::WithParamInterface<InPlaceChange> {
protected:
    explicit LauncherClicksInPlaceTest(int width = 1280, int height = 720) : LauncherRoadTest(width, height) {}

    /// Brings the menu to the button that begins the change, and clicks it as a learner aims.
    bool Begin() {
        switch (GetParam()) {
        case InPlaceChange::DownloadBecomesStart:
            Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
            if (!OpenTheDownloadPage()) {
                return false;
            }
            break;
        case InPlaceChange::UpdateBecomesStart: {
            const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
            if (!DownloadFromItsPage(abc)) {
                return false;
            }
            // The content moves to a new place, which the page offers to update to.
            const std::string moved =
                Text::Replace(Api.SettingsOf(abc), "content/abc/\" Asset", "content/abc-2/\" Asset");
            Server.Serve("/content/abc/Settings.xml", moved);
            Server.Serve("/content/abc-2/Engine_ABC_Lab.xml", abc.Files.at("Engine_ABC_Lab.xml"));
            Server.Serve("/content/abc-2/Simulations.obb", Api.ContentArchiveOf(abc));
            for (const auto& [path, bytes] : abc.Files) {
                if (path.starts_with("Android/")) {
                    Server.Serve("/content/abc-2/assets/" + path, bytes);
                }
            }
            ClickOn(Controller->description->backButton->GetGameObject());
            ClickOn(CardNamed(*Controller->simulations, "ABC").GetGameObject());
            if (!AwaitMainButton("UPDATE")) {
                return false;
            }
            break;
        }
        case InPlaceChange::WrongPasswordBecomesTryAgain:
            Testing::ExpectLogged("ERROR on Email login request");
            Testing::ExpectLogged("ParsingError");
            SignIn("wrong");
            return true;
        case InPlaceChange::CategoryBecomesALab:
            Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
            if (!OpenCategories()) {
                return false;
            }
            ClickOn(CardNamed(*Controller->categories, "Chemistry").GetGameObject());
            return true;
        case InPlaceChange::BackBecomesBack:
            Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
            if (!OpenTheDownloadPage()) {
                return false;
            }
            ClickOn(Controller->description->backButton->GetGameObject());
            return true;
        }
        ClickOn(Controller->description->mainButton->GetGameObject());
        return true;
    }

    /// The button that has come under the resting pointer.
    GameObject& WhatCame() const {
        switch (GetParam()) {
        case InPlaceChange::WrongPasswordBecomesTryAgain:
            return Controller->warningWindow->mainButton->GetGameObject();
        case InPlaceChange::CategoryBecomesALab:
            return CardNamed(*Controller->simulations, "ABC").GetGameObject();
        case InPlaceChange::BackBecomesBack:
            return Controller->simulations->returnButton->GetGameObject();
        default:
            return Controller->description->mainButton->GetGameObject();
        }
    }

    bool HasCome() const {
        switch (GetParam()) {
        case InPlaceChange::WrongPasswordBecomesTryAgain:
            _hasWarned |= Controller->warningWindow->GetGameObject().IsActiveSelf();
            return Controller->warningWindow->GetGameObject().IsActiveSelf();
        case InPlaceChange::CategoryBecomesALab:
        case InPlaceChange::BackBecomesBack:
            return Controller->simulations->GetGameObject().IsActiveSelf();
        default:
            return MainButtonText() == "START";
        }
    }

    /// Whether what came has taken a click: the lab began, the warning was answered, the lab's page opened.
    bool HasActed() const {
        switch (GetParam()) {
        case InPlaceChange::WrongPasswordBecomesTryAgain:
            // TRY AGAIN leads back to the form.
            return _hasWarned && !Controller->warningWindow->GetGameObject().IsActiveSelf();
        case InPlaceChange::CategoryBecomesALab:
            return Controller->description->GetGameObject().IsActiveSelf();
        case InPlaceChange::BackBecomesBack:
            return Controller->categories->GetGameObject().IsActiveSelf();
        default:
            return SimulationScenes > 0;
        }
    }

    /// Begins the change, clicks in place until it has come and a few times more, and then clicks what came aimed.
    void ClickOnWhileItChanges() {
        ASSERT_TRUE(Begin());
        for (int click = 0; click < 200 && !HasCome(); ++click) {
            ClickInPlace();
            ASSERT_FALSE(HasActed()) << "a click in place took what came under the resting pointer as it came";
        }
        ASSERT_TRUE(HasCome());
        RunFrames(3);
        ASSERT_TRUE(IsUnderThePointer(WhatCame())) << "nothing came under the pointer: the case shows nothing";
        for (int click = 0; click < 6; ++click) {
            ClickInPlace();
        }
        EXPECT_FALSE(HasActed()) << "a click in place took what came under the resting pointer";
        (void)Testing::CapturePicture("in-place-after-stream");

        ClickOn(WhatCame());
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return HasActed(); })) << "an aimed click takes it";
    }

    /// Begins the change, clicks in place until it has come, rests the pointer there unclicked as a learner who reads
    /// what came does, and clicks in place once more: that click is aimed at what came.
    void ClickInPlaceAfterReadingWhatCame() {
        ASSERT_TRUE(Begin());
        for (int click = 0; click < 200 && !HasCome(); ++click) {
            ClickInPlace();
        }
        ASSERT_TRUE(HasCome());
        RunFrames(3);
        ASSERT_TRUE(IsUnderThePointer(WhatCame())) << "nothing came under the pointer: the case shows nothing";
        ASSERT_FALSE(HasActed());
        RunSeconds(3);
        // In a low window the download's bar may lie over what came, until it has said that the download is done:
        // the learner reads what came once the bar has gone.
        // What a press there would reach, which the rest alone does not light.
        const auto isUnderTheBar = [] {
            const Ptr<Kelvo::Collider> reached = Kelvo::UICamera::FindReachableAt(Kelvo::Input::GetMousePosition());
            return reached && reached->GetGameObject().GetComponentInParent<Kelvo::UIFooter>();
        };
        if (isUnderTheBar()) {
            ASSERT_TRUE(RunUntil([&] { return !isUnderTheBar(); }, 5)) << "the download's bar stays over what came";
            ASSERT_TRUE(IsUnderThePointer(WhatCame()));
            RunSeconds(3);
        }
        ClickInPlace();
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return HasActed(); }))
            << "a click in place after reading what came under the pointer went unheard";
        // What the click began, as the lab's page asking for its details, ends before the test does.
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(AwaitTransfersWithoutFrames());
            RunFrames(3);
        }
    }

private:
    /// Whether the warning has shown.
    mutable bool _hasWarned = false;
};

std::string NameOfChange(const testing::TestParamInfo<InPlaceChange>& info) {
    constexpr std::array<const char*, 5> names = {"DownloadBecomesStart", "UpdateBecomesStart",
                                                  "WrongPasswordBecomesTryAgain", "CategoryBecomesALab",
                                                  "BackBecomesBack"};
    return names.at(static_cast<std::size_t>(info.param));
}

constexpr std::array InPlaceChanges = {InPlaceChange::DownloadBecomesStart, InPlaceChange::UpdateBecomesStart,
                                       InPlaceChange::WrongPasswordBecomesTryAgain, InPlaceChange::CategoryBecomesALab,
                                       InPlaceChange::BackBecomesBack};

INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceTest, testing::ValuesIn(InPlaceChanges), NameOfChange);

/// A learner who clicked DOWNLOAD, UPDATE, LOG IN, a category or BACK and goes on clicking without moving the mouse,
/// as a double click or an impatient hand does, starts no lab, answers no warning, opens no page and goes back no
/// further with what came under the pointer; the first click aimed at it does.
TEST_P(LauncherClicksInPlaceTest, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}

/// The same in other shapes of window, where what comes lies elsewhere, or the window scrolls to it as it opens.
template <int Width, int Height>
class LauncherClicksInPlaceInWindowTest : public LauncherClicksInPlaceTest {
protected:
    LauncherClicksInPlaceInWindowTest() : LauncherClicksInPlaceTest(Width, Height) {}
};
using LauncherClicksInPlaceAt800x600Test = LauncherClicksInPlaceInWindowTest<800, 600>;
using LauncherClicksInPlaceAt1024x768Test = LauncherClicksInPlaceInWindowTest<1024, 768>;
// Windows that show a part of the menu, which scrolls to what opens.
using LauncherClicksInPlaceAt480x800Test = LauncherClicksInPlaceInWindowTest<480, 800>;
using LauncherClicksInPlaceAt320x240Test = LauncherClicksInPlaceInWindowTest<320, 240>;
// Windows that hold the sign-in and the dialogs whole but show the pages a scroll across.
using LauncherClicksInPlaceAt480x480Test = LauncherClicksInPlaceInWindowTest<480, 480>;
using LauncherClicksInPlaceAt600x480Test = LauncherClicksInPlaceInWindowTest<600, 480>;

INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt800x600Test, testing::ValuesIn(InPlaceChanges), NameOfChange);
INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt1024x768Test, testing::ValuesIn(InPlaceChanges), NameOfChange);
INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt480x800Test, testing::ValuesIn(InPlaceChanges), NameOfChange);
INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt480x480Test, testing::ValuesIn(InPlaceChanges), NameOfChange);
// There too TRY AGAIN comes beside LOG IN, not under it.
INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt600x480Test,
                         testing::Values(InPlaceChange::DownloadBecomesStart, InPlaceChange::UpdateBecomesStart,
                                         InPlaceChange::CategoryBecomesALab, InPlaceChange::BackBecomesBack),
                         NameOfChange);
// There LOGIN ERROR opens with the view at its top left corner, and TRY AGAIN comes nowhere near LOG IN.
INSTANTIATE_TEST_SUITE_P(Buttons, LauncherClicksInPlaceAt320x240Test,
                         testing::Values(InPlaceChange::DownloadBecomesStart, InPlaceChange::UpdateBecomesStart,
                                         InPlaceChange::CategoryBecomesALab, InPlaceChange::BackBecomesBack),
                         NameOfChange);

TEST_P(LauncherClicksInPlaceAt800x600Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}
TEST_P(LauncherClicksInPlaceAt1024x768Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}
TEST_P(LauncherClicksInPlaceAt480x800Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}
TEST_P(LauncherClicksInPlaceAt320x240Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}
TEST_P(LauncherClicksInPlaceAt480x480Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}
TEST_P(LauncherClicksInPlaceAt600x480Test, ClicksGoingOnWhereTheLearnerClickedTakeNothingThatCameThere) {
    ClickOnWhileItChanges();
}

/// A learner who has stopped clicking and read what came under the resting pointer, START, TRY AGAIN, a lab's card or
/// BACK, takes it with a click in place: only a click of the stream goes unheard.
TEST_P(LauncherClicksInPlaceTest, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt800x600Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt1024x768Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt480x800Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt320x240Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt480x480Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}
TEST_P(LauncherClicksInPlaceAt600x480Test, AClickInPlaceAfterReadingWhatCameTakesIt) {
    ClickInPlaceAfterReadingWhatCame();
}

/// A warning that takes the place of another while the pointer rests on the first one's button takes no click there
/// until the pointer has moved onto it: YES, which would have left the categories, turns into GO TO SIMULATION when
/// the download fails meanwhile, and a click meant for YES opens no lab's page.
TEST_F(LauncherClicksInPlaceTest, AWarningThatTakesThePlaceOfAnotherTakesNoClickMeantForTheOther) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Server.On("/content/abc/Simulations.obb", {{.Body = std::string(200000, 'x'), .IsHeld = true, .IsCutOff = true}});
    ASSERT_TRUE(OpenTheDownloadPage());
    ClickOn(Controller->description->mainButton->GetGameObject());
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING"));
    ClickOn(Controller->description->backButton->GetGameObject());
    RunFrames(3);
    ClickOn(Controller->simulations->returnButton->GetGameObject());
    RunFrames(3);
    ClickOn(Controller->categories->returnButton->GetGameObject());
    ASSERT_TRUE(AwaitWarning("WARNING!"));
    WarningWindowController& warning = *Controller->warningWindow;
    Testing::Pointer::MoveTo(OnScreen(warning.mainButton->GetGameObject()));
    RunFrames(3);

    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return WarningShown() == "DOWNLOAD UNSUCCESSFUL"; })) << WarningShown();
    RunFrames(3);
    ASSERT_TRUE(IsUnderThePointer(warning.mainButton->GetGameObject()));
    for (int click = 0; click < 3; ++click) {
        ClickInPlace();
    }
    EXPECT_EQ(WarningShown(), "DOWNLOAD UNSUCCESSFUL") << "a click meant for YES answered the warning under it";
    EXPECT_FALSE(Controller->description->GetGameObject().IsActiveSelf());
    (void)Testing::CapturePicture("in-place-warning-after-clicks");

    ClickOn(warning.mainButton->GetGameObject());
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Controller->description->GetGameObject().IsActiveSelf(); }))
        << "an aimed click on GO TO SIMULATION opens the lab's page";
}

/// When, in a press at the sign-in button, the refusal of the password comes and its warning rises.
struct PressOrder {
    const char* Name;
    /// Frames of the press before the refusal is let go; none lets it go before the press, so that the warning rises in
    /// the frame of the press, after the pointer's pass has pressed SIGN IN.
    int FramesBeforeTheRefusal;
    /// Frames held once it has come; none lets go in the frame in which it comes.
    int FramesHeldAfter;
};

constexpr std::array PressOrders = {
    PressOrder{"RisesInThePressFrameLetGoInTheNext", 0, 1},
    PressOrder{"RisesInThePressFrameHeldAWhile", 0, 10},
    PressOrder{"RisesInThePressFrameHeldPastTheReadingTime", 0, 150},
    PressOrder{"RisesWhileHeldLetGoInTheNextFrame", 2, 1},
    PressOrder{"RisesWhileHeldHeldAWhile", 3, 10},
    PressOrder{"RisesInTheFrameThatLetsGo", 2, 0},
};

class LauncherPressUnderTheWarningTest : public LauncherRoadTest, public testing::WithParamInterface<PressOrder> {};

INSTANTIATE_TEST_SUITE_P(Orders, LauncherPressUnderTheWarningTest, testing::ValuesIn(PressOrders),
                         [](const testing::TestParamInfo<PressOrder>& info) { return info.param.Name; });

/// A learner who clicks SIGN IN once more just as the refusal of the password comes presses on SIGN IN, and the warning
/// rises over it before the button is let go: at whatever frame of the press it rises, and however long the button is
/// held after, the press signs in no second time and answers no warning, whose second coming once took the place of
/// the form that TRY AGAIN had brought back, or started the reading of TRY AGAIN anew. Read and clicked in place, TRY
/// AGAIN then leads back to the form for good.
TEST_P(LauncherPressUnderTheWarningTest, APressThatTheWarningRoseOverSignsInNoSecondTime) {
    Testing::ExpectLogged("ERROR on Email login request");
    Testing::ExpectLogged("ParsingError");
    const auto [order, framesBefore, framesAfter] = GetParam();
    const std::string login = "/api/user/login/";
    Server.On(login,
              {{.Status = 400, .Body = R"({"non_field_errors":["Invalid email or password"]})", .IsHeld = true}});
    SignIn("wrong");
    // The data region is asked first; then the password reaches the server, which holds its answer.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo(login).empty(); }));
    ASSERT_EQ(Server.RequestsTo(login).size(), 1);
    ASSERT_TRUE(IsUnderThePointer(Controller->signIn->signInButton->GetGameObject()));
    const auto letTheRefusalGo = [&] {
        Server.Release();
        ASSERT_TRUE(AwaitTransfersWithoutFrames());
    };
    if (framesBefore == 0) {
        letTheRefusalGo();
    }
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    if (framesBefore > 0) {
        RunFrames(framesBefore - 1);
        ASSERT_EQ(WarningShown(), "");
        letTheRefusalGo();
        if (framesAfter == 0) {
            Kelvo::InputFeed::SetMouseButton(0, false);
        }
        RunFrames(1);
    }
    ASSERT_EQ(WarningShown(), "LOGIN ERROR");
    RunFrames(framesAfter);
    Kelvo::InputFeed::SetMouseButton(0, false);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(AwaitTransfersWithoutFrames());
        RunFrames(3);
    }
    EXPECT_EQ(Server.RequestsTo(login).size(), 1) << "the press signed in again under the warning";
    EXPECT_EQ(WarningShown(), "LOGIN ERROR") << "the press answered the warning that rose over it";

    RunSeconds(3);
    ClickInPlace();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(AwaitTransfersWithoutFrames());
        RunFrames(3);
    }
    EXPECT_EQ(WarningShown(), "") << "TRY AGAIN, read and clicked in place, left the warning up";
    EXPECT_TRUE(Controller->signIn->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Server.RequestsTo(login).size(), 1);
}

/// How a learner presses: holding the mouse or a finger on a touch screen, or with Return, which presses what the last
/// click chose.
enum class HeldPress { Mouse, Touch, Return };

/// A button that takes a new meaning in place while a press on it is held: DOWNLOADING that turns into START, and
/// the warning's YES that turns into GO TO SIMULATION when the download fails meanwhile.
enum class HeldChange { DownloadingBecomesStart, YesBecomesGoToSimulation };

class LauncherHeldPressTest : public LauncherRoadTest,
                              public testing::WithParamInterface<std::tuple<HeldChange, HeldPress>> {
protected:
    static constexpr int FingerId = 3;

    /// Brings the menu to the button held, with the change waiting on the archive's reply.
    bool Begin() {
        const Testing::WebApiStandIn::Lab abc = Testing::WebApiStandIn::SmallLab("ABC");
        Api.AddSimulation(abc);
        const std::shared_ptr<std::atomic<bool>> isLet = _isArchiveLet;
        Server.On("/content/abc/Simulations.obb",
                  {{.Body = _change == HeldChange::DownloadingBecomesStart ? Api.ContentArchiveOf(abc)
                                                                           : std::string(200000, 'x'),
                    .IsLet = [isLet] { return isLet->load(); },
                    .IsCutOff = _change == HeldChange::YesBecomesGoToSimulation}});
        if (!OpenTheDownloadPage()) {
            return false;
        }
        ClickOn(Controller->description->mainButton->GetGameObject());
        if (!AwaitMainButton("DOWNLOADING")) {
            return false;
        }
        if (_change == HeldChange::DownloadingBecomesStart) {
            return true;
        }
        Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
        ClickOn(Controller->description->backButton->GetGameObject());
        RunFrames(3);
        ClickOn(Controller->simulations->returnButton->GetGameObject());
        RunFrames(3);
        ClickOn(Controller->categories->returnButton->GetGameObject());
        return AwaitWarning("WARNING!");
    }

    GameObject& Held() const {
        return _change == HeldChange::DownloadingBecomesStart ? Controller->description->mainButton->GetGameObject()
                                                              : Controller->warningWindow->mainButton->GetGameObject();
    }

    bool HasChanged() {
        return _change == HeldChange::DownloadingBecomesStart
                   ? AwaitMainButton("START")
                   : Testing::AwaitNetwork([&] { return WarningShown() == "DOWNLOAD UNSUCCESSFUL"; });
    }

    /// Whether the button has taken a click in its new meaning: the lab began, or its page opened.
    bool HasActed() const {
        return _change == HeldChange::DownloadingBecomesStart ? SimulationScenes > 0
                                                              : Controller->description->GetGameObject().IsActiveSelf();
    }

    void Press(Kelvo::Vector2 point) const {
        if (_press == HeldPress::Return) {
            return;
        }
        if (_press == HeldPress::Mouse) {
            Testing::Pointer::MoveTo(point);
            RunFrames(3);
            Kelvo::InputFeed::SetMouseButton(0, true);
        } else {
            Kelvo::InputFeed::SetTouch(FingerId, point, Kelvo::TouchPhase::Began);
        }
        RunFrames(2);
    }
    void LetGo(Kelvo::Vector2 point) const {
        if (_press == HeldPress::Return) {
            Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
        } else if (_press == HeldPress::Mouse) {
            Kelvo::InputFeed::SetMouseButton(0, false);
        } else {
            Kelvo::InputFeed::SetTouch(FingerId, point, Kelvo::TouchPhase::Ended);
        }
        RunFrames(3);
    }

    const HeldChange _change = std::get<0>(GetParam());
    const HeldPress _press = std::get<1>(GetParam());
    const std::shared_ptr<std::atomic<bool>> _isArchiveLet = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd _openAtTheEnd{_isArchiveLet};
};

std::string NameOfHeldPress(const testing::TestParamInfo<std::tuple<HeldChange, HeldPress>>& info) {
    const auto [change, press] = info.param;
    return std::string(change == HeldChange::DownloadingBecomesStart ? "DownloadingBecomesStart"
                                                                     : "YesBecomesGoToSimulation") +
           std::array{"ByMouse", "ByTouch", "ByReturn"}.at(static_cast<std::size_t>(press));
}

// Return presses what the last click chose, which for the warning is the button under it that raised it.
const std::array HeldPresses = {std::tuple{HeldChange::DownloadingBecomesStart, HeldPress::Mouse},
                                std::tuple{HeldChange::DownloadingBecomesStart, HeldPress::Touch},
                                std::tuple{HeldChange::DownloadingBecomesStart, HeldPress::Return},
                                std::tuple{HeldChange::YesBecomesGoToSimulation, HeldPress::Mouse},
                                std::tuple{HeldChange::YesBecomesGoToSimulation, HeldPress::Touch}};

INSTANTIATE_TEST_SUITE_P(Pointers, LauncherHeldPressTest, testing::ValuesIn(HeldPresses), NameOfHeldPress);

/// A press begun on a button before it took its new meaning in place and let go after takes no click, with the hand
/// moved onto the button by a pixel, with the mouse or a finger; nor does Return, which would press the button that
/// the click before the change chose, now unseen with its new meaning. A press begun after the change does.
TEST_P(LauncherHeldPressTest, APressHeldWhileItsButtonChangesMeaningTakesNoClickWhenLetGo) {
    ASSERT_TRUE(Begin());
    const Kelvo::Vector2 point = OnScreen(Held()) + Kelvo::Vector2{1, 0};
    Press(point);
    *_isArchiveLet = true;
    ASSERT_TRUE(HasChanged());
    RunFrames(3);
    LetGo(point);
    (void)AwaitTransfersWithoutFrames();
    RunFrames(3);
    ASSERT_FALSE(HasActed()) << "a press begun before the change took the button's new meaning when let go";
    (void)Testing::CapturePicture("held-press-let-go");

    if (_press == HeldPress::Return) {
        ClickOn(Held());
    } else {
        Press(OnScreen(Held()));
        LetGo(OnScreen(Held()));
    }
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return HasActed(); })) << "a press begun after the change takes it";
    if (_change == HeldChange::YesBecomesGoToSimulation) {
        EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << "the lab's page offers " << MainButtonText();
    }
}

/// When the page of the other lab, left open behind the warning of a failed download, hears the answer of its own
/// content check: at every step of the learner's click at GO TO SIMULATION.
enum class CheckAnswered { BeforeTheFailure, BeforeThePointerMoves, WhileThePointerRests, WhileTheButtonIsHeld };

class LauncherChangeBehindTest : public LauncherRoadTest, public testing::WithParamInterface<CheckAnswered> {};

std::string NameOfMoment(const testing::TestParamInfo<CheckAnswered>& info) {
    constexpr std::array<const char*, 4> names = {"BeforeTheFailure", "BeforeThePointerMoves", "WhileThePointerRests",
                                                  "WhileTheButtonIsHeld"};
    return names.at(static_cast<std::size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Moments, LauncherChangeBehindTest,
                         testing::Values(CheckAnswered::BeforeTheFailure, CheckAnswered::BeforeThePointerMoves,
                                         CheckAnswered::WhileThePointerRests, CheckAnswered::WhileTheButtonIsHeld),
                         NameOfMoment);

/// A click aimed at the warning of a download that failed while the learner read another lab's page is taken, however
/// the answer of that page's content check falls among the steps of the click: the page behind the warning changes
/// its own button, which lies nowhere under the pointer. Once a click pressed on GO TO SIMULATION did nothing when the
/// answer came between the pointer's coming and the release.
TEST_P(LauncherChangeBehindTest, AClickAimedAtAWarningIsTakenWhateverThePageBehindItHearsMeanwhile) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("DEF"));
    const auto isArchiveCut = std::make_shared<std::atomic<bool>>(false);
    const auto isCheckAnswered = std::make_shared<std::atomic<bool>>(false);
    const OpenAtTheEnd cutAtTheEnd{isArchiveCut};
    const OpenAtTheEnd answerAtTheEnd{isCheckAnswered};
    Server.On("/content/abc/Simulations.obb", {{.Body = std::string(200000, 'x'),
                                                .IsLet = [isArchiveCut] { return isArchiveCut->load(); },
                                                .IsCutOff = true}});
    Server.On("/content/def/Settings.xml", {{.Body = Api.SettingsOf(Testing::WebApiStandIn::SmallLab("DEF")),
                                             .IsLet = [isCheckAnswered] { return isCheckAnswered->load(); }}});
    ASSERT_TRUE(OpenCategory("Chemistry"));
    ASSERT_TRUE(PressDownloadOn("ABC"));
    ASSERT_TRUE(AwaitMainButton("DOWNLOADING"));
    ClickOn(Controller->description->backButton->GetGameObject());
    ClickOn(CardNamed(*Controller->simulations, "DEF").GetGameObject());
    ASSERT_TRUE(AwaitMainButton("OTHER DOWNLOAD IN PROGRESS"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/def/Settings.xml").empty(); }));

    const CheckAnswered moment = GetParam();
    const auto answers = [&] { return std::ranges::count(Log.Messages(), std::string("OnNewAssetsChecked")); };
    const auto answerAt = [&, before = answers()](CheckAnswered now) {
        if (moment != now) {
            return;
        }
        *isCheckAnswered = true;
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return answers() > before; }));
        RunFrames(3);
    };
    answerAt(CheckAnswered::BeforeTheFailure);
    *isArchiveCut = true;
    ASSERT_TRUE(AwaitWarning("DOWNLOAD UNSUCCESSFUL")) << WarningShown();
    ASSERT_EQ(MainButtonText(), moment == CheckAnswered::BeforeTheFailure ? "DOWNLOAD" : "RETRIEVING DATA...")
        << "the page behind the warning heard its check at another moment";
    answerAt(CheckAnswered::BeforeThePointerMoves);
    const Kelvo::Vector2 goTo = OnScreen(Controller->warningWindow->mainButton->GetGameObject());
    Testing::Pointer::MoveTo(goTo + Kelvo::Vector2{0, 40});
    Testing::Pointer::MoveTo(goTo);
    answerAt(CheckAnswered::WhileThePointerRests);
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    answerAt(CheckAnswered::WhileTheButtonIsHeld);
    Kelvo::InputFeed::SetMouseButton(0, false);
    RunFrames(3);
    EXPECT_EQ(WarningShown(), "") << "the click aimed at GO TO SIMULATION was lost";
    ASSERT_TRUE(Controller->description->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Controller->description->GetCurrentSimulation()->name, "ABC");
    EXPECT_TRUE(AwaitMainButton("DOWNLOAD")) << MainButtonText();
}

} // namespace
