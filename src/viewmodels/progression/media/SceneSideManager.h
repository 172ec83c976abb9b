#pragma once

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::ViewModels {

/// The manager that the type registry makes for the media center or the audio center.
template <class Manager>
Ref<Manager> CreateSceneSideManager(Base& center) {
    const Ptr<Core::IoCContainer> registry = center.GetEngineRoot()->GetIoCContainer();
    if (!registry) {
        throw ElementException(center, "Failed to find IoC Container for {0}: {1}", center.RuntimeType().GetFullName(),
                               center.GetId());
    }
    return registry->GetInstance<Manager>(center.RuntimeType(), center);
}

} // namespace Zemra::Zarar::ViewModels
