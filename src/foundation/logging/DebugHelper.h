#pragma once

#include "foundation/Exceptions.h"
#include "foundation/logging/LogCategory.h"
#include "foundation/logging/LoggingEvent.h"
#include "foundation/logging/WaitYield.h"

/// The one entry point for logging; any thread may write. A record goes to the subscribers of `Logging`,
/// and then to the handler that was chosen for the platform when the first record was written.
namespace Zemra::Zarar::Helpers::Logging::DebugHelper {

void Log(LogCategory category, std::string_view message);
void LogWarning(LogCategory category, std::string_view message);
/// An error that must not alarm the learner; it is written as a warning.
void LogSilentError(LogCategory category, std::string_view message);

template <class... Args>
void LogFormat(LogCategory category, std::string_view format, const Args&... arguments) {
    Log(category, Format(format, arguments...));
}

/// Writes an error with the failure's full text. When the failure carries a message for the learner, the
/// error holds that alone, and the full text goes before it as an ordinary record.
void LogError(LogCategory category, std::string_view message, const std::exception_ptr& exception = nullptr);
void LogError(LogCategory category, std::string_view message, const std::exception& exception);
void LogHandlerError(LogCategory category, std::string_view location, const std::exception_ptr& exception);
void LogHandlerError(LogCategory category, std::string_view location, const std::exception& exception);

/// Logs the error and gives the exception to throw: `throw LogAndWrap(category, "...", std::current_exception());`
[[nodiscard]] PlatformException LogAndWrap(LogCategory category, std::string_view message,
                                           const std::exception_ptr& exception = nullptr);
[[nodiscard]] PlatformException LogAndWrapActivationIssue(LogCategory category, const Value& activatedInstance,
                                                          const std::exception_ptr& exception);

/// Wraps the failure in one whose message lists those of all engine exceptions in its chain, if it has any.
std::exception_ptr WrapWithUserFriendlySummary(const std::exception_ptr& exception);

/// What an author knows a view model by: its asset path, its comments, its id unless that was generated,
/// or else its class.
std::string GetDisplayName(const Value& viewModel);

/// The wait lasts while the condition is true.
inline WaitYield WaitForCondition(std::function<bool()> condition, std::string name,
                                  std::optional<TimeSpan> timeout = std::nullopt) {
    return {std::move(condition), std::move(name), timeout};
}

LoggingEvent& Logging();

/// Call on the main thread before starting a thread that may log.
void PrepareForOtherThreads();

} // namespace Zemra::Zarar::Helpers::Logging::DebugHelper

namespace Zemra::Zarar {
// Every module logs, so these two need no prefix.
namespace DebugHelper = Helpers::Logging::DebugHelper;
using Helpers::Logging::LogCategory;
} // namespace Zemra::Zarar
