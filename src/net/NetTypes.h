#pragma once

namespace Zemra::Zarar {

void RegisterNetTypes();

} // namespace Zemra::Zarar
