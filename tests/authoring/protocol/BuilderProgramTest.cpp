/*
 * Starts the real player as a separate process and talks to it over its socket through small
 * Python tools. SetUp builds a simulation folder of its own for a test, writes the settings with a
 * free port and forks the player; TearDown ends it. Talk waits for the load, feeds messages to the
 * tool and returns its output as lines, and Callbacks sorts those by call id. Derived classes swap
 * the engine document or the save rules through virtual methods that SetUp reads before the fork.
 * The player's output goes to a log file, which serves both as the sign that loading is done and
 * as evidence in the tests.
 */
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <regex>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::filesystem::path Fixture = QUINTOR_SOURCE_DIR "/tests/app/fixtures/least";
const std::string Tool = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/tool.py";
// The client is Debian's, which the system interpreter has; another interpreter on the path may lack it.
const std::string Python = "/usr/bin/python3";

// Makes one shell word of the text. A single quote inside closes the word, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    return "'" + Text::Replace(text, "'", "'\\''") + "'";
}

// Runs the command through the shell and returns what it wrote, errors included, because they are
// sent into the same pipe. The exit status is not reported, so callers judge by the text.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    // fread gives 0 once the command has closed its output, which ends the loop; a read may be
    // shorter than the buffer, so the count is passed on.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), read);
    }
    pclose(pipe);
    return output;
}

