/*
 * Strips the symbols that an id may not hold, and accepts an id if it is not empty and stripping
 * changes nothing.
 */
#include "content/templates/BuilderIdValidator.h"

#include "kit/text/Regex.h"

namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator {

bool IsValid(std::string_view id) {
    return !id.empty() && RemoveInvalidSymbols(id) == id;
}

std::string RemoveInvalidSymbols(std::string_view id) {
    // Built once, on the first call. "a b-1" loses its blank and becomes "ab-1", so IsValid
    // refuses it.
    static const Kit::Regex invalidIdSymbols(R"([^\w\-])");
    return invalidIdSymbols.Replace(id, "");
}

} // namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator
