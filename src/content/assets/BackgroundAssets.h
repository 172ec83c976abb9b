#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

#include <functional>

namespace Zemra::Zarar::Services {

/// The engine's assets that can wait until the learner is in the lab, in the order in which they are first used:
/// the media that a task shows, or that a state's trigger shows first thing outside the default scene.
std::vector<Ref<ViewModels::Asset>> FindBackgroundAssets(const IEngine& engine);

/// Whether `FindBackgroundAssets` holds back the asset at a path while no scene is the default yet, as the start
/// finds it, told from the model alone, before the engine has made its view models.
std::function<bool(const std::string& assetPath)> MakeBackgroundPathTest(const Model::EngineModel& model);

} // namespace Zemra::Zarar::Services