/// The real program in builder mode, headless, with the least simulation; the tool speaks to it over the socket.
class BuilderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A successful import prints nothing. Output of some kind, be it a Python error or the
        // shell not finding the interpreter, counts as the client being absent.
        if (!RunCommand(Python + " -c 'import websockets'").empty()) {
            FAIL() << "These tests speak to the program through Debian's python3-websockets; scripts/install-deps "
                      "installs it.";
        }
        // The bundles are packed outside the simulation folder first and copied to
        // Android/AssetBundles below, where they take the place of the raw ones.
        const std::filesystem::path packed = Testing::TempFolder() / "packed";
        ASSERT_EQ(std::system((Quote(QUINTOR_BUILD_DIR "/bin/quintor-pack") + " " +
                               Quote((Fixture / "bundles").string()) + " " + Quote(packed.string()) + " > /dev/null")
                                  .c_str()),
                  0);
        // Works on a copy, since the tests rewrite the settings and the engine document.
        std::filesystem::copy(Fixture, Folder, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(Folder / "bundles");
        // An empty text keeps the document that came with the copy. The name has to match
        // EngineXML in the settings below, and EngineText reads the same file.
        if (const std::string document = EngineDocument(); !document.empty()) {
            File::Write((Folder / "Engine_ABC_Title.xml").string(), document);
        }
        if (const std::string rules = SaveRules(); !rules.empty()) {
            std::filesystem::create_directories(Folder / "Templates/Builder");
            File::Write((Folder / "Templates/Builder/Blacklist.json").string(), rules);
        }
        std::filesystem::create_directories(Folder / "Android");
        std::filesystem::copy(packed, Folder / "Android/AssetBundles", std::filesystem::copy_options::recursive);
        // The port is the free one picked for this test, and the one listed origin is what the
        // origin test relies on. These settings must be on disk before the fork, as the player
        // reads them when it starts.
        File::Write((Folder / "Settings.xml").string(),
                    Format(R"(<Settings EngineXML="Engine_ABC_Title.xml" BuilderWebSocketPort="{0}" )"
                           R"(BuilderAllowedOrigins="https://tool.example"><Server IsOffline="true"/></Settings>)",
                           Port));
        const std::string log = (Testing::TempFolder() / "player.log").string();
        const std::string data = (Testing::TempFolder() / "data").string();
        // The stand-in tools present the run's token, as the tool does.
        setenv("BUILDER_TOKEN_FILE", TokenFile.c_str(), 1);
        // The child shares the environment set above. From here on it only redirects its output
        // and replaces itself, so no test code runs twice.
        _player = fork();
        if (_player == 0) {
            // The bound only ends a player that a crashed test left behind; a busy machine takes long over a load.
            std::freopen(log.c_str(), "w", stdout);
            // Standard output already goes to the log; this sends the error output to the same
            // file, so the tests have one place to search.
            dup2(fileno(stdout), STDERR_FILENO);
            // The process that _player names is timeout, which passes a SIGTERM on to the player
            // it runs. After 240 seconds it ends the player by itself.
            execl("/usr/bin/timeout", "timeout", "240", Program.c_str(), "--headless", "--builder", "--data-dir",
                  data.c_str(), Folder.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl failed. _exit leaves at once, without running the exit
            // handlers copied from the test process.
            _exit(127);
        }
    }

    /// In place of the fixture's engine document, when not empty.
    virtual std::string EngineDocument() const { return {}; }
    /// What the deployment strips of a saved document, when not empty.
    virtual std::string SaveRules() const { return {}; }

    void TearDown() override {
        unsetenv("BUILDER_TOKEN_FILE");
        // 0 means that SetUp stopped before the fork and -1 that the fork failed. Both must be
        // kept from kill, which would take 0 for the whole process group and -1 for every process
        // it may signal.
        if (_player > 0) {
            kill(_player, SIGTERM);
            // Waits for the end of the process, so that it is not left as a zombie and the next
            // test does not start beside it.
            waitpid(_player, nullptr, 0);
        }
    }

    /// The tool starts once the page would have heard that loading completed.
    void WaitUntilLoaded() const {
        const std::string log = (Testing::TempFolder() / "player.log").string();
        // 1200 rounds of 50 milliseconds allow about a minute. The log may not exist yet in the
        // first rounds, hence the check before it is read.
        for (int i = 0; i < 1200; ++i) {
            if (File::Exists(log) && File::ReadAllText(log).find("LoadEngine finish") != std::string::npos) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "The player did not finish loading.";
    }

    /// Sends the messages, one per line, and gives what came back, one text per line. A patient tool sends them
    /// one by one, each again while the player is not ready for it.
    std::vector<std::string> Talk(const std::string& messages, const std::string& origin = "", bool patient = false) {
        // Waiting here lets a test call Talk first thing. The messages go through a file on the
        // tool's standard input, which spares them from being quoted for the shell.
        WaitUntilLoaded();
        const std::filesystem::path input = Testing::TempFolder() / "messages.txt";
        File::Write(input.string(), messages);
        const std::string output =
            RunCommand(Python + " " + Quote(Tool) + (patient ? " --patient " : " ") + std::to_string(Port) + " " +
                       (origin.empty() ? "" : Quote(origin)) + " < " + Quote(input.string()));
        // Trimmed before the split, so the newline at the end does not give an empty last answer.
        return Text::Split(Text::Trim(output), '\n');
    }

    /// The callbacks among the answers, by call id.
    std::map<std::string, Json> Callbacks(const std::string& messages, bool patient = false) {
        // When two callbacks carry the same id the later one stays. Looking up an id that got no
        // answer with [] gives a null Json, which then fails the comparison in the test.
        std::map<std::string, Json> callbacks;
        for (const std::string& answer : Talk(messages, "", patient)) {
            // The output can hold lines that are not JSON, such as REFUSED or an error of the
            // tool, and messages that are not callbacks; both are passed over.
            if (const std::optional<Json> parsed = TryParseJson(answer); parsed && (*parsed)["Type"] == "callback") {
                callbacks[(*parsed)["CallId"].get<std::string>()] = *parsed;
            }
        }
        return callbacks;
    }

    std::string EngineText() const { return File::ReadAllText((Folder / "Engine_ABC_Title.xml").string()); }

    // These are set when the test object is made, before SetUp, so an override of SetUp can use
    // them already. TokenFile lies in the data directory that the player is started with.
    int Port = Testing::FreePort();
    std::filesystem::path Folder = Testing::TempFolder() / "least";
    std::string TokenFile = (Testing::TempFolder() / "data/builder-token").string();

private:
    // The process id from fork, or 0 as long as nothing was started.
    pid_t _player = 0;
};

TEST_F(BuilderProgramTest, AToolThatNobodyHereWroteIsAnsweredOverTheSocket) {
    // Four messages go out and three callbacks are expected: the second message has no CallId, so
    // there is nothing its sender could match an answer to. That the later ones are answered shows
    // that it does not break the link.
    const std::vector<std::string> answers =
        Talk(R"({"Type":"execute-method","CallId":"1","ClassName":"Nope","MethodName":"X"})"
             "\n"
             R"({"Type":"execute-method","ClassName":"Nope","MethodName":"X"})"
             "\n"
             R"({"Type":"execute-method","CallId":"2","ClassName":"ObjectExposer",)"
             R"("MethodName":"RequestExposableObject","MethodArguments":["Scenes"]})"
             "\n"
             R"({"Type":"reset-kelvo","CallId":"3"})"
             "\n");
    std::vector<Json> callbacks;
    // Other messages may stand between the callbacks, so the answers are filtered by type before
    // they are counted. Their order is kept, which the indices below depend on.
    for (const std::string& answer : answers) {
        const Json parsed = ParseJson(answer);
        if (parsed["Type"] == "callback") {
            callbacks.push_back(parsed);
        }
    }
    // Asserted, as the lines below index into the callbacks; the message shows what came instead.
    ASSERT_EQ(3u, callbacks.size()) << answers.size() << " answers, the first: " << answers.front();
    EXPECT_EQ("Cannot find type: Nope", callbacks[0]["ErrorMessage"]);
    EXPECT_EQ("SceneCollection", callbacks[1]["ReturnedValue"]["Type"]) << WriteJson(callbacks[1]).substr(0, 400);
    EXPECT_EQ("Scenes", callbacks[1]["ReturnedValue"]["ExposeId"]);
    EXPECT_EQ(R"({"Type":"callback","CallId":"3"})", WriteJson(callbacks[2]));

    const std::string log = File::ReadAllText((Testing::TempFolder() / "player.log").string());
    EXPECT_THAT(log, HasSubstr("Could not find server api [SaveEngine] to adjust."));
    EXPECT_THAT(log, HasSubstr("DefaultBuilderEngineLoader loading time"));
}

TEST_F(BuilderProgramTest, APageOfAnotherOriginIsRefusedAndAListedOneLetIn) {
    const std::string reset = R"({"Type":"reset-kelvo","CallId":"r"})"
                              "\n";
    // REFUSED is the one line the tool prints when its connection is turned down. The second
    // origin is the one that SetUp lists in BuilderAllowedOrigins.
    EXPECT_EQ(std::vector<std::string>{"REFUSED"}, Talk(reset, "https://elsewhere.example"));
    EXPECT_EQ(std::vector<std::string>{R"({"Type":"callback","CallId":"r"})"}, Talk(reset, "https://tool.example"));
}

/// Any local program can reach the port: only one that can read the token the player wrote for this run, which is
/// the user's alone, is served.
TEST_F(BuilderProgramTest, AClientWithoutThisRunsTokenIsRefused) {
    const std::string reset = R"({"Type":"reset-kelvo","CallId":"r"})"
                              "\n";
    // Talk would wait too, but the token file is read before the first Talk, so it has to exist by
    // now.
    WaitUntilLoaded();
    // Read and write for the owner and nothing for others, which is mode 0600.
    EXPECT_EQ(std::filesystem::status(TokenFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string token = File::ReadAllText(TokenFile);
    EXPECT_EQ(token.size(), 64u);
    const std::string guessed = (Testing::TempFolder() / "guessed-token").string();
    // An empty token, one of the right length with the wrong characters, and the real one short of
    // its last character: 63 of 64 are not enough.
    for (const std::string& wrong : {std::string(), std::string(64, '0'), token.substr(0, 63)}) {
        File::Write(guessed, wrong);
        // The tool is started anew by Talk and takes the environment as it is then. The player was
        // forked earlier and is not touched by this change.
        setenv("BUILDER_TOKEN_FILE", guessed.c_str(), 1);
        EXPECT_EQ(std::vector<std::string>{"REFUSED"}, Talk(reset)) << wrong;
    }
    // The right token must still work after three refusals, so a refused client does not spoil the
    // link for the next.
    setenv("BUILDER_TOKEN_FILE", TokenFile.c_str(), 1);
    EXPECT_EQ(std::vector<std::string>{R"({"Type":"callback","CallId":"r"})"}, Talk(reset));
    EXPECT_THAT(File::ReadAllText((Testing::TempFolder() / "player.log").string()),
                HasSubstr("Refused a builder connection without this run's token."));
}

/// The token file as a pipe that nobody reads yet, so that the player is held at the moment it writes its token.
class HeldTokenTest : public BuilderProgramTest {
protected:
    void SetUp() override {
        // The pipe has to be there before the base class forks the player. Opening a pipe for
        // writing blocks until somebody opens it for reading, and that is what holds the player.
        std::filesystem::create_directories(std::filesystem::path(TokenFile).parent_path());
        ASSERT_EQ(mkfifo(TokenFile.c_str(), 0600), 0);
        BuilderProgramTest::SetUp();
    }

    // Opens a plain connection to the port on the loopback address and closes it at once. It sends
    // no handshake and no token, so it tells only whether something is listening.
    bool Connects() const {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port and address go into the structure in network byte order.
        address.sin_port = htons(static_cast<std::uint16_t>(Port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(probe);
        return connected;
    }
};

/// A tool that connects the moment the port takes connections reads this run's token: the port takes none until the
/// token is written, where it listened first and a tool could read the last run's token, or an empty file, and be
/// refused.
TEST_F(HeldTokenTest, ThePortTakesNoConnectionBeforeTheTokenIsWritten) {
    const std::string log = (Testing::TempFolder() / "player.log").string();
    // Waits up to about a minute until the player has made its dispatcher. Probing before that
    // would prove nothing, since the port could not be open yet.
    for (int i = 0; i < 1200 && (!File::Exists(log) || File::ReadAllText(log).find("WebSocketJavaScriptDispatcher "
                                                                                   "created") == std::string::npos);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The loop also ends when its time is up, so the line is looked for once more.
    ASSERT_THAT(File::ReadAllText(log), HasSubstr("WebSocketJavaScriptDispatcher created"));
    // 60 probes with 50 milliseconds between them watch the port for about three seconds, while
    // the player is held at the pipe.
    for (int i = 0; i < 60; ++i) {
        ASSERT_FALSE(Connects()) << "the port took a connection while its token was unwritten";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reading the pipe lets the player go on: its write finds a reader, and the 64 characters
    // arrive here.
    const std::string token = File::ReadAllText(TokenFile);
    EXPECT_EQ(token.size(), 64u);
    bool connected = false;
    // The port may open a little after the token is written, so this tries again for up to a
    // minute and stops at the first success.
    for (int i = 0; i < 1200 && !connected; ++i) {
        connected = Connects();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(connected) << "the port once the token was written";
}

/// Without its link a builder is of no use: a port that another player holds fails the start and says so.
TEST_F(BuilderProgramTest, APortThatIsTakenFailsTheStartWithItsReason) {
    // The first player must hold the port before the second one starts, or the two would race for
    // it.
    WaitUntilLoaded();
    Testing::ExpectLogged("FATAL ERROR: The authoring link could not start");
    // The second player gets a data directory of its own but the same simulation folder, and so
    // the same port.
    const Testing::CommandOutcome second =
        Testing::RunCommand({Program, "--headless", "--builder", "--data-dir",
                             (Testing::TempFolder() / "second").string(), Folder.string()},
                            60);
    EXPECT_EQ(second.ExitCode, 1) << second.Output;
    // The expected text stops after the colon and leaves open which reason follows there.
    EXPECT_THAT(second.Output,
                HasSubstr(Format("The authoring link could not start\nCannot listen on 127.0.0.1:{0}: ", Port)));
    EXPECT_THAT(second.Output, HasSubstr("give BuilderWebSocketPort in Settings.xml another one."));
}

/// A port or address that the link cannot have fails the start with its own reason, not with a guess at another
/// program; a port out of range is refused rather than changed into another that the tool would not look at.
TEST_F(BuilderProgramTest, ASettingThatTheLinkCannotUseFailsTheStartWithItsReason) {
    WaitUntilLoaded();
    // Address, port and the start of the reason. The ports lie above 65535, at 0 and below it; two
    // addresses are no IP addresses, and the last one is well formed but cannot be listened on
    // here.
    const std::tuple<std::string, std::string, std::string> settings[] = {
        {"127.0.0.1", "70000", R"(BuilderWebSocketPort="70000" in Settings.xml is no port: give one from 1 to 65535)"},
        {"127.0.0.1", "0", R"(BuilderWebSocketPort="0" in Settings.xml is no port)"},
        {"127.0.0.1", "-1", R"(BuilderWebSocketPort="-1" in Settings.xml is no port)"},
        {"999.1.1.1", "8182", R"(Cannot listen on "999.1.1.1": it is not an IP address)"},
        {"lab.example", "8182", R"(Cannot listen on "lab.example": it is not an IP address)"},
        {"192.0.2.1", "8182", "Cannot listen on 192.0.2.1:8182: "},
    };
    Testing::ExpectLogged("FATAL ERROR: The authoring link could not start");
    for (const auto& [address, port, reason] : settings) {
        SCOPED_TRACE(address + ":" + port);
        // Rewritten for each case. The player from SetUp has loaded by now, and the new text is
        // meant for the one started below.
        File::Write((Folder / "Settings.xml").string(),
                    Format(R"(<Settings EngineXML="Engine_ABC_Title.xml" BuilderWebSocketAddress="{0}" )"
                           R"(BuilderWebSocketPort="{1}"><Server IsOffline="true"/></Settings>)",
                           address, port));
        const Testing::CommandOutcome run =
            Testing::RunCommand({Program, "--headless", "--builder", "--data-dir",
                                 (Testing::TempFolder() / "second").string(), Folder.string()},
                                60);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr("The authoring link could not start\n" + reason));
        // The hint about another program belongs to a port that is taken; here it would send the
        // reader the wrong way.
        EXPECT_THAT(run.Output, Not(HasSubstr("Another program may be using that port")));
    }
}

TEST_F(BuilderProgramTest, ASecondToolTakesThePlaceOfTheFirst) {
    WaitUntilLoaded();
    const std::string script = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/two_tools.py";
    const std::string output = RunCommand(Python + " " + Quote(script) + " " + std::to_string(Port));
    // The order is part of the check: the first tool sees its connection closed, and then the
    // second gets its answer.
    EXPECT_EQ("FIRST CLOSED\n{\"Type\":\"callback\",\"CallId\":\"two\"}\n", output);
}

TEST_F(BuilderProgramTest, PlayModeLoadsTheEngineAgainWithoutABuilderAndBackWithANewOne) {
    // Turning the text into a Json string and writing it out gives it quotes and escapes, so it
    // can be put into the messages below as it stands.
    const std::string document = WriteJson(Json(EngineText()));
    const auto call = [&](const std::string& id, const std::string& method) {
        return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":"PlayMode","MethodName":")" + method +
               R"(","MethodArguments":[)" + document + ",null]}\n";
    };
    const std::string expose = R"({"Type":"execute-method","CallId":"e","ClassName":"ObjectExposer",)"
                               R"("MethodName":"RequestExposableObject","MethodArguments":[")";
    // Kept to be tried again after the reload, when it should no longer resolve.
    const std::string lab = Callbacks(R"({"Type":"execute-method","CallId":"l","ClassName":"Lookup",)"
                                      R"("MethodName":"GetOne","MethodArguments":["Lab"]})"
                                      "\n")["l"]["ReturnedValue"]["$value"]
                                .get<std::string>();
    ASSERT_TRUE(lab.starts_with("expid_")) << lab;

    // The player starts with a builder, so a switch to builder mode is refused until play mode has
    // taken the builder away.
    EXPECT_EQ("Builder must be null when switching to Builder mode.",
              Callbacks(call("b", "SwitchToBuilderMode"))["b"]["ErrorMessage"]);
    std::map<std::string, Json> answers = Callbacks(call("p", "SwitchToPlayMode"));
    EXPECT_EQ(R"({"Type":"callback","CallId":"p"})", WriteJson(answers["p"]));
    // The reverse case: a reload needs a builder, and play mode has none.
    EXPECT_EQ("Builder must not be null when reloading.", Callbacks(call("r", "Reload"))["r"]["ErrorMessage"]);

    answers = Callbacks(call("b", "SwitchToBuilderMode"));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})", WriteJson(answers["b"]));
    // The new builder does not know the ids given out by the old one, while the fixed id Scenes
    // works with both.
    EXPECT_EQ("Cannot find object by ExposeId: " + lab,
              Callbacks(expose + lab + "\"]}\n")["e"]["ErrorMessage"].get<std::string>());
    EXPECT_EQ("SceneCollection", Callbacks(expose + "Scenes\"]}\n")["e"]["ReturnedValue"]["Type"]);
    answers = Callbacks(call("again", "Reload"));
    EXPECT_EQ(R"({"Type":"callback","CallId":"again"})", WriteJson(answers["again"]));

    const std::string log = File::ReadAllText((Testing::TempFolder() / "player.log").string());
    EXPECT_THAT(log, HasSubstr("SwitchToPlayMode"));
    EXPECT_THAT(log, HasSubstr("SwitchToBuilderMode"));
}

TEST_F(BuilderProgramTest, AReloadThatFailsLeavesOnlyTheSwitchBackToBuilderMode) {
    const auto reload = [&](const std::string& id, const std::string& method, const std::string& document) {
        return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":"PlayMode","MethodName":")" + method +
               R"(","MethodArguments":[)" + WriteJson(Json(document)) + ",null]}\n";
    };
    // The text breaks off inside a tag, so it cannot be read, and the error has to name the place.
    std::map<std::string, Json> answers = Callbacks(reload("r", "Reload", "<Engine><Oops"));
    EXPECT_THAT(answers["r"].value("ErrorMessage", ""), HasSubstr("Oops"));
    // Both messages go over one connection, in this order. The failed reload left no builder, so
    // another Reload is refused even with a good document, and the switch to builder mode brings
    // one back.
    answers = Callbacks(reload("x", "Reload", EngineText()) + reload("b", "SwitchToBuilderMode", EngineText()));
    EXPECT_EQ("Builder must not be null when reloading.", answers["x"].value("ErrorMessage", ""));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})", WriteJson(answers["b"]));
}

