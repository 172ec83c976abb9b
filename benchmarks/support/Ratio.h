#pragma once

#include <benchmark/benchmark.h>

#include <functional>

/// Limits are ratios between two measurements of one run on one processor, so that they hold on any machine.
namespace Bench {

/// The processor seconds that one call of `work` takes on this thread: the best of several rounds.
double SecondsOf(const std::function<void()>& work);

/// For work that needs fresh input each time: `prepare` is not timed and returns the work that is.
double SecondsOfPrepared(const std::function<std::function<void()>()>& prepare);

/// The processor seconds of one call of `work` that finds none of its data in the processor's caches, as work
/// that the lab does once between frames finds it: the best of several rounds. Called back to back, work on a
/// few megabytes keeps them in a core's own cache and work on more does not, so a growth measured so would
/// measure the size of that cache.
double SecondsFromEmptyCaches(const std::function<void()>& work);

/// How many times the time grows when the size grows fourfold. Linear work stays within LinearLimit. The two sizes
/// are measured in turn, twice each, and the best of each counts, so that a slow stretch of the machine that falls
/// on one measurement alone does not make the figure.
double GrowthOf(int size, const std::function<double(int size)>& secondsAt);
inline constexpr double LinearLimit = 6;

/// The work of one size, ready to be timed a round at a time: `Time` gives the processor seconds of one call in a
/// new round. It owns what the work needs.
struct Rounds {
    std::function<double()> Time;
    int Count = 0;
};

/// The rounds of `SecondsOf`: each round calls `work` back to back for a stretch, which the first calls measure.
Rounds RoundsOf(std::function<void()> work);

/// The rounds of `SecondsFromEmptyCaches`: each round calls `work` once, after writing over the caches.
Rounds RoundsFromEmptyCaches(std::function<void()> work);

/// The rounds of `SecondsOfPrepared`: each round makes fresh input with `prepare`, untimed, and times one call.
Rounds RoundsOfPrepared(std::function<std::function<void()>()> prepare);

/// The best round of `large` over the best of `small`, two kinds of work ready at once in this process and their
/// rounds taken in turn, so that both meet the same stretches of the machine's speed: measured one after the other,
/// a stretch in which the processor runs slower for a second or two falls on one of them alone.
double RatioOfRoundsInTurns(const Rounds& small, const Rounds& large);

/// How many times the time grows when the size grows fourfold, with both sizes ready at once and their rounds taken
/// in turn, small and large, so that both meet the same stretches of the machine's speed: the best round of the
/// large size over the best of the small. Measured one after the other, each size can fall in a stretch of its own,
/// and a processor that reaches memory half as fast again for a few seconds moves the figure by half.
/// Each size is made ready, and its rounds run, in a process of its own on this thread's processor, while this one
/// waits: the process does what `GrowthOf` would do for that size alone, and an engine, whose registry and loop are
/// the process's, can be ready at both sizes.
double GrowthInTurns(int size, const std::function<Rounds(int size)>& prepare);

/// The best round of `large` over the best round of `small`, the two made ready at once, each in a process of its
/// own as in `GrowthInTurns`, and their rounds taken in turn: for two labs that are not one size and four times it.
double RatioInTurns(const std::function<Rounds()>& small, const std::function<Rounds()>& large);

/// How often `work` allocates on this thread.
double AllocationsOf(const std::function<void()>& work);

/// How many bytes of memory the process took at most while `work` ran, beyond what it held before: the peak of its
/// resident memory, with the heap's free room given back first, so that the work cannot hide in it.
double PeakBytesOf(const std::function<void()>& work);

/// The bytes that the process's objects hold now: those in use on the heap, and the weak links that lie apart from it
/// in blocks of their own.
double HeldBytes();

bool Register(const char* name, double limit, double (*measure)());

} // namespace Bench

/// Defines a measurement; its body returns the figure that must not exceed `limit`.
#define RATIO(name, limit)                                                                               \
    static double Measure##name();                                                                       \
    [[maybe_unused]] static const bool registered##name = Bench::Register(#name, limit, &Measure##name); \
    static double Measure##name()
