#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Testing.h"
#include "support/VirtualScreen.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    constexpr int Limit = 90;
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
        EXPECT_THAT(outcome.Output, HasSubstr("The program did not end within 45 seconds: it was killed."))
            << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The program ended with exit code 137.")) << outcome.Output;
        EXPECT_LT(seconds, 100);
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

/// The code of a shell script with its comments and the literal text of its quotes left out: what lies between single
/// quotes, or between double quotes outside their command substitutions, becomes the word Q, and an expansion $...
/// the word V. Command substitutions stay, as $( ... ), wherever they lie.
void StripLiterals(std::string_view text, std::size_t& i, std::string& code, bool isSubstitution) {
    const auto skipBraces = [&](char open, char close) {
        int depth = 0;
        for (; i < text.size(); ++i) {
            depth += text[i] == open ? 1 : text[i] == close ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        const bool atWordStart = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == ';';
        if (c == '\\') {
            i += 2;
            code += " V ";
        } else if (c == '#' && atWordStart) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (c == '\'') {
            i = std::min(text.find('\'', i + 1), text.size() - 1) + 1;
            code += " Q ";
        } else if (text.substr(i, 3) == "$((") {
            ++i;
            skipBraces('(', ')');
            ++i;
            code += " V ";
        } else if (text.substr(i, 2) == "$(") {
            i += 2;
            code += " $( ";
            StripLiterals(text, i, code, true);
            code += " ) ";
        } else if (text.substr(i, 2) == "${") {
            ++i;
            skipBraces('{', '}');
            ++i;
            code += " V ";
        } else if (c == '$') {
            ++i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                       text[i] == '@' || text[i] == '#' || text[i] == '?' || text[i] == '!')) {
                ++i;
            }
            code += " V ";
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text.substr(i, 2) == "$(" && text.substr(i, 3) != "$((") {
                    i += 2;
                    code += " $( ";
                    StripLiterals(text, i, code, true);
                    code += " ) ";
                    --i;
                }
            }
            ++i;
            code += " Q ";
        } else if (c == ')' && isSubstitution) {
            ++i;
            return;
        } else {
            code += c;
            ++i;
        }
    }
}

/// The programs that a shell script runs: the first word of each of its commands, and what timeout and env run.
std::set<std::string> CommandsOf(const std::string& script) {
    std::string code;
    std::size_t i = 0;
    StripLiterals(Text::Replace(script, "\\\n", " "), i, code, false);
    // A redirection to a descriptor, as 2>&1, joins no commands.
    code = Text::Replace(Text::Replace(code, ">&", ">"), "<&", "<");
    for (const char* separator : {"&&", "||", ";", "|", "&", "(", ")", "{", "}", " ! ", "\n"}) {
        code = Text::Replace(code, separator, "\n");
    }
    static const std::set<std::string> keywords = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until"};
    static const std::regex assignment(R"(^\w+=.*)");
    std::set<std::string> commands;
    for (const std::string& line : Text::SplitLines(code)) {
        std::vector<std::string> words = Text::Split(Text::Trim(line), ' ', Text::SplitOptions::RemoveEmpty);
        std::size_t word = 0;
        // A loop's head names its variable and the words it goes through.
        if (!words.empty() && words.front() == "for") {
            continue;
        }
        while (word < words.size() &&
               (keywords.contains(words[word]) || std::regex_match(words[word], assignment) || words[word] == "$")) {
            ++word;
        }
        while (word < words.size()) {
            const std::string command = words[word++];
            commands.insert(command);
            if (command != "timeout" && command != "env") {
                break;
            }
            // What the wrapper runs follows its options, its settings, and for timeout its time.
            while (word < words.size() && (words[word].starts_with("-") || std::regex_match(words[word], assignment))) {
                ++word;
            }
            word += command == "timeout" ? 1 : 0;
        }
    }
    return commands;
}

