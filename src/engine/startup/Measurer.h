#pragma once

#include "kit/Kit.h"

/// Named stopwatches with checkpoints, for finding out by hand where time goes. Totals and counts add up over
/// the run and are written to the log with `DisplayStats`. Main thread only.
namespace Zemra::Zarar::Measurer {

/// Throws when a stopwatch of that name runs already.
void Start(const std::string& name);
/// The time since the last checkpoint of the name, or since its start. Throws when it does not run.
void Checkpoint(const std::string& name, const std::string& label);
/// Throws when it does not run.
void Stop(const std::string& name);
/// Each total, with its count, in the order in which it was first made.
void DisplayStats();
/// A line of the log that begins with the time of day.
void Print(std::string_view text);

void AddCount(const std::string& name);
void AddTotalDuration(const std::string& name, std::int64_t elapsed);

} // namespace Zemra::Zarar::Measurer
