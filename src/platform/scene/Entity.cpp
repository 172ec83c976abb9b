/*
 * Ends an entity behind a single flag, at once or through the scheduler; the teardown hooks run
 * before every `Weak` to it reads null.
 */
#include "platform/scene/Entity.h"

#include "platform/scene/ComponentScheduler.h"

namespace Kelvo {

void Entity::Describe(TypeBuilder<Entity>& type) {
    type.Member("Name", &Entity::GetName, &Entity::SetName);
}

void Entity::DestroyAfter(float seconds) {
    if (_isIntact) {
        ComponentScheduler::Current().ScheduleDestruction(*this, seconds);
    }
}

void Entity::DestroyImmediate() {
    if (std::exchange(_isIntact, false)) {
        TearDown();
        Expire();
    }
}

} // namespace Kelvo
