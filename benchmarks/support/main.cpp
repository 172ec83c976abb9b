#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/Ratio.h"
#include "support/Testing.h"

#include "kit/object/WeakLinkBytes.h"
#include "kit/text/Regex.h"

namespace {

struct Measurement {
    const char* Name;
    double Limit;
    double (*Measure)();
};

constexpr int WarmRounds = 5;
constexpr int ColdRounds = 15;
constexpr double ShortestRound = 0.02;
/// Whole measurements of the two sizes of a growth, taken in turn.
constexpr int GrowthTurns = 2;
/// At least this much is written to empty the caches, and at least twice what the last level of cache holds.
constexpr size_t LeastEvictedBytes = size_t{64} << 20;
constexpr size_t CacheLine = 64;

thread_local size_t allocationCount = 0;

std::vector<Measurement>& Measurements() {
    static std::vector<Measurement> measurements;
    return measurements;
}

double Now() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double Time(const std::function<void()>& work, size_t calls) {
    const double start = Now();
    for (size_t call = 0; call < calls; ++call) {
        work();
    }
    return Now() - start;
}

size_t LastLevelCacheBytes() {
    const long bytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

/// Writes to every line of a block larger than the caches, which pushes whatever they held out.
void EmptyCaches() {
    static std::vector<unsigned char> block(std::max(LeastEvictedBytes, 2 * LastLevelCacheBytes()));
    for (size_t index = 0; index < block.size(); index += CacheLine) {
        ++block[index];
    }
}

/// Keeps this thread on the processor that it runs on while it lives, and gives back the processors it had after.
/// The processors of a virtual machine do not all run the same work at the same speed, and which of them are slow
/// changes as the host's other guests come and go: a figure whose two measurements fell on processors of different
/// speeds would double or halve, though the work did not.
class OnOneProcessor {
public:
    OnOneProcessor() {
        const int processor = sched_getcpu();
        if (processor < 0 || sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        isPinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OnOneProcessor() {
        if (isPinned) {
            sched_setaffinity(0, sizeof(allowed), &allowed);
        }
    }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;

private:
    cpu_set_t allowed{};
    bool isPinned = false;
};

/// The shortest of the rounds.
double BestOf(const Bench::Rounds& rounds) {
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds.Count; ++round) {
        best = std::min(best, rounds.Time());
    }
    return best;
}

/// One side of a measurement, made ready in a child process that times a round whenever it is asked and answers
/// with its seconds. The child inherits this thread's processor, and runs only while this one waits for it.
class RoundsInAProcess {
public:
    explicit RoundsInAProcess(const std::function<Bench::Rounds()>& prepare) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            throw std::runtime_error("No pipe for a measurement.");
        }
        // A child that failed is then told by its closed pipe, and not by a signal that ends this process unheard.
        std::signal(SIGPIPE, SIG_IGN);
        std::fflush(nullptr);
        _child = fork();
        if (_child < 0) {
            throw std::runtime_error("No process for a measurement.");
        }
        if (_child == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            _exit(Serve(prepare, toChild[0], fromChild[1]));
        }
        close(toChild[0]);
        close(fromChild[1]);
        _requests = toChild[1];
        _answers = fromChild[0];
        Count = static_cast<int>(Answer());
    }
    ~RoundsInAProcess() {
        close(_requests);
        close(_answers);
        waitpid(_child, nullptr, 0);
    }
    RoundsInAProcess(const RoundsInAProcess&) = delete;
    RoundsInAProcess& operator=(const RoundsInAProcess&) = delete;

    double Time() {
        const char request = 1;
        if (write(_requests, &request, 1) != 1) {
            throw std::runtime_error("The process of a measurement is gone.");
        }
        return Answer();
    }

    int Count = 0;

private:
    /// The child's part: the count of rounds, then the seconds of a round for each request, until the requests end.
    static int Serve(const std::function<Bench::Rounds()>& prepare, int requests, int answers) {
        try {
            Testing::BeginTest();
            {
                const Bench::Rounds rounds = prepare();
                double answer = rounds.Count;
                for (char request = 0;
                     write(answers, &answer, sizeof answer) == sizeof answer && read(requests, &request, 1) == 1;) {
                    answer = rounds.Time();
                }
            }
            Testing::EndTest();
            return 0;
        } catch (const std::exception& exception) {
            std::fprintf(stderr, "%s\n", exception.what());
            return 1;
        }
    }

    double Answer() const {
        double answer = 0;
        if (read(_answers, &answer, sizeof answer) != sizeof answer) {
            throw std::runtime_error("The process of a measurement ended before it answered.");
        }
        return answer;
    }

    pid_t _child = -1;
    int _requests = -1;
    int _answers = -1;
};

} // namespace

