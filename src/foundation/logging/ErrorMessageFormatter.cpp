/*
 * Joins message and failure into the full text, which is the error itself unless the failure's
 * chain holds text for the learner; then that becomes the error and the full text moves beside it.
 */
#include "foundation/logging/ErrorMessageFormatter.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/ExceptionChain.h"

namespace Zemra::Zarar::Helpers {

FormattedErrorMessage ErrorMessageFormatter::FormatError(std::string_view message, const std::exception* failure) {
    std::string logText = std::string(message) + ' ' + (failure ? FullTextOf(*failure) : "");
    std::string learnerText = failure ? JoinMessagesOf<UserFriendlyException>(*failure) : "";
    if (learnerText.empty()) {
        return {std::move(logText), std::nullopt};
    }
    return {std::move(learnerText), std::move(logText)};
}

} // namespace Zemra::Zarar::Helpers
