/*
 * Answers yes-or-no questions about a value: equality across types, membership in a list of texts,
 * order, range and likeness to a URL. The public functions at the end are thin wrappers, mostly
 * over the helpers above them. Equality takes the most steps: null, equal types and pairs of
 * numbers are settled first, and what remains compares a text with whatever the other side is.
 */
#include "core/collections/IObservableCollection.h"
#include "core/converters/Conversions.h"
#include "foundation/Exceptions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions {

namespace {

constexpr std::string_view DelimiterString = ";";

bool IsNumber(const Value& value) {
    return value.Is<int>() || value.Is<std::int64_t>() || value.Is<float>() || value.Is<double>();
}

/// By their difference, so that two infinities are unequal.
bool AreNumbersEqual(double left, double right) {
    // Infinity minus infinity is NaN, which is not equal to 0. A NaN on either side makes the
    // numbers unequal in the same way.
    return left - right == 0;
}

bool DoesTextReadAs(const std::string& text, const Value& other) {
    if (other.Is<bool>()) {
        return Number::TryParseBool(text) == other.As<bool>();
    }
    if (IsNumber(other)) {
        const std::optional<double> number = Number::TryParseDouble(text);
        // Compared as numbers, so "10.0" equals the integer 10. A text that is no number equals
        // none.
        return number && AreNumbersEqual(*number, Convert::ToDouble(other));
    }
    // An enum value matches only by the exact name of a single member. A numeric text such as "2"
    // or a combination such as "A,B" is ruled out even where `ToText` would give the same text.
    const bool isMemberName = !Number::TryParseInt64(text) && !Text::Contains(text, ',');
    return other.GetType()->IsEnum() && isMemberName && ToText(other) == text;
}

bool AreEqual(const Value& value, const Value& parameter) {
    // Null equals null or an empty text, whichever side it is on. The steps below read the types
    // of both sides, so null has to be settled first.
    if (value.IsNull() || parameter.IsNull()) {
        const Value& other = value.IsNull() ? parameter : value;
        return other.IsNull() || other == Value("");
    }
    if (value.GetType() == parameter.GetType()) {
        return value == parameter;
    }
    if (IsNumber(value) && IsNumber(parameter)) {
        return AreNumbersEqual(Convert::ToDouble(value), Convert::ToDouble(parameter));
    }
    // Two texts were already compared as equal types, so from here at most one side is a text. If
    // it is not the parameter, it has to be the value.
    if (!parameter.Is<std::string>()) {
        return value.Is<std::string>() && DoesTextReadAs(value.As<std::string>(), parameter);
    }
    // A collection is compared as its items joined by the delimiter: the items 1, 2, 3 equal the
    // parameter "1;2;3", and order matters.
    if (const auto items = TryGetItems(value)) {
        const auto toText = [](const Value& item) { return ToText(item); };
        return Text::Join(DelimiterString, *items, toText) == parameter.As<std::string>();
    }
    return DoesTextReadAs(parameter.As<std::string>(), value);
}

bool HoldsText(const Value& value, const Value& parameter) {
    // Comes before the check of the parameter, so a null value gives false, and true from
    // `NotContains`, even with a parameter of the wrong type.
    if (value.IsNull()) {
        return false;
    }
    if (!parameter.IsNull() && !parameter.Is<std::string>()) {
        throw InvalidCastException("The parameter of the Contains converter must be a text.");
    }
    const auto items = TryGetItems(value);
    const bool isTextList = value.GetType()->GetItemType() == &TypeOf<std::string>();
    // A list declared to hold texts passes by its type; another passes if its present items are
    // all texts. An empty list therefore passes whatever its item type, and then holds nothing.
    if (!items ||
        !(isTextList || std::ranges::all_of(*items, [](const Value& item) { return item.Is<std::string>(); }))) {
        throw NotSupportedException("Contains converter doesn't support type '{0}'.", value.GetType()->GetName());
    }
    return std::ranges::find(*items, parameter) != items->end();
}

double ReadRangeNumber(const Value& value) {
    try {
        return Convert::ToDouble(value);
    } catch (const Exception&) {
        throw PlatformException(Format("Cannot parse [{0}] as double.", value), std::current_exception());
    }
}

bool IsWithinRange(const Value& value, const Value& parameter) {
    // Static, so the pattern is built once. "-5to10.5" gives the start -5 and the end 10.5.
    static const Regex parameterRegex(R"((?<rangeStart>-?[\d\.]+)to(?<rangeEnd>-?[\d\.]+))");
    const double number = ReadRangeNumber(value);
    const RegexMatch match = parameterRegex.Match(ToText(parameter));
    if (!match) {
        throw PlatformException("Parameter does not match the regular expression.");
    }
    const double start = ReadRangeNumber(match["rangeStart"]);
    const double end = ReadRangeNumber(match["rangeEnd"]);
    // Both ends are included. A reversed range such as "10to5" holds no number.
    return start <= number && number <= end;
}

bool LooksLikeUrl(const std::string& text) {
    // Lowering the text first lets "URL" and "url" match alike, anywhere in it.
    return Text::Contains(Text::ToLower(text), "url") || Helpers::Extensions::StringExtensions::IsRemoteImage(text);
}

} // namespace

Value EqualsTo(const Value& value, const Value& parameter) {
    return AreEqual(value, parameter);
}

Value NotEqualsTo(const Value& value, const Value& parameter) {
    return !AreEqual(value, parameter);
}

Value Contains(const Value& value, const Value& parameter) {
    return HoldsText(value, parameter);
}

Value NotContains(const Value& value, const Value& parameter) {
    return !HoldsText(value, parameter);
}

Value GreaterThan(const Value& value, const Value& parameter) {
    // Both sides are read as doubles, so the value 9 is less than a parameter "10", as it would
    // not be by text order. NaN on either side makes this and the three comparisons below false.
    return Convert::ToDouble(value) > Convert::ToDouble(parameter);
}

Value GreaterThanOrEqual(const Value& value, const Value& parameter) {
    return Convert::ToDouble(value) >= Convert::ToDouble(parameter);
}

Value LessThan(const Value& value, const Value& parameter) {
    return Convert::ToDouble(value) < Convert::ToDouble(parameter);
}

Value LessThanOrEqual(const Value& value, const Value& parameter) {
    return Convert::ToDouble(value) <= Convert::ToDouble(parameter);
}

Value WithinRange(const Value& value, const Value& parameter) {
    try {
        return IsWithinRange(value, parameter);
    } catch (const Exception&) {
        // Adds both inputs to the message and keeps the first failure as the cause, since the
        // inner errors name at most one of them.
        throw PlatformException(
            Format("WithinRangeConverter could not convert [{0}] with parameter [{1}].", value, parameter),
            std::current_exception());
    }
}

Value IsURL(const Value& value, const Value& /*parameter*/) {
    return !value.IsNull() && LooksLikeUrl(value.As<std::string>());
}

Value IsNotURL(const Value& value, const Value& /*parameter*/) {
    // Not the plain negation of `IsURL`: null gives false from both.
    return !value.IsNull() && !LooksLikeUrl(value.As<std::string>());
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions
