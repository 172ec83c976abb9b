#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters {

/// Turns the value that a binding reads into the one it gives, and back. Converters keep no state.
class IValueConverter {
public:
    virtual ~IValueConverter() = default;

    virtual Value Convert(const Value& value, const Value& parameter) const = 0;
    virtual Value ConvertBack(const Value& value, const Value& parameter) const = 0;

    /// The name in debug output, such as "InvertConverter".
    virtual std::string GetClassName() const = 0;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters
