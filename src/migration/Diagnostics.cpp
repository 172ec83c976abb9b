/*
 * Writes each message and its line break to standard output in a single call, and turns a failure
 * into an exception.
 */
#include "migration/Diagnostics.h"

#include "kit/Exception.h"

#include <cstdio>

namespace Zemra::Zarar::Converter {

void Print(std::string line) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void Fail(const std::string& message) {
    throw Kit::InvalidOperationException(message);
}

} // namespace Zemra::Zarar::Converter
