#pragma once

#include "foundation/logging/LogCategory.h"
#include "platform/system/Debug.h"

#include <functional>
#include <memory>
#include <mutex>

namespace Zemra::Zarar::Helpers::Logging {

/// Tells its subscribers of each log record, on the thread that writes it. Unlike an `Event` it is safe
/// on any thread, so its handlers are plain functions that stay for as long as their subscription is held.
class LoggingEvent {
public:
    using Handler = std::function<void(Kelvo::LogType level, LogCategory category, std::string_view message)>;
    using Subscription = std::shared_ptr<const Handler>;

    [[nodiscard]] Subscription Subscribe(Handler handler);
    void operator()(Kelvo::LogType level, LogCategory category, std::string_view message) const;

private:
    mutable std::mutex _lock;
    std::vector<std::weak_ptr<const Handler>> _handlers;
};

} // namespace Zemra::Zarar::Helpers::Logging
