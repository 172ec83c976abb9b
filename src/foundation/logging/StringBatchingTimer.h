#pragma once

#include "foundation/logging/LogCategory.h"

namespace Zemra::Zarar::Helpers {

/// Gathers many small messages about translations into a few large log records. It flushes once in each
/// period for as long as it lives, and whenever the next message would make the record too long.
class StringBatchingTimer : public Object {
    PLAIN_OBJECT(StringBatchingTimer, Object)

public:
    using Sink = std::function<void(Logging::LogCategory category, std::string_view text)>;
    using DelayedCall = std::function<void(std::function<void()> action, float seconds)>;

    /// A negative length means no limit. Without a delayed-call service, fixed-step timeouts are used.
    void Init(Sink loggingMethod, float timerSeconds, int maxMessageLength, DelayedCall delayedCall = nullptr);

    float GetTimerSeconds() const { return _timerSeconds; }
    int GetMaxMessageLength() const { return _maxMessageLength; }

    void QueueMessage(std::string_view text);
    void QueueMessageLine(std::string_view text);

private:
    void FlushAndSchedule();
    void Flush();

    Sink _sink;
    DelayedCall _delayedCall;
    float _timerSeconds = 0;
    int _maxMessageLength = -1;
    std::string _buffer;
    int _bufferLength = 0;
};

} // namespace Zemra::Zarar::Helpers
