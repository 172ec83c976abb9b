#pragma once

#include "kit/Kit.h"

// An unset text reads as the empty one through these interfaces.
namespace Zemra::Zarar::Model {

/// The root of a play history of either form.
class IPlayHistoryModel {
public:
    virtual ~IPlayHistoryModel() = default;

    /// The seed of the recorded run's random generator.
    virtual int GetRandomSeed() const = 0;
};

namespace Interfaces {

/// A model or a template: anything that a document knows by an id.
class IBaseModel {
public:
    virtual ~IBaseModel() = default;

    virtual std::string GetId() const = 0;
    virtual void SetId(std::string id) = 0;
};

/// A model that keyed collections can index.
class IHaveKey {
public:
    virtual ~IHaveKey() = default;

    virtual std::string GetKey() const = 0;
};

/// An action or a condition that names what it is about in `Target`.
class ITargetModel {
public:
    virtual ~ITargetModel() = default;

    virtual std::string GetTarget() const = 0;
    virtual void SetTarget(std::string target) = 0;
};

/// A quest or a mission: its steps unlock one after another, or all at once.
class ITaskBasedFlowModel {
public:
    virtual ~ITaskBasedFlowModel() = default;

    virtual bool GetMustStartInOrder() const = 0;
    virtual void SetMustStartInOrder(bool value) = 0;
};

} // namespace Interfaces
} // namespace Zemra::Zarar::Model
