/*
 * Runs the real program on the sample lab in builder mode while a Python client edits or saves the
 * lab over a WebSocket. The fixture writes a free port into the lab's settings and puts the path
 * of the token file in the environment, so that program and client meet. In both tests the program
 * runs on a second thread and the client on the test's own, and the results are read once both
 * have ended. One test replays the edited lab, the other compares an unedited save with its
 * source.
 */
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/SampleLabRun.h"

#include <unistd.h>

#include <regex>
#include <set>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::Not;

// The client is Debian's, which the system interpreter has; another interpreter on the path may lack it.
const std::string Python = "/usr/bin/python3";
const std::string Tool = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/edit_lab.py";
const std::string PlainTool = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/tool.py";

std::set<std::string> IdsIn(const std::string& document) {
    // The space before Id keeps longer attribute names out: in ' Id="Flask" SourceId="flask"' only
    // Flask is taken. Repeated ids fold into one, as the result is a set.
    static const std::regex id(R"re( Id="([^"]*)")re");
    std::set<std::string> ids;
    for (auto match = std::sregex_iterator(document.begin(), document.end(), id); match != std::sregex_iterator();
         ++match) {
        ids.insert((*match)[1]);
    }
    return ids;
}

/// The real program edits the sample lab in builder mode for a tool that nobody here wrote, and then plays it.
class SampleLabEditTest : public Testing::SampleLabRun {
protected:
    void SetUp() override {
        // FAIL returns from SetUp at once, so without the module neither the base set-up nor the
        // test body runs.
        if (Testing::RunCommand({Python, "-c", "import websockets"}).ExitCode != 0) {
            FAIL() << "These tests speak to the program through Debian's python3-websockets; scripts/install-deps "
                      "installs it.";
        }
        SampleLabRun::SetUp();
        const std::string settings = (Lab / "Settings.xml").string();
        // The port becomes an attribute of the root: '<Settings ' turns into '<Settings
        // BuilderWebSocketPort="N" ', with N the port. The trailing space keeps it apart from the
        // attribute that follows.
        File::Write(settings, Text::Replace(File::ReadAllText(settings), "<Settings ",
                                            Format(R"(<Settings BuilderWebSocketPort="{0}" )", Port)));
        // The stand-in tools present the run's token, as the tool does.
        setenv("BUILDER_TOKEN_FILE", (Data / "builder-token").c_str(), 1);
    }
    // The environment belongs to the whole test process, so the variable would otherwise reach
    // later tests.
    void TearDown() override { unsetenv("BUILDER_TOKEN_FILE"); }

    // Googletest builds a new fixture for each test, so each one asks for its own port. The
    // settings and the client's argument both take it from here.
    int Port = Testing::FreePort();
};

TEST_F(SampleLabEditTest, AnEditUndoneRedoneAndSavedPlaysToTheEndOfTheWalkthrough) {
    // The player stops once the tool has gone.
    std::thread player([this] { KillAfter({"--builder"}, "Close!", std::chrono::milliseconds(200)); });
    const Testing::CommandOutcome tool = Testing::RunCommand({Python, Tool, std::to_string(Port)}, 60);
    // The join comes before anything is asserted or read: the saved file is looked at only when
    // the player has ended, and a std::thread destroyed while still joinable would end the whole
    // process.
    player.join();
    EXPECT_EQ("FOUND\nEDITED\nUNDONE\nSAVED\n", tool.Output) << File::ReadAllText(Log.string());

    const std::string saved = File::ReadAllText((Lab / "Engine_Titration.xml").string());
    EXPECT_THAT(saved, HasSubstr(R"(Tooltip="Acidity gauge")"));
    EXPECT_THAT(saved, testing::Not(HasSubstr("Visit=")))
        << "what the deployment's rules strip of the serializer's additions";
    // The saved lab is then played without the builder, which shows that the program can load its
    // own output and that the edit leaves the recorded walkthrough valid.
    EXPECT_THAT(Run({"--replay", Walkthrough}), HasSubstr("Passed: Simulation: Engine_Titration.xml test passed"));
}

TEST_F(SampleLabEditTest, TheLabSavedUnchangedKeepsWhatItsAuthorWrote) {
    const std::string source = File::ReadAllText((Lab / "Engine_Titration.xml").string());
    // Two identical calls, one to a line, so that the second save can be compared with the first:
    // saving must not change what is saved next.
    const std::string messages = Write("save.txt", R"({"Type":"execute-method","CallId":"1","ClassName":"Save",)"
                                                   R"("MethodName":"SaveToString"})"
                                                   "\n"
                                                   R"({"Type":"execute-method","CallId":"2","ClassName":"Save",)"
                                                   R"("MethodName":"SaveToString"})"
                                                   "\n");
    std::thread player([this] { KillAfter({"--builder"}, "Close!", std::chrono::milliseconds(200)); });
    // The words after the script become $0 to $3: the interpreter, the tool, the port and the
    // message file, which is opened as standard input. Passing them as arguments spares quoting
    // the paths, and exec puts Python in the shell's place.
    const Testing::CommandOutcome tool =
        Testing::RunCommand({"/bin/sh", "-c", "exec \"$0\" \"$1\" --patient \"$2\" < \"$3\"", Python, PlainTool,
                             std::to_string(Port), messages},
                            60);
    player.join();
    // Trimming first keeps the final line break from counting as a third, empty answer.
    const std::vector<std::string> answers = Text::Split(Text::Trim(tool.Output), '\n');
    ASSERT_EQ(2u, answers.size()) << tool.Output.substr(0, 2000) << File::ReadAllText(Log.string());
    std::vector<std::string> texts;
    for (const std::string& answer : answers) {
        const Json parsed = ParseJson(answer);
        ASSERT_TRUE(parsed.contains("ReturnedValue")) << answer.substr(0, 400);
        texts.push_back(parsed["ReturnedValue"]["engine"].get<std::string>());
    }
    const std::string& saved = texts[0];
    EXPECT_EQ(saved, texts[1]);

    // The header and the root as they were, every element that has an id, and the author's scopes.
    const std::string head = source.substr(0, source.find('>', source.find("<Engine")) + 1);
    // The search for '>' starts at "<Engine", so the one that ends an XML declaration is not taken
    // for the end of the root tag.
    EXPECT_TRUE(saved.starts_with(head)) << saved.substr(0, 400);
    EXPECT_EQ(IdsIn(source), IdsIn(saved));
    const auto scopes = [](const std::string& document) { return Text::Split(document, "IsScope=").size(); };
    // The split gives one piece more than there are attributes, for example 4 pieces for 3. More
    // than one piece in the source proves that it has scopes at all, without which the next
    // comparison would say nothing.
    EXPECT_LT(1u, scopes(source));
    EXPECT_EQ(scopes(source), scopes(saved));
    // The lab is silenced only while it is edited.
    for (const std::string_view gone : {"IsSoundEnabled", "IsMusicEnabled", "XmlComments", "Visit="}) {
        EXPECT_THAT(saved, Not(HasSubstr(gone)));
    }
}

} // namespace
