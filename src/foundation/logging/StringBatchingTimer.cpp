/*
 * Gathers texts in a buffer and hands them to the sink as one record, at each timer round or
 * sooner when the next text would pass the maximum length. Init must come first, as it sets the
 * sink and starts the rounds.
 */
#include "foundation/logging/StringBatchingTimer.h"

#include "foundation/scheduling/SetTimeout.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers {

void StringBatchingTimer::Init(Sink loggingMethod, float timerSeconds, int maxMessageLength, DelayedCall delayedCall) {
    Super::Init();
    if (!loggingMethod) {
        throw ArgumentNullException("loggingMethod");
    }
    if (!(timerSeconds > 0)) {
        throw ArgumentException("timerSeconds");
    }
    _sink = std::move(loggingMethod);
    _delayedCall = delayedCall ? std::move(delayedCall) : Builder::Components::SetTimeoutReal::Do;
    _timerSeconds = timerSeconds;
    _maxMessageLength = maxMessageLength;
    FlushAndSchedule();
}

void StringBatchingTimer::QueueMessage(std::string_view text) {
    const int length = Text::Utf16Length(text);
    // With a maximum of 10 and 8 units held, a text of 3 sends the 8 first. A longer text is never
    // split, and a negative maximum means no limit.
    if (_maxMessageLength >= 0 && _bufferLength + length > _maxMessageLength) {
        Flush();
    }
    _buffer += text;
    _bufferLength += length;
}

void StringBatchingTimer::QueueMessageLine(std::string_view text) {
    QueueMessage(text);
    _buffer += '\n';
    ++_bufferLength;
}

void StringBatchingTimer::FlushAndSchedule() {
    Flush();
    const auto again = [self = Weak<StringBatchingTimer>(this)] {
        if (self) {
            self->FlushAndSchedule();
        }
    };
    _delayedCall(again, _timerSeconds);
}

void StringBatchingTimer::Flush() {
    if (!_buffer.empty()) {
        _bufferLength = 0;
        // The buffer is emptied before the sink runs, so text queued from within it starts a new
        // batch.
        _sink(Logging::LogCategory::Translation, std::exchange(_buffer, {}));
    }
}

} // namespace Zemra::Zarar::Helpers
