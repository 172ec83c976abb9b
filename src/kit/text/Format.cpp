/*
 * Fills composite formats and turns single values into text. FormatValues lets one FormatReader
 * alternate between literal text and placeholders, looks up each argument, has ToText write it
 * according to its kind, and pads the outcome. The reader's whole state is the part of the format
 * not yet read, so its two public calls must take turns. A malformed format or an index out of
 * range throws FormatException.
 */
#include "kit/text/Format.h"

#include "kit/Exception.h"
#include "kit/Guid.h"
#include "kit/text/Culture.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/time/DateTime.h"

namespace Kit {
namespace {

/// Keeps an authored width from exhausting the memory.
constexpr int MaxAlignment = 999'999;

// A negative alignment pads on the right, a positive one on the left, and zero leaves the text
// alone.
struct Placeholder {
    std::size_t Index = 0;
    int Alignment = 0;
    std::string Specifier;
};

/// Reads a composite format from left to right.
class FormatReader {
public:
    // Only a view is kept, so the format must outlive the reader.
    explicit FormatReader(std::string_view format) : _rest(format) {}

    /// Appends the text up to the next placeholder. False at the end of the format.
    bool ReadLiteral(std::string& text) {
        ReadUpToBrace(text);
        // What remains is now empty or starts with a single brace. A closing one has no
        // placeholder to end here, so it is an error.
        Expect(!_rest.starts_with('}'));
        return Take('{');
    }

    // Expects that ReadLiteral has just taken the opening brace. From "0,-8:N2}" it reads index 0,
    // alignment -8 and specifier "N2".
    Placeholder ReadPlaceholder() {
        Placeholder placeholder;
        placeholder.Index = ReadNumber();
        if (Take(',')) {
            SkipBlanks();
            placeholder.Alignment = Take('-') ? -ReadNumber() : ReadNumber();
        }
        if (Take(':')) {
            // Doubled braces count here as well: "{0:X}}}" has the specifier "X}", and the last
            // brace closes the placeholder.
            ReadUpToBrace(placeholder.Specifier);
        }
        Expect(Take('}'));
        return placeholder;
    }

private:
    static void Expect(bool condition) {
        if (!condition) {
            throw FormatException("Input string was not in a correct format.");
        }
    }

    /// A doubled brace stands for a single one.
    void ReadUpToBrace(std::string& text) {
        // Without a brace the search gives npos, and Advance then takes all that is left.
        text += Advance(_rest.find_first_of("{}"));
        while (_rest.starts_with("{{") || _rest.starts_with("}}")) {
            // Both braces are consumed but one is kept, so "a{{b" yields "a{b".
            text += Advance(2).front();
            text += Advance(_rest.find_first_of("{}"));
        }
    }

    int ReadNumber() {
        const auto number = Number::TryParseInt(Advance(_rest.find_first_not_of("0123456789")));
        // The limit holds for indexes as well as widths. Since only digits are read, no sign gets
        // this far and an index cannot be negative.
        Expect(number && *number <= MaxAlignment);
        SkipBlanks();
        return *number;
    }

    void SkipBlanks() { Advance(_rest.find_first_not_of(' ')); }
    // Advance runs only if the character matches, and then returns it, so the result is true
    // exactly when something was consumed.
    bool Take(char character) { return _rest.starts_with(character) && !Advance(1).empty(); }

    std::string_view Advance(std::size_t length) {
        const std::string_view taken = _rest.substr(0, length);
        // Uses the size of what was taken, not the length asked for, because substr cuts the
        // length to what is there while remove_prefix does not.
        _rest.remove_prefix(taken.size());
        return taken;
    }

    std::string_view _rest;
};

std::string Align(std::string text, int alignment) {
    if (alignment == 0) {
        return text;
    }
    return alignment < 0 ? Text::PadRight(text, -alignment) : Text::PadLeft(text, alignment);
}

// "D" and "X", in either case, write the number. Any other specifier, the empty one included, is
// left out of account and the type's FormatEnum gives the text.
std::string EnumToText(const Value& value, std::string_view specifier) {
    if (specifier == "D" || specifier == "d") {
        return Number::ToString(value.GetInteger());
    }
    if (specifier == "X" || specifier == "x") {
        return Number::ToString(static_cast<int>(value.GetInteger()), "X8");
    }
    return value.GetType()->FormatEnum(value.GetInteger());
}

std::string StructToText(const Value& value, std::string_view specifier) {
    if (value.Is<DateTime>()) {
        return value.As<DateTime>().ToString(specifier);
    }
    if (value.Is<Guid>()) {
        return value.As<Guid>().ToString(specifier);
    }
    // Other structs have no use for the specifier, as their ToString takes none. The function is
    // null for a struct type without a ToString, which is then shown by its type name.
    const auto toString = value.GetType()->GetStructOperations().ToString;
    return toString ? toString(value.GetAddress()) : value.GetType()->GetFullName();
}

} // namespace

std::string FormatValues(std::string_view format, std::span<const Value> arguments) {
    return FormatValues(Culture::Invariant(), format, arguments);
}

std::string FormatValues(const Culture& culture, std::string_view format, std::span<const Value> arguments) {
    std::string result;
    FormatReader reader{format};
    while (reader.ReadLiteral(result)) {
        const Placeholder placeholder = reader.ReadPlaceholder();
        if (placeholder.Index >= arguments.size()) {
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of "
                                  "the argument list.");
        }
        // The argument's text goes straight to the result and is not read as format, so braces in
        // it stay as they are. An argument may be used more than once and in any order.
        result += Align(ToText(arguments[placeholder.Index], placeholder.Specifier, culture), placeholder.Alignment);
    }
    return result;
}

std::string ToText(const Value& value) {
    return ToText(value, {}, Culture::Invariant());
}

// The culture matters for the four number kinds only, and the specifier for those, enumerations
// and structs; the rest ignore both.
std::string ToText(const Value& value, std::string_view specifier, const Culture& culture) {
    switch (value.GetKind()) {
    case ValueKind::Null:
    case ValueKind::Text:
        break;
    case ValueKind::Bool:
        return value.As<bool>() ? "True" : "False";
    case ValueKind::Int:
        return Number::ToString(value.As<int>(), specifier, culture);
    case ValueKind::Long:
        return Number::ToString(value.GetInteger(), specifier, culture);
    case ValueKind::Float:
        // Read as a float, since GetNumber would pass on a widened double.
        return Number::ToString(value.As<float>(), specifier, culture);
    case ValueKind::Double:
        return Number::ToString(value.GetNumber(), specifier, culture);
    case ValueKind::Enum:
        return EnumToText(value, specifier);
    case ValueKind::Type:
        return value.As<const Type&>().GetFullName();
    case ValueKind::Struct:
        return StructToText(value, specifier);
    case ValueKind::Object:
        return value.GetObject()->ToString();
    }
    // Null gets here along with text, and GetText gives an empty string for it instead of
    // throwing.
    return value.GetText();
}

} // namespace Kit
