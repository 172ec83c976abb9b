#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "support/Testing.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

using testing::HasSubstr;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::filesystem::path Fixture = QUINTOR_SOURCE_DIR "/tests/app/fixtures/least";
const std::string Tool = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/tool.py";
// The client is Debian's, which the system interpreter has; another interpreter on the path may lack it.
const std::string Python = "/usr/bin/python3";

std::string Quote(const std::string& text) {
    return "'" + Text::Replace(text, "'", "'\\''") + "'";
}

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), read);
    }
    pclose(pipe);
    return output;
}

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

/// The real program in builder mode, headless, with the least simulation; the tool speaks to it over the socket.
class BuilderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RunCommand(Python + " -c 'import websockets'").empty()) {
            GTEST_SKIP() << "Debian's python3-websockets is not installed.";
        }
        const std::filesystem::path packed = Testing::TempFolder() / "packed";
        ASSERT_EQ(std::system((Quote(QUINTOR_BUILD_DIR "/bin/quintor-pack") + " " +
                               Quote((Fixture / "bundles").string()) + " " + Quote(packed.string()) + " > /dev/null")
                                  .c_str()),
                  0);
        std::filesystem::copy(Fixture, Folder, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(Folder / "bundles");
        if (const std::string document = EngineDocument(); !document.empty()) {
            File::Write((Folder / "Engine_ABC_Title.xml").string(), document);
        }
        std::filesystem::create_directories(Folder / "Android");
        std::filesystem::copy(packed, Folder / "Android/AssetBundles", std::filesystem::copy_options::recursive);
        File::Write((Folder / "Settings.xml").string(),
                    Format(R"(<Settings EngineXML="Engine_ABC_Title.xml" BuilderWebSocketPort="{0}" )"
                           R"(BuilderAllowedOrigins="https://tool.example"><Server IsOffline="true"/></Settings>)",
                           Port));
        const std::string log = (Testing::TempFolder() / "player.log").string();
        const std::string data = (Testing::TempFolder() / "data").string();
        _player = fork();
        if (_player == 0) {
            std::freopen(log.c_str(), "w", stdout);
            dup2(fileno(stdout), STDERR_FILENO);
            execl("/usr/bin/timeout", "timeout", "30", Program.c_str(), "--headless", "--builder", "--data-dir",
                  data.c_str(), Folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    /// In place of the fixture's engine document, when not empty.
    virtual std::string EngineDocument() const { return {}; }

    void TearDown() override {
        if (_player > 0) {
            kill(_player, SIGTERM);
            waitpid(_player, nullptr, 0);
        }
    }

    /// The tool starts once the page would have heard that loading completed.
    void WaitUntilLoaded() const {
        const std::string log = (Testing::TempFolder() / "player.log").string();
        for (int i = 0; i < 300; ++i) {
            if (File::Exists(log) && File::ReadAllText(log).find("LoadEngine finish") != std::string::npos) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "The player did not finish loading.";
    }

    /// Sends the messages, one per line, and gives what came back, one text per line.
    std::vector<std::string> Talk(const std::string& messages, const std::string& origin = "") {
        WaitUntilLoaded();
        const std::filesystem::path input = Testing::TempFolder() / "messages.txt";
        File::Write(input.string(), messages);
        const std::string output = RunCommand(Python + " " + Quote(Tool) + " " + std::to_string(Port) + " " +
                                              (origin.empty() ? "" : Quote(origin)) + " < " + Quote(input.string()));
        return Text::Split(Text::Trim(output), '\n');
    }

    /// The callbacks among the answers, by call id.
    std::map<std::string, Json> Callbacks(const std::string& messages) {
        std::map<std::string, Json> callbacks;
        for (const std::string& answer : Talk(messages)) {
            if (const std::optional<Json> parsed = TryParseJson(answer); parsed && (*parsed)["Type"] == "callback") {
                callbacks[(*parsed)["CallId"].get<std::string>()] = *parsed;
            }
        }
        return callbacks;
    }

    std::string EngineText() const { return File::ReadAllText((Folder / "Engine_ABC_Title.xml").string()); }

    int Port = FreePort();
    std::filesystem::path Folder = Testing::TempFolder() / "least";

private:
    pid_t _player = 0;
};

TEST_F(BuilderProgramTest, AToolThatNobodyHereWroteIsAnsweredOverTheSocket) {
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
    for (const std::string& answer : answers) {
        const Json parsed = ParseJson(answer);
        if (parsed["Type"] == "callback") {
            callbacks.push_back(parsed);
        }
    }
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
    EXPECT_EQ(std::vector<std::string>{"REFUSED"}, Talk(reset, "https://elsewhere.example"));
    EXPECT_EQ(std::vector<std::string>{R"({"Type":"callback","CallId":"r"})"}, Talk(reset, "https://tool.example"));
}

TEST_F(BuilderProgramTest, ASecondToolTakesThePlaceOfTheFirst) {
    WaitUntilLoaded();
    const std::string script = QUINTOR_SOURCE_DIR "/tests/authoring/protocol/fixtures/two_tools.py";
    const std::string output = RunCommand(Python + " " + Quote(script) + " " + std::to_string(Port));
    EXPECT_EQ("FIRST CLOSED\n{\"Type\":\"callback\",\"CallId\":\"two\"}\n", output);
}

TEST_F(BuilderProgramTest, PlayModeLoadsTheEngineAgainWithoutABuilderAndBackWithANewOne) {
    const std::string document = WriteJson(Json(EngineText()));
    const auto call = [&](const std::string& id, const std::string& method) {
        return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":"PlayMode","MethodName":")" + method +
               R"(","MethodArguments":[)" + document + ",null]}\n";
    };
    const std::string expose = R"({"Type":"execute-method","CallId":"e","ClassName":"ObjectExposer",)"
                               R"("MethodName":"RequestExposableObject","MethodArguments":[")";
    const std::string lab = Callbacks(R"({"Type":"execute-method","CallId":"l","ClassName":"Lookup",)"
                                      R"("MethodName":"GetOne","MethodArguments":["Lab"]})"
                                      "\n")["l"]["ReturnedValue"]["$value"]
                                .get<std::string>();
    ASSERT_TRUE(lab.starts_with("expid_")) << lab;

    EXPECT_EQ("Builder must be null when switching to Builder mode.",
              Callbacks(call("b", "SwitchToBuilderMode"))["b"]["ErrorMessage"]);
    std::map<std::string, Json> answers = Callbacks(call("p", "SwitchToPlayMode"));
    EXPECT_EQ(R"({"Type":"callback","CallId":"p"})", WriteJson(answers["p"]));
    EXPECT_EQ("Builder must not be null when reloading.", Callbacks(call("r", "Reload"))["r"]["ErrorMessage"]);

    answers = Callbacks(call("b", "SwitchToBuilderMode"));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})", WriteJson(answers["b"]));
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
    std::map<std::string, Json> answers = Callbacks(reload("r", "Reload", "<Engine><Oops"));
    EXPECT_THAT(answers["r"].value("ErrorMessage", ""), HasSubstr("Oops"));
    answers = Callbacks(reload("x", "Reload", EngineText()) + reload("b", "SwitchToBuilderMode", EngineText()));
    EXPECT_EQ("Builder must not be null when reloading.", answers["x"].value("ErrorMessage", ""));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})", WriteJson(answers["b"]));
}

