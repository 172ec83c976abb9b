#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "support/FullDisk.h"
#include "support/Testing.h"
#include "support/WebApiStandIn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

extern char** environ;

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::filesystem::path Sample = QUINTOR_BUILD_DIR "/samples/titration";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// A number from the environment, or `fallback`.
int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

/// The sample lab in a folder of the test's own, played by the real program, which is killed or runs out of disk
/// while it saves. QUINTOR_KILLS sets how many times it is killed.
class TitrationFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(Sample, Lab, std::filesystem::copy_options::recursive);
        std::filesystem::remove(Checkpoint);
    }

    std::vector<std::string> Arguments(const std::vector<std::string>& more) const {
        std::vector<std::string> arguments = {Program, Lab.string(), "--headless", "--data-dir", Data.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    /// Starts the program with its output in `Log`, and kills it `delay` after its output first holds `awaited`
    /// (at once when that is empty). Returns whether it was still running when killed.
    bool KillAfter(const std::vector<std::string>& more, const std::string& awaited,
                   std::chrono::microseconds delay) const {
        std::vector<std::string> arguments = Arguments(more);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        while (!awaited.empty() && std::chrono::steady_clock::now() < deadline &&
               !Text::Contains(File::ReadAllText(Log.string()), awaited)) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status);
    }

    /// Runs the program to its end; one that hangs is stopped after two minutes.
    std::string Run(const std::vector<std::string>& more) const {
        std::string command = "timeout 120";
        for (const std::string& argument : Arguments(more)) {
            command += " '" + Text::Replace(argument, "'", "'\\''") + "'";
        }
        command += " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            output.append(buffer.data(), read);
        }
        pclose(pipe);
        return output;
    }

    /// The score that a checkpoint holds.
    static std::string ScoreIn(const std::string& checkpoint) {
        const auto managers = XmlDocument::Parse(checkpoint).GetRoot().GetDescendants("ScoreManager");
        const std::string score = managers.empty() ? "" : managers.front()->GetAttribute("Score");
        return score.empty() ? "0" : score;
    }

    /// Resumes the checkpoint that is there, and tells whether the lab went on from it with the score it holds.
    bool Resumes(const std::string& checkpoint) const {
        const std::string check = (Testing::TempFolder() / "check.xml").string();
        File::Write(check, Text::Replace(R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="SCORE"/>
        </Asserts></PlayHistoryModel>)",
                                         "SCORE", ScoreIn(checkpoint)));
        const std::string output = Run({"--resume", "--replay", check});
        const bool isResumed = Text::Contains(output, "\nPassed: ") && !Text::Contains(output, "TaskId: Greet;");
        EXPECT_TRUE(isResumed) << output;
        return isResumed;
    }

    /// Files that a cut write left behind in the lab's folder.
    std::vector<std::string> LeftOverFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Lab)) {
            if (entry.path().extension() == ".tmp") {
                files.push_back(entry.path().filename().string());
            }
        }
        return files;
    }

    std::filesystem::path Lab = Testing::TempFolder() / "titration";
    std::filesystem::path Data = Testing::TempFolder() / "data";
    std::filesystem::path Log = Testing::TempFolder() / "killed.log";
    std::filesystem::path Checkpoint = Lab / "autosave.xml";
};

