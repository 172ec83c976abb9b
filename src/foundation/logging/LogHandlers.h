#pragma once

#include "foundation/logging/LogCategory.h"
#include "platform/system/Debug.h"

#include <functional>

namespace Zemra::Zarar::Helpers::Logging {

/// Where log records end up. It is called on any thread.
class IZemraLogHandler {
public:
    virtual ~IZemraLogHandler() = default;

    virtual void Log(Kelvo::LogType level, LogCategory category, std::string_view message) = 0;
};

/// Writes to standard output, for runs without the platform.
class ConsoleLogHandler : public IZemraLogHandler {
public:
    void Log(Kelvo::LogType level, LogCategory category, std::string_view message) override;
};

/// Writes to the platform's log.
class DefaultLogHandler : public IZemraLogHandler {
public:
    void Log(Kelvo::LogType level, LogCategory category, std::string_view message) override;
};

/// One record as the host page receives it.
struct LogInfo {
    std::string Category;
    std::string Type;
    std::string Message;
    bool IsException = false;

    std::string ToJson() const;
};

/// Hands records to the host page as JSON, and takes over the platform's own messages too.
class WebLogHandler : public IZemraLogHandler {
public:
    using HostChannel = std::function<void(const std::string& json)>;

    WebLogHandler();
    WebLogHandler(const WebLogHandler&) = delete;

    /// The page's entry for platform events. Until there is one, records go to the standard error stream.
    static void SetHostChannel(HostChannel channel);

    void Log(Kelvo::LogType level, LogCategory category, std::string_view message) override;

private:
    static void OnPlatformMessage(const std::string& message, const std::string& details, Kelvo::LogType level);
};

} // namespace Zemra::Zarar::Helpers::Logging

namespace Zemra::Zarar::Helpers::StacktraceOptionSetter {

/// Notes in the log that records carry no stack traces. The platform captures none, at any level.
void SetBasedOnPlatform();

} // namespace Zemra::Zarar::Helpers::StacktraceOptionSetter