/// Every program that a window script runs is a shell builtin, a step that the scripts define, or a tool that the
/// script names as one it needs, so that a tool missing from the machine stops it at once; and each tool that a script
/// needs comes with a package that scripts/install-deps installs, or with one that every Debian system has. A script
/// ran a tool that no package of the setup brings, went on without the picture it took, and nothing looked at it.
TEST(WindowScripts, EveryToolAScriptRunsIsOneItNeedsAndThatTheSetupInstalls) {
    static const std::set<std::string> builtins = {
        ":",    ".",      "[",     "break", "cd",    "command", "continue", "echo",   "eval", "exec",
        "exit", "export", "false", "kill",  "local", "printf",  "read",     "return", "set",  "shift",
        "test", "trap",   "true",  "type",  "umask", "unset",   "wait",     "Q",      "V"};
    const std::string steps = File::ReadAllText((Scripts / "window-steps.sh").string());
    std::set<std::string> functions;
    std::set<std::string> needed;
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(Scripts)) {
        if (entry.path().extension() == ".sh") {
            texts[entry.path().filename().string()] = File::ReadAllText(entry.path().string());
        }
    }
    static const std::regex definition(R"((^|\n)(\w+)\(\) \{)");
    for (const auto& [name, text] : texts) {
        for (auto match = std::sregex_iterator(text.begin(), text.end(), definition); match != std::sregex_iterator();
             ++match) {
            functions.insert((*match)[2]);
        }
    }
    ASSERT_GE(texts.size(), 6u);
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        const std::vector<std::string> needs = NeedsOf(Scripts / name);
        needed.insert(needs.begin(), needs.end());
        const std::set<std::string> commands = CommandsOf(text);
        EXPECT_TRUE(Text::Contains(text, ". \"${0%/*}/window-steps.sh\"\n") || name == "window-steps.sh")
            << "the script checks its tools with the shared steps";
        for (const std::string& command : commands) {
            const bool isKnown = builtins.contains(command) || functions.contains(command) ||
                                 std::find(needs.begin(), needs.end(), command) != needs.end();
            EXPECT_TRUE(isKnown) << name << " runs " << command << ", which it does not name among the tools it needs";
        }
    }
    // The same reading of a script finds a tool that it would run unnamed.
    EXPECT_TRUE(CommandsOf("if awaits \"x (y)\"; then\n  window=$(window_of 1)\n  import -window root \"$p\"\nfi\n")
                    .contains("import"));
    EXPECT_TRUE(CommandsOf("x=$(timeout --foreground 5 grab \"$(date +%s)\" | head -1)").contains("grab"));

    if (!Testing::RunCommand({"sh", "-c", "command -v dpkg-query"}).Output.ends_with("\n")) {
        FAIL() << "The packages that bring each tool are read with dpkg, which the Debian system of the setup has.";
    }
    const std::string setup = File::ReadAllText(QUINTOR_SOURCE_DIR "/scripts/install-deps");
    const std::size_t list = setup.find("packages=(");
    ASSERT_NE(list, std::string::npos);
    std::set<std::string> installed;
    for (const std::string& package :
         Text::Split(Text::Replace(setup.substr(list + 10, setup.find(')', list) - list - 10), "\n", " "), ' ',
                     Text::SplitOptions::RemoveEmpty)) {
        installed.insert(package);
    }
    for (const std::string& tool : needed) {
        // On a system whose /bin is /usr/bin the packages name a program by either path.
        const Testing::CommandOutcome owner = Testing::RunCommand(
            {"sh", "-c",
             "p=$(command -v \"$1\") || exit 1; for f in \"$p\" \"$(readlink -f \"$p\")\" \"/bin/${p##*/}\" "
             "\"/usr/bin/${p##*/}\"; do dpkg-query -S \"$f\" 2> /dev/null && exit 0; done; exit 1",
             "sh", tool});
        ASSERT_EQ(owner.ExitCode, 0) << "no package brings " << tool << ": " << owner.Output;
        const std::string package = Text::Trim(owner.Output.substr(0, owner.Output.find(':')));
        const Testing::CommandOutcome essential =
            Testing::RunCommand({"dpkg-query", "--show", "--showformat=${Essential}", package});
        EXPECT_TRUE(installed.contains(package) || essential.Output == "yes")
            << tool << " comes with " << package << ", which scripts/install-deps does not install";
    }
}

