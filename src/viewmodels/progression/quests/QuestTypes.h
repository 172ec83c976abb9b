#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// Quests, quiz blocks and data sets.
void RegisterQuestTypes();
void RegisterQuestMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