TEST_F(BuilderProgramTest, AReloadTakesTheQuizBlocksFromTheTextTheToolSends) {
    std::string document = EngineText();
    // Puts the references in front of the scenes; 8 is the length of the tag that is replaced and
    // written again at the end. If the document lacked that exact tag, find would give npos and
    // replace would throw.
    document.replace(document.find("<Scenes>"), 8,
                     R"(<QuizBlockReferences><QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                     "</QuizBlockReferences><Scenes>");
    // The block has the id First, which the reference above names, and holds the quiz Why that is
    // looked up at the end.
    const std::string quizBlocks = R"(<QuizBlocks><QuizBlock Id="First"><Quiz Id="Why" Sentence="Why?"><Options>)"
                                   R"(<Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz></QuizBlock>)"
                                   "</QuizBlocks>";
    // The second argument carries the quiz blocks, where the other tests send null.
    std::map<std::string, Json> answers =
        Callbacks(R"({"Type":"execute-method","CallId":"r","ClassName":"PlayMode","MethodName":"Reload",)"
                  R"("MethodArguments":[)" +
                  WriteJson(Json(document)) + "," + WriteJson(Json(quizBlocks)) + "]}\n");
    EXPECT_EQ(R"({"Type":"callback","CallId":"r"})", WriteJson(answers["r"]));
    // The quiz Why stands only in the text that was sent, so finding it shows that the text was
    // used.
    answers = Callbacks(R"({"Type":"execute-method","CallId":"l","ClassName":"Lookup","MethodName":"GetOne",)"
                        R"("MethodArguments":["Why"]})"
                        "\n");
    EXPECT_TRUE(answers["l"]["ReturnedValue"].contains("$value")) << WriteJson(answers["l"]);
}

// The road of an author: an edit and its undo, a save, and the saved document played and edited again.
TEST_F(BuilderProgramTest, AnEditThatIsUndoneIsSavedAsBeforeAndTheSavedDocumentPlays) {
    // The arguments are spliced in as raw JSON, so the caller writes the quotes around text, and
    // an empty string gives an empty list.
    const auto call = [](const std::string& id, const std::string& service, const std::string& method,
                         const std::string& arguments) {
        return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":")" + service + R"(","MethodName":")" +
               method + R"(","MethodArguments":[)" + arguments + "]}\n";
    };
    std::map<std::string, Json> answers = Callbacks(call("l", "Lookup", "GetOne", R"("Lab")"));
    const std::string lab = answers["l"]["ReturnedValue"]["$value"].get<std::string>();
    // The save service may not be ready right after the load, so the first save uses the patient
    // tool. Once it has succeeded, the later save is sent plainly.
    const std::string before =
        Callbacks(call("s", "Save", "SaveToString", ""), true)["s"]["ReturnedValue"]["engine"].get<std::string>();

    // Sent together, in this order, so that the undo finds the edit of the title as the last step.
    answers = Callbacks(call("t", "SetterCommand", "SetValue", "\"" + lab + R"(","Title","Bench room")") +
                        call("u", "UndoRedo", "Undo", ""));
    EXPECT_FALSE(answers["t"].contains("ErrorMessage")) << WriteJson(answers["t"]);
    EXPECT_FALSE(answers["u"].contains("ErrorMessage")) << WriteJson(answers["u"]);
    const std::string after =
        Callbacks(call("s", "Save", "SaveToString", ""))["s"]["ReturnedValue"]["engine"].get<std::string>();
    // Compared as whole texts: an edit that was undone may not leave a trace in the saved
    // document.
    EXPECT_EQ(before, after);

    // The saved text is sent back as the document to load, which shows that the engine can read
    // what it wrote, in both modes.
    const std::string saved = WriteJson(Json(after));
    EXPECT_EQ(R"({"Type":"callback","CallId":"p"})",
              WriteJson(Callbacks(call("p", "PlayMode", "SwitchToPlayMode", saved + ",null"))["p"]));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})",
              WriteJson(Callbacks(call("b", "PlayMode", "SwitchToBuilderMode", saved + ",null"))["b"]));
    EXPECT_TRUE(Callbacks(call("l", "Lookup", "GetOne", R"("Lab")"))["l"]["ReturnedValue"].contains("$value"));
}