/// A wait for the program's log looks again until the program has opened it, as it does only once the program started
/// in the background runs, which on a busy machine comes after the script's first look: the wait took a log that was
/// not there yet for one that held the text, so the script pressed its keys before the lab had loaded.
TEST(WindowScripts, AWaitForTheLogLooksAgainUntilTheProgramHasOpenedIt) {
    struct Case {
        const char* Name;
        const char* Program;
        int ExitCode;
        double AtLeast;
        const char* Says;
    };
    const Case cases[] = {
        {"opened late with the text", "sleep 1.5; echo 'Ready (Simulation Load, Finish)' > \"$log\"; sleep 30", 0, 1.5,
         "waited"},
        {"opened late, the text later",
         "sleep 1; : > \"$log\"; sleep 1; echo '(Simulation Load, Finish)' >> \"$log\"; sleep 30", 0, 2, "waited"},
        {"never opened, the program ends", "sleep 1.5", 1, 1.5, "The program ended before it logged 1 times: "},
        {"opened late, the program ends without the text", "sleep 1; echo 'Loading' > \"$log\"", 1, 1,
         "The program ended before it logged 1 times: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string log = (Testing::TempFolder() / Format("{0}.log", &test - cases)).string();
        const auto start = std::chrono::steady_clock::now();
        const Testing::CommandOutcome outcome =
            Testing::RunCommand({"sh", "-c",
                                 Format(". \"{0}\"\nlog=$1\n({1}) &\nrunning=$!\nnote_started \"$running\"\nawaits "
                                        "'(Simulation Load, Finish)' || exit 1\n"
                                        "echo waited\nsignal TERM \"$running\"",
                                        (Scripts / "window-steps.sh").string(), test.Program),
                                 "sh", log},
                                60);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(outcome.ExitCode, test.ExitCode) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr(test.Says)) << outcome.Output;
        EXPECT_GE(seconds, test.AtLeast) << outcome.Output;
        EXPECT_LT(seconds, 30) << outcome.Output;
    }
}

/// The steps never signal a program that has ended, nor wait for it as if it ran, when a later process has been given
/// its number: the shell reaps a program that ends whether or not it waits for it, and on a busy machine the number
/// soon goes to any process, as a test of another run. The steps took the later process for the program and ended
/// it, so that a test beside them stopped with no word on why. Here the later process takes the number at once, in a
/// set of process numbers of the script's own, and must come through each step untouched.
TEST(WindowScripts, AProgramThatHasEndedIsNeverTakenForTheLaterProcessGivenItsNumber) {
    struct Case {
        const char* Step;
        const char* Says;
    };
    const Case cases[] = {
        {"close_program \"$running\"", "The program ended with exit code 3."},
        {"ends_within \"$running\" 20; echo \"ended $ended\"", "ended 3"},
        {"awaits 'never logged'", "The program ended before it logged 1 times: never logged"},
        {"signal TERM \"$running\"; signal KILL \"$running\"", ""},
    };
    // The program ends, the shell reaps it as it waits for its sleeps, and the later process is then given its number.
    const std::string script = R"(. "$1"
mark=$2 log=/dev/null
sh -c 'sleep 0.2; exit 3' &
running=$!
note_started "$running"
while [ -e "/proc/$running" ]; do sleep 0.01; done
later=$(echo $((running - 1)) > /proc/sys/kernel/ns_last_pid
  sh -c 'trap "echo signalled > \"$0\"; exit" TERM HUP; : > "$0.ready"; sleep 60 & wait' "$mark" > /dev/null 2>&1 &
  echo "$!")
[ "$later" = "$running" ] || { echo "The later process was given $later, not $running."; exit 2; }
while [ ! -e "$mark.ready" ]; do sleep 0.01; done
eval "$3"
[ -e "$mark" ] && echo "The later process was signalled."
echo "The later process is $(sed 's/.*) //; s/ .*//' "/proc/$running/stat")."
)";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Step);
        const std::string mark = (Testing::TempFolder() / Format("signalled-{0}", &test - cases)).string();
        const auto start = std::chrono::steady_clock::now();
        const Testing::CommandOutcome outcome =
            Testing::RunCommand({"unshare", "--pid", "--fork", "--mount-proc", "sh", "-c", script, "sh",
                                 (Scripts / "window-steps.sh").string(), mark, test.Step},
                                60);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr(test.Says)) << outcome.Output;
        EXPECT_THAT(outcome.Output, testing::ContainsRegex("The later process is [RS]\\.")) << outcome.Output;
        EXPECT_THAT(outcome.Output, testing::Not(HasSubstr("signalled"))) << outcome.Output;
        EXPECT_LT(seconds, 15) << outcome.Output;
    }
}

