/*
 * Holds subscribers weakly, so dropping a Subscription ends it; the expired entries are swept out
 * at the next Subscribe.
 */
#include "foundation/logging/LoggingEvent.h"

namespace Zemra::Zarar::Helpers::Logging {

LoggingEvent::Subscription LoggingEvent::Subscribe(Handler handler) {
    auto subscription = std::make_shared<const Handler>(std::move(handler));
    const std::scoped_lock lock(_lock);
    std::erase_if(_handlers, [](const auto& held) { return held.expired(); });
    _handlers.push_back(subscription);
    return subscription;
}

void LoggingEvent::operator()(Kelvo::LogType level, LogCategory category, std::string_view message) const {
    std::unique_lock lock(_lock);
    const auto handlers = _handlers;
    // Handlers run on a copy with the lock released, so one may log or subscribe in turn without
    // blocking on this mutex.
    lock.unlock();

    for (const auto& held : handlers) {
        if (const Subscription handler = held.lock()) {
            (*handler)(level, category, message);
        }
    }
}

} // namespace Zemra::Zarar::Helpers::Logging
