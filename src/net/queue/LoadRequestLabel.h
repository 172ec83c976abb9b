#pragma once

/// What the error screen says of a failed download, as translation keys. {0} is the address and {1} the cause.
namespace Zemra::Zarar::Helpers::LoadRequestLabel {

inline constexpr const char* ErrorTitle = "Lost connection to server";
inline constexpr const char* ErrorMessage =
    "Could not access \"{0}\".\n{1}\nPlease check your internet connection and try again.";
inline constexpr const char* GeneralErrorMessage = "Could not access \"{0}\"\n{1}\n";
/// A file on this machine: the network has nothing to do with it, and the cause names the file and what is wrong.
inline constexpr const char* LocalErrorTitle = "A file could not be read";
inline constexpr const char* LocalErrorMessage = "Could not read \"{0}\".\n{1}";

} // namespace Zemra::Zarar::Helpers::LoadRequestLabel