/// The script that tries the launcher against the stand-in of the web API ends the stand-in with the launcher, and
/// never a later process that was given the stand-in's number once the stand-in had ended on its own: the shell reaps
/// it as it waits for the launcher, and the number is then free for any process on the machine, which the script's last
/// step ended. Here the later process takes the number at once, in a set of process numbers of the test's own. A
/// stand-in is ended, too, when the signal comes while it is still making ready for it after saying that it is up: it
/// then ends as the signal ends any program, with no word of its own, so what the test watches is that it runs no more.
TEST(RunLauncherScript, EndsTheStandInWithTheLauncherAndNeverALaterProcessGivenItsNumber) {
    struct Case {
        const char* Name;
        const char* StandIn;
        const char* Says;
    };
    const Case cases[] = {
        {"the stand-in ended first", ": > \"$1/launcher.json\"; exit 0", "The later process is [RS]\\."},
        {"the stand-in still runs",
         "trap 'echo ended > \"$MARK.standin\"; exit' TERM; : > \"$1/launcher.json\"; sleep 60 & wait",
         "The stand-in was ended by its signal\\."},
        {"the stand-in is still making ready for the signal",
         ": > \"$1/launcher.json\"; sleep 1; trap 'echo ended > \"$MARK.standin\"; exit' TERM; sleep 60 & wait",
         "The stand-in runs no more\\."},
    };
    const std::filesystem::path build = Testing::TempFolder() / "build";
    std::filesystem::create_directories(build / "bin");
    // The stand-in notes its number, then does what the case says, which tells when the web API is up.
    File::Write((build / "bin/quintor-standin").string(),
                "#!/bin/sh\necho $$ > \"$1/standin.pid\"\neval \"$STANDIN\"\n");
    // The launcher waits until the stand-in has ended and its number is free, and has a later process given it.
    File::Write((build / "bin/quintor").string(), R"(#!/bin/sh
data=$2
case $STANDIN in *"exit 0") ;; *) exit 0 ;; esac
pid=$(cat "$data/standin.pid")
while [ -e "/proc/$pid" ]; do sleep 0.01; done
echo $((pid - 1)) > /proc/sys/kernel/ns_last_pid
sh -c 'trap "echo signalled > \"$0\"; exit" TERM HUP INT; : > "$0.ready"; sleep 60 & wait' "$MARK" > /dev/null 2>&1 &
echo "$!" > "$data/later.pid"
[ "$!" = "$pid" ] || echo "The later process was given $!, not $pid."
while [ ! -e "$MARK.ready" ]; do sleep 0.01; done
)");
    for (const char* program : {"bin/quintor-standin", "bin/quintor"}) {
        std::filesystem::permissions(build / program, std::filesystem::perms::owner_all);
    }
    // A stand-in that has ended lies as a zombie until the namespace's first process, which it falls to, reaps it.
    const std::string script = R"sh(export MARK=$2 TMPDIR=$3 STANDIN=$4
"$1" "$5"
echo "The script ended with $?."
data=$(echo "$3"/quintor-launcher-*)
standin=$(cat "$data/standin.pid")
runs() { [ -e "/proc/$1" ] && [ "$(sed 's/.*) //; s/ .*//' "/proc/$1/stat")" != Z ]; }
for _ in $(seq 100); do
    [ -e "$MARK" ] || [ -e "$MARK.standin" ] || { [ ! -e "$data/later.pid" ] && ! runs "$standin"; } && break
    sleep 0.02
done
[ -e "$MARK" ] && echo "The later process was signalled."
[ -e "$MARK.standin" ] && echo "The stand-in was ended by its signal."
[ ! -e "$data/later.pid" ] && ! runs "$standin" && echo "The stand-in runs no more."
[ -e "$data/later.pid" ] && echo "The later process is $(sed 's/.*) //; s/ .*//' "/proc/$(cat "$data/later.pid")/stat")."
exit 0
)sh";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::filesystem::path temp = Testing::TempFolder() / Format("run-{0}", &test - cases);
        std::filesystem::create_directories(temp);
        const Testing::CommandOutcome outcome =
            Testing::RunCommand({"unshare", "--pid", "--fork", "--mount-proc", "sh", "-c", script, "sh",
                                 QUINTOR_SOURCE_DIR "/scripts/run-launcher", (temp / "signalled").string(),
                                 temp.string(), test.StandIn, build.string()},
                                60);
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The script ended with 0.")) << outcome.Output;
        EXPECT_THAT(outcome.Output, testing::ContainsRegex(test.Says)) << outcome.Output;
        EXPECT_THAT(outcome.Output, testing::Not(HasSubstr("signalled"))) << outcome.Output;
        EXPECT_THAT(outcome.Output, testing::Not(HasSubstr("was given"))) << outcome.Output;
    }
}

