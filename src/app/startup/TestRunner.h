#pragma once

#include "app/startup/IAutomatedTestRunner.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Program {

/// Ends the program with the verdict of an automated run.
class TestRunner : public Kelvo::Component, public Interfaces::IAutomatedTestRunner {
    OBJECT(TestRunner, Kelvo::Component)

public:
    void StopPlaying(int exitCode, const std::string& message) override;
    void LogHandler(const std::string& message, const std::string& stackTrace, Kelvo::LogType type) override;

    /// The errors that the run logged, for the report at its end.
    std::vector<std::string> Errors;
};

} // namespace Zemra::Zarar::Program
