#include "kit/text/NumberPattern.h"

#include "kit/text/Culture.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Kit {
namespace {

enum class Symbol { Literal, RequiredDigit, OptionalDigit, Point, Comma, Percent, PerMille, Exponent, SectionEnd };

struct Token {
    Symbol Kind;
    std::string_view Source;
};

constexpr std::string_view PerMilleSign = "‰";

/// The length of the "E0", "E+0" or "E-00" that the pattern begins with, or 0.
std::size_t ExponentLength(std::string_view pattern) {
    const std::size_t zeros = pattern.find_first_of("+-") == 1 ? 2 : 1;
    const std::size_t end = std::min(pattern.find_first_not_of('0', zeros), pattern.size());
    return end > zeros ? end : 0;
}

Token TakeToken(std::string_view& pattern) {
    const auto take = [&pattern](Symbol kind, std::size_t length) {
        const Token token{kind, pattern.substr(0, length)};
        pattern.remove_prefix(token.Source.size());
        return token;
    };
    switch (const char first = pattern.front()) {
    case '0':
        return take(Symbol::RequiredDigit, 1);
    case '#':
        return take(Symbol::OptionalDigit, 1);
    case '.':
        return take(Symbol::Point, 1);
    case ',':
        return take(Symbol::Comma, 1);
    case '%':
        return take(Symbol::Percent, 1);
    case ';':
        return take(Symbol::SectionEnd, 1);
    case '\\':
        pattern.remove_prefix(1);
        return take(Symbol::Literal, 1);
    case '\'':
    case '"': {
        pattern.remove_prefix(1);
        const Token quoted = take(Symbol::Literal, pattern.find(first));
        take(Symbol::Literal, 1);
        return quoted;
    }
    case 'E':
    case 'e': {
        const std::size_t length = ExponentLength(pattern);
        return length > 0 ? take(Symbol::Exponent, length) : take(Symbol::Literal, 1);
    }
    default:
        return pattern.starts_with(PerMilleSign) ? take(Symbol::PerMille, PerMilleSign.size())
                                                 : take(Symbol::Literal, 1);
    }
}

/// One section of a pattern, and what its symbols ask of the number.
class Section {
public:
    void Add(Token token);
    bool IsEmpty() const { return _tokens.empty(); }

    /// Scales the number and rounds it to the digits that will be shown.
    DecimalDigits Prepare(DecimalDigits number) const;

    /// Writes a prepared number, without its sign.
    std::string Write(DecimalDigits number, const Culture& culture) const;

private:
    void AddDigit(bool isRequired);
    std::string WriteIntegerPlaces(std::string_view digits, int from, int downTo, const Culture& culture) const;
    static std::string WriteExponent(std::string_view symbol, int exponent);