/// A document as an author keeps it, with comments, and the sample lab's save rules.
class CommentedBuilderProgramTest : public BuilderProgramTest {
protected:
    // Chosen for what the saving test looks at: comments before the root and inside it, a blank
    // line above one of them, wikis that the save leaves out, and a CurrentSceneId that names Lab
    // while Store is the startup scene.
    std::string EngineDocument() const override {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<!-- The least lab, as its author keeps it. -->
<Engine XmlVersion="85">
  <Assets>
    <!-- The hands come first. -->
    <Asset AssetPath="Hands"/>
  </Assets>
  <Wikis>
    <Wiki Slug="Titration" Title="Titration"/>
  </Wikis>
  <Scenes CurrentSceneId="Lab">
    <!-- The room the lab starts in. -->
    <Scene AssetPath="Lab" Id="Lab">
      <Elements>

        <!-- Looks on, and can be switched off. -->
        <Element Tooltip="Camera" GameObjectId="MainCamera" Id="Camera">
          <StateGroups>
            <StateGroup Id="Power" TransitionDuration="0">
              <States>
                <State Id="On" IsDefault="true"/>
                <State Id="Off"/>
              </States>
            </StateGroup>
          </StateGroups>
        </Element>
      </Elements>
    </Scene>
    <Scene AssetPath="Lab" Id="Store" IsStartupScene="true"/>
  </Scenes>
</Engine>
)";
    }

    // SetUp writes these rules into the simulation folder, so the document is saved under the
    // rules of a real lab.
    std::string SaveRules() const override {
        return File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/titration/Templates/Builder/Blacklist.json");
    }
};

