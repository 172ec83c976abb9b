#include "model/Annotations.h"

#include <unordered_map>

namespace Zemra::Zarar::Model {
namespace {

// Filled as each class is described, and only looked up, never walked. Like the classes' own descriptions it lasts
// as long as the process, for a class is described once: a reset between tests would lose it for good.
std::unordered_map<const Kit::Type*, std::string_view>& ElementDescriptions() {
    static std::unordered_map<const Kit::Type*, std::string_view> descriptions;
    return descriptions;
}

} // namespace

std::string_view GetElementDescription(const Kit::Type& type) {
    // A class is described at its first need, and its description given then.
    static_cast<void>(type.GetMembers());
    const auto found = ElementDescriptions().find(&type);
    return found == ElementDescriptions().end() ? std::string_view() : found->second;
}

void SetElementDescription(const Kit::Type& type, std::string_view text) {
    ElementDescriptions()[&type] = text;
}

} // namespace Zemra::Zarar::Model
