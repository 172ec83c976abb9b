#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::Core::PlayHistory {

void RegisterPlayHistoryTypes();
/// The automated interactions, and the factory from which an engine gets its recorder, replayer and saver.
void RegisterPlayHistoryMappings(IoCContainer& registry, MappingTable table);

} // namespace Zemra::Zarar::Core::PlayHistory
