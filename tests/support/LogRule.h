#pragma once

#include <string_view>

namespace Testing {

/// What a log record weighs with the rule.
enum class LogWeight { Note, Warning, ContentWarning, Error };

/// Holds each test to what it logs: an error, an exception or a warning about the content fails the running test
/// unless the test declared it first with `ExpectLogged`. A fixture that logs one is broken, and its test would pass
/// as well if the behaviour it names broke. The test programs turn the rule on around every test and hand it every
/// record of the platform's log and of the engine's; benchmarks and fuzzers leave it off.
namespace LogRule {

void Begin();
/// Fails the test for each declared message that never came, and stops judging.
void End();
bool IsOn();

/// Judges one record, on the thread that logged it. In the child of a death or exit test, where a failure would
/// never reach the test, a record that breaks the rule is printed and ends the child with status 0, which no death
/// passes for.
void Judge(LogWeight weight, std::string_view message);

/// Judges what another program printed, line by line, as the platform's log writes it to the console: "Error: ..."
/// (exceptions too), "Warning: ContentOrArt : ..." and the engine's own console lines ("LOG : CATEGORY : Error ...").
void JudgeOutput(std::string_view output);

} // namespace LogRule

} // namespace Testing
