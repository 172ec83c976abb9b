/*
 * Converts between the text that a model holds and the typed values of properties. Parsing goes
 * from the general entry to narrower ones that expect a text that is present, then not empty, and
 * parsed results pass through the property's Normalize. Writing tries the special kinds in turn
 * before the general conversion.
 */
#include "core/properties/PropertyText.h"

#include "core/collections/IObservableCollection.h"
#include "core/properties/DependencyObject.h"
#include "foundation/text/StringList.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/collections/List.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::PropertyText {

namespace ParsingHelper = Helpers::ParsingHelper;

Value Parse(const DependencyProperty& property, const Value& text) {
    const Type& type = property.GetValueType();
    if (type == TypeOf<std::string>()) {
        // A string property takes even an empty text as it is; the default below serves the other
        // types.
        return text;
    }
    if (text.GetText().empty()) {
        return property.GetDefaultValue();
    }
    return ParseHeld(property, text.GetSharedText());
}

Value ParseHeld(const DependencyProperty& property, const OptionalText& text) {
    // A text without a delimiter is a list of one item, so the held text goes straight into the
    // array and the parser is not needed. The text must be present, as it is dereferenced
    // unchecked.
    if (property.GetValueType() == TypeOf<Array<std::string>>() &&
        text->find(Helpers::StringList::DELIMITER) == std::string::npos) {
        const auto items = Make<Array<std::string>>();
        items->AddValue(text);
        return property.Normalize(items);
    }
    return ParseNonEmpty(property, *text);
}

Value ParseNonEmpty(const DependencyProperty& property, std::string_view text) {
    return property.Normalize(ParsingHelper::Parse(text, property.GetValueType()));
}

Value ToModelText(const DependencyProperty& property, const Value& value) {
    if (value.IsNull() || value.IsText()) {
        return value;
    }
    // An object is written as its id, not its contents.
    if (property.HoldsDependencyObjects()) {
        return CastOrThrow<DependencyObject>(value).GetId();
    }
    if (property.GetValueType() == TypeOf<bool>()) {
        // Every model shares the two texts.
        return value.As<bool>() ? Value(OptionalText("true")) : Value(OptionalText("false"));
    }
    // A number's text is left to be written when it is read: most are written over again before anything reads them.
    if (value.GetKind() == ValueKind::Double) {
        return OptionalText::OfNumber(value.GetNumber());
    }
    if (value.GetKind() == ValueKind::Float) {
        return OptionalText::OfNumber(value.As<float>());
    }
    if (property.GetValueType() == TypeOf<Type>()) {
        return ParsingHelper::FormatType(value.As<const Type&>());
    }
    // Items are written one by one, so the texts a and b give a;b.
    if (const auto items = TryGetItems(value)) {
        return Text::Join(";", *items, [](const Value& item) { return ToText(item); });
    }
    return ToText(value);
}

} // namespace Zemra::Zarar::Core::PropertyText
