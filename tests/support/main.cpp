#include "support/LogRule.h"
#include "support/TestSelection.h"
#include "support/Testing.h"

#if QUINTOR_TEST_LOG_REACH >= 1
#include "platform/system/Debug.h"
#endif
#if QUINTOR_TEST_LOG_REACH >= 2
#include "foundation/logging/ConsoleOutput.h"
#include "foundation/logging/DebugHelper.h"
#endif

#include "kit/PinnedLibraries.h"

#include <iostream>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
/// The software GL driver and the HTTP library are built without the race check, so it cannot follow how they
/// hand work between their own threads. The C library keeps its time zone under a lock of its own, which the check
/// cannot see either; the archive library reads the times of entries through it on whichever thread opens an archive.
/// The window library keeps the pixel formats of its pictures in one list under a spin lock of its own, so a format
/// that one thread's picture made may be freed with another's when pictures are decoded on several threads at once.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:swrast_dri.so\ncalled_from_lib:libgallium\nrace:libcpp-httplib.so\nrace:tzset_internal\n"
           "race:libSDL2-2.0.so.0\n";
}

/// The tests of a program killed or ended while it saves fork it, and the child writes its saves on a thread of its
/// own, as the program does. The child starts from the one thread that forked, whose locks the fork handlers hand
/// over whole, so the check goes on in the child rather than ending it.
extern "C" const char* __tsan_default_options() {
    return "die_after_fork=0";
}
#endif
#endif

namespace {

using Testing::LogWeight;

// Each test program links the layers that its folder tests, and hears the logs that those layers have: none in the
// kit, the platform's from the platform up, and the engine's from the foundation up.
#if QUINTOR_TEST_LOG_REACH >= 1
/// The engine's records reach the platform's log too, as "Category : message"; the rule has weighed them already.
thread_local std::string forwardedRecord;

LogWeight WeightOf(Kelvo::LogType type) {
    switch (type) {
    case Kelvo::LogType::Log:
        return LogWeight::Note;
    case Kelvo::LogType::Warning:
        return LogWeight::Warning;
    default:
        return LogWeight::Error;
    }
}

void WitnessPlatformLine(Kelvo::LogType type, std::string_view message, std::string_view details) {
    if (message == forwardedRecord) {
        forwardedRecord.clear();
        return;
    }
    const std::string text = details.empty() ? std::string(message) : Format("{0} ---> {1}", message, details);
    const bool isContent = type == Kelvo::LogType::Warning && message.starts_with("ContentOrArt : ");
    Testing::LogRule::Judge(isContent ? LogWeight::ContentWarning : WeightOf(type), text);
}
#endif

#if QUINTOR_TEST_LOG_REACH >= 2
using Zemra::Zarar::LogCategory;

Zemra::Zarar::Helpers::Logging::LoggingEvent::Subscription engineLog;

void WitnessEngineRecord(Kelvo::LogType type, LogCategory category, std::string_view message) {
    forwardedRecord = Format("{0} : {1}", category, message);
    const bool isContent = type == Kelvo::LogType::Warning && category == LogCategory::ContentOrArt;
    Testing::LogRule::Judge(isContent ? LogWeight::ContentWarning : WeightOf(type), message);
}
#endif

void WatchLogs() {
#if QUINTOR_TEST_LOG_REACH >= 1
    Kelvo::Debug::SetWitness(&WitnessPlatformLine);
#endif
#if QUINTOR_TEST_LOG_REACH >= 2
    // The engine's log is a global of its own, which each test makes anew.
    engineLog = Zemra::Zarar::DebugHelper::Logging().Subscribe(&WitnessEngineRecord);
#endif
}

/// The console's lines of the test before are all out before this one begins, and this one's before its verdict, so
/// that each test's output stands between its own lines and none falls into what a test captures.
void FlushConsole() {
#if QUINTOR_TEST_LOG_REACH >= 2
    Zemra::Zarar::Helpers::Logging::ConsoleOutput::Flush();
#endif
}

/// Starts each test in a clean process, and fails it when it leaves objects alive or logs what it did not expect.
class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        FlushConsole();
        Testing::BeginTest();
        WatchLogs();
        Testing::LogRule::Begin();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        if (const std::string survivors = Testing::EndTest(); !survivors.empty()) {
            ADD_FAILURE() << "A cycle of owners or a static keeps objects alive: " << survivors;
        }
        Testing::LogRule::End();
        FlushConsole();
    }
};

} // namespace

int main(int argc, char** argv) {
    Kit::PinLibrariesThatTheWindowLoads();
    testing::InitGoogleMock(&argc, argv);
    // A filter that finds nothing, or less than it names, would pass over the tests it was to run and end as a pass.
    if (const std::string missed = Testing::WhatTheFilterMisses(); !missed.empty()) {
        std::cerr << missed;
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation());
    return RUN_ALL_TESTS();
}
