#include "app/startup/TestRunner.h"

#include "app/RunOutcome.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"

#include <iostream>

namespace Zemra::Zarar::Program {

void TestRunner::Describe(TypeBuilder<TestRunner>& type) {
    type.Implements<Interfaces::IAutomatedTestRunner>();
}

void TestRunner::StopPlaying(int exitCode, const std::string& message) {
    RunOutcome::NoteVerdictGiven();
    // The verdict is the last line: what the tear-down logs after it would only bury it.
    Kelvo::Debug::SetConsoleEnabled(false);
    std::cout.flush();
    (exitCode == 0 ? std::cout : std::cerr)
        << (exitCode == 0 ? "Passed" : "Failed") << (message.empty() ? "" : ": " + message) << std::endl;
    Kelvo::Application::Quit(exitCode);
}

void TestRunner::LogHandler(const std::string& message, const std::string& /*stackTrace*/, Kelvo::LogType type) {
    if (type == Kelvo::LogType::Error || type == Kelvo::LogType::Exception) {
        Errors.push_back(message);
    }
}

} // namespace Zemra::Zarar::Program
