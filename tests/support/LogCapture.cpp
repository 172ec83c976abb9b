/*
 * Log records come in through a callback, on whichever thread logs, and are appended to one list
 * under a mutex. The queries build on one another: `Records` copies the list under the lock, and
 * the filters then work on that copy without holding it. A record that arrives during a query is
 * therefore seen by the next one.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace Testing {

using namespace Zemra::Zarar;

LogCapture::LogCapture() {
    // The subscription is the last member declared and so the first destroyed, while the lock and
    // the list that its callback uses still exist.
    _subscription =
        DebugHelper::Logging().Subscribe([this](Kelvo::LogType level, LogCategory category, std::string_view message) {
            const std::scoped_lock lock(_lock);
            _records.push_back({level, category, std::string(message)});
        });
}

std::vector<LogCapture::Record> LogCapture::Records() const {
    const std::scoped_lock lock(_lock);
    return _records;
}

std::vector<std::string> LogCapture::Messages(std::optional<Kelvo::LogType> level) const {
    std::vector<std::string> messages;
    for (const Record& record : Records()) {
        if (!level || record.Level == *level) {
            messages.push_back(record.Message);
        }
    }
    return messages;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::ranges::any_of(Messages(),
                               [&](const std::string& message) { return message.find(text) != message.npos; });
}

std::vector<std::string> LogCapture::WarningsSaying(std::string_view text) const {
    std::vector<std::string> found;
    // The strings belong to a temporary copy, so moving them out leaves the stored records as they
    // were.
    for (std::string& warning : Warnings()) {
        if (warning.find(text) != std::string::npos) {
            found.push_back(std::move(warning));
        }
    }
    return found;
}

int LogCapture::CountSayingInTurn(std::initializer_list<std::string_view> texts) const {
    int count = 0;
    for (const std::string& message : Messages()) {
        std::size_t at = 0;
        const bool saysAll = std::ranges::all_of(texts, [&](std::string_view text) {
            // The search resumes where the previous text was found: for "b" then "a" in "a b", the
            // second starts at 2 and fails. `all_of` stops there, so `npos` is not used as a
            // start.
            at = message.find(text, at);
            return at != std::string::npos;
        });
        count += saysAll ? 1 : 0;
    }
    return count;
}

void LogCapture::Clear() {
    const std::scoped_lock lock(_lock);
    _records.clear();
}

} // namespace Testing
