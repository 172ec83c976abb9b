#pragma once

#include <string_view>

/// The plain text log of an automated run, "../AutomatedTest.log", for the build server.
namespace Zemra::Zarar::Shared::BambooLogHelper {

/// Deletes the log of the previous run.
void InitializeBambooLog();
void LogTestFinished(std::string_view simulationName, std::string_view result, double time);
/// Copies the log and the XML results beside it to names that carry the local time.
void CreateLogCopy();

} // namespace Zemra::Zarar::Shared::BambooLogHelper
