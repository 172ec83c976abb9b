/*
 * Collects the names of members that bear the mark by walking all registered types, with one
 * helper behind both public queries.
 */
#include "core/properties/AccessibleFromXMLAttribute.h"

#include "kit/Kit.h"

#include <algorithm>

namespace Zemra::Zarar::Core {

namespace {

// Takes each type's own members only, so an inherited one is not repeated, but two types that each
// mark an `Open` give it twice.
std::vector<std::string> GetMarkedNames(bool ofMethods) {
    std::vector<std::string> names;
    for (const Type* type : Type::GetRegistered()) {
        for (const Member* member : type->GetOwnMembers()) {
            if (member->IsMethod() == ofMethods && member->FindMark<AccessibleFromXMLAttribute>()) {
                names.push_back(member->Name);
            }
        }
    }
    std::ranges::sort(names);
    return names;
}

} // namespace

std::vector<std::string> AccessibleFromXMLAttribute::GetMethods() {
    return GetMarkedNames(true);
}

std::vector<std::string> AccessibleFromXMLAttribute::GetProperties() {
    return GetMarkedNames(false);
}

} // namespace Zemra::Zarar::Core
