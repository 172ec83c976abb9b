#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::PlayHistory {

/// How a replay that runs as an automated test has ended.
struct ReplayVerdict {
    /// Raised when a replay of either form has run to its end. One that cannot go on throws out of the engine's
    /// step instead, or logs an error that begins with "Replay failed at".
    static Event<ReplayVerdict>& Reached();

    static ReplayVerdict Passed(const IEngine& engine);
    /// "Simulation: … test failed" and then the text, which names what went wrong.
    static ReplayVerdict Failed(const IEngine& engine, const std::string& text);
    /// Passes when every task of the active quest is complete.
    static ReplayVerdict ByTasks(const IEngine& engine);

    int ExitCode = 0;
    std::string Message;
};

} // namespace Zemra::Zarar::Core::PlayHistory
