#pragma once

namespace Zemra::Zarar::Core {

void RegisterCoreTypes();

} // namespace Zemra::Zarar::Core