TEST_F(BuilderProgramTest, AReloadTakesTheQuizBlocksFromTheTextTheToolSends) {
    std::string document = EngineText();
    document.replace(document.find("<Scenes>"), 8,
                     R"(<QuizBlockReferences><QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                     "</QuizBlockReferences><Scenes>");
    const std::string quizBlocks = R"(<QuizBlocks><QuizBlock Id="First"><Quiz Id="Why" Sentence="Why?"><Options>)"
                                   R"(<Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz></QuizBlock>)"
                                   "</QuizBlocks>";
    std::map<std::string, Json> answers =
        Callbacks(R"({"Type":"execute-method","CallId":"r","ClassName":"PlayMode","MethodName":"Reload",)"
                  R"("MethodArguments":[)" +
                  WriteJson(Json(document)) + "," + WriteJson(Json(quizBlocks)) + "]}\n");
    EXPECT_EQ(R"({"Type":"callback","CallId":"r"})", WriteJson(answers["r"]));
    answers = Callbacks(R"({"Type":"execute-method","CallId":"l","ClassName":"Lookup","MethodName":"GetOne",)"
                        R"("MethodArguments":["Why"]})"
                        "\n");
    EXPECT_TRUE(answers["l"]["ReturnedValue"].contains("$value")) << WriteJson(answers["l"]);
}

// The road of an author: an edit and its undo, a save, and the saved document played and edited again.
TEST_F(BuilderProgramTest, AnEditThatIsUndoneIsSavedAsBeforeAndTheSavedDocumentPlays) {
    const auto call = [](const std::string& id, const std::string& service, const std::string& method,
                         const std::string& arguments) {
        return R"({"Type":"execute-method","CallId":")" + id + R"(","ClassName":")" + service + R"(","MethodName":")" +
               method + R"(","MethodArguments":[)" + arguments + "]}\n";
    };
    std::map<std::string, Json> answers = Callbacks(call("l", "Lookup", "GetOne", R"("Lab")"));
    const std::string lab = answers["l"]["ReturnedValue"]["$value"].get<std::string>();
    const std::string before =
        Callbacks(call("s", "Save", "SaveToString", ""))["s"]["ReturnedValue"]["engine"].get<std::string>();

    answers = Callbacks(call("t", "SetterCommand", "SetValue", "\"" + lab + R"(","Title","Bench room")") +
                        call("u", "UndoRedo", "Undo", ""));
    EXPECT_FALSE(answers["t"].contains("ErrorMessage")) << WriteJson(answers["t"]);
    EXPECT_FALSE(answers["u"].contains("ErrorMessage")) << WriteJson(answers["u"]);
    const std::string after =
        Callbacks(call("s", "Save", "SaveToString", ""))["s"]["ReturnedValue"]["engine"].get<std::string>();
    EXPECT_EQ(before, after);

    const std::string saved = WriteJson(Json(after));
    EXPECT_EQ(R"({"Type":"callback","CallId":"p"})",
              WriteJson(Callbacks(call("p", "PlayMode", "SwitchToPlayMode", saved + ",null"))["p"]));
    EXPECT_EQ(R"({"Type":"callback","CallId":"b"})",
              WriteJson(Callbacks(call("b", "PlayMode", "SwitchToBuilderMode", saved + ",null"))["b"]));
    EXPECT_TRUE(Callbacks(call("l", "Lookup", "GetOne", R"("Lab")"))["l"]["ReturnedValue"].contains("$value"));
}

/// A document as an author keeps it, with comments.
class CommentedBuilderProgramTest : public BuilderProgramTest {
protected:
    std::string EngineDocument() const override {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<Engine XmlVersion="85">
  <Assets>
    <Asset AssetPath="Hands"/>
  </Assets>
  <!-- The one room of the lab. -->
  <Scenes>
    <Scene Id="Lab" AssetPath="Lab"/>
  </Scenes>
</Engine>
)";
    }
};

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
    for (const Json& property : answers["e"]["ReturnedValue"]["Properties"]) {
        if (property["Name"] == "XmlComments" && property.contains("Value")) {
            packed = property["Value"].get<std::string>();
        }
    }
    EXPECT_FALSE(packed.empty()) << WriteJson(answers["e"]).substr(0, 400);
}

} // namespace
