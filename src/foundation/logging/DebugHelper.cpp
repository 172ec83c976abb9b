/*
 * Turns logging calls into records that all pass through Write, which tells the subscribers first
 * and the platform's handler second. Errors take the way through WriteError, where
 * ErrorMessageFormatter decides whether the technical text needs a record of its own. Subscribers
 * and handler lie in one process-wide LogState; the handler is created with the first record, so
 * subscribing through Logging creates none. The remaining functions wrap failures in exceptions
 * and find the name by which a message refers to a view model.
 */
#include "foundation/logging/DebugHelper.h"

#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/ErrorMessageFormatter.h"
#include "foundation/logging/ExceptionChain.h"
#include "foundation/logging/LogHandlers.h"
#include "kit/Guid.h"

namespace Zemra::Zarar::Helpers::Logging::DebugHelper {
namespace {

using Kelvo::LogType;

struct LogState {
    LoggingEvent Subscribers;
    std::once_flag HandlerChosen;
    std::unique_ptr<IZemraLogHandler> Handler;
};

std::unique_ptr<IZemraLogHandler> CreateHandler() {
    if (!KelvoHelper::IsKelvoAvailable()) {
        return std::make_unique<ConsoleLogHandler>();
    }
    if (KelvoHelper::IsWebGL()) {
        return std::make_unique<WebLogHandler>();
    }
    return std::make_unique<DefaultLogHandler>();
}

void Write(LogType level, LogCategory category, std::string_view message) {
    auto& state = Global<LogState>();
    state.Subscribers(level, category, message);
    // Threads that write the first record together wait here until one of them has created the
    // handler. If the creation throws, the flag stays unset and the next record tries again.
    std::call_once(state.HandlerChosen, [&] { state.Handler = CreateHandler(); });
    state.Handler->Log(level, category, message);
}

void WriteError(LogCategory category, std::string_view message, const std::exception* exception) {
    const FormattedErrorMessage texts = ErrorMessageFormatter::FormatError(message, exception);
    if (texts.ResultLogMessage) {
        Write(LogType::Log, category, *texts.ResultLogMessage);
    }
    Write(LogType::Error, category, texts.ResultErrorMessage);
}

std::string DescribeHandlerError(std::string_view location) {
    return Format("Handler error detected in [{0}].", location);
}

/// The view models lie in a higher layer, so they are known here by their described names.
bool IsInstanceOf(const Object& object, std::string_view className) {
    // The search starts with the object's own type and climbs through its bases; a null type past
    // the topmost one ends it and means no match.
    Ptr<const Type> type = object.RuntimeType();
    while (type && type->GetFullName() != className) {
        type = type->GetBase();
    }
    return static_cast<bool>(type);
}

std::string ReadText(Object& object, std::string_view memberName) {
    // A missing member reads as empty text, so GetAuthoredName can ask for Comments or Id without
    // knowing the class.
    const Ptr<const Member> member = object.RuntimeType().FindMember(memberName);
    return member ? ToText(member->Get(object)) : "";
}

std::string GetAuthoredName(Object& viewModel) {
    // An asset answers with its path even when that is empty; GetDisplayName then falls back to
    // the class name, and comments and id are not tried.
    if (IsInstanceOf(viewModel, "Zemra.Zarar.ViewModels.Asset")) {
        return ReadText(viewModel, "AssetPath");
    }
    if (std::string comments = ReadText(viewModel, "Comments"); !comments.empty()) {
        return comments;
    }
    constexpr std::size_t GroupedGuidLength = 36;
    const std::string id = ReadText(viewModel, "Id");
    // An id is dropped only when both tests hold: 36 characters, which is 32 hex digits and 4
    // hyphens, and a successful parse. An id such as "Intro" fails the first and is kept.
    return id.size() == GroupedGuidLength && Guid::TryParse(id) ? "" : id;
}

} // namespace

void Log(LogCategory category, std::string_view message) {
    Write(LogType::Log, category, message);
}

void LogWarning(LogCategory category, std::string_view message) {
    Write(LogType::Warning, category, message);
}

void LogSilentError(LogCategory category, std::string_view message) {
    Write(LogType::Warning, category, message);
}

void LogError(LogCategory category, std::string_view message, const std::exception_ptr& exception) {
    WriteError(category, message, exception ? &ExceptionOf(exception) : nullptr);
}

void LogError(LogCategory category, std::string_view message, const std::exception& exception) {
    WriteError(category, message, &exception);
}

void LogHandlerError(LogCategory category, std::string_view location, const std::exception_ptr& exception) {
    LogError(category, DescribeHandlerError(location), exception);
}

void LogHandlerError(LogCategory category, std::string_view location, const std::exception& exception) {
    LogError(category, DescribeHandlerError(location), exception);
}

PlatformException LogAndWrap(LogCategory category, std::string_view message, const std::exception_ptr& exception) {
    LogError(category, message, exception);
    return PlatformException(std::string(message), exception);
}

PlatformException LogAndWrapActivationIssue(LogCategory category, const Value& activatedInstance,
                                            const std::exception_ptr& exception) {
    const std::string message =
        Format("There is an issue with activation of [{0}]: [{1}]", GetDisplayName(activatedInstance),
               exception ? ExceptionOf(exception).what() : "");
    return LogAndWrap(category, message, exception);
}

std::exception_ptr WrapWithUserFriendlySummary(const std::exception_ptr& exception) {
    const std::string summary = exception ? JoinMessagesOf<PlatformException>(ExceptionOf(exception)) : "";
    // Without a PlatformException message in the chain the same pointer comes back, so a null
    // exception stays null.
    return summary.empty() ? exception : std::make_exception_ptr(PlatformException(summary, exception));
}

std::string GetDisplayName(const Value& viewModel) {
    const Ptr<Object> object = viewModel.GetObject();
    if (!object) {
        return "<null>";
    }
    const std::string name = GetAuthoredName(*object);
    return name.empty() ? object->RuntimeType().GetName() : name;
}

LoggingEvent& Logging() {
    return Global<LogState>().Subscribers;
}

// The handler is not chosen here; that still happens in the first Write, on whichever thread makes
// it.
void PrepareForOtherThreads() {
    // Process-wide state and the names of enumerations come to be at first use, which must be on the main thread.
    Logging();
    KelvoHelper::IsWebGL();
    Kelvo::Debug::LogMessageReceived();
    Format("{0}{1}", LogCategory::General, LogType::Log);
}

} // namespace Zemra::Zarar::Helpers::Logging::DebugHelper
