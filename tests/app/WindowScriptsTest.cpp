#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using namespace Kit;

const std::filesystem::path Scripts = QUINTOR_SOURCE_DIR "/tests/app/fixtures";

/// How one window script is started, with `program` for the program it plays and `log` for its log.
struct Script {
    std::string Name;
    std::vector<std::string> (*Arguments)(const std::string& program, const std::string& log);
};

const std::vector<Script>& WindowScripts() {
    static const std::vector<Script> scripts = {
        {"launcher-without-server.sh",
         [](const std::string& program, const std::string& log) {
             return std::vector<std::string>{program, Testing::TempFolder() / "data", "-", log};
         }},
        {"retry-after-mending.sh",
         [](const std::string& program, const std::string& log) {
             return std::vector<std::string>{program, Testing::TempFolder() / "data", Testing::TempFolder() / "lab",
                                             "-", log};
         }},
        {"run-in-window.sh",
         [](const std::string& program, const std::string& log) {
             return std::vector<std::string>{log, "FATAL ERROR", program};
         }},
        {"stop-with-signal.sh",
         [](const std::string& program, const std::string& log) {
             return std::vector<std::string>{log, "FATAL ERROR", "TERM", program};
         }},
        {"window-on-the-screen.sh",
         [](const std::string& program, const std::string& log) {
             return std::vector<std::string>{program, Testing::TempFolder() / "data", Testing::TempFolder() / "lab",
                                             log};
         }},
    };
    return scripts;
}

/// A program of a few shell lines that stands for the player, written into the test's folder.
std::string StandIn(const std::string& name, const std::string& lines) {
    const std::string path = (Testing::TempFolder() / name).string();
    File::Write(path, "#!/bin/sh\n" + lines + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

struct ScriptRun {
    Testing::CommandOutcome Outcome;
    double Seconds = 0;
};

/// Runs every window script at once, each with the program `program` and a limit of `seconds`.
std::vector<ScriptRun> RunEachScript(const std::string& program, int seconds,
                                     const std::vector<std::string>& prefix = {}) {
    std::vector<ScriptRun> runs(WindowScripts().size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] {
            const Script& script = WindowScripts()[i];
            std::vector<std::string> command = prefix;
            command.push_back((Scripts / script.Name).string());
            const std::string log = (Testing::TempFolder() / (script.Name + ".log")).string();
            const std::vector<std::string> arguments = script.Arguments(program, log);
            command.insert(command.end(), arguments.begin(), arguments.end());
            const auto start = std::chrono::steady_clock::now();
            runs[i].Outcome = Testing::RunCommand(command, seconds);
            runs[i].Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return runs;
}

/// A program that never shows what a window script waits for makes the script say which step ran out of time, and
/// end, with its own verdict, within the limit of the test that runs it, where each wait had a minute of its own and
/// counted it in turns of a loop that a busy machine makes longer: together they outlasted the limit, and the test saw
/// only that the script was stopped.
TEST(WindowScripts, AStepThatRunsOutOfTimeSaysSoWithinTheLimitOfTheTest) {
    constexpr int Limit = 45;
    const std::string silent = StandIn("silent", "exec sleep 600");
    const std::vector<ScriptRun> runs = RunEachScript(silent, Limit);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& [outcome, seconds] = runs[i];
        SCOPED_TRACE(WindowScripts()[i].Name);
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program's time ran out before it logged 1 times: "))
            << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program ended with exit code ")) << outcome.Output;
        EXPECT_LT(seconds, Limit);
    }
}

/// A program that ends before it shows what a window script waits for, as one that finds no display does, ends the
/// script at once, saying so, where the script went on waiting for the whole of its time.
TEST(WindowScripts, AProgramThatEndsEarlyEndsTheScriptAtOnce) {
    const std::string quitting =
        StandIn("quitting", "echo 'Cannot open a window: there is no usable display.'\nexit 3");
    const std::vector<ScriptRun> runs = RunEachScript(quitting, 120);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& [outcome, seconds] = runs[i];
        SCOPED_TRACE(WindowScripts()[i].Name);
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program ended before it logged 1 times: ")) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program ended with exit code 3.")) << outcome.Output;
        EXPECT_LT(seconds, 15);
    }
}