/// Every signal that a window script sends goes through the step that first tells the program from a later process
/// with its number, and every program that it starts in the background is noted for that at once, where a script sent
/// its signal to the number alone. The scripts of every folder that take the shared steps are read.
TEST(WindowScripts, EverySignalAScriptSendsGoesThroughTheStepThatTellsTheProgramFromALaterProcess) {
    static const std::regex started(R"((\w+)=\$!\n([^\n]*))");
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUINTOR_SOURCE_DIR "/tests")) {
        std::string text = entry.path().extension() == ".sh" ? File::ReadAllText(entry.path().string()) : "";
        if (!Text::Contains(text, "window-steps.sh\"\n") && entry.path().filename() != "window-steps.sh") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++read;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), started); match != std::sregex_iterator();
             ++match) {
            EXPECT_EQ((*match)[2], Format("note_started \"${0}\"", (*match)[1].str())) << "after " << (*match)[0];
        }
        if (const std::size_t step = text.find("\nsignal() {\n"); step != std::string::npos) {
            text.erase(step, text.find("\n}\n", step) - step);
        }
        EXPECT_FALSE(CommandsOf(text).contains("kill")) << "a signal to a number alone";
    }
    EXPECT_GE(read, 8u);
}

/// Every test that plays the program in a window gives it a screen of its own, which the X server chooses, where a
/// test of the keys at the tap took a free display number as two tests side by side could take the same one.
TEST(WindowScripts, EveryWindowTestStartsItsScreenWithTheScriptThatGivesEachItsOwn) {
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUINTOR_SOURCE_DIR "/tests")) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "WindowScriptsTest.cpp") {
            continue;
        }
        ++read;
        const std::string text = File::ReadAllText(entry.path().string());
        EXPECT_FALSE(Text::Contains(text, "xvfb-run")) << entry.path() << " starts a screen of a display that it chose";
    }
    EXPECT_GT(read, 100u);
}

