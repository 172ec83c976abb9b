#pragma once

#include <span>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// Every code that names a language, alone or with its script or region.
std::span<const std::string_view> GetLanguageCodes();

} // namespace Zemra::Zarar::Helpers
