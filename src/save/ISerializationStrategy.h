#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class IDependencyObject;
class IEngine;
} // namespace Zemra::Zarar::Interfaces

namespace Assets::Zarar::Interfaces {

/// How the engine's request to save now becomes a save.
class ISerializationStrategy {
public:
    using IDependencyObject = Zemra::Zarar::Interfaces::IDependencyObject;
    using IEngine = Zemra::Zarar::Interfaces::IEngine;

    virtual ~ISerializationStrategy() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize(Ptr<IDependencyObject> dependencyObject) = 0;
    virtual void Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject, const std::string& missionId) = 0;
    /// Once for each fixed step.
    virtual void Update(double deltaTime) = 0;
    virtual void Cleanup() = 0;
};

} // namespace Assets::Zarar::Interfaces
