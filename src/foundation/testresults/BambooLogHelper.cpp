/*
 * Keeps the log of an automated run in the directory above the current one. Initialization removes
 * the old file, each finished test appends one line, and a copy can be kept under another name.
 */
#include "foundation/testresults/BambooLogHelper.h"

#include "kit/Kit.h"
#include "kit/io/File.h"
#include "kit/time/DateTime.h"

namespace Zemra::Zarar::Shared::BambooLogHelper {
namespace {

std::string GetFileName(std::string_view suffix) {
    return "../AutomatedTest" + std::string(suffix);
}

} // namespace

void InitializeBambooLog() {
    File::Delete(GetFileName(".log"));
}

void LogTestFinished(std::string_view simulationName, std::string_view result, double time) {
    File::Append(GetFileName(".log"),
                 Format("Finished running test for {0}: {1}, took {2} seconds\n", simulationName, result, time));
}

void CreateLogCopy() {
    // Taken once, before the loop, so that the copies of the log and of the XML results share one
    // stamp and can be matched. A file that does not exist is passed over.
    const std::string stamp = DateTime::Now().ToString("_yyyyMMdd_HHmmss_fffffff");
    for (const char* extension : {".log", ".xml"}) {
        if (File::Exists(GetFileName(extension))) {
            File::Copy(GetFileName(extension), GetFileName(stamp + extension));
        }
    }
}

} // namespace Zemra::Zarar::Shared::BambooLogHelper
