#include "foundation/logging/LogHandlers.h"

#include "foundation/logging/ConsoleOutput.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/json/JsonText.h"
#include "kit/text/Text.h"

#include <array>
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

/// "LOG : CATEGORY : Level ", which begins a console line.
std::string LineHeadOf(LogType level, LogCategory category) {
    return "LOG : " + Text::ToUpper(ToText(category)) + " : " + ToText(level) + " ";
}

/// The line heads of the first levels and categories, put together once for the process: a rule that acts logs a
/// line in each step in which it acts.
constexpr int KeptLevels = 8;
constexpr int KeptCategories = 16;
using LineHeads = std::array<std::array<std::string, KeptCategories>, KeptLevels>;

const LineHeads& KeptLineHeads() {
    static const LineHeads heads = [] {
        LineHeads made;
        for (int level = 0; level < KeptLevels; ++level) {
            for (int category = 0; category < KeptCategories; ++category) {
                made[level][category] = LineHeadOf(static_cast<LogType>(level), static_cast<LogCategory>(category));
            }
        }
        return made;
    }();
    return heads;
}

std::string LineOf(LogType level, LogCategory category, std::string_view message) {
    // Put together without the composite formatter, which would read the same pattern again for every line.
    const auto levelIndex = static_cast<unsigned>(level);
    const auto categoryIndex = static_cast<unsigned>(category);
    const bool isKept = levelIndex < KeptLevels && categoryIndex < KeptCategories;
    const std::string unkept = isKept ? std::string() : LineHeadOf(level, category);
    const std::string& head = isKept ? KeptLineHeads()[levelIndex][categoryIndex] : unkept;
    std::string line;
    line.reserve(head.size() + message.size());
    line += head;
    line += message;
    return line;
}

} // namespace

void ConsoleLogHandler::Log(LogType level, LogCategory category, std::string_view message) {
    ConsoleOutput::WriteLine(LineOf(level, category, message));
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
