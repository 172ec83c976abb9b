/*
 * Reads both times straight from the platform's static clock and holds no state of its own, so one
 * instance is as good as another.
 */
#pragma once

#include "foundation/scheduling/ITimeProvider.h"
#include "kit/Kit.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Core {

/// The clock of the platform's loop.
class KelvoTimeProvider : public Object, public Interfaces::ITimeProvider {
    PLAIN_OBJECT(KelvoTimeProvider, Object)

public:
    float GetCurrentSecond() const override { return Kelvo::Time::GetTime(); }
    float GetCurrentSecondFixed() const override { return Kelvo::Time::GetFixedTime(); }
};

} // namespace Zemra::Zarar::Core
