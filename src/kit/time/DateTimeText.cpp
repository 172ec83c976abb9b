// Reading and writing of DateTime.
#include "kit/time/DateTime.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <array>

namespace Kit {
namespace {

// Index 0 is January, so WriteField subtracts one from the month and ReadMonth adds one to the
// position it finds.
constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
// GetDayOfWeek indexes this directly, so the order has to match its numbering.
constexpr std::array<std::string_view, 7> DayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
// A tick is 100 ns, so seven digits after the second are exactly a count of ticks.
constexpr int FractionDigits = 7;

struct StandardFormat {
    // Each character is a format letter of its own: "mM" gives both cases one pattern, while "d"
    // and "D" differ.
    std::string_view Letters;
    std::string_view Pattern;
};

// Quoted parts such as 'GMT' and 'Z' are written as they stand, whatever the kind of the value;
// the K in "oO" depends on the kind.
constexpr StandardFormat StandardFormats[] = {
    {"d", "MM/dd/yyyy"},
    {"D", "dddd, dd MMMM yyyy"},
    {"f", "dddd, dd MMMM yyyy HH:mm"},
    {"F", "dddd, dd MMMM yyyy HH:mm:ss"},
    {"g", "MM/dd/yyyy HH:mm"},
    {"G", "MM/dd/yyyy HH:mm:ss"},
    {"mM", "MMMM dd"},
    {"oO", "yyyy-MM-dd'T'HH:mm:ss.fffffffK"},
    {"rR", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
    {"s", "yyyy-MM-dd'T'HH:mm:ss"},
    {"t", "HH:mm"},
    {"T", "HH:mm:ss"},
    {"u", "yyyy-MM-dd HH:mm:ss'Z'"},
    {"yY", "yyyy MMMM"},
};

std::string_view ExpandStandardFormat(char letter) {
    for (const auto& [letters, pattern] : StandardFormats) {
        if (Text::Contains(letters, letter)) {
            return pattern;
        }
    }
    throw FormatException("'{0}' is not a date format.", std::string{letter});
}

std::string Padded(std::int64_t number, int width) {
    return Text::PadLeft(std::to_string(number), width, '0');
}

// One or two repetitions give the number, three the first three letters of the name, more the
// whole name: March is "3", "03", "Mar", "March".
std::string NumberOrName(int number, std::string_view name, int count) {
    return count <= 2 ? Padded(number, count) : std::string{count == 3 ? name.substr(0, 3) : name};
}

std::string WriteOffset(TimeSpan offset, int count) {
    // The sign comes from the whole offset, because the hours of -00:30 are 0 and would lose it.
    // Minutes appear from three repetitions on: minus five and a half hours is "-5", "-05",
    // "-05:30".
    const std::string hours =
        (offset < TimeSpan{} ? "-" : "+") + Padded(std::abs(offset.GetHours()), std::min(count, 2));
    return count <= 2 ? hours : hours + ":" + Padded(std::abs(offset.GetMinutes()), 2);
}

std::string WriteFraction(const DateTime& value, int count) {
    if (count > FractionDigits) {
        throw FormatException("A date format shows at most seven fraction digits.");
    }
    // Padding to seven digits comes before the cut, which drops digits without rounding. 500,000
    // ticks are "0500000", so three digits give "050".
    return Padded(value.GetTicks() % TimeSpan::TicksPerSecond, FractionDigits).substr(0, count);
}

/// Writes what `count` repetitions of a pattern character stand for.
std::string WriteField(const DateTime& value, char symbol, int count) {
    const int width = std::min(count, 2);
    switch (symbol) {
    case 'y':
        // Up to two repetitions keep the last two digits of the year: 2005 is "5", "05" or "2005".
        return Padded(count <= 2 ? value.GetYear() % 100 : value.GetYear(), count);
    case 'M':
        return NumberOrName(value.GetMonth(), MonthNames[value.GetMonth() - 1], count);
    case 'd':
        return NumberOrName(value.GetDay(), DayNames[value.GetDayOfWeek()], count);
    case 'H':
        return Padded(value.GetHour(), width);
    case 'h':
        // Maps 0 to 12, 12 to 12 and 13 to 1, so the twelve-hour clock shows no hour 0.
        return Padded((value.GetHour() + 11) % 12 + 1, width);
    case 'm':
        return Padded(value.GetMinute(), width);
    case 's':
        return Padded(value.GetSecond(), width);
    case 'f':
        return WriteFraction(value, count);
    case 'F':
        // May come out empty, in which case ToString also takes back the dot before it.
        return Text::TrimEnd(WriteFraction(value, count), "0");
    case 't':
        return std::string(value.GetHour() < 12 ? "AM" : "PM", width);
    case 'z':
        return WriteOffset(value.GetUtcOffset(), count);
    case 'K':
        if (value.GetKind() == DateTimeKind::Local) {
            return WriteOffset(value.GetUtcOffset(), 3);
        }
        return value.GetKind() == DateTimeKind::Utc ? "Z" : "";
    // Writes nothing, but makes a lone letter a custom pattern: "%d" has two characters, so
    // ToString does not expand it and writes just the day.
    case '%':
        return "";
    default:
        return std::string(count, symbol);
    }
}

/// Takes a quoted or escaped literal from the front of the pattern.
std::string_view TakeLiteral(std::string_view& pattern) {
    const bool isEscape = pattern.front() == '\\';
    // Index of the last character to consume: the one after a backslash, or the matching closing
    // quote. A missing quote gives npos, which the check below catches too. For "'T'HH" it is 2,
    // leaving "HH".
    const std::size_t last = isEscape ? 1 : pattern.find(pattern.front(), 1);
    if (last >= pattern.size()) {
        throw FormatException("The date format ends inside a literal.");
    }
    const std::string_view literal = pattern.substr(1, isEscape ? 1 : last - 1);
    pattern.remove_prefix(last + 1);
    return literal;
}

// The date forms are alternatives that share group names, so ReadMatch needs no knowledge of which
// one matched. A leading four-digit year means year, month, day; otherwise slashes mean month
// first. Spaces in the pattern are only layout, and a leading weekday is skipped without being
// compared with the date.
const Regex& GetReadableForms() {
    static const Regex forms{R"(^(?: (?<year>[0-9]{4}) [-/] (?<month>[0-9]{1,2}) [-/] (?<day>[0-9]{1,2})
                                   | (?<month>[0-9]{1,2}) / (?<day>[0-9]{1,2}) / (?<year>[0-9]{4})
                                   | (?:[a-z]+,\s*)? (?<day>[0-9]{1,2}) \s (?<month>[a-z]{3,}) \s (?<year>[0-9]{4}) )
                                (?: (?:T|\s+) (?<hour>[0-9]{1,2}) : (?<minute>[0-9]{2})
                                    (?: : (?<second>[0-9]{2}) (?:\.(?<fraction>[0-9]+))? )?
                                    (?:\s*(?<half>AM|PM))? )?
                                \s* (?<zone> Z | GMT | UTC
                                    | (?<sign>[+-]) (?<zoneHours>[01][0-9]) (?: :? (?<zoneMinutes>[0-5][0-9]))? )?$)",
                             RegexOptions::IgnoreCase | RegexOptions::IgnorePatternWhitespace};
    return forms;
}

// A number wins; otherwise the text is a prefix of a name, so "sep" finds index 8 and gives 9. The
// pattern asks for at least three letters, enough to tell all months apart. An unknown name gives
// 13, which is no month.
int ReadMonth(const std::string& text) {
    const auto named =
        std::ranges::find_if(MonthNames, [&](std::string_view name) { return Text::StartsWithIgnoreCase(name, text); });
    return Number::TryParseInt(text).value_or(static_cast<int>(named - MonthNames.begin()) + 1);
}

DateTime ReadMatch(const RegexMatch& match) {
    const auto number = [&match](const char* group) { return Number::TryParseInt(match[group]).value_or(0); };
    int hour = number("hour");
    // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17. Hours above 12 are already on the
    // 24-hour clock and stay unchanged.
    if (match.Group("half").Success && hour <= 12) {
        hour = hour % 12 + (Text::EqualsIgnoreCase(match["half"], "PM") ? 12 : 0);
    }
    const auto kind = match.Group("zone").Success ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    const DateTime whole{number("year"),   ReadMonth(match["month"]), number("day"), hour,
                         number("minute"), number("second"),          kind};
    // Padding on the right turns the digits into ticks: "5" becomes 5,000,000, half a second.
    // Digits past the seventh are cut off, and a missing fraction gives 0.
    const TimeSpan fraction{
        Number::ParseInt(Text::PadRight(match["fraction"].substr(0, FractionDigits), FractionDigits, '0'))};
    const TimeSpan offset{number("zoneHours"), number("zoneMinutes"), 0};
    // Taking the offset away gives UTC, matching the kind chosen above: 12:00+02:00 becomes 10:00.
    // Without a zone the offset is zero.
    return whole + fraction - (match["sign"] == "-" ? -offset : offset);
}

} // namespace

