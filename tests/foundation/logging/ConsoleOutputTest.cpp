#include "foundation/logging/ConsoleOutput.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "support/Testing.h"

using namespace Zemra::Zarar::Helpers::Logging;

namespace {

/// The line that a writer gives as its `number`th: its name, its number and a length of its own, up to far more than a
/// pipe holds, so that a line that is cut or mixed with another cannot pass for a whole one.
std::string LineOf(int writer, int number) {
    const std::size_t length = std::size_t(number * 7919 % 97) * (number % 13 == 0 ? 1500 : 3);
    return Format("w{0}#{1}:", writer, number) + std::string(length, static_cast<char>('a' + (writer + number) % 26));
}

/// Whether the output holds every line of each writer once, whole and in its order, as `given` counts them.
testing::AssertionResult HoldsInOrder(const std::string& output, const std::vector<int>& given) {
    std::vector<int> next(given.size(), 0);
    std::size_t from = 0;
    while (from < output.size()) {
        const std::size_t end = output.find('\n', from);
        if (end == std::string::npos) {
            return testing::AssertionFailure() << "a line without its end at byte " << from;
        }
        const std::string line = output.substr(from, end - from);
        from = end + 1;
        const std::size_t hash = line.find('#');
        const int writer = line.starts_with('w') && hash != std::string::npos ? std::stoi(line.substr(1, hash)) : -1;
        if (writer < 0 || writer >= static_cast<int>(given.size()) || next[writer] >= given[writer] ||
            line != LineOf(writer, next[writer])) {
            return testing::AssertionFailure() << "a line out of its place: " << line.substr(0, 40);
        }
        ++next[writer];
    }
    if (next != given) {
        return testing::AssertionFailure()
               << "lines missing: " << testing::PrintToString(next) << " of " << testing::PrintToString(given);
    }
    return testing::AssertionSuccess();
}

/// An output that takes its time over each write, and keeps what it was given.
struct SlowOutput {
    std::mutex Lock;
    std::string Bytes;
    std::mt19937 Pace;

    ConsoleOutput::Sink Sink() {
        return [this](std::string_view bytes) {
            std::unique_lock lock{Lock};
            const auto pause = std::chrono::microseconds(Pace() % 400);
            lock.unlock();
            std::this_thread::sleep_for(pause);
            lock.lock();
            Bytes += bytes;
        };
    }

