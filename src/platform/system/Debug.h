#pragma once

#include "kit/Kit.h"
#include "platform/system/Entry.h"

namespace Kelvo {

ENUM(LogType, Error, Assert, Warning, Log, Exception);

/// The platform's log. Lines go to the standard error stream, and to whoever listens.
/// Any thread may write; listeners hear other threads' lines at the start of the next frame.
namespace Debug {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& exception);
void Write(LogType type, std::string_view message, std::string_view details = {});

/// The message, its details (the causes of an exception) and its type. What a listener logs is not raised again.
Event<const std::string&, const std::string&, LogType>& LogMessageReceived();
void SetConsoleEnabled(bool isEnabled);
void DeliverQueuedMessages();

/// Sees each line as it is written, on the thread that writes it, whether or not the console or any listener takes
/// it: for a test run that must not miss one. There is one for the process; null removes it.
using Witness = void (*)(LogType type, std::string_view message, std::string_view details);
void SetWitness(Witness witness);

/// Runs `action`, a call of the platform into the program, as an `Entry`, and logs what it throws. Tells whether it
/// ran to its end.
template <class Action>
bool Guard(Action&& action) {
    const Entry entry;
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        LogException(exception);
        return false;
    }
}

} // namespace Debug

} // namespace Kelvo
