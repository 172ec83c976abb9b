#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// The text of an error record and, where that is meant for the learner, the technical text beside it.
struct FormattedErrorMessage {
    std::string ResultErrorMessage;
    std::optional<std::string> ResultLogMessage;
};

namespace ErrorMessageFormatter {
/// The failure may be null.
FormattedErrorMessage FormatError(std::string_view message, const std::exception* failure);
} // namespace ErrorMessageFormatter

} // namespace Zemra::Zarar::Helpers
