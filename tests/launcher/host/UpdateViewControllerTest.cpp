/*
 * Drives the launcher's start-up version check against a loopback HTTP server and then looks only
 * at which scene objects are active. A check is started by building a hidden holder, giving its
 * controller a URL and activating it; the test then polls until either the update canvas appears
 * or the launcher's own objects come back. A newer version gives the first outcome, while an
 * equal, older, unreadable or missing one gives the second. The store page test needs no server: a
 * recording plug-in and a replaced URL opener stand in for the host.
 */
#include "launcher/host/UpdateViewController.h"

#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"
#include "support/Downloads.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/NetworkTest.h"
#include "support/SceneTest.h"

using namespace Quintor::Portix::Menu::Scripts;
using Kelvo::GameObject;
using testing::ElementsAre;

namespace {

// The first Latest node has an empty StringVersion, so a reader that settles for the first node
// finds no version. Format puts the version under test into the second node.
constexpr std::string_view TwoLatest =
    "<Version><Latest><StringVersion></StringVersion></Latest><Latest><StringVersion>{0}</StringVersion></Latest>"
    "</Version>";

class UpdateViewControllerTest : public Testing::SceneTest {
protected:
    /// Starts the check against a version document; the launcher's objects wait hidden.
    UpdateViewController& StartCheck(const std::string& versionUrl) {
        GameObject& holder = GameObject::Create("Update");
        // The holder is inactive while the component is added and its fields are set, so that
        // activating it below starts the check with the URL and all object links in place.
        holder.SetActive(false);
        auto& controller = holder.AddComponent<UpdateViewController>();
        controller.drone = GameObject::Create("drone");
        controller.clickableSphere = GameObject::Create("clickableSphere");
        GameObject& canvas = GameObject::Create("updateCanvas");
        canvas.SetActive(false);
        controller.updateCanvas = canvas;
        controller.APP_VERSION_URL = versionUrl;
        holder.SetActive(true);
        // The drone was created active, so finding it inactive here shows that activation hid it
        // at once, before any answer from the server was awaited.
        EXPECT_FALSE(controller.drone->IsActiveSelf());
        return controller;
    }

    // All four states are needed: the launcher's objects are back, and both the controller's own
    // object and the update canvas are off. A check still running fails on the first half, a shown
    // update screen on the second.
    bool HasGoneOn(const UpdateViewController& controller) const {
        return controller.drone->IsActiveSelf() && controller.clickableSphere->IsActiveSelf() &&
               !controller.GetGameObject().IsActiveSelf() && !controller.updateCanvas->IsActiveSelf();
    }

    Testing::LoopbackServer Server;
    Testing::LogCapture Log;
};

// Runs the action inside the call instead of queueing it, so Calls lists the request for the UI
// thread before whatever the action itself calls, and a test can read the order right after the
// click.
struct RecordingPlugin : Object, IVrTransitionPlugin {
    void RunOnUiThread(std::function<void()> action) override {
        Calls.push_back("runOnUiThread");
        action();
    }
    void ExitFromVrUpdate() override { Calls.push_back("exitFromVrUpdate"); }

    std::vector<std::string> Calls;
};

} // namespace

TEST_F(UpdateViewControllerTest, ANewerVersionInTheSecondLatestNodeShowsTheUpdateScreen) {
    EXPECT_EQ(UpdateViewController::ReadLatestVersion(Format(TwoLatest, "9.1"), "StringVersion"), "9.1");
    // The version only has to be higher than the one the test application reports, whatever that
    // is.
    Server.Serve("/version.xml", Format(TwoLatest, "999.0.1"));
    UpdateViewController& controller = StartCheck(Server.UrlOf("/version.xml"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return controller.updateCanvas->IsActiveSelf(); }));
    EXPECT_FALSE(controller.drone->IsActiveSelf());
    EXPECT_TRUE(controller.GetGameObject().IsActiveSelf());
}