// One message with its newline, as the tool reads one from a line; calls can therefore be joined
// with + and go out in that order. The arguments are raw JSON, and none at all gives an empty
// list.
std::string Call(const std::string& id, const std::string& service, const std::string& method,
                 const std::string& arguments = "") {
    return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":")" + service + R"(","MethodName":")" +
           method + R"(","MethodArguments":[)" + arguments + "]}\n";
}

TEST_F(CommentedBuilderProgramTest, AnEditedDocumentIsSavedInItsAuthorsShapeAndLoadsAgain) {
    const std::string camera =
        Callbacks(Call("l", "Lookup", "GetOne", R"("Camera")"))["l"]["ReturnedValue"]["$value"].get<std::string>();
    // The edit and the save share one connection, and the patient tool repeats a message until the
    // player is ready for it.
    std::map<std::string, Json> answers =
        Callbacks(Call("t", "SetterCommand", "SetValue", "\"" + camera + R"(","DefaultTooltip","Camera on a stand")") +
                      Call("s", "Save", "SaveToString"),
                  true);
    EXPECT_FALSE(answers["t"].contains("ErrorMessage")) << WriteJson(answers["t"]);
    // Asserted, because the next line reads the value and the rest of the test depends on it.
    ASSERT_TRUE(answers["s"]["ReturnedValue"].contains("engine")) << WriteJson(answers["s"]);
    const std::string saved = answers["s"]["ReturnedValue"]["engine"].get<std::string>();

    // The header as it was, and each comment above its element with the blank line before it.
    EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<!-- The least lab, as its author keeps it. -->\n"
                                  "<Engine XmlVersion=\"85\""))
        << saved;
    // The layout comes from the saving and not from the input: the asset was written without a
    // space before its closing slash and gets one here.
    EXPECT_THAT(saved, HasSubstr("  <Assets>\n"
                                 "    <!-- The hands come first. -->\n"
                                 "    <Asset AssetPath=\"Hands\" />\n"
                                 "  </Assets>\n"));
    EXPECT_THAT(saved, HasSubstr("    <!-- The room the lab starts in. -->\n"
                                 "    <Scene AssetPath=\"Lab\" Id=\"Lab\""));
    // The edit was made to DefaultTooltip and must come out in the attribute Tooltip, at its old
    // place before GameObjectId.
    EXPECT_THAT(saved,
                HasSubstr("      <Elements>\n"
                          "\n"
                          "        <!-- Looks on, and can be switched off. -->\n"
                          "        <Element Tooltip=\"Camera on a stand\" GameObjectId=\"MainCamera\" Id=\"Camera\">\n"
                          "          <StateGroups>\n"
                          "            <StateGroup Id=\"Power\" TransitionDuration=\"0\">\n"));
    // The document came in with Lab as its current scene. Store is marked as the startup scene, so
    // that is the one saved here.
    EXPECT_THAT(saved, HasSubstr(R"(<Scenes CurrentSceneId="Store">)"));
    for (const std::string& line : Text::Split(saved, '\n')) {
        // npos stands for a line that is empty or holds nothing but spaces, which passes. Other
        // lines must be indented by an even number of spaces with no tab behind them.
        const std::size_t indent = line.find_first_not_of(' ');
        EXPECT_TRUE(indent == std::string::npos || (indent % 2 == 0 && line[indent] != '\t')) << line;
    }
    // Nor what the engine keeps for itself, nor what the builder changed for editing.
    for (const std::string_view gone :
         {"XmlComments", "Wikis", "CurrentStateId", "IsElementActivated", "IsScope", "xmlns:xsd", "IsSoundEnabled",
          "IsMusicEnabled", "BackgroundFocusedElementId"}) {
        EXPECT_THAT(saved, Not(HasSubstr(gone))) << saved;
    }
    // Matches the first three groups of a GUID, 8, 4 and 4 hexadecimal digits with their dashes.
    EXPECT_FALSE(std::regex_search(saved, std::regex("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-")))
        << "a generated id that nothing refers to: " << saved;

    // The stripped document must still be complete enough to be loaded in play mode.
    EXPECT_EQ(R"({"Type":"callback","CallId":"p"})",
              WriteJson(Callbacks(Call("p", "PlayMode", "SwitchToPlayMode", WriteJson(Json(saved)) + ",null"))["p"]));
}