std::string DateTime::ToString(std::string_view format) const {
    // One character names a standard format, and none means 'G'; anything longer is already a
    // pattern.
    std::string_view pattern = format.size() > 1 ? format : ExpandStandardFormat(format.empty() ? 'G' : format.front());
    std::string result;
    while (!pattern.empty()) {
        const char symbol = pattern.front();
        if (Text::Contains("'\"\\", symbol)) {
            result += TakeLiteral(pattern);
            continue;
        }
        // A run that reaches the end of the pattern gives npos, cut here to the length left.
        const std::size_t count = std::min(pattern.find_first_not_of(symbol), pattern.size());
        const std::string field = WriteField(*this, symbol, static_cast<int>(count));
        // With no fraction to show, "ss.FFF" gives "05" rather than "05.".
        if (symbol == 'F' && field.empty() && result.ends_with('.')) {
            result.pop_back();
        }
        result += field;
        pattern.remove_prefix(count);
    }
    return result;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const RegexMatch match = GetReadableForms().Match(Text::TrimView(text));
    // The pattern checks only the shape, so numbers out of range surface as this exception while
    // the value is built. They count as unreadable text; other exceptions reach the caller.
    try {
        return match ? std::optional{ReadMatch(match)} : std::nullopt;
    } catch (const ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

DateTime DateTime::Parse(std::string_view text) {
    const auto value = TryParse(text);
    if (!value) {
        throw FormatException("String was not recognized as a valid DateTime.");
    }
    return *value;
}

} // namespace Kit
