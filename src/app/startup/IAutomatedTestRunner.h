#pragma once

#include "platform/system/Debug.h"

namespace Zemra::Zarar::Interfaces {

/// Drives an automated run from the object "SimulationIndex" and reports how it ended.
class IAutomatedTestRunner {
public:
    virtual ~IAutomatedTestRunner() = default;

    /// The run is over: 0 when it passed.
    virtual void StopPlaying(int exitCode, const std::string& message) = 0;
    /// Each record of the platform's log, while the run lasts.
    virtual void LogHandler(const std::string& message, const std::string& stackTrace, Kelvo::LogType type) = 0;
};

} // namespace Zemra::Zarar::Interfaces