void* operator new(size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

double Bench::SecondsOf(const std::function<void()>& work) {
    return BestOf(RoundsOf(work));
}

double Bench::SecondsOfPrepared(const std::function<std::function<void()>()>& prepare) {
    return BestOf({[&] { return Time(prepare(), 1); }, WarmRounds});
}

double Bench::SecondsFromEmptyCaches(const std::function<void()>& work) {
    return BestOf(RoundsFromEmptyCaches(work));
}

double Bench::GrowthOf(int size, const std::function<double(int size)>& secondsAt) {
    double small = std::numeric_limits<double>::infinity();
    double large = std::numeric_limits<double>::infinity();
    for (int turn = 0; turn < GrowthTurns; ++turn) {
        small = std::min(small, secondsAt(size));
        large = std::min(large, secondsAt(size * 4));
    }
    return large / small;
}

Bench::Rounds Bench::RoundsOf(std::function<void()> work) {
    size_t calls = 1;
    while (Time(work, calls) < ShortestRound) {
        calls *= 2;
    }
    return {[work = std::move(work), calls] { return Time(work, calls) / static_cast<double>(calls); }, WarmRounds};
}

Bench::Rounds Bench::RoundsFromEmptyCaches(std::function<void()> work) {
    // A single call is short, and a round that a busy machine slows is more likely than in a long one.
    return {[work = std::move(work)] {
                EmptyCaches();
                return Time(work, 1);
            },
            ColdRounds};
}

Bench::Rounds Bench::RoundsOfPrepared(std::function<std::function<void()>()> prepare) {
    return {[prepare = std::move(prepare)] { return Time(prepare(), 1); }, WarmRounds};
}

double Bench::RatioOfRoundsInTurns(const Rounds& small, const Rounds& large) {
    double smallBest = std::numeric_limits<double>::infinity();
    double largeBest = std::numeric_limits<double>::infinity();
    for (int round = 0; round < std::max(small.Count, large.Count); ++round) {
        smallBest = std::min(smallBest, small.Time());
        largeBest = std::min(largeBest, large.Time());
    }
    return largeBest / smallBest;
}

double Bench::GrowthInTurns(int size, const std::function<Rounds(int size)>& prepare) {
    return RatioInTurns([&] { return prepare(size); }, [&] { return prepare(size * 4); });
}

double Bench::RatioInTurns(const std::function<Rounds()>& smallPrepare, const std::function<Rounds()>& largePrepare) {
    RoundsInAProcess small(smallPrepare);
    RoundsInAProcess large(largePrepare);
    return RatioOfRoundsInTurns({[&] { return small.Time(); }, small.Count},
                                {[&] { return large.Time(); }, large.Count});
}

double Bench::AllocationsOf(const std::function<void()>& work) {
    const size_t before = allocationCount;
    work();
    return static_cast<double>(allocationCount - before);
}

namespace {

/// A figure of /proc/self/status in bytes, such as "VmRSS".
double StatusBytes(std::string_view name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        throw std::runtime_error("The process's status cannot be read.");
    }
    char line[256];
    double kilobytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        const std::string_view text(line);
        if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == ':') {
            kilobytes = std::strtod(line + name.size() + 1, nullptr);
        }
    }
    std::fclose(status);
    if (kilobytes < 0) {
        throw std::runtime_error("The process's status tells no " + std::string(name) + ".");
    }
    return kilobytes * 1024;
}

} // namespace

double Bench::PeakBytesOf(const std::function<void()>& work) {
    malloc_trim(0);
    const double before = StatusBytes("VmRSS");
    // Writing 5 starts the peak of the resident memory afresh from what is resident now.
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear || std::fputs("5", clear) < 0 || std::fclose(clear) != 0) {
        throw std::runtime_error("The peak of the process's memory cannot be started afresh.");
    }
    work();
    return StatusBytes("VmHWM") - before;
}

double Bench::HeldBytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd + Kit::GetWeakLinkBytes());
}

bool Bench::Register(const char* name, double limit, double (*measure)()) {
    Measurements().push_back({name, limit, measure});
    return true;
}

/// Runs the measurements whose names the regular expression of the first argument finds (all without one), prints a
/// row for each and fails when one misses its limit. It ends with 3 when the expression finds none of this program's,
/// which the runner of a folder's programs tells from a pass: a run that measured nothing has shown nothing.
int main(int argc, char** argv) {
    constexpr int NothingMatched = 3;
    const std::optional<Kit::Regex> pattern = argc > 1 ? Kit::Regex::TryCreate(argv[1]) : std::nullopt;
    if (argc > 1 && !pattern) {
        std::fprintf(stderr, "\"%s\" is not a regular expression.\n", argv[1]);
        return 2;
    }
    int status = 0;
    bool isAnyMeasured = false;
    for (const Measurement& measurement : Measurements()) {
        if (pattern && !pattern->IsMatch(measurement.Name)) {
            continue;
        }
        isAnyMeasured = true;
        Testing::BeginTest();
        const double ratio = [&] {
            const OnOneProcessor pinned;
            return measurement.Measure();
        }();
        Testing::EndTest();
        const bool isMet = ratio <= measurement.Limit;
        std::printf("%-56s %10.3f %10.3f%s\n", measurement.Name, ratio, measurement.Limit, isMet ? "" : "  MISSED");
        status |= isMet ? 0 : 1;
    }
    return isAnyMeasured ? status : NothingMatched;
}
