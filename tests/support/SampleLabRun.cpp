/*
 * Plays a copy of the sample lab in the built program, to its end or to a kill, and can also ready
 * this process to play a lab in its window. The child process and the test meet through files
 * under TempFolder: the replay written for it, the log that Kill polls, and the checkpoint beside
 * the lab's document. CopySampleLab and the fixture's Lab name the same folder, so SetUp must have
 * copied it before a test uses the paths.
 */
#include "support/SampleLabRun.h"

#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/Ministrapper.h"
#include "platform/system/Application.h"
#include "support/Command.h"
#include "support/LogRule.h"

#include "kit/io/File.h"
#include "kit/text/Text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <csignal>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawn takes it below to give the child this
// process's environment.
extern char** environ;

namespace Testing {

std::filesystem::path CopySampleLab() {
    const std::filesystem::path lab = TempFolder() / "titration";
    // Clears an earlier copy, whose extra files would otherwise stay among the new ones. A missing
    // folder is no error, nor is a missing checkpoint below.
    std::filesystem::remove_all(lab);
    std::filesystem::copy(QUINTOR_BUILD_DIR "/samples/titration", lab, std::filesystem::copy_options::recursive);
    std::filesystem::remove(lab / "autosave.xml");
    return lab;
}

void PlayTheWalkthroughUntil(const std::filesystem::path& lab, const std::string& task,
                             const std::filesystem::path& walkthrough) {
    std::string history = File::ReadAllText(walkthrough.string());
    if (!task.empty()) {
        // The search is for exact text, four spaces of indent included, so the walkthrough's
        // layout matters. What stands before the task is kept, and the closing tags are put back
        // to keep the document well formed.
        const size_t mission = history.find(Format(R"(    <Replay Task="{0}">)", task));
        ASSERT_NE(mission, std::string::npos) << task;
        // The lab is left unfinished, so the replay's verdict is a failure, which tells nothing here.
        history = history.substr(0, mission) + "  </Replays>\n</PlayHistoryModel>\n";
    }
    const std::filesystem::path checkpoint = lab / "autosave.xml";
    // With the old checkpoint gone, one found after the run must come from that run.
    std::filesystem::remove(checkpoint);
    const std::filesystem::path played = TempFolder() / "played.xml";
    File::Write(played.string(), history);
    const CommandOutcome outcome =
        RunCommand({QUINTOR_BUILD_DIR "/bin/quintor", lab.string(), "--headless", "--data-dir",
                    (TempFolder() / "played").string(), "--replay", played.string()});
    // The checkpoint is on disk only where the run came to the replay's verdict and waited there for its saves, as a
    // run that ends does: one that crashed, was stopped or lost a save says so, and not as a missing checkpoint. Cut
    // short, the replay fails for the tasks left undone; played whole, it passes.
    ASSERT_TRUE(outcome.ExitCode == 0 || outcome.ExitCode == 1) << outcome.Output;
    // The exit code must agree with the verdict printed: 0 with "Passed", 1 with "Failed: ", each
    // at the start of a line.
    ASSERT_THAT(outcome.Output, testing::HasSubstr(outcome.ExitCode == 0 ? "\nPassed" : "\nFailed: "))
        << "the run did not end at the replay's verdict";
    for (const char* loss : {"The lab's progress was not saved", "The replay was stopped before it gave its verdict"}) {
        ASSERT_THAT(outcome.Output, testing::Not(testing::HasSubstr(loss)));
    }
    std::string listed;
    for (const auto& entry : std::filesystem::directory_iterator(lab)) {
        listed += " " + entry.path().filename().string();
    }
    ASSERT_TRUE(std::filesystem::exists(checkpoint))
        << "The run ended at its verdict with its saves written, and yet " << lab << " holds only" << listed << "\n"
        << outcome.Output;
}

void PrepareToPlayInTheWindow(const std::filesystem::path& lab, bool isResume, bool isByKeys,
                              const std::string& history) {
    Zemra::Zarar::Modules::RegisterTypes();
    Zemra::Zarar::Ministrapper::SetMapperFactory([](Zemra::Zarar::Core::IoCContainer& registry) {
        return std::make_unique<Zemra::Zarar::Core::EngineIoCMapper>(registry);
    });
    Zemra::Zarar::Program::ProgramOptions options;
    options.SimulationFolder = lab.string();
    // A lab in "titration" gets "titration-data" beside it. The path must not end in a separator,
    // as its filename would then be empty and the data folder would land inside the lab.
    options.DataDirectory = (lab.parent_path() / (lab.filename().string() + "-data")).string();
    options.IsAccessibility = isByKeys;
    options.IsResume = isResume;
    options.ReplayFile = history;
    Zemra::Zarar::Program::ApplyOptionsToSettings(options);
    Zemra::Zarar::Program::RegisterStartScenes(options);
    // SceneTest's constructor turns headless mode on, so this must run after that fixture is
    // built.
    Kelvo::Application::SetHeadless(false);
}

void SampleLabRun::SetUp() {
    CopySampleLab();
}

std::vector<std::string> SampleLabRun::Arguments(const std::vector<std::string>& more) const {
    std::vector<std::string> arguments = {Program, Lab.string(), "--headless", "--data-dir", Data.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

bool SampleLabRun::KillAfter(const std::vector<std::string>& more, const std::string& awaited,
                             std::chrono::microseconds delay, int times) const {
    return Kill(more, awaited, delay, times, [] { return true; });
}

bool SampleLabRun::KillOnceSavedAfter(const std::vector<std::string>& more, const std::string& awaited,
                                      std::chrono::microseconds delay, int times) const {
    return Kill(more, awaited, delay, times, [this] { return std::filesystem::exists(Checkpoint); });
}

bool SampleLabRun::Kill(const std::vector<std::string>& more, const std::string& awaited,
                        std::chrono::microseconds delay, int times, const std::function<bool()>& isReady) const {
    std::vector<std::string> arguments = Arguments(more);
    std::vector<char*> argv;
    // Taken by reference, as argv points into these very strings: they must stay unchanged until
    // the spawn has returned. The list ends in a null pointer, as exec requires.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating drops the output of an earlier run, whose words would be counted too. Error
    // output is duplicated from descriptor 1 after it is opened, so both streams share one file
    // and one position.
    posix_spawn_file_actions_addopen(&actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A fatal assertion cannot be used in a function that returns a value, hence the separate
    // return below.
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    const auto isAwaitedOften = [&] {
        const std::string output = File::ReadAllText(Log.string());
        int found = 0;
        // Counts matches that do not overlap and stops at `times`: "aa" is found twice in "aaaa".
        for (std::size_t at = output.find(awaited); at != std::string::npos && found < times;
             at = output.find(awaited, at + awaited.size())) {
            ++found;
        }
        return found >= times;
    };
    // An empty `awaited` skips the whole wait, isReady included. At the deadline the loop just
    // ends, and the kill goes ahead.
    while (!awaited.empty() && std::chrono::steady_clock::now() < deadline && !(isAwaitedOften() && isReady())) {
        // The program ended by itself, and this call has reaped it. Its pid may now pass to
        // another process, so it must not be signalled.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            LogRule::JudgeOutput(File::ReadAllText(Log.string()));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(delay);
    // SIGKILL cannot be caught, so the program gets no chance to finish a save or tidy up.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    LogRule::JudgeOutput(File::ReadAllText(Log.string()));
    // A program that exits by itself during the delay stays unreaped until the waitpid above, so
    // the signal does nothing to it and its normal exit gives false here.
    return WIFSIGNALED(status);
}

std::string SampleLabRun::WalkthroughHeldAt(const std::string& task, const std::string& held) const {
    const std::string walkthrough = File::ReadAllText(Walkthrough);
    const std::size_t steps = walkthrough.find(Format(R"(    <Replay Task="{0}">)", task));
    // A task that is not found fails the test but does not stop it: the whole walkthrough is then
    // kept, with the held step after it.
    EXPECT_NE(steps, std::string::npos) << task;
    // A step waits for its task to begin as long as its time-out says, with no other bound: a step that has begun
    // would give up after a set number of frames, whatever its time-out.
    return Write("held.xml", walkthrough.substr(0, steps) + "    <Replay Task=\"" + held + R"(">
      <WaitForCondition Id="Never" ConditionTimeout="1000000000">
        <Conditions><DataCondition Target="{FieldValue AddedBase}" Value="-1"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)");
}

void SampleLabRun::KeepOnlyTheMissionsSaves() const {
    const std::string document = (Lab / "Engine_Titration.xml").string();
    const std::string text = File::ReadAllText(document);
    // Fails when there is nothing to take out, since the replacement would then silently change
    // nothing and step saves written in another form would remain.
    ASSERT_TRUE(Text::Contains(text, "<Save />")) << "The lab's steps save no more: " << document;
    File::Write(document, Text::Replace(text, "<Save />", ""));
}

std::string SampleLabRun::Run(const std::vector<std::string>& more) const {
    return RunCommand(Arguments(more)).Output;
}

std::string SampleLabRun::Write(const std::string& name, const std::string& content) {
    const std::string path = (TempFolder() / name).string();
    File::Write(path, content);
    return path;
}

} // namespace Testing
