/*
 * Both converters work on a value as it is read and give a null value for a null one: the first
 * swaps a text for its localized form, the second has the object's engine prepare it.
 */
#include "core/IEngineContext.h"
#include "core/properties/DependencyObject.h"
#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Core::Converters {

// An empty text comes back as it is, without a lookup.
Value TextLocalizationConverter(const DependencyObject& /*object*/, const Value& value) {
    if (!value.IsText()) {
        return {};
    }
    return value.GetText().empty() ? value : Value(Helpers::Extensions::StringExtensions::Localize(value.GetText()));
}

// Null is answered before the engine is looked for, so an object without an engine throws only
// when it has a value to prepare.
Value TextPreparationForDisplayConverter(const DependencyObject& object, const Value& value) {
    if (value.IsNull()) {
        return {};
    }
    if (!object.GetEngineContext()) {
        throw InvalidCastException("{0} belongs to no engine that could prepare its text.",
                                   object.RuntimeType().GetName());
    }
    return object.GetEngineContext()->PrepareTextForDisplay(value.GetText());
}

} // namespace Zemra::Zarar::Core::Converters
