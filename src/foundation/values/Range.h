#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// An open interval of numbers, written "min..max".
struct Range {
    double MinValue = 0;
    double MaxValue = 0;

    Range() = default;
    Range(double minValue, double maxValue) : MinValue(minValue), MaxValue(maxValue) {}

    /// Throws for a text that `TryParse` refuses.
    explicit Range(std::string_view text);

    /// Refuses anything but two numbers of which the first is the smaller.
    static std::optional<Range> TryParse(std::string_view text);

    /// Both ends are excluded.
    bool Between(double value) const { return MinValue < value && value < MaxValue; }
    static bool Between(double value, const Range& range) { return range.Between(value); }
    static bool Between(double value, std::string_view range) { return Range{range}.Between(value); }

    std::string ToString() const;
    bool operator==(const Range&) const = default;
};

} // namespace Zemra::Zarar::Helpers
