#include "foundation/logging/ConsoleOutput.h"

#include "kit/Exception.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>

namespace Zemra::Zarar::Helpers::Logging::ConsoleOutput {
namespace {

/// How long the writing thread waits for more lines after a write before it sleeps until it is woken: lines that come
/// while it waits need no wake each, and come out at most this late.
constexpr auto Gathering = std::chrono::milliseconds(5);
/// Past this much on its way, a line waits for the output, as a write of its own would have: output that nobody reads
/// does not fill the memory.
constexpr std::size_t MostOnItsWay = std::size_t{1} << 20;
/// How long a fault waits for a write on its way that moves no further, to an output that nobody reads, before it
/// writes what is left.
constexpr int FaultWaitMilliseconds = 1000;
/// The signals that end a process unless it takes them: the faults of an instruction, an abort, and the requests to
/// stop that a program leaves as they are.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGINT, SIGHUP};

/// What the threads that log and the writing thread share. Never destroyed: its thread may still be writing while the
/// process ends, and the end waits for it.
struct State {
    std::mutex Lock;
    std::condition_variable LinesCame;
    std::condition_variable Written;
    std::string OnItsWay;
    /// The lines handed over, and how many of them are written.
    std::uint64_t Given = 0;
    std::uint64_t Done = 0;
    bool HasThread = false;
    /// Whether the writing thread sleeps until it is woken, rather than gathering lines for a while.
    bool IsAsleep = false;
    /// Once the process has begun to end, a line is written by whoever gives it, behind all the others.
    bool IsEnding = false;
    /// Whether a write is on its way, for a fault to wait for it without a lock.
    std::atomic<bool> IsWriting = false;
    Sink Out;
    /// What the writing thread writes, and where to, kept here rather than on its stack: the child of a fork, which
    /// has no such thread, still reaches all that its parent's state holds.
    std::string Batch;
    Sink BatchOut;
    /// In the child of a fork, the parent's, which stays reachable rather than leaked.
    State* Parent = nullptr;
};

State* Current = nullptr;
/// The bytes written to the standard output, by which a fault sees a write on its way move. A write takes at most a
/// pipe's worth, so that a slow reader shows it moving.
std::atomic<std::uint64_t> BytesWritten = 0;
constexpr std::size_t MostInOneWrite = 65536;

void WriteToStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), std::min(bytes.size(), MostInOneWrite));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // An output closed or refused takes nothing more, as a stream in error would.
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        BytesWritten.fetch_add(static_cast<std::uint64_t>(written));
    }
}

/// Whether this thread is writing lines out: what it writes to the standard streams meanwhile, a stand-in's own
/// output among it, waits for nothing.
thread_local bool IsEmitting = false;

void Emit(const Sink& out, std::string_view bytes) {
    IsEmitting = true;
    const Kit::Finally done{[] { IsEmitting = false; }};
    if (out) {
        out(bytes);
    } else {
        WriteToStandardOutput(bytes);
    }
}

void Run(State& state) {
    std::unique_lock lock{state.Lock};
    for (;;) {
        if (state.OnItsWay.empty() &&
            !state.LinesCame.wait_for(lock, Gathering, [&] { return !state.OnItsWay.empty(); })) {
            state.IsAsleep = true;
            state.LinesCame.wait(lock, [&] { return !state.OnItsWay.empty(); });
            state.IsAsleep = false;
        }
        state.Batch.swap(state.OnItsWay);
        const std::uint64_t upTo = state.Given;
        state.BatchOut = state.Out;
        state.IsWriting.store(true);
        lock.unlock();
        Emit(state.BatchOut, state.Batch);
        lock.lock();
        state.Batch.clear();
        state.IsWriting.store(false);
        // A fault may have counted the lines given since as out already.
        state.Done = std::max(state.Done, upTo);
        state.Written.notify_all();
    }
}

