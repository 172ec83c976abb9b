/*
 * Runs a child under ptrace and stops it at a function by a breakpoint planted in its code. The
 * breakpoint's address is the sum of the function's place in the table that nm prints and the base
 * at which the child's file lies mapped. The constructor goes all the way to the held child, or
 * leaves the reason in Failure; Release and then Finish follow in that order. While `_program` is
 * above zero a child is still to be reaped, by Finish or else by the destructor.
 */
#include "support/HeldRun.h"

#include "kit/io/File.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {
namespace {

constexpr auto Patience = std::chrono::minutes(1);

/// The address of each function of a program in its file, by its name without parameters, first one first.
const std::map<std::string, uintptr_t>& FunctionsOf(const std::string& program) {
    static std::mutex lock;
    static std::map<std::string, std::map<std::string, uintptr_t>> programs;
    // The lock is held while nm runs, so that a second caller waits for the finished map. An entry
    // is filled once and never moves, so the reference returned stays good after the lock is gone.
    const std::scoped_lock held(lock);
    auto [entry, isNew] = programs.try_emplace(program);
    if (isNew) {
        const CommandOutcome symbols = RunCommand({"nm", "-C", "--defined-only", program}, 120);
        std::istringstream lines(symbols.Output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t kind = line.find(' ');
            // In `0000000000401136 T main` the first space is at 16, the kind at 17 and the name
            // from 19. Only t and T, which mark code, pass. Overloads share one name once cut at
            // the parenthesis, and the first listed is kept.
            if (kind == std::string::npos || line.size() < kind + 3 ||
                (line[kind + 1] != 't' && line[kind + 1] != 'T')) {
                continue;
            }
            const std::string name = line.substr(kind + 3);
            entry->second.try_emplace(name.substr(0, name.find('(')), std::stoull(line.substr(0, kind), nullptr, 16));
        }
    }
    return entry->second;
}

/// Where the program's file lies in its memory: 0 for a program that is not built to lie anywhere.
uintptr_t LoadAddressOf(pid_t program, const std::string& file) {
    char header[18] = {};
    std::ifstream(file, std::ios::binary).read(header, sizeof header);
    constexpr char PositionIndependent = 3;
    if (header[16] != PositionIndependent) {
        return 0;
    }
    const std::string path = std::filesystem::canonical(file).string();
    std::ifstream maps("/proc/" + std::to_string(program) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, mapped;
        fields >> range >> permissions >> offset >> device >> inode >> mapped;
        // The kernel lists the resolved path, hence `canonical` above; the mapping of offset 0 is
        // the base that the symbols count from.
        if (mapped == path && std::stoull(offset, nullptr, 16) == 0) {
            return std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        }
    }
    return 0;
}

/// Waits for the next stop or end of the program, at most until `end`.
std::optional<int> NextChange(pid_t program, std::chrono::steady_clock::time_point end) {
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t changed = waitpid(program, &status, WNOHANG | __WALL);
        if (changed == program) {
            return status;
        }
        if (changed < 0) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

} // namespace

HeldRun::HeldRun(const std::string& program, const std::vector<std::string>& arguments, const std::string& function,
                 int call) {
    const auto& functions = FunctionsOf(program);
    const auto found = functions.find(function);
    if (found == functions.end()) {
        Failure = "The program has no function " + function + " of its own: it may have been inlined.";
        return;
    }
    _outputFile = (TempFolder() / "held-run-output").string();
    const int output = open(_outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Filled before the fork, as a vector that grows allocates, which the child of a threaded
    // process must not do before its exec.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    _program = fork();
    if (_program == 0) {
        // Only what may be called between a fork and an exec.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // An exec passes on blocked and ignored signals, and either would keep a signal sent on
        // release from taking effect.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaction(signal, &byDefault, nullptr);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output);
    const auto end = std::chrono::steady_clock::now() + Patience;
    // The program stops as its new image begins, before any of its code has run.
    const std::optional<int> started = NextChange(_program, end);
    if (!started || !WIFSTOPPED(*started)) {
        Failure = "The program did not start under watch.";
        return;
    }
    // Should the test die first, the kernel kills the child with it.
    ptrace(PTRACE_SETOPTIONS, _program, nullptr, PTRACE_O_EXITKILL);
    const uintptr_t address = LoadAddressOf(_program, program) + found->second;
    // The word read may itself be -1, so only errno tells a failure.
    errno = 0;
    const long word = ptrace(PTRACE_PEEKTEXT, _program, address, nullptr);
    if (errno != 0) {
        Failure = "The program's function could not be read at its address.";
        return;
    }
    // Only the lowest byte, the first in memory, becomes the trap: 0xE5894855 turns into
    // 0xE58948CC.
    constexpr long Breakpoint = 0xCC;
    ptrace(PTRACE_POKETEXT, _program, address, (word & ~0xFFL) | Breakpoint);
    ptrace(PTRACE_CONT, _program, nullptr, nullptr);
    while (const std::optional<int> change = NextChange(_program, end)) {
        if (!WIFSTOPPED(*change)) {
            _program = 0;
            Failure = "The program ended before it came to " + function + ".";
            return;
        }
        // A trap from elsewhere is dropped at the foot of the loop, as delivering it would by
        // default end the program.
        const int signal = WSTOPSIG(*change);
        user_regs_struct registers = {};
        ptrace(PTRACE_GETREGS, _program, nullptr, &registers);
        if (signal == SIGTRAP && registers.rip == address + 1) {
            // The trap leaves rip one byte past the function's start. The old word goes back and
            // rip returns to the start, or the program would go on from the middle of an
            // instruction.
            ptrace(PTRACE_POKETEXT, _program, address, word);
            registers.rip = address;
            ptrace(PTRACE_SETREGS, _program, nullptr, &registers);
            // With `call` at 2, the first arrival leaves 1 and runs on; the second leaves 0 and is
            // held.
            if (--call <= 0) {
                _isHeld = true;
                return;
            }
            // The first instruction runs as it stands, and the function is watched again for the next call.
            ptrace(PTRACE_SINGLESTEP, _program, nullptr, nullptr);
            const std::optional<int> stepped = NextChange(_program, end);
            if (!stepped || !WIFSTOPPED(*stepped)) {
                // A child that ended is reaped already, and its number must not be killed; one
                // that timed out stays for the destructor.
                _program = stepped ? 0 : _program;
                Failure = "The program did not go on from the first instruction of " + function + ".";
                return;
            }
            ptrace(PTRACE_POKETEXT, _program, address, (word & ~0xFFL) | Breakpoint);
            ptrace(PTRACE_CONT, _program, nullptr, nullptr);
            continue;
        }
        // Any other signal is the program's own, and goes on to it.
        ptrace(PTRACE_CONT, _program, nullptr, signal == SIGTRAP ? 0 : signal);
    }
    Failure = "The program did not come to " + function + " within a minute.";
}

HeldRun::~HeldRun() {
    if (_program > 0) {
        kill(_program, SIGKILL);
        waitpid(_program, nullptr, __WALL);
    }
}

void HeldRun::Release(int signal) {
    // Needs the child stopped, as it is while held; a signal of 0 delivers none. Once detached it
    // is still a child, so Finish can wait for it.
    ptrace(PTRACE_DETACH, _program, nullptr, signal);
    _isHeld = false;
}

std::string HeldRun::GetOutputSoFar() const {
    return Kit::File::ReadAllText(_outputFile);
}

std::optional<int> HeldRun::Finish() {
    std::optional<int> code;
    if (const std::optional<int> change = NextChange(_program, std::chrono::steady_clock::now() + Patience)) {
        _program = 0;
        // After the detach waitpid reports ends alone, not stops, so what is no exit is a signal:
        // SIGTERM, 15, gives 143.
        code = WIFEXITED(*change) ? WEXITSTATUS(*change) : 128 + WTERMSIG(*change);
    }
    Output = Kit::File::ReadAllText(_outputFile);
    return code;
}

} // namespace Testing