    std::vector<Token> _tokens;
    int _integerPlaces = 0;
    int _requiredIntegerPlaces = 0;
    int _fractionPlaces = 0;
    int _requiredFractionPlaces = 0;
    int _scaleExponent = 0;
    int _trailingCommas = 0;
    bool _isGrouped = false;
    bool _hasPoint = false;
    bool _hasExponent = false;
};

void Section::Add(Token token) {
    switch (token.Kind) {
    case Symbol::RequiredDigit:
    case Symbol::OptionalDigit:
        AddDigit(token.Kind == Symbol::RequiredDigit);
        break;
    case Symbol::Point:
        if (_hasPoint) {
            return;
        }
        _hasPoint = true;
        break;
    case Symbol::Comma:
        _trailingCommas += _integerPlaces > 0 && !_hasPoint ? 1 : 0;
        break;
    case Symbol::Percent:
        _scaleExponent += 2;
        break;
    case Symbol::PerMille:
        _scaleExponent += 3;
        break;
    case Symbol::Exponent:
        token.Kind = _hasExponent ? Symbol::Literal : Symbol::Exponent;
        _hasExponent = true;
        break;
    default:
        break;
    }
    _tokens.push_back(token);
}

void Section::AddDigit(bool isRequired) {
    if (_hasPoint) {
        ++_fractionPlaces;
        _requiredFractionPlaces = isRequired ? _fractionPlaces : _requiredFractionPlaces;
        return;
    }
    ++_integerPlaces;
    _requiredIntegerPlaces += isRequired || _requiredIntegerPlaces > 0 ? 1 : 0;
    _isGrouped = _isGrouped || _trailingCommas > 0;
    _trailingCommas = 0;
}

DecimalDigits Section::Prepare(DecimalDigits number) const {
    number.Shift(_scaleExponent - 3 * _trailingCommas);
    if (_hasExponent) {
        number.RoundToSignificant(_integerPlaces + _fractionPlaces);
    } else {
        number.RoundToDecimals(_fractionPlaces);
    }
    return number;
}

std::string Section::Write(DecimalDigits number, const Culture& culture) const {
    const int exponent = _hasExponent && !number.IsZero() ? number.Scale - _integerPlaces : 0;
    number.Shift(-exponent);
    const std::string integer = Text::PadLeft(number.GetIntegerDigits(), _requiredIntegerPlaces, '0');
    const std::string fraction = Text::PadRight(number.GetFractionDigits(), _requiredFractionPlaces, '0');

    std::string result;
    int integerDigitsLeft = static_cast<int>(integer.size());
    const auto writeIntegerDownTo = [&](int place) {
        result += WriteIntegerPlaces(integer, integerDigitsLeft, place, culture);
        integerDigitsLeft = std::min(integerDigitsLeft, place);
    };

    int placeholder = 0;
    for (const Token& token : _tokens) {
        switch (token.Kind) {
        case Symbol::RequiredDigit:
        case Symbol::OptionalDigit:
            if (placeholder < _integerPlaces) {
                writeIntegerDownTo(_integerPlaces - placeholder - 1);
            } else if (placeholder - _integerPlaces < std::ssize(fraction)) {
                result += fraction[placeholder - _integerPlaces];
            }
            ++placeholder;
            break;
        case Symbol::Point:
            writeIntegerDownTo(0);
            result += fraction.empty() ? "" : culture.DecimalSeparator;
            break;
        case Symbol::Exponent:
            result += WriteExponent(token.Source, exponent);
            break;
        case Symbol::Comma:
            break;
        default:
            result += token.Source;
        }
    }
    return result;
}

/// Places count from the point: the units are place 0. Writes those below `from`.
std::string Section::WriteIntegerPlaces(std::string_view digits, int from, int downTo, const Culture& culture) const {
    std::string result;
    for (int place = from - 1; place >= downTo; --place) {
        result += digits[digits.size() - 1 - place];
        if (_isGrouped && place > 0 && place % 3 == 0) {
            result += culture.GroupSeparator;
        }
    }
    return result;
}

std::string Section::WriteExponent(std::string_view symbol, int exponent) {
    std::string result{symbol.front()};
    if (exponent < 0 || symbol[1] == '+') {
        result += exponent < 0 ? '-' : '+';
    }
    const auto width = static_cast<int>(std::ranges::count(symbol, '0'));
    return result + Text::PadLeft(std::to_string(std::abs(exponent)), width, '0');
}

std::vector<Section> ReadSections(std::string_view pattern) {
    std::vector<Section> sections(1);
    while (!pattern.empty()) {
        const Token token = TakeToken(pattern);
        if (token.Kind == Symbol::SectionEnd) {
            sections.emplace_back();
        } else {
            sections.back().Add(token);
        }
    }
    sections.resize(3);
    return sections;
}

} // namespace

std::string FormatByPattern(const DecimalDigits& number, std::string_view pattern, const Culture& culture) {
    const auto sections = ReadSections(pattern);
    const Section& general = sections[0];
    const Section& negative = sections[1];
    const Section& zero = sections[2].IsEmpty() ? general : sections[2];

    const bool usesNegativeSection = number.IsNegative && !negative.IsEmpty();
    const Section& section = usesNegativeSection ? negative : general;
    const DecimalDigits shown = section.Prepare(number);
    if (shown.IsZero()) {
        return zero.Write(shown, culture);
    }
    return (shown.IsNegative && !usesNegativeSection ? "-" : "") + section.Write(shown, culture);
}

} // namespace Kit
