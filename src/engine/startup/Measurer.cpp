/*
 * Times named stretches of work in process-wide tables. Start puts a stopwatch under a name,
 * Checkpoint splits its time into labelled spans, and Stop removes it and books the whole
 * duration. Totals and counts outlive the stopwatches, so repeated runs of a name add up until
 * DisplayStats prints them.
 */
#include "engine/startup/Measurer.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/collections/OrderedMap.h"
#include "kit/time/DateTime.h"
#include "kit/time/Stopwatch.h"

namespace Zemra::Zarar::Measurer {
namespace {

using namespace Helpers::Logging;

struct Measurements {
    std::unordered_map<std::string, Stopwatch> Stopwatches;
    std::unordered_map<std::string, std::int64_t> ElapsedAtLastStop;
    OrderedMap<std::string, std::int64_t> TotalDurations;
    std::unordered_map<std::string, std::int64_t> Counters;
};

Measurements& State() {
    return Global<Measurements>();
}

Stopwatch& Running(const std::string& name) {
    const auto found = State().Stopwatches.find(name);
    if (found == State().Stopwatches.end()) {
        throw Exception("Didn't start with name: " + name);
    }
    return found->second;
}

} // namespace

void Start(const std::string& name) {
    if (State().Stopwatches.contains(name)) {
        throw Exception("Already started with name: " + name);
    }
    State().Stopwatches.emplace(name, Stopwatch::StartNew());
    Print(name + " started");
    AddCount(name);
}

void Checkpoint(const std::string& name, const std::string& label) {
    const std::int64_t elapsed = Running(name).GetElapsedMilliseconds();
    // A name without a checkpoint yet gets 0 here, so its first span counts from the start.
    // Checkpoints at 120 and 300 ms book spans of 120 and 180; a Stop at 350 books 350 under the
    // bare name.
    std::int64_t& last = State().ElapsedAtLastStop[name];
    const std::int64_t span = elapsed - last;
    last = elapsed;
    Print(Format("{0} checkpoint, {1}, {2}", name, label, span));
    const std::string key = name + ": " + label;
    AddTotalDuration(key, span);
    AddCount(key);
}

void Stop(const std::string& name) {
    Stopwatch& stopwatch = Running(name);
    const std::int64_t elapsed = stopwatch.GetElapsedMilliseconds();
    stopwatch.Stop();
    Print(Format("{0} ended, duration: {1}", name, elapsed));
    State().Stopwatches.erase(name);
    // Left behind, the old mark would spoil the next run: 300 kept from this one and a first
    // checkpoint at 50 would give a span of -250.
    State().ElapsedAtLastStop.erase(name);
    AddTotalDuration(name, elapsed);
}

void DisplayStats() {
    // Goes by totals, so a name that has been counted but not yet stopped is left out, and a total
    // without a count shows 0.
    for (const auto& [key, total] : State().TotalDurations) {
        const auto count = State().Counters.find(key);
        Print(Format("{0}, count: {1}, total duration: {2}", key, count == State().Counters.end() ? 0 : count->second,
                     total));
    }
}

void Print(std::string_view text) {
    DebugHelper::Log(LogCategory::General, DateTime::Now().GetTimeOfDay().ToString() + ": " + std::string(text));
}

void AddCount(const std::string& name) {
    ++State().Counters[name];
}

void AddTotalDuration(const std::string& name, std::int64_t elapsed) {
    State().TotalDurations[name] += elapsed;
}

} // namespace Zemra::Zarar::Measurer