/// A lab whose one spot is an object of its room, as a bench's spots are, rather than one made from a template.
class RoomSpotBuilderProgramTest : public BuilderProgramTest {
protected:
    // The placeholder is tied to an object of the room by its GameObjectId and names no template,
    // so there is nothing from which a new one could be made.
    std::string EngineDocument() const override {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<Engine XmlVersion="85">
  <Assets>
    <Asset AssetPath="Hands"/>
  </Assets>
  <Scenes>
    <Scene AssetPath="Lab" Id="Lab">
      <Elements>
        <Placeholder Id="Stand" GameObjectId="MainCamera" Tooltip="Stand"/>
      </Elements>
    </Scene>
  </Scenes>
</Engine>
)";
    }
};

// The room's object cannot be made again, so the deletion keeps it for its undo.
TEST_F(RoomSpotBuilderProgramTest, ASpotOfTheRoomThatIsDeletedComesBackOnUndoAsOftenAsAsked) {
    const std::string stand =
        Callbacks(Call("l", "Lookup", "GetOne", R"("Stand")"))["l"]["ReturnedValue"]["$value"].get<std::string>();
    // The text to which both undos have to return. The patient tool waits here for the save
    // service, so the plain Talk below can save at once.
    const std::string before =
        Callbacks(Call("s", "Save", "SaveToString"), true)["s"]["ReturnedValue"]["engine"].get<std::string>();
    ASSERT_THAT(before, HasSubstr(R"(Id="Stand")"));

    std::vector<std::string> errors;
    std::map<std::string, Json> answers;
    // Uses Talk and not Callbacks, which would drop the error messages that are collected here
    // too. The save after the deletion and those after the two undos have ids of their own, so
    // none overwrites another.
    for (const std::string& answer :
         Talk(Call("d", "DeleteCommand", "Delete", "\"" + stand + "\"") + Call("gone", "Save", "SaveToString") +
              Call("u", "UndoRedo", "Undo") + Call("back", "Save", "SaveToString") + Call("r", "UndoRedo", "Redo") +
              Call("u2", "UndoRedo", "Undo") + Call("again", "Save", "SaveToString"))) {
        const Json parsed = ParseJson(answer);
        if (parsed["Type"] == "callback") {
            answers[parsed["CallId"].get<std::string>()] = parsed;
        } else if (parsed.value("SceneActivityType", "") == "Error") {
            // An error that is reported as scene activity does not appear in a callback, so it
            // would go unnoticed without this list.
            errors.push_back(answer);
        }
    }
    for (const std::string id : {"d", "u", "r", "u2"}) {
        EXPECT_EQ(R"({"Type":"callback","CallId":")" + id + R"("})", WriteJson(answers[id]));
    }
    EXPECT_THAT(answers["gone"]["ReturnedValue"].value("engine", ""), Not(HasSubstr(R"(Id="Stand")")));
    // The spot must be back with its attributes and its place, after the first undo and again
    // after the redo and the second undo.
    EXPECT_EQ(before, answers["back"]["ReturnedValue"].value("engine", ""));
    EXPECT_EQ(before, answers["again"]["ReturnedValue"].value("engine", ""));
    // Compared with an empty list so that a failure prints the errors themselves.
    EXPECT_EQ(std::vector<std::string>{}, errors);
    EXPECT_THAT(File::ReadAllText((Testing::TempFolder() / "player.log").string()),
                Not(HasSubstr("GameObject has not yet been found")));
}