    std::string Read() {
        const std::scoped_lock lock{Lock};
        return Bytes;
    }
};

/// Threads that log at once, each flushing now and then, against an output that keeps each write waiting: every
/// line comes out once, whole and in its thread's order, and what a thread handed over before its flush is out once
/// the flush returns. For several seeds, each with its own counts of threads and lines and its own moments.
TEST(ConsoleOutput, LinesOfAnyThreadsComeOutWholeInTheirOrderAndAreOutOnceFlushed) {
    for (const unsigned seed : {3u, 17u, 101u, 7919u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SlowOutput output{.Pace = std::mt19937{seed}};
        const ConsoleOutput::Sink before = ConsoleOutput::UseSink(output.Sink());
        std::mt19937 random{seed};
        const int writers = 1 + static_cast<int>(random() % 4);
        std::vector<int> given(static_cast<std::size_t>(writers), 0);
        std::vector<std::thread> threads;
        std::mutex failuresLock;
        std::vector<std::string> failures;
        for (int writer = 0; writer < writers; ++writer) {
            threads.emplace_back([&, writer, own = random()] {
                std::mt19937 moments{own};
                const int lines = static_cast<int>(moments() % 400);
                for (int number = 0; number < lines; ++number) {
                    ConsoleOutput::WriteLine(LineOf(writer, number));
                    if (moments() % 40 == 0) {
                        ConsoleOutput::Flush();
                        if (output.Read().find(LineOf(writer, number) + '\n') == std::string::npos) {
                            const std::scoped_lock lock{failuresLock};
                            failures.push_back(Format("w{0}#{1} was not out when its flush returned", writer, number));
                        }
                    }
                    if (moments() % 16 == 0) {
                        std::this_thread::sleep_for(std::chrono::microseconds(moments() % 7000));
                    }
                }
                given[static_cast<std::size_t>(writer)] = lines;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        ConsoleOutput::UseSink(before);
        EXPECT_THAT(failures, testing::IsEmpty());
        EXPECT_TRUE(HoldsInOrder(output.Read(), given));
    }
}

/// How a program that logs may end.
enum class Ending {
    Exit,
    ExitElsewhere,
    QuickExit,
    Abort,
    Fault,
    SentFault,
    Uncaught,
    Terminated,
    Interrupted,
    HungUp
};

[[noreturn]] void End(Ending ending) {
    switch (ending) {
    case Ending::Exit:
        std::exit(0);
    case Ending::ExitElsewhere:
        std::thread([] { std::exit(0); }).join();
        break;
    case Ending::QuickExit:
        std::quick_exit(0);
    case Ending::Abort:
        std::abort();
    case Ending::Fault:
        *static_cast<volatile int*>(nullptr) = 1;
        break;
    case Ending::SentFault:
        std::raise(SIGSEGV);
        break;
    case Ending::Uncaught:
        std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
        break;
    case Ending::Terminated:
        std::raise(SIGTERM);
        break;
    case Ending::Interrupted:
        kill(getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        break;
    case Ending::HungUp:
        kill(getpid(), SIGHUP);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        break;
    }
    _exit(99);
}

/// Runs `program` in a child whose standard output is a pipe, and gives back all that the child wrote to it.
std::string OutputOf(const std::function<void()>& program, int& status) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        program();
        _exit(98);
    }
    close(ends[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(ends[0]);
    waitpid(child, &status, 0);
    return output;
}

/// A program that ends while its last lines are on their way, by its end from any thread or its quick end, an abort, a
/// fault of its own or one sent, an exception that nobody catches, or a signal that asks it to stop and that it leaves
/// as it is, leaves every line that it logged: none is lost with the writing thread, and the signal still ends it.
TEST(ConsoleOutput, AProgramThatEndsOrCrashesLeavesEveryLineItLogged) {
    const std::pair<Ending, const char*> endings[] = {{Ending::Exit, "exit"},
                                                      {Ending::ExitElsewhere, "exit from another thread"},
                                                      {Ending::QuickExit, "quick exit"},
                                                      {Ending::Abort, "abort"},
                                                      {Ending::Fault, "fault"},
                                                      {Ending::SentFault, "fault sent"},
                                                      {Ending::Uncaught, "uncaught exception"},
                                                      {Ending::Terminated, "SIGTERM"},
                                                      {Ending::Interrupted, "SIGINT"},
                                                      {Ending::HungUp, "SIGHUP"}};
    std::mt19937 random{41};
    for (const auto& [ending, name] : endings) {
        // A process started to ignore a request to stop, as a job in the background is, does not end by it.
        struct sigaction current = {};
        const int asked = ending == Ending::Interrupted  ? SIGINT
                          : ending == Ending::HungUp     ? SIGHUP
                          : ending == Ending::Terminated ? SIGTERM
                                                         : 0;
        if (asked != 0 && sigaction(asked, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        for (const int lines : {1, 2, 40, 700}) {
            SCOPED_TRACE(testing::Message() << name << " after " << lines << " lines");
            const unsigned pause = random() % 3000;
            int status = 0;
            const std::string output = OutputOf(
                [&, ending = ending] {
                    for (int number = 0; number < lines; ++number) {
                        ConsoleOutput::WriteLine(LineOf(0, number));
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(pause));
                    End(ending);
                },
                status);
            EXPECT_TRUE(HoldsInOrder(output, {lines}));
            const bool isExit =
                ending == Ending::Exit || ending == Ending::ExitElsewhere || ending == Ending::QuickExit;
            EXPECT_TRUE(isExit ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                               : !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << status;
        }
    }
}

/// A program that forks while its lines are on their way writes them once, and before the fork: the child writes only
/// its own lines, which a pipe would take in parts around one of its parent's. Each case is played a few times, as the
/// moment of the fork falls anywhere in the parent's writes.
TEST(ConsoleOutput, TheChildOfAForkWritesOnlyItsOwnLines) {
    for (const int before : {1, 1, 1, 30, 30, 30, 500, 500, 500}) {
        SCOPED_TRACE(testing::Message() << before << " lines before the fork");
        int status = 0;
        const std::string output = OutputOf(
            [before] {
                for (int number = 0; number < before; ++number) {
                    ConsoleOutput::WriteLine(LineOf(0, number));
                }
                const pid_t child = fork();
                if (child == 0) {
                    for (int number = 0; number < 50; ++number) {
                        ConsoleOutput::WriteLine(LineOf(1, number));
                    }
                    std::exit(0);
                }
                int childStatus = 0;
                waitpid(child, &childStatus, 0);
                for (int number = before; number < before + 20; ++number) {
                    ConsoleOutput::WriteLine(LineOf(0, number));
                }
                std::exit(WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : 97);
            },
            status);
        EXPECT_TRUE(HoldsInOrder(output, {before + 20, 50}));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

/// How a program may write to its standard streams besides its log.
enum class Stream { Out, Error, Clog };

std::ostream& StreamOf(Stream stream) {
    return stream == Stream::Out ? std::cout : stream == Stream::Error ? std::cerr : std::clog;
}

/// What a program writes on its standard output and error by their streams, a message, a verdict or an error, comes
/// after every line that it logged before, as it did when each line was written where it was given, and before every
/// line that it logs after: for each stream, with the write flushed or left to the end, from the thread that logged or
/// from another, with few or many lines on their way.
TEST(ConsoleOutput, WhatTheProgramWritesOnItsStreamsStandsAmongItsLinesInTheOrderGiven) {
    for (const Stream stream : {Stream::Out, Stream::Error, Stream::Clog}) {
        for (const bool flushed : {true, false}) {
            for (const bool elsewhere : {false, true}) {
                for (const int lines : {1, 300}) {
                    SCOPED_TRACE(testing::Message()
                                 << "stream " << static_cast<int>(stream) << (flushed ? ", flushed" : "")
                                 << (elsewhere ? ", from another thread" : "") << ", " << lines << " lines");
                    int status = 0;
                    const std::string output = OutputOf(
                        [&] {
                            dup2(STDOUT_FILENO, STDERR_FILENO);
                            for (int number = 0; number < lines; ++number) {
                                ConsoleOutput::WriteLine(LineOf(0, number));
                            }
                            const auto write = [&] {
                                StreamOf(stream) << LineOf(1, 0) << '\n';
                                if (flushed) {
                                    StreamOf(stream) << std::flush;
                                }
                            };
                            if (elsewhere) {
                                std::thread(write).join();
                            } else {
                                write();
                            }
                            if (flushed) {
                                ConsoleOutput::WriteLine(LineOf(2, 0));
                            }
                            std::exit(0);
                        },
                        status);
                    std::string expected;
                    for (int number = 0; number < lines; ++number) {
                        expected += LineOf(0, number) + '\n';
                    }
                    expected += LineOf(1, 0) + '\n';
                    if (flushed) {
                        expected += LineOf(2, 0) + '\n';
                    }
                    EXPECT_EQ(output.substr(0, 200), expected.substr(0, 200));
                    EXPECT_TRUE(output == expected) << output.size() << " bytes against " << expected.size();
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                }
            }
        }
    }
}

} // namespace

namespace {

/// Set in the process of its own that the next test runs: how many lines it logs before it asks itself to stop.
constexpr const char* TakesItsStop = "QUINTOR_CONSOLE_TAKES_ITS_STOP";
std::atomic<bool> StopAsked = false;

void TakeTheStop(int) {
    StopAsked = true;
}

/// In that process, the handler is set as it starts, before anything logs, as a window library sets its own.
const bool IsStopTaken = std::getenv(TakesItsStop) && std::signal(SIGTERM, TakeTheStop) != SIG_ERR;

} // namespace

/// A request to stop that a handler set before the log's first line takes without ending the process, as the program
/// takes its own from its first step, is left to that handler, and the program ends as it ends then, with every line
/// out, however many were on their way as the request came: a handler of the log's in front of it gave up the lines
/// that waited for held output, and the call that the request came amid.
TEST(ConsoleOutput, AProgramThatTakesARequestToStopItselfEndsWithEveryLineOut) {
    if (const char* lines = std::getenv(TakesItsStop)) {
        // A process of its own, whose handler came before the log's first line.
        ASSERT_TRUE(IsStopTaken);
        alarm(20);
        for (int number = 0; number < std::atoi(lines); ++number) {
            ConsoleOutput::WriteLine(LineOf(0, number));
        }
        struct sigaction taken = {};
        sigaction(SIGTERM, nullptr, &taken);
        if (taken.sa_handler != TakeTheStop) {
            // The log put a handler of its own in front of the program's.
            _exit(97);
        }
        std::raise(SIGTERM);
        while (!StopAsked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::exit(0);
    }
    for (const int lines : {1, 2, 40, 700}) {
        SCOPED_TRACE(testing::Message() << lines << " lines");
        int status = 0;
        const std::string output = OutputOf(
            [&] {
                const std::string count = std::to_string(lines);
                setenv(TakesItsStop, count.c_str(), 1);
                execl("/proc/self/exe", "test",
                      "--gtest_filter=ConsoleOutput.AProgramThatTakesARequestToStopItselfEndsWithEveryLineOut",
                      static_cast<char*>(nullptr));
            },
            status);
        ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself: " << status;
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // The test's own lines stand around the program's.
        std::string logged;
        for (std::size_t from = 0, end = 0; from < output.size(); from = end + 1) {
            end = std::min(output.find('\n', from), output.size());
            if (output.compare(from, 3, "w0#") == 0) {
                logged += output.substr(from, end - from) + "\n";
            }
        }
        EXPECT_TRUE(HoldsInOrder(logged, {lines}));
    }
}
