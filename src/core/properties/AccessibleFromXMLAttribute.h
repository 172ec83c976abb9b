#pragma once

#include <string>
#include <vector>

namespace Zemra::Zarar::Core {

/// Marks a member as meant for documents: `type.Method("Open", &Door::Open).With(AccessibleFromXMLAttribute())`.
struct AccessibleFromXMLAttribute {
    /// The sorted names of the marked members of all registered types.
    static std::vector<std::string> GetMethods();
    static std::vector<std::string> GetProperties();
};

} // namespace Zemra::Zarar::Core