/// The writing thread starts with the first line. Where no thread can start, the lines are written where they are
/// given, as they were before.
void StartWriting(State& state) {
    // Started without a callable on the heap, which only the thread would hold: the child of a fork has no thread.
    pthread_t thread{};
    const auto run = [](void* shared) -> void* {
        Run(*static_cast<State*>(shared));
        return nullptr;
    };
    // A request to stop sent to the process is taken by another thread, which waits for the write on its way: taken
    // by this one, it would stop the write in the middle of a line.
    sigset_t requests;
    sigemptyset(&requests);
    for (const int request : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&requests, request);
    }
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &requests, &before);
    const int started = pthread_create(&thread, nullptr, run, &state);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (started == 0) {
        pthread_detach(thread);
        state.HasThread = true;
    } else {
        Emit(state.Out, state.OnItsWay);
        state.OnItsWay.clear();
        state.Done = state.Given;
    }
}

void WaitForAll(State& state, std::unique_lock<std::mutex>& lock) {
    const std::uint64_t given = state.Given;
    // A writing thread that gathers lines is told not to wait for more.
    state.LinesCame.notify_one();
    state.Written.wait(lock, [&] { return state.Done >= given; });
}

struct sigaction Previous[std::size(FaultSignals)];

void SleepOneMillisecond() {
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
}

/// Writes what is still on its way, with only what a signal handler may call: a thread that the fault stopped in the
/// middle of handing over a line, or the writing thread itself, leaves it to be lost rather than the process stuck.
void WriteOutOnFault() {
    State& state = *Current;
    // The write on its way ends, and no other starts, while the lock is held: between two writes of the writing
    // thread, what is left is written here, after them, and the next is never cut off by the end.
    std::uint64_t seen = BytesWritten.load();
    bool isHeld = false;
    for (int still = 0; still < FaultWaitMilliseconds && !isHeld; ++still) {
        if (state.Lock.try_lock()) {
            if (!state.IsWriting.load()) {
                isHeld = true;
                break;
            }
            state.Lock.unlock();
        }
        SleepOneMillisecond();
        if (const std::uint64_t now = BytesWritten.load(); now != seen) {
            seen = now;
            still = 0;
        }
    }
    // A write that moves no further, or a lock that is not given up, leaves what is left to be lost rather than the
    // process stuck.
    if (isHeld || state.Lock.try_lock()) {
        if (!state.Out) {
            WriteToStandardOutput(state.OnItsWay);
        }
        state.OnItsWay.clear();
        // What was on its way is out, or lost: nobody waits for it any more. A request to stop that a handler before
        // this one takes without ending the process, as the window library does, lets the program end as it does
        // after closing its window, and that end waited for these lines for good.
        state.Done = state.Given;
        state.Lock.unlock();
    }
}

extern "C" void OnFault(int signal, siginfo_t* info, void*) {
    WriteOutOnFault();
    for (std::size_t i = 0; i < std::size(FaultSignals); ++i) {
        if (FaultSignals[i] == signal) {
            sigaction(signal, &Previous[i], nullptr);
        }
    }
    // A fault of an instruction comes again as the handler returns, to whoever handled it before; a signal that was
    // sent, an abort or a request to stop among them, is sent again.
    const bool isOfAnInstruction = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    if (!isOfAnInstruction || info->si_code <= 0) {
        raise(signal);
    }
}

