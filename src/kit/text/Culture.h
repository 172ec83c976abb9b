#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Kit {

class Value;

/// How a language writes numbers. Cultures are immutable and live as long as the process, so a
/// reference or pointer to one may be kept and shared between threads.
class Culture {
public:
    static const Culture& Invariant();

    /// The culture of a language code such as "de" or "pt-BR"; the empty code names the invariant
    /// one. `Find` gives null for an unknown language, `Get` throws `ArgumentException`.
    static const Culture* Find(std::string_view name);
    static const Culture& Get(std::string_view name);

    std::string Name;
    std::string EnglishName = "Invariant Language (Invariant Country)";
    std::string NativeName = "Invariant Language (Invariant Country)";
    std::string TwoLetterLanguageName = "iv";
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    std::string CurrencySymbol = "¤";
    bool IsRightToLeft = false;
};

/// The forms of `FormatValues` and `ToText` that write numbers as a culture does.
std::string FormatValues(const Culture& culture, std::string_view format, std::span<const Value> arguments);
std::string ToText(const Value& value, std::string_view specifier, const Culture& culture);

} // namespace Kit
