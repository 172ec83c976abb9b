#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// The media center, the audio center and the voices.
void RegisterMediaTypes();
void RegisterMediaMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
