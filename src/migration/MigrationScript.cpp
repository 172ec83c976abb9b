/*
 * Derives a script's readable name from its run-time type and gives scripts a common form of
 * output line.
 */
#include "migration/MigrationScript.h"

#include "kit/text/Text.h"
#include "migration/Diagnostics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Zemra::Zarar::Converter::Migrations {

std::string MigrationScript::GetTypeName() const {
    const char* mangled = typeid(*this).name();
    // The demangler allocates its result with malloc, hence the free; on failure it returns null
    // and the mangled name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                           std::free);
    return Text::Replace(name ? name.get() : mangled, "::", ".");
}

void MigrationScript::Log(std::string_view name, std::string_view message) {
    Print(std::string(name).append(": ").append(message));
}

} // namespace Zemra::Zarar::Converter::Migrations