bool IsARequestToStop(int signal) {
    return signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

void CatchFaults() {
    for (std::size_t i = 0; i < std::size(FaultSignals); ++i) {
        // A signal that the process was started to ignore stays ignored. A request to stop that the program takes
        // itself is left to it: it ends in order, with every line out, and a handler of the log's in its place would
        // give up the lines that wait for held output, and the call that it came amid.
        sigaction(FaultSignals[i], nullptr, &Previous[i]);
        const bool isTaken = (Previous[i].sa_flags & SA_SIGINFO) != 0 || Previous[i].sa_handler != SIG_DFL;
        if (Previous[i].sa_handler == SIG_IGN || (IsARequestToStop(FaultSignals[i]) && isTaken)) {
            continue;
        }
        struct sigaction action = {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(FaultSignals[i], &action, &Previous[i]);
    }
}

void Flush(State& state) {
    std::unique_lock lock{state.Lock};
    WaitForAll(state, lock);
}

/// Stands before the buffer of a standard stream: what the program writes there by the stream, a message, a verdict
/// or an error, waits for the lines given before it, as it did when each line was written where it was given, and
/// comes out among them in its place rather than ahead of them.
class InOrder final : public std::streambuf {
public:
    explicit InOrder(std::streambuf* inner) : Inner(inner) {}

protected:
    int_type overflow(int_type character) override {
        Settle();
        return traits_type::eq_int_type(character, traits_type::eof())
                   ? traits_type::not_eof(character)
                   : Inner->sputc(traits_type::to_char_type(character));
    }

    std::streamsize xsputn(const char_type* text, std::streamsize count) override {
        Settle();
        return Inner->sputn(text, count);
    }

    int sync() override {
        Settle();
        return Inner->pubsync();
    }

private:
    void Settle() {
        if (!IsEmitting) {
            Flush(*Current);
        }
    }

    std::streambuf* Inner;
};

/// The standard streams go through `InOrder` from before the first line is given. Never destroyed: the streams are
/// flushed after every static is gone. A stream that writes nowhere is left so; each `InOrder` is also kept here,
/// since a program may point its stream elsewhere later.
void KeepStreamsInOrder() {
    static std::array<InOrder*, 3> kept{};
    std::size_t made = 0;
    for (std::ostream* stream : {&std::cout, &std::cerr, &std::clog}) {
        if (std::streambuf* inner = stream->rdbuf()) {
            kept.at(made) = new InOrder(inner);
            stream->rdbuf(kept.at(made++));
        }
    }
}

/// The lines given before a fork are out before it, as each was when it was given: a child that writes to the same
/// output would otherwise cut into a long line of its parent's, which a pipe takes in parts. A child of `fork` has none
/// of its parent's threads: it starts with a state of its own, whose thread starts with the child's first line.
State& GetState() {
    static const bool isMade = [] {
        Current = new State();
        pthread_atfork(
            [] {
                std::unique_lock lock{Current->Lock};
                WaitForAll(*Current, lock);
                lock.release();
            },
            [] { Current->Lock.unlock(); },
            [] {
                auto* own = new State();
                own->Parent = Current;
                own->Out = Current->Out;
                own->IsEnding = Current->IsEnding;
                Current = own;
            });
        const auto end = [] {
            State& state = *Current;
            std::unique_lock lock{state.Lock};
            state.IsEnding = true;
            WaitForAll(state, lock);
        };
        std::atexit(end);
        std::at_quick_exit(end);
        CatchFaults();
        KeepStreamsInOrder();
        return true;
    }();
    static_cast<void>(isMade);
    return *Current;
}

} // namespace

void WriteLine(std::string_view line) {
    State& state = GetState();
    std::unique_lock lock{state.Lock};
    if (state.IsEnding || state.OnItsWay.size() > MostOnItsWay) {
        WaitForAll(state, lock);
    }
    if (state.IsEnding) {
        std::string whole{line};
        whole += '\n';
        Emit(state.Out, whole);
        return;
    }
    state.OnItsWay += line;
    state.OnItsWay += '\n';
    ++state.Given;
    if (!state.HasThread) {
        StartWriting(state);
    }
    if (std::exchange(state.IsAsleep, false)) {
        state.LinesCame.notify_one();
    }
}

void Flush() {
    Flush(GetState());
}

Sink UseSink(Sink sink) {
    State& state = GetState();
    std::unique_lock lock{state.Lock};
    WaitForAll(state, lock);
    return std::exchange(state.Out, std::move(sink));
}

} // namespace Zemra::Zarar::Helpers::Logging::ConsoleOutput