// A state made the default, or a scene made the startup scene, takes that place from another; undo gives it back.
TEST_F(CommentedBuilderProgramTest, UndoGivesBackTheDefaultStateAndTheStartupSceneThatAnEditTookAway) {
    // Exposes the object, reads one property from its record and stops listening in the same
    // connection. A property listed without a value gives null; a name that is not listed gives
    // the whole record, which then shows up in the failed comparison.
    const auto valueOf = [this](const std::string& object, const std::string& name) {
        const Json exposed = Callbacks(
            Call("e", "ObjectExposer", "RequestExposableObject", "\"" + object + "\"") +
            Call("x", "ObjectExposer", "StopListeningExposableObject", "\"" + object + "\""))["e"]["ReturnedValue"];
        for (const Json& property : exposed.value("Properties", Json::array())) {
            if (property["Name"] == name) {
                return property.value("Value", Json());
            }
        }
        return exposed;
    };
    // Does the same for a collection and gives its items, which are references with the id under
    // $value.
    const auto itemsOf = [this](const std::string& collection) {
        return Callbacks(Call("e", "ObjectExposer", "RequestExposableObject", "\"" + collection + "\"") +
                         Call("x", "ObjectExposer", "StopListeningExposableObject",
                              "\"" + collection + "\""))["e"]["ReturnedValue"]["CollectionItems"];
    };
    const std::string camera =
        Callbacks(Call("l", "Lookup", "GetOne", R"("Camera")"))["l"]["ReturnedValue"]["$value"].get<std::string>();
    // Walks down from the camera by ids: StateGroups, its first item Power, the States of that
    // group, and there the second item, since On stands before Off.
    const Json power = itemsOf(valueOf(camera, "StateGroups")["$value"].get<std::string>()).at(0);
    const Json states = itemsOf(valueOf(power["$value"].get<std::string>(), "States")["$value"].get<std::string>());
    const std::string off = states.at(1)["$value"].get<std::string>();
    // Makes sure that the walk ended at the right state before it is edited.
    ASSERT_EQ("Off", valueOf(off, "Id"));
    const std::string lab =
        Callbacks(Call("l", "Lookup", "GetOne", R"("Lab")"))["l"]["ReturnedValue"]["$value"].get<std::string>();
    const std::string before =
        Callbacks(Call("s", "Save", "SaveToString"), true)["s"]["ReturnedValue"]["engine"].get<std::string>();

    // Two edits, two undos and two redos, with a save after each pair. They are undone in reverse
    // order, so the scene goes back first and the state after it.
    std::map<std::string, Json> answers = Callbacks(
        Call("d", "SetterCommand", "SetValue", "\"" + off + R"(","IsDefault",true)") +
        Call("t", "SetterCommand", "SetValue", "\"" + lab + R"(","IsStartupScene",true)") +
        Call("edited", "Save", "SaveToString") + Call("u", "UndoRedo", "Undo") + Call("u2", "UndoRedo", "Undo") +
        Call("undone", "Save", "SaveToString") + Call("r", "UndoRedo", "Redo") + Call("r2", "UndoRedo", "Redo") +
        Call("redone", "Save", "SaveToString"));
    for (const std::string id : {"d", "t", "u", "u2", "r", "r2"}) {
        EXPECT_FALSE(answers[id].contains("ErrorMessage")) << WriteJson(answers[id]);
    }
    const std::string edited = answers["edited"]["ReturnedValue"].value("engine", "");
    EXPECT_THAT(edited, HasSubstr(R"(<State Id="Off" IsDefault="true")"));
    // Store was the startup scene before the edit, so Lab has taken its place.
    EXPECT_THAT(edited, HasSubstr(R"(<Scenes CurrentSceneId="Lab">)"));
    // Equal texts prove both halves of the undo: Off and Lab lose their marks, and On and Store
    // have theirs again.
    EXPECT_EQ(before, answers["undone"]["ReturnedValue"].value("engine", ""));
    EXPECT_EQ(edited, answers["redone"]["ReturnedValue"].value("engine", ""));
}

