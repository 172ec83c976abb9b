#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Services {

/// The engine's assets that can wait until the learner is in the lab, in the order in which they are first used:
/// the media that a task shows, or that a state's trigger shows first thing outside the default scene.
std::vector<Ref<ViewModels::Asset>> FindBackgroundAssets(const IEngine& engine);

} // namespace Zemra::Zarar::Services
