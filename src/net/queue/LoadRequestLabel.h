#pragma once

/// What the error screen says of a failed download, as translation keys. {0} is the address and {1} the cause.
namespace Zemra::Zarar::Helpers::LoadRequestLabel {

inline constexpr const char* ErrorTitle = "Lost connection to server";
inline constexpr const char* ErrorMessage =
    "Could not access \"{0}\".\n{1}\nPlease check your internet connection and try again.";
inline constexpr const char* GeneralErrorMessage = "Could not access \"{0}\"\n{1}\n";

} // namespace Zemra::Zarar::Helpers::LoadRequestLabel
