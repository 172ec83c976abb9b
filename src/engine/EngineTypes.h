#pragma once

namespace Zemra::Zarar::Core {

void RegisterEngineTypes();

} // namespace Zemra::Zarar::Core
