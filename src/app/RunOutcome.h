#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Components {
class FatalError;
}

namespace Zemra::Zarar::Program {

/// What a run has come to, as its exit code tells a script or a teacher: the one judge of a run, headless or in a
/// window, so that the same run ends with the same code in both. It also tells the console what went wrong as it
/// happens, since a window's error screen may be gone, or a save's notice answered, by the time the run ends.
class RunOutcome {
public:
    /// Looks at the run after a frame. Tells whether an error screen shows, which nothing but a Retry can take back.
    bool Watch();

    /// The exit code once the run has stopped: what the run asked for (a replay's verdict, a usage error), else 1
    /// where it ends on an error screen or with progress that no save kept, else 0.
    int Finish() const;

private:
    Weak<Components::FatalError> _told;
};

} // namespace Zemra::Zarar::Program
