/*
 * Tests the rule that a logged error, or a warning about the content, fails the running test
 * unless it was declared. Offending records are logged inside FailuresOf, which catches the
 * resulting failures as texts, so a test can state which ones it expects without failing itself.
 * ExpectLogged adds a declaration, and VerifyLogged reports those that were never met and ends
 * them all. The same rule is then followed into worker threads, the children of exit tests and the
 * printed output of other programs.
 */
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "support/Command.h"

#include <gtest/gtest-spi.h>
#include <csignal>
#include <thread>

namespace Zemra::Zarar {
namespace {

using testing::AllOf, testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;

/// The texts of the failures that `action` reports, which then do not fail the running test.
std::vector<std::string> FailuresOf(const std::function<void()>& action) {
    // Declared outside the block because the reporter writes into it until the block ends.
    testing::TestPartResultArray results;
    {
        // Interception has to cover all threads, as one case below logs from a worker. The
        // reporter's destructor puts the former one back, so failures after the block count for
        // the running test again.
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        action();
    }
    std::vector<std::string> texts;
    for (int index = 0; index < results.size(); ++index) {
        // The message pointer belongs to the results, which end with this function, so each text
        // is copied into a string.
        texts.emplace_back(results.GetTestPartResult(index).message());
    }
    return texts;
}

/// With the platform, the engine's records reach the platform's log too, and still fail the test once.
class LogRuleTest : public testing::TestWithParam<bool> {
protected:
    // Set for false as well as true, since the switch is static and would otherwise keep the value
    // that an earlier test left.
    LogRuleTest() { Helpers::KelvoHelper::SetIsKelvoAvailable(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThePlatform, LogRuleTest, testing::Bool());

TEST_P(LogRuleTest, AnErrorOrAWarningAboutTheContentFailsTheTestWithItsText) {
    // Each case must have reported by the time its function returns. That is why the worker thread
    // is joined inside its case: a failure after that would miss the reporter.
    const struct {
        const char* What;
        std::function<void()> Log;
        const char* Failure;
    } cases[] = {
        {"an engine error", [] { DebugHelper::LogError(LogCategory::ContentOrArt, "No collider on 'Pad'."); },
         "logged an error that it did not declare with ExpectLogged: No collider on 'Pad'."},
        {"an engine error with its cause",
         [] {
             DebugHelper::LogError(LogCategory::Platform, "The start failed.",
                                   std::make_exception_ptr(InvalidOperationException("No lab.")));
         },
         "The start failed."},
        {"a warning about the content", [] { DebugHelper::LogWarning(LogCategory::ContentOrArt, "No grip."); },
         "logged a warning about the content that it did not declare with ExpectLogged: No grip."},
        {"a platform error", [] { Kelvo::Debug::LogError("Skybox is not set!"); }, "Skybox is not set!"},
        {"a platform exception", [] { Kelvo::Debug::Guard([] { throw InvalidOperationException("A step threw."); }); },
         "A step threw."},
        {"an error on another thread",
         [] { std::thread([] { DebugHelper::LogError(LogCategory::General, "Worker failed."); }).join(); },
         "Worker failed."},
    };
    for (const auto& [what, log, failure] : cases) {
        // One matcher in ElementsAre also demands exactly one failure, so a record counted both by
        // the engine's log and by the platform's would show here.
        EXPECT_THAT(FailuresOf(log), ElementsAre(HasSubstr(failure))) << what;
    }
}

TEST_P(LogRuleTest, OtherWarningsAndNotesPass) {
    EXPECT_THAT(FailuresOf([] {
                    // The content category alone does not fail a test; a plain note in it passes,
                    // and only its warnings and errors count.
                    DebugHelper::Log(LogCategory::ContentOrArt, "Loaded 'Pad'.");
                    DebugHelper::LogWarning(LogCategory::Platform, "The frame took long.");
                    // A silent error passes although it is an error, and no declaration is needed
                    // for it.
                    DebugHelper::LogSilentError(LogCategory::Platform, "The sound device is busy.");
                    // A warning logged straight to the platform carries no category, so it passes
                    // even when its text speaks of content.
                    Kelvo::Debug::LogWarning("A clip cannot animate 'Pad'.");
                }),
                IsEmpty());
}

TEST(LogRule, ADeclaredMessagePassesAndOneThatNeverComesFails) {
    EXPECT_THAT(FailuresOf([] {
                    // A plain text needs to match only a part of the message, and one declaration
                    // covers any number of records: both collider errors below contain this word.
                    Testing::ExpectLogged("collider");
                    Testing::ExpectLogged(testing::ContainsRegex("grip on '[A-Z][a-z]+'"));
                    DebugHelper::LogError(LogCategory::ContentOrArt, "No collider on 'Pad'.");
                    DebugHelper::LogError(LogCategory::ContentOrArt, "Another collider is missing.");
                    DebugHelper::LogWarning(LogCategory::ContentOrArt, "No grip on 'Flask'.");
                    Testing::VerifyLogged();
                }),
                IsEmpty());

    // The failures come in the order of the steps: the undeclared grip at once, the unmet
    // declaration at the verification, and the collider error after it.
    EXPECT_THAT(
        FailuresOf([] {
            Testing::ExpectLogged("No collider on 'Pad'.");
            DebugHelper::LogError(LogCategory::ContentOrArt, "No grip on 'Flask'.");
            Testing::VerifyLogged();
            // A declaration ends with the verification.
            DebugHelper::LogError(LogCategory::ContentOrArt, "No collider on 'Pad'.");
        }),
        ElementsAre(HasSubstr("No grip on 'Flask'."),
                    AllOf(HasSubstr("declared a message that it never logged"), HasSubstr("No collider on 'Pad'.")),
                    HasSubstr("logged an error that it did not declare")));
}

TEST(LogRule, AChildOfAnExitTestIsHeldToTheRule) {
    // SIGKILL cannot be handled, so the child gets no chance to report anything as it ends; its
    // record has to count from the moment it is logged.
    const auto logThenDie = [] {
        DebugHelper::LogError(LogCategory::ContentOrArt, "No collider on 'Pad'.");
        std::raise(SIGKILL);
    };
    // The exit itself is as expected and adds no failure, so the single text comes from the logged
    // error alone.
    EXPECT_THAT(
        FailuresOf([&] { EXPECT_EXIT(logThenDie(), testing::KilledBySignal(SIGKILL), ""); }),
        ElementsAre(AllOf(HasSubstr("logged an error that it did not declare"), HasSubstr("No collider on 'Pad'."))));

    // Declared before the child starts, so the child knows the declaration and its error passes
    // there. In this process the declaration stays unmet, which the verification then reports.
    Testing::ExpectLogged("No collider on 'Pad'.");
    EXPECT_EXIT(logThenDie(), testing::KilledBySignal(SIGKILL), "");
    // The child's record does not come to this process.
    EXPECT_THAT(FailuresOf(Testing::VerifyLogged), ElementsAre(HasSubstr("declared a message that it never logged")));
}

/// A program run from a test prints its log as the platform's console writes it.
TEST(LogRule, WhatAProgramRunFromATestLogsIsHeldToTheRule) {
    // The doubled backslash reaches printf as \n, and printf turns it into a line break. The text
    // serves as printf's format, so a percent sign in it would not be printed as it stands.
    const auto run = [](const char* output) { return FailuresOf([&] { Testing::RunCommand({"printf", output}); }); };
    // None of these lines counts: a warning of another category, a warning without a category, and
    // a warning in the second layout, whose category stands in capitals.
    EXPECT_THAT(run("Loaded.\\nWarning: Platform : The frame took long.\\nWarning: A clip cannot animate.\\n"
                    "LOG : PLATFORM : Warning busy\\n"),
                IsEmpty());
    // Five of the six lines fail, in the order printed. An error counts with or without a
    // category, a warning only with the content category, and both layouts are read.
    EXPECT_THAT(run("Loaded.\\nError: ContentOrArt : No collider on 'Pad'.\\n"
                    "Warning: ContentOrArt : No grip on 'Flask'.\\nError: InvalidOperationException: A step threw.\\n"
                    "LOG : CONTENTORART : Error No mesh.\\nLOG : CONTENTORART : Warning No target.\\n"),
                ElementsAre(HasSubstr("an error that it did not declare with ExpectLogged: ContentOrArt : No collider"),
                            HasSubstr("a warning about the content that it did not declare with ExpectLogged: "
                                      "ContentOrArt : No grip"),
                            HasSubstr("A step threw."), HasSubstr("No mesh."), HasSubstr("No target.")));

    // Unlike the record of an exit test's child, a program's output is judged in this process, so
    // a declaration made here covers it.
    Testing::ExpectLogged("No collider");
    EXPECT_THAT(run("Error: ContentOrArt : No collider on 'Pad'.\\n"), IsEmpty());
}

} // namespace
} // namespace Zemra::Zarar
