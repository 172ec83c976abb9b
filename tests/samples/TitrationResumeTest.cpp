#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "support/Testing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::filesystem::path Sample = QUINTOR_BUILD_DIR "/samples/titration";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// What the program printed from its verdict on.
std::string VerdictOf(const std::string& output) {
    const std::size_t failed = output.rfind("\nFailed: ");
    const std::size_t start = failed != std::string::npos ? failed : output.rfind("\nPassed: ");
    return start == std::string::npos ? output : output.substr(start + 1);
}

/// The sample lab in a folder of the test's own, as the checkpoint is saved next to its document.
class TitrationResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(Lab);
        std::filesystem::copy(Sample, Lab, std::filesystem::copy_options::recursive);
        std::filesystem::remove(Lab / "autosave.xml");
    }

    std::vector<std::string> Arguments(const std::vector<std::string>& more) const {
        std::vector<std::string> arguments = {Program, Lab.string(), "--headless", "--data-dir", Data.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    /// Starts the real program with its output in `log`, and kills it once that output holds `awaited`.
    /// Returns whether it was still running when killed.
    bool KillOnceItPrints(const std::vector<std::string>& more, const std::string& awaited) const {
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        int status = 0;
        bool isRunning = true;
        while (std::chrono::steady_clock::now() < deadline &&
               !Text::Contains(File::ReadAllText(Log.string()), awaited)) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                isRunning = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (isRunning) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        return isRunning && WIFSIGNALED(status);
    }

    /// Runs the real program to its end; one that hangs is stopped after two minutes.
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

    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = (Testing::TempFolder() / name).string();
        File::Write(path, content);
        return path;
    }

    std::filesystem::path Lab = Testing::TempFolder() / "titration";
    std::filesystem::path Data = Testing::TempFolder() / "data";
    std::filesystem::path Log = Testing::TempFolder() / "killed.log";
    std::filesystem::path Checkpoint = Lab / "autosave.xml";
};

/// A learner who closes the program hard after the titration goes on from its checkpoint with the flask, the score
/// and the task they had, and can finish the lab.
TEST_F(TitrationResumeTest, AKilledRunResumesAtTheSecondMissionAndCanBeFinished) {
    // The walkthrough's first mission, then a step that never comes true, so the program is still running after it.
    const std::string walkthrough = File::ReadAllText(Walkthrough);
    const std::size_t second = walkthrough.find(R"(    <Replay Task="ReturnSalt">)");
    ASSERT_NE(second, std::string::npos);
    const std::string firstMission =
        Write("first.xml", walkthrough.substr(0, second) + R"(    <Replay Task="ReturnSalt">
      <WaitForCondition Id="Never"><Conditions><DataCondition Target="{FieldValue AddedBase}" Value="-1"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)");
    const std::string opened = "Task Unlocked: TaskId: TakeSalt; MissionId: Solutions";
    ASSERT_TRUE(KillOnceItPrints({"--replay", firstMission}, opened)) << File::ReadAllText(Log.string());
    ASSERT_TRUE(std::filesystem::exists(Checkpoint)) << File::ReadAllText(Log.string());
    const std::string saved = File::ReadAllText(Checkpoint.string());
    const auto managers = XmlDocument::Parse(saved).GetRoot().GetDescendants("ScoreManager");
    ASSERT_EQ(managers.size(), 1u);
    const std::string score = managers.front()->GetAttribute("Score");
    EXPECT_EQ(score, "6"); // The concentration answered wrongly first: 10 points less 4.

    // Resumed, before any step: the flask as titrated, the score as saved, the salt as the open task.
    const std::string check = Write("check.xml", Text::Replace(R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
      <Assert Target="{FieldValue AddedBase}" Comparison="Between" Value="28.04..28.06"/>
      <Assert Target="{FieldValue Ph}" Comparison="Between" Value="11.7..11.8"/>
      <Assert Target="{Binding Color.R, Converter=ToDouble, ElementId=FlaskLiquid}" Comparison="GreaterThan" Value="0.9"/>
      <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="SCORE"/>
      <Assert Target="{Binding IsCompleted, ElementId=Titration}" Value="true"/>
      <Assert Target="{Binding IsCompleted, ElementId=GoToSolutions}" Value="true"/>
      <Assert Target="{Binding IsUnlocked, ElementId=TakeSalt}" Value="true"/>
      <Assert Target="{Binding IsCompleted, ElementId=TakeSalt}" Value="false"/>
    </Asserts></PlayHistoryModel>)",
                                                               "SCORE", score));
    const std::string resumed = Run({"--resume", "--replay", check});
    EXPECT_THAT(VerdictOf(resumed), StartsWith("Passed: "));
    EXPECT_THAT(resumed, HasSubstr(opened));
    EXPECT_THAT(resumed, Not(HasSubstr("TaskId: Greet;")));

    // The whole walkthrough resumed from the same checkpoint skips what was played and ends with its own asserts.
    File::Write(Checkpoint.string(), saved);
    const std::string finished = Run({"--resume", "--replay", Walkthrough});
    EXPECT_THAT(VerdictOf(finished), StartsWith("Passed: "));
    EXPECT_THAT(finished, Not(HasSubstr("Clicking {Binding ElementId=Pipette}")));
}

} // namespace
