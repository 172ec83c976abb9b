#pragma once

namespace Zemra::Zarar::Core {

void RegisterManagerTypes();

} // namespace Zemra::Zarar::Core
