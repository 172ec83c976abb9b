#pragma once

#include "foundation/logging/DebugHelper.h"

#include <initializer_list>
#include <mutex>

namespace Testing {

/// Collects what `DebugHelper` logs, from any thread, for as long as it exists:
/// `LogCapture log; ...; EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("...")));`
class LogCapture {
public:
    struct Record {
        Kelvo::LogType Level;
        Zemra::Zarar::LogCategory Category;
        std::string Message;
    };

    LogCapture();

    std::vector<Record> Records() const;
    /// The texts of all records, or of those of one level.
    std::vector<std::string> Messages(std::optional<Kelvo::LogType> level = std::nullopt) const;
    std::vector<std::string> Errors() const { return Messages(Kelvo::LogType::Error); }
    std::vector<std::string> Warnings() const { return Messages(Kelvo::LogType::Warning); }
    /// Whether any record holds the text.
    bool Contains(std::string_view text) const;
    /// The warnings that hold the text.
    std::vector<std::string> WarningsSaying(std::string_view text) const;
    /// How many records hold the texts, each after the one before it.
    int CountSayingInTurn(std::initializer_list<std::string_view> texts) const;
    void Clear();

private:
    mutable std::mutex _lock;
    std::vector<Record> _records;
    Zemra::Zarar::Helpers::Logging::LoggingEvent::Subscription _subscription;
};

} // namespace Testing
