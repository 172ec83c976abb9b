#pragma once

#include <string>
#include <string_view>

/// The authoring tool's rule for ids, which unlike the engine's allows no blanks: word characters and "-".
namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator {

bool IsValid(std::string_view id);
std::string RemoveInvalidSymbols(std::string_view id);

} // namespace Zemra::Zarar::Builder::Helpers::BuilderIdValidator
