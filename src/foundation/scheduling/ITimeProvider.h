#pragma once

namespace Zemra::Zarar::Interfaces {

/// The engine's clock, in scaled seconds since start-up.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;

    /// At the current rendered frame, and at the current fixed step.
    virtual float GetCurrentSecond() const = 0;
    virtual float GetCurrentSecondFixed() const = 0;
};

} // namespace Zemra::Zarar::Interfaces
