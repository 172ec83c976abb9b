#pragma once

#include <functional>
#include <string_view>

/// The standard output of the console log, written by a thread of its own: the thread that logs a line only hands it
/// over, where a write of its own would wait on the terminal, pipe or file for each line. Lines come out whole and in
/// the order they were given, within a few milliseconds; whatever is still on its way is written before the process
/// ends, and when a fault or an abort brings it down. The child of a fork writes only its own lines.
namespace Zemra::Zarar::Helpers::Logging::ConsoleOutput {

/// Hands over a line, to which a line feed is added. Any thread may call it.
void WriteLine(std::string_view line);

/// Waits until every line handed over is written.
void Flush();

/// Where the bytes go: to the standard output, or, in tests, to a stand-in, which is called on the writing thread and
/// may take its time. The old one is given back; none is the standard output.
using Sink = std::function<void(std::string_view bytes)>;
Sink UseSink(Sink sink);

} // namespace Zemra::Zarar::Helpers::Logging::ConsoleOutput
