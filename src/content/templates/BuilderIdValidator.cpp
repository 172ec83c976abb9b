#include "content/templates/BuilderIdValidator.h"

#include "kit/text/Regex.h"

namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator {

bool IsValid(std::string_view id) {
    return !id.empty() && RemoveInvalidSymbols(id) == id;
}

std::string RemoveInvalidSymbols(std::string_view id) {
    // Spelled out: the library's own word class takes every number, superscripts and numerals too, and leaves
    // out the combining marks and joining punctuation that the tool accepts in an id.
    static const Kit::Regex invalidIdSymbols(R"([^\p{L}\p{Mn}\p{Nd}\p{Pc}\-])");
    return invalidIdSymbols.Replace(id, "");
}

} // namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator
