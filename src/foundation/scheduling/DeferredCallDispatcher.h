#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Core::DeferredCallManagement {

/// Steps the deferred calls of the process in every fixed step, whether or not a simulation runs.
class DeferredCallDispatcher : public Kelvo::Component {
    PLAIN_OBJECT(DeferredCallDispatcher, Kelvo::Component)

public:
    static void Create(Ptr<Kelvo::GameObject> parent);

protected:
    void OnFixedUpdate() override;
};

} // namespace Zemra::Zarar::Core::DeferredCallManagement