/// A program that does not end when it is closed or stopped is ended after a while, and the script says so, where the
/// script waited for it until the test's limit stopped them both.
TEST(WindowScripts, AProgramThatDoesNotEndWhenClosedIsEndedAndNamedSo) {
    const std::string stubborn =
        StandIn("stubborn", "trap '' TERM INT\necho 'FATAL ERROR: shown (Simulation Load, Finish)'\n"
                            "while :; do sleep 1; done");
    const std::vector<ScriptRun> runs = RunEachScript(stubborn, 120);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& [outcome, seconds] = runs[i];
        SCOPED_TRACE(WindowScripts()[i].Name);
        EXPECT_NE(outcome.ExitCode, 124) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program did not end within 20 seconds: it was killed."))
            << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program ended with exit code 137.")) << outcome.Output;
        EXPECT_LT(seconds, 60);
    }
}

/// The tools that a script names as those it needs, and those of the steps that it shares with the others.
std::vector<std::string> NeedsOf(const std::filesystem::path& script) {
    std::vector<std::string> tools;
    for (const std::filesystem::path& file : {script, Scripts / "window-steps.sh"}) {
        for (const std::string& line : Text::SplitLines(File::ReadAllText(file.string()))) {
            if (line.starts_with("needs ")) {
                for (const std::string& tool : Text::Split(line.substr(6), ' ', Text::SplitOptions::RemoveEmpty)) {
                    tools.push_back(tool);
                }
            }
        }
    }
    return tools;
}

/// A folder to search for programs that holds every program of the search path but `left`.
std::string PathWithout(const std::string& left) {
    const std::filesystem::path folder = Testing::TempFolder() / ("without-" + left);
    std::filesystem::create_directories(folder);
    for (const std::string& searched : Text::Split(std::getenv("PATH"), ':', Text::SplitOptions::RemoveEmpty)) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(searched, error)) {
            const std::string name = entry.path().filename().string();
            if (name != left && !std::filesystem::exists(folder / name) && access(entry.path().c_str(), X_OK) == 0) {
                std::filesystem::create_symlink(entry.path(), folder / name, error);
            }
        }
    }
    return folder.string();
}

/// A script whose tool is not on the machine stops before it starts anything, naming the tool, where a step that
/// could not run was passed by and the script went on as if it had, so that a test waited out its limit without a
/// word on why. Each tool that any window script needs is taken away in turn.
TEST(WindowScripts, AScriptWhoseToolIsMissingStopsAtOnceNamingIt) {
    std::vector<std::pair<std::string, std::vector<std::string>>> scripts;
    for (const Script& script : WindowScripts()) {
        scripts.push_back({script.Name, script.Arguments("/nowhere/quintor", Testing::TempFolder() / "log")});
    }
    scripts.push_back({"on-a-screen.sh", {"640x480", "true"}});
    int runs = 0;
    for (const auto& [name, arguments] : scripts) {
        for (const std::string& tool : NeedsOf(Scripts / name)) {
            SCOPED_TRACE(name + " without " + tool);
            std::vector<std::string> command = {"env", "PATH=" + PathWithout(tool), (Scripts / name).string()};
            command.insert(command.end(), arguments.begin(), arguments.end());
            const Testing::CommandOutcome outcome = Testing::RunCommand(command, 30);
            EXPECT_EQ(outcome.ExitCode, 127) << outcome.Output;
            EXPECT_THAT(outcome.Output, HasSubstr("This test runs " + tool + ", which is not on this machine"));
            ++runs;
        }
    }
    EXPECT_GE(runs, 20) << "the scripts name the tools they need";
}

/// Screens started side by side, as the tests in a parallel run start them, are each a screen of its own that its
/// command can open, where two that looked for a free display at once could take the same one and the second command
/// found no display that would let it in.
TEST(WindowScripts, ScreensStartedSideBySideAreEachTheirOwn) {
    constexpr int Screens = 12;
    std::vector<Testing::CommandOutcome> outcomes(Screens);
    std::vector<std::thread> threads;
    for (int i = 0; i < Screens; ++i) {
        threads.emplace_back([&, i] {
            outcomes[i] = Testing::RunCommand({(Scripts / "on-a-screen.sh").string(), Format("{0}x480", 640 + i), "sh",
                                               "-c", "xdotool getdisplaygeometry && echo \"on $DISPLAY\""},
                                              60);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> displays;
    for (int i = 0; i < Screens; ++i) {
        EXPECT_EQ(outcomes[i].ExitCode, 0) << outcomes[i].Output;
        EXPECT_THAT(outcomes[i].Output, HasSubstr(Format("{0} 480\n", 640 + i))) << outcomes[i].Output;
        const std::size_t on = outcomes[i].Output.find("on :");
        if (on != std::string::npos) {
            displays.insert(outcomes[i].Output.substr(on));
        }
    }
    EXPECT_EQ(displays.size(), static_cast<std::size_t>(Screens));
}

} // namespace
