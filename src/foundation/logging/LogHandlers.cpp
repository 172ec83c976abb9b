#include "foundation/logging/LogHandlers.h"

#include "foundation/logging/ConsoleOutput.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/json/JsonText.h"
#include "kit/text/Text.h"

#include <iostream>

namespace Zemra::Zarar::Helpers::Logging {
namespace {

using Kelvo::LogType;

struct WebChannel {
    WebLogHandler::HostChannel Send;
};

/// One write for each line keeps the lines of different threads apart.
void WriteLine(std::ostream& stream, const std::string& line) {
    stream << line + '\n' << std::flush;
}

void HandToHost(const LogInfo& record) {
    // The host may log while it takes a record; handing that over too would never end. The flag starts out set,
    // so that it lies in initialized thread storage: the linker misplaces a lone byte of zeroed thread storage
    // at some sizes of the program, which then cannot start.
    thread_local bool isFree = true;
    const auto& send = Global<WebChannel>().Send;
    if (!send || !isFree) {
        WriteLine(std::cerr, record.ToJson());
        return;
    }
    isFree = false;
    const Finally reset{[] { isFree = true; }};
    try {
        send(record.ToJson());
    } catch (const std::exception& failure) {
        WriteLine(std::cerr, Format("Could not dispatch platform event to Android app. Message: {0}", failure.what()));
    }
}

} // namespace

void ConsoleLogHandler::Log(LogType level, LogCategory category, std::string_view message) {
    // Put together without the composite formatter, which would read the same pattern again for every line.
    std::string line = "LOG : " + Text::ToUpper(ToText(category)) + " : " + ToText(level) + " ";
    line += message;
    ConsoleOutput::WriteLine(line);
}

void DefaultLogHandler::Log(LogType level, LogCategory category, std::string_view message) {
    Kelvo::Debug::Write(level, Format("{0} : {1}", category, message));
}

std::string LogInfo::ToJson() const {
    return Format(R"({{"Category":{0},"Type":{1},"Message":{2},"IsException":{3}}})", JsonText::Quote(Category),
                  JsonText::Quote(Type), JsonText::Quote(Message), IsException ? "true" : "false");
}

WebLogHandler::WebLogHandler() {
    Global<WebChannel>();
    Kelvo::Debug::SetConsoleEnabled(false);
    Kelvo::Debug::LogMessageReceived() += &WebLogHandler::OnPlatformMessage;
}

void WebLogHandler::SetHostChannel(HostChannel channel) {
    Global<WebChannel>().Send = std::move(channel);
}

void WebLogHandler::Log(LogType level, LogCategory category, std::string_view message) {
    HandToHost({ToText(category), ToText(level), std::string(message), false});
}

void WebLogHandler::OnPlatformMessage(const std::string& message, const std::string& details, LogType level) {
    const bool isException = level == LogType::Exception;
    HandToHost({ToText(LogCategory::NotAssigned), ToText(level),
                isException ? Format("Exception : {0} \n Stacktrace : {1}", message, details) : message, isException});
}

} // namespace Zemra::Zarar::Helpers::Logging

namespace Zemra::Zarar::Helpers {

void StacktraceOptionSetter::SetBasedOnPlatform() {
    DebugHelper::Log(LogCategory::Platform, "Before disabling stacktrace.");
    DebugHelper::Log(LogCategory::Platform, "After disabling stacktrace.");
}

} // namespace Zemra::Zarar::Helpers