TEST_F(UpdateViewControllerTest, TheLauncherGoesOnForTheSameOrAnOlderVersionAnUnreadableOneOrNoServer) {
    Testing::ExpectLogged("The versions cannot be compared.");
    const std::vector<std::pair<std::string, std::string>> documents{
        {"/same.xml", Format(TwoLatest, Kelvo::Application::GetVersion())},
        {"/older.xml", Format(TwoLatest, "0.0.1")},
        {"/broken.xml", "<Version><Latest>"},
        {"/words.xml", Format(TwoLatest, "1.x")},
    };
    for (const auto& [path, document] : documents) {
        Server.Serve(path, document);
    }
    // After the four served documents come a path the server was not given, which it can only
    // refuse, and an address outside the loopback server. Each pass builds its own set of objects,
    // and HasGoneOn looks only at those of the current controller.
    for (const std::string& url :
         {Server.UrlOf("/same.xml"), Server.UrlOf("/older.xml"), Server.UrlOf("/broken.xml"),
          Server.UrlOf("/words.xml"), Server.UrlOf("/missing.xml"), std::string("http://127.0.0.1:9/version.xml")}) {
        SCOPED_TRACE(url);
        UpdateViewController& controller = StartCheck(url);
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return HasGoneOn(controller); }));
    }
    // Six checks ran but exactly one error is allowed, so the other five have to go on without
    // logging any.
    EXPECT_THAT(Log.Errors(), ElementsAre(testing::HasSubstr("The versions cannot be compared.")));
}

/// A version document whose server takes the request and never answers lets the launcher go on, where it once kept
/// the launcher's objects hidden for good.
TEST_F(UpdateViewControllerTest, TheLauncherGoesOnWhenTheVersionServerFallsSilent) {
    const Testing::ShortStallLimit shortStallLimit;
    // The held body announces a newer version on purpose: if it got through, the update canvas
    // would show and HasGoneOn would stay false.
    Server.On("/held.xml", {{.Body = Format(TwoLatest, "999.0.1"), .IsHeld = true}});
    UpdateViewController& controller = StartCheck(Server.UrlOf("/held.xml"));
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return HasGoneOn(controller); }));
    EXPECT_THAT(Log.Messages(), testing::Contains(testing::StartsWith("Error Calling: ")));
    // Released only after the launcher has gone on, so the held answer cannot be what ended the
    // check.
    Server.Release();
}

/// Only silence ends the check: a version document that comes slowly but steadily, for longer than the stall limit,
/// is still read to its end and shows the update screen.
TEST_F(UpdateViewControllerTest, AVersionDocumentThatComesSlowlyButSteadilyIsStillRead) {
    const Testing::ShortStallLimit shortStallLimit;
    // About five seconds at forty bytes a second, against a limit of two seconds without a byte.
    const std::string document = Format(TwoLatest, "999.0.1") + std::string(120, ' ');
    Server.On("/slow.xml", {{.Body = document, .BytesPerSecond = 40}});
    UpdateViewController& controller = StartCheck(Server.UrlOf("/slow.xml"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return controller.updateCanvas->IsActiveSelf(); }));
    EXPECT_FALSE(controller.drone->IsActiveSelf());
    EXPECT_THAT(Log.Messages(), testing::Not(testing::Contains(testing::StartsWith("Error Calling: "))));
}

TEST_F(UpdateViewControllerTest, TheStorePageOpensOnceTheHostHasLeftVrModeOrAtOnceOnALenovo) {
    std::vector<std::string> opened;
    Kelvo::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    const auto plugin = Make<RecordingPlugin>();
    IVrTransitionPlugin::SetDefault(plugin.Get());
    GameObject& holder = GameObject::Create("Handler");
    auto& handler = holder.AddComponent<UpdateCanvasVrTransitionHandler>();
    handler.url = "https://store.example/quintor";

    Kelvo::SystemInfo::Current().DeviceModel = "Oculus Quest";
    // On this model the click only asks the host to leave VR mode; the page stays closed until the
    // host reports the result through VrTransitionCompleted.
    handler.OnGoToThePlayStore();
    EXPECT_THAT(plugin->Calls, ElementsAre("runOnUiThread", "exitFromVrUpdate"));
    EXPECT_TRUE(opened.empty());

    auto& controller = holder.AddComponent<UpdateViewController>();
    controller.APPLICATION_URL = handler.url;
    controller.VrTransitionCompleted("RESULT_CANCELED");
    controller.VrTransitionCompleted("RESULT_OK");
    Kelvo::SystemInfo::Current().DeviceModel = "Lenovo Mirage Solo";
    handler.OnGoToThePlayStore();
    // Two reported results and one click on the second model make three triggers but only two
    // openings, so one of the results opens nothing. The plug-in's count stays at two because the
    // second model does not go through it.
    EXPECT_THAT(opened, ElementsAre(handler.url, handler.url));
    EXPECT_EQ(plugin->Calls.size(), 2);
    // Both settings are static and refer to locals of this test, so they are cleared before those
    // locals are destroyed.
    IVrTransitionPlugin::SetDefault(nullptr);
    Kelvo::Application::SetUrlOpener(nullptr);
}
