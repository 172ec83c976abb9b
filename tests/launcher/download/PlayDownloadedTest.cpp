/*
 * Checks end to end that a lab downloaded over the network is complete enough to play offline. The
 * test offers a sample lab on a loopback server, downloads it through the data controller and
 * calls Play on it, all inside one block, so the server is destroyed before playback starts. The
 * real program then replays a walkthrough from the folder left on disk, and its printed text and
 * exit status decide the result.
 */
#include "core/IoCContainer.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "launcher/api/DataController.h"
#include "launcher/menu/SimulationObject.h"
#include "platform/system/Application.h"
#include "support/NetworkTest.h"
#include "support/WebApiStandIn.h"

#include <array>
#include <cstdio>

namespace {

using namespace Quintor::Portix::Menu::Scripts;
using testing::HasSubstr;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// Runs the real program to its end; one that hangs is stopped after two minutes.
std::string RunProgram(const std::vector<std::string>& arguments) {
    std::string command = "timeout 120";
    for (const std::string& argument : arguments) {
        // Single quotes keep the shell from splitting or expanding an argument. A quote inside one
        // closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
        command += " '" + Text::Replace(argument, "'", "'\\''") + "'";
    }
    // The exit status is printed into the output, since the text is all that the caller gets back.
    // After a timeout the status is 124, so a hang cannot end in "exit 0".
    command += " 2>&1; echo \"exit $?\"";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), read);
    }
    pclose(pipe);
    return output;
}

class PlayDownloadedTest : public Testing::NetworkTest {
protected:
    PlayDownloadedTest() {
        Zemra::Zarar::Core::IoCContainer::GetGlobalInstance()
            ->RegisterInstanceFor<Zemra::Zarar::Interfaces::ICoroutineManager>()
            .To(Routines);
        Kelvo::Application::SetInternetReachable(true);
    }
};

/// The sample lab, downloaded from the web API, plays to its end from the device once the server is gone.
TEST_F(PlayDownloadedTest, TheDownloadedSampleLabPlaysWithTheServerOff) {
    const Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SampleLab();
    ASSERT_FALSE(lab.EngineXml.empty()) << "The sample lab has not been built.";
    std::string folder;
    {
        Testing::LoopbackServer server;
        Testing::WebApiStandIn api(server);
        api.AddSimulation(lab);
        const Ref<DataAndAPI::Simulation> record = Make<DataAndAPI::Simulation>();
        record->id = lab.Id;
        record->name = lab.Name;
        record->engine_xml = lab.EngineXml;
        DataAndAPI::DataController::Instance().SetSimulationList({record});
        SimulationObject& downloading = DataAndAPI::DataController::Instance().GetSimulationObject(lab.Name);
        bool isCompleted = false;
        downloading.StartDownload(api.SettingsUrl(lab), std::nullopt, "Bearer learner-token");
        // The flag is a local captured by reference, and it is set only if completion is raised
        // after this line, while the network is awaited.
        downloading.OnDownloadCompleted->Listeners += {Testing::Owner(), [&] { isCompleted = true; }};
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return isCompleted; }));
        // The store lets the downloaded object go; the menu's start button has a fresh one.
        DataAndAPI::DataController::Instance().GetSimulationObject(lab.Name).Play();
        folder = Kelvo::Application::GetPersistentDataPath() + "/titration";
    }
    EXPECT_THAT(File::ReadAllText(folder + "/Settings.xml"), HasSubstr(R"(CameraMode="Standard")"));
    const std::string output = RunProgram({Program, folder, "--headless", "--data-dir",
                                           Kelvo::Application::GetPersistentDataPath(), "--replay", Walkthrough});
    EXPECT_THAT(output, HasSubstr("\nPassed: "));
    // A failure prints at most the last 4000 characters: of 10000, those from index 6000 on.
    EXPECT_THAT(output, HasSubstr("exit 0")) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
}

} // namespace
