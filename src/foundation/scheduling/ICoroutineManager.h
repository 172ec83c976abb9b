#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// Runs routines on simulation time: they advance only when the manager is stepped.
class ICoroutineManager {
public:
    virtual ~ICoroutineManager() = default;

    /// Runs the routine on the platform's per-frame runner instead; the manager does not track it.
    virtual void StartCoroutineNative(Routine routine) = 0;
    /// Registers the routine and takes its first step.
    virtual void StartCoroutine(Routine routine) = 0;
    /// A pass that is under way still steps the routine.
    virtual void StopCoroutine(const Routine& routine) = 0;

    /// Runs up to that many passes, until no routine is left.
    virtual void UpdateMultipleIterations(int iterationsCount, double deltaTime = FrameLength) = 0;
    /// One pass. A failing routine ends it with its exception.
    virtual void Update(double deltaTime = FrameLength) = 0;

    /// The seconds of a pass when the caller gives none.
    static constexpr double FrameLength = 0.03;
};

} // namespace Zemra::Zarar::Interfaces
