/*
 * Puts a component on a new object under the given parent, and has its fixed steps drive the
 * process-wide deferred calls. Each fixed step passes its length to the one shared manager, so a
 * second dispatcher would make the delays run twice as fast.
 */
#include "foundation/scheduling/DeferredCallDispatcher.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/DeferredCall.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Core::DeferredCallManagement {

void DeferredCallDispatcher::Create(Ptr<Kelvo::GameObject> parent) {
    if (!IsAlive(parent)) {
        throw ArgumentException("DeferredCallDispatcher.Create: parent should not be null");
    }
    Kelvo::GameObject::Create("DeferredCallDispatcher", parent->GetTransform()).AddComponent<DeferredCallDispatcher>();
    DebugHelper::Log(LogCategory::Platform, "DeferredCallDispatcher created");
}

void DeferredCallDispatcher::OnFixedUpdate() {
    DeferredCall::Update(Kelvo::Time::GetFixedDeltaTime());
}

} // namespace Zemra::Zarar::Core::DeferredCallManagement
