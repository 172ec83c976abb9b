#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// Counts the learner's clicks during the current attempt at a task.
class IClickCounter {
public:
    virtual ~IClickCounter() = default;

    virtual int GetClicks() const = 0;
    virtual int GetTheoryClicks() const = 0;
    virtual int GetElementClicks() const = 0;
    virtual void IncreaseElementClicks() = 0;
    virtual void IncreaseTheoryClicks() = 0;
    virtual void ResetCount() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// The counts lie in the engine, so that they are saved with it.
class ClickCounter : public Object, public Interfaces::IClickCounter {
    OBJECT(ClickCounter, Object)

public:
    void Init(IEngine& engine);

    int GetClicks() const override { return GetElementClicks() + GetTheoryClicks(); }
    int GetTheoryClicks() const override;
    int GetElementClicks() const override;
    void IncreaseElementClicks() override;
    void IncreaseTheoryClicks() override;
    void ResetCount() override;

private:
    Weak<IEngine> _engine;
};

} // namespace Zemra::Zarar::Core