/// Each kill falls just after the program starts a save, or at any moment of the walkthrough. Whatever checkpoint
/// is left afterwards is whole and resumes, and what cut writes leave behind does not pile up.
TEST_F(TitrationFaultTest, AKillWhileSavingAlwaysLeavesTheLastGoodSaveToResume) {
    const int kills = Setting("QUINTOR_KILLS", 12);
    std::mt19937 random{29};
    int checkpoints = 0;
    int resumed = 0;
    std::string lastGood;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const bool isDuringSave = kill % 2 == 0;
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<>(0, isDuringSave ? 3000 : 700'000)(random));
        KillAfter({"--replay", Walkthrough}, isDuringSave ? "SaveAsync In Progress..." : "", delay);
        // A cut write leaves its file until the next save clears it, so they never pile up.
        EXPECT_LE(LeftOverFiles().size(), 1u) << "kill " << kill;
        if (!std::filesystem::exists(Checkpoint)) {
            EXPECT_EQ(lastGood, "") << "A kill lost the checkpoint (kill " << kill << ")";
            continue;
        }
        const std::string checkpoint = File::ReadAllText(Checkpoint.string());
        ASSERT_NO_THROW(XmlDocument::Parse(checkpoint)) << "kill " << kill;
        ++checkpoints;
        resumed += Resumes(checkpoint) ? 1 : 0;
        lastGood = File::ReadAllText(Checkpoint.string());
    }
    std::cout << "Kills: " << kills << "; checkpoints left: " << checkpoints << "; resumed: " << resumed << "\n";
    EXPECT_EQ(resumed, checkpoints);
}

/// With the disk full, a save fails and says so; the checkpoint before it stays as it was, and still resumes.
TEST_F(TitrationFaultTest, AFullDiskKeepsTheLastGoodSave) {
    ASSERT_TRUE(KillAfter({"--replay", Walkthrough}, "Task Unlocked: TaskId: TakeSalt; MissionId: Solutions",
                          std::chrono::microseconds(0)));
    ASSERT_TRUE(std::filesystem::exists(Checkpoint)) << File::ReadAllText(Log.string());
    const std::string good = File::ReadAllText(Checkpoint.string());

    std::string output;
    {
        // Room for the small files the program writes as it starts, none for a checkpoint.
        const Testing::FullDisk full(16 * 1024);
        output = Run({"--resume", "--replay", Walkthrough});
    }
    EXPECT_THAT(output, HasSubstr("An exception occured during SaveGame"));
    EXPECT_THAT(output, Not(HasSubstr("AddressSanitizer")));
    EXPECT_EQ(File::ReadAllText(Checkpoint.string()), good);
    EXPECT_THAT(LeftOverFiles(), testing::IsEmpty());
    EXPECT_TRUE(Resumes(good));
}

/// A lab saved while the learner looked around freely and an element was emphasized opens again: the emphasis's
/// arrow waits for the player's camera, which is shown after the scene.
TEST_F(TitrationFaultTest, ALabSavedWithAnElementEmphasizedInFreeLookResumes) {
    ASSERT_TRUE(KillAfter({"--replay", Walkthrough}, "Task Unlocked: TaskId: TakeSalt; MissionId: Solutions",
                          std::chrono::microseconds(0)));
    std::string saved = File::ReadAllText(Checkpoint.string());
    ASSERT_THAT(saved, HasSubstr(R"(IsFreeLook="true")"));
    const std::string bin = R"(<Placeholder Id="Bin" WasShown="true")";
    ASSERT_THAT(saved, HasSubstr(bin));
    saved = Text::Replace(saved, bin, bin + R"( EmphasisDuration="-1")");
    File::Write(Checkpoint.string(), saved);
    EXPECT_TRUE(Resumes(saved));
}

/// Nothing that the runs above write holds a sign-in token of the test server, nor a bearer header.
TEST_F(TitrationFaultTest, NoTokenReachesTheLogsOrTheDataFolder) {
    KillAfter({"--replay", Walkthrough}, "SaveAsync In Progress...", std::chrono::microseconds(500));
    const std::string resumed = Run({"--resume", "--replay", Walkthrough});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::TempFolder())) {
        if (entry.is_regular_file() && entry.path().extension() != ".png" && entry.path().extension() != ".kelvo3d") {
            const std::string content = File::ReadAllText(entry.path().string());
            for (const char* token : {Testing::WebApiStandIn::Token, Testing::WebApiStandIn::RefreshToken, "Bearer "}) {
                EXPECT_THAT(content, Not(HasSubstr(token))) << entry.path();
            }
        }
    }
    EXPECT_THAT(resumed, Not(HasSubstr("Bearer ")));
}

} // namespace
