#pragma once

#include <string>

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {
class Assignment;
}

/// The log lines by which an automated replay is watched. They are written in replay mode only.
namespace Zemra::Zarar::Helpers::TOLVStatistics {

void LogFocusedChanged(const IEngine& engine, const Interfaces::IFocusManager& focusManager);
void LogUnlockedAssignment(const IEngine& engine, const ViewModels::Assignment& assignment);
void LogCompletionPercentage(const IEngine& engine, const ViewModels::Assignment& assignment);
void LogFPS(const IEngine& engine, float fps, float highestFps, float lowestFps);
void LogSceneChange(const IEngine& engine, const std::string& sceneId);

} // namespace Zemra::Zarar::Helpers::TOLVStatistics
