#include "app/RunOutcome.h"

#include "net/errors/FatalError.h"
#include "platform/system/Application.h"
#include "platform/system/QuitSignals.h"
#include "save/SaveWriter.h"
#include "viewmodels/progression/engine/Engine.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace Zemra::Zarar::Program {
namespace {

struct UsageError {
    bool IsNoted = false;
};

struct Verdict {
    bool IsAwaited = false;
};

} // namespace

void RunOutcome::NoteUsageError() {
    Global<UsageError>().IsNoted = true;
}

void RunOutcome::NoteVerdictAwaited() {
    Global<Verdict>().IsAwaited = true;
}

void RunOutcome::NoteVerdictGiven() {
    Global<Verdict>().IsAwaited = false;
}

bool RunOutcome::Watch() {
    const Ptr<Components::FatalError> screen = Components::FatalError::GetDefault();
    if (!screen) {
        return false;
    }
    // Retry makes a new screen for a start that fails again, and that one is told too.
    if (screen.Get() != _told.Get()) {
        _told = screen;
        _isUsageError = std::exchange(Global<UsageError>().IsNoted, false);
        std::cerr << screen->ErrorTitle << "\n" << screen->ErrorDesc << "\n";
    }
    return true;
}

int RunOutcome::Finish() const {
    int code = Kelvo::Application::GetExitCode();
    // The lab's last saves may still be on their way to the disk; how they went belongs to how the run went.
    Helpers::Serialization::SaveWriter::Settle();
    // A run whose progress was lost has not done its work, whatever else it achieved.
    if (const auto failure = ViewModels::Engine::GetFailedSave()) {
        std::cerr << "The lab's progress was not saved: " << *failure << "\n";
        code = std::max(1, code);
    }
    // The run failed where it ends on an error screen; a start that Retry mended has ended well.
    if (Components::FatalError::HasDefault()) {
        code = std::max(_isUsageError ? 2 : 1, code);
    }
    // A replay that was stopped, by a closed window or a signal, has passed nothing.
    if (Global<Verdict>().IsAwaited) {
        std::cerr << "The replay was stopped before it gave its verdict.\n";
        code = std::max(1, code);
    }
    if (const int signal = Kelvo::QuitSignals::GetCaught(); signal && !Kelvo::QuitSignals::IsAClose(signal)) {
        std::cerr << "The run was stopped by " << Kelvo::QuitSignals::GetName(signal)
                  << " before it came to its end.\n";
        code = std::max(128 + signal, code);
    }
    return code;
}

} // namespace Zemra::Zarar::Program