/// Screens started side by side, as the tests in a parallel run start them, are each a screen of its own that its
/// command can open, where two that looked for a free display at once could take the same one and the second command
/// found no display that would let it in. Each command stays on its screen until every screen is up, so that all of
/// them are held at once: a display that one screen gave back may well be taken again by a later one.
TEST(WindowScripts, ScreensStartedSideBySideAreEachTheirOwn) {
    constexpr int Screens = 12;
    const std::filesystem::path up = Testing::TempFolder() / "screens-up";
    std::filesystem::create_directories(up);
    // Each command marks its screen as up, then waits for the marks of all the others, for at most 50 seconds.
    const std::string command = Format("xdotool getdisplaygeometry && echo \"on $DISPLAY\" && touch \"$0/$1\" && "
                                       "tries=0; while [ \"$(ls \"$0\" | wc -l)\" -lt {0} ]; do "
                                       "tries=$((tries + 1)); [ $tries -gt 500 ] && exit 3; sleep 0.1; done",
                                       Screens);
    std::vector<Testing::CommandOutcome> outcomes(Screens);
    std::vector<std::thread> threads;
    for (int i = 0; i < Screens; ++i) {
        threads.emplace_back([&, i] {
            outcomes[i] = Testing::RunCommand({(Scripts / "on-a-screen.sh").string(), Format("{0}x480", 640 + i), "sh",
                                               "-c", command, up.string(), std::to_string(i)},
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

/// Runs `body` as the first process of a namespace of processes of its own, which sees only its own processes in /proc
/// and may choose the number of the next one; gives back what `body` said, or nothing where this machine lets a test
/// make no such namespace.
std::optional<std::string> AsTheFirstOfItsOwnProcesses(const std::function<std::string()>& body) {
    int said[2];
    if (pipe(said) != 0) {
        return "No pipe for what the namespace says";
    }
    const uid_t user = getuid();
    const gid_t group = getgid();
    const pid_t outer = fork();
    if (outer == 0) {
        close(said[0]);
        constexpr int Namespaces = CLONE_NEWPID | CLONE_NEWNS;
        if (unshare(Namespaces) != 0) {
            // Without the rights of the machine's own administrator, a namespace of users of its own gives them.
            if (unshare(Namespaces | CLONE_NEWUSER) != 0) {
                _exit(77);
            }
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
        }
        const pid_t first = fork();
        if (first == 0) {
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                _exit(77);
            }
            const std::string text = body();
            _exit(write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        int status = 0;
        waitpid(first, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    close(said[1]);
    std::string text;
    char buffer[512];
    for (ssize_t read = 0; (read = ::read(said[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, read);
    }
    close(said[0]);
    int status = 0;
    waitpid(outer, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Format("The namespace ended with status {0}: {1}", status, text);
    }
    return text;
}

/// The processes whose parent is `parent`, as /proc tells them, with the name of each.
std::map<pid_t, std::string> ChildrenOf(pid_t parent) {
    std::map<pid_t, std::string> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        pid_t itsParent = 0;
        fields >> state >> itsParent;
        if (itsParent == parent && state != 'Z') {
            children[std::stoi(name)] = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        }
    }
    return children;
}

/// A screen whose holder has ended before the screen is closed, as a holder ends when it is killed or its time runs
/// out, sends nothing to the process that has the holder's number by then: the screen was closed by a signal to the
/// number that its holder wrote as it began, and once ended a test of the lab at 2.6 seconds, which had taken the
/// number. Here the namespace gives the number to a later process at once.
TEST(WindowScripts, AScreenWhoseHolderHasEndedSignalsNoLaterProcessThatTookItsNumber) {
    const std::optional<std::string> said = AsTheFirstOfItsOwnProcesses([] {
        std::optional<Testing::VirtualScreen> screen(std::in_place);
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            return std::string("The screen did not start");
        }
        // This process's one child is the screen's script, whose children are the server and the holder.
        const std::map<pid_t, std::string> ours = ChildrenOf(getpid());
        if (ours.size() != 1) {
            return Format("{0} children where the screen's script alone was expected", ours.size());
        }
        const pid_t script = ours.begin()->first;
        pid_t holder = 0;
        for (const auto& [child, name] : ChildrenOf(script)) {
            if (name != "Xvfb") {
                holder = child;
            }
        }
        if (holder == 0) {
            return std::string("The screen's script runs no holder");
        }
        kill(holder, SIGKILL);
        siginfo_t ended{};
        if (waitid(P_PID, script, &ended, WEXITED | WNOWAIT) != 0) {
            return std::string("The screen's script could not be waited for");
        }
        // The later process ends by the default action of whatever signal comes once it has said that it is ready.
        int ready[2];
        if (pipe(ready) != 0) {
            return std::string("No pipe for the later process to say that it is ready");
        }
        std::ofstream("/proc/sys/kernel/ns_last_pid") << holder - 1;
        const pid_t later = fork();
        if (later == 0) {
            signal(SIGTERM, SIG_DFL);
            close(ready[1]);
            for (;;) {
                pause();
            }
        }
        close(ready[1]);
        char none = 0;
        if (read(ready[0], &none, 1) != 0) {
            return std::string("The later process did not say that it is ready");
        }
        close(ready[0]);
        if (later != holder) {
            kill(later, SIGKILL);
            waitpid(later, nullptr, 0);
            return Format("The later process took the number {0}, not the holder's {1}", later, holder);
        }
        screen.reset();
        // A fatal signal sent before this one decides how the process ends, however late it is taken.
        kill(later, SIGKILL);
        int status = 0;
        waitpid(later, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            return Format("The screen's close ended the later process that took the holder's number, by {0}",
                          WIFSIGNALED(status) ? Format("signal {0}", WTERMSIG(status)) : "its end");
        }
        return std::string();
    });
    ASSERT_TRUE(said) << "This machine lets the test make no namespace of processes of its own";
    EXPECT_EQ(*said, "");
}

} // namespace
