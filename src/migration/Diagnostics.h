#pragma once

#include <string>

namespace Zemra::Zarar::Converter {

/// Writes one line to standard output; the migration does not use the engine's log.
void Print(std::string line);

/// Ends the migration with exactly this message, braces and all.
[[noreturn]] void Fail(const std::string& message);

} // namespace Zemra::Zarar::Converter