/// Save rules that cannot be read leave the save service waiting for them.
class UnreadableRulesBuilderProgramTest : public CommentedBuilderProgramTest {
protected:
    // The array is opened and not closed, so the text is not valid JSON.
    std::string SaveRules() const override { return "{\"attributes\": ["; }
};

TEST_F(UnreadableRulesBuilderProgramTest, ASaveBeforeTheRulesAreReadIsRefused) {
    // Sent without patience, since a patient tool would keep repeating the message. The newline at
    // the end is part of the error text.
    EXPECT_EQ("SaveCommunicationService isn't ready\n",
              Callbacks(Call("s", "Save", "SaveToString"))["s"].value("ErrorMessage", ""));
    // The save service alone is held up; an undo is answered as usual.
    EXPECT_EQ(R"({"Type":"callback","CallId":"u"})", WriteJson(Callbacks(Call("u", "UndoRedo", "Undo"))["u"]));
}

// The engine packs what lies around each element into an attribute of its own while the builder runs.
TEST_F(CommentedBuilderProgramTest, TheDocumentIsReadWithItsCommentsPacked) {
    std::map<std::string, Json> answers = Callbacks(R"({"Type":"execute-method","CallId":"l","ClassName":"Lookup",)"
                                                    R"("MethodName":"GetOne","MethodArguments":["Lab"]})"
                                                    "\n");
    const std::string lab = answers["l"]["ReturnedValue"]["$value"].get<std::string>();
    answers = Callbacks(R"({"Type":"execute-method","CallId":"e","ClassName":"ObjectExposer",)"
                        R"("MethodName":"RequestExposableObject","MethodArguments":[")" +
                        lab + "\"]}\n");
    std::string packed;
    // The property may be listed without a value, so both are checked; packed stays empty if the
    // loop finds none.
    for (const Json& property : answers["e"]["ReturnedValue"]["Properties"]) {
        if (property["Name"] == "XmlComments" && property.contains("Value")) {
            packed = property["Value"].get<std::string>();
        }
    }
    // Checks that something was packed, not how it is written. The record can be long, so a
    // failure shows its first 400 characters.
    EXPECT_FALSE(packed.empty()) << WriteJson(answers["e"]).substr(0, 400);
}

} // namespace
