#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/SampleLabRun.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

using testing::HasSubstr;

// The client is Debian's, which the system interpreter has; another interpreter on the path may lack it.
const std::string Python = "/usr/bin/python3";
const std::string Tool = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/edit_lab.py";

/// A port that nothing listens on now, so that runs side by side do not meet.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

/// The real program edits the sample lab in builder mode for a tool that nobody here wrote, and then plays it.
class SampleLabEditTest : public Testing::SampleLabRun {
protected:
    void SetUp() override {
        if (Testing::RunCommand({Python, "-c", "import websockets"}).ExitCode != 0) {
            GTEST_SKIP() << "Debian's python3-websockets is not installed.";
        }
        SampleLabRun::SetUp();
        const std::string settings = (Lab / "Settings.xml").string();
        File::Write(settings, Text::Replace(File::ReadAllText(settings), "<Settings ",
                                            Format(R"(<Settings BuilderWebSocketPort="{0}" )", Port)));
    }

    int Port = FreePort();
};

TEST_F(SampleLabEditTest, AnEditUndoneRedoneAndSavedPlaysToTheEndOfTheWalkthrough) {
    // The player stops once the tool has gone.
    std::thread player([this] { KillAfter({"--builder"}, "Close!", std::chrono::milliseconds(200)); });
    const Testing::CommandOutcome tool = Testing::RunCommand({Python, Tool, std::to_string(Port)}, 60);
    player.join();
    EXPECT_EQ("FOUND\nEDITED\nUNDONE\nSAVED\n", tool.Output) << File::ReadAllText(Log.string());

    const std::string saved = File::ReadAllText((Lab / "Engine_Titration.xml").string());
    EXPECT_THAT(saved, HasSubstr(R"(Tooltip="Acidity gauge")"));
    EXPECT_THAT(saved, testing::Not(HasSubstr("Visit=")))
        << "what the deployment's rules strip of the serializer's additions";
    EXPECT_THAT(Run({"--replay", Walkthrough}), HasSubstr("Passed: Simulation: Engine_Titration.xml test passed"));
}

} // namespace
