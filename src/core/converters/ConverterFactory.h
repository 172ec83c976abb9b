#pragma once

#include "core/converters/IValueConverter.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::ConverterFactory {

/// The shared converter of a short name such as "Invert"; an unknown name throws `KeyNotFoundException`.
Ptr<IValueConverter> GetConverter(std::string_view name);

/// The short names, in registration order.
std::vector<std::string> GetConverterNames();

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::ConverterFactory
