#pragma once

namespace Zemra::Zarar::Views {

void RegisterPlayerTypes();

} // namespace Zemra::Zarar::Views
