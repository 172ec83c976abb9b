#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction {

namespace XmlStringExtractor {
/// The distinct texts of a document that a learner may see, as translation keys and in document order.
/// Of a binding, that is its format.
std::vector<std::string> GetStringsToTranslate(std::string_view xml);
} // namespace XmlStringExtractor

namespace PlatformStringExtractor {
/// The texts that the player itself shows, as translation keys.
std::vector<std::string> GetStringsToTranslate();
} // namespace PlatformStringExtractor

} // namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction
