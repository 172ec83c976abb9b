#pragma once

#include "core/markup/MarkupExtensionParser.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {
class Binding;
}

/// Recognizes, takes apart and composes binding strings, without evaluating them.
namespace Zemra::Zarar::Helpers::Ploma::BindingHelper {

using Core::MarkupExtensions::RawParameters;

bool IsBindingExpression(std::string_view text);

/// The parameters of a binding string; "Path" is always among them. An expression of any other kind
/// reads as a binding whose "RelativeSource" is the text between the braces.
std::optional<RawParameters> TryGetBindingInfo(std::string_view text);

/// Nothing when the text is no expression or lacks the parameter.
std::optional<std::string> TryGetBindingParameter(std::string_view name, std::string_view text);

/// Gives a path, possibly empty, for every expression.
std::optional<std::string> TryGetBindingPath(std::string_view text);
std::string GetBindingPath(std::string_view text);

/// The id of the binding's source, or "Unknown" when that is no view model.
std::string GetSourceId(const Core::MarkupExtensions::Bindings::Binding& binding);

std::string ToBindingString(const RawParameters& parameters, bool showBindingPath);

/// Whether a binding string has exactly this parameter value; for other texts, a substring test.
bool Contains(std::string_view bindingString, std::string_view parameterName, std::string_view value);

/// True for the empty text and for expressions.
bool ValidateBindingExpression(std::string_view text);

std::string CombinePaths(std::string_view first, std::string_view second);

/// The relative sources are the player's hands; their paths start at the engine.
bool HasRelativeSourcePath(std::string_view name);
std::string GetRelativeSourcePath(std::string_view name);

} // namespace Zemra::Zarar::Helpers::Ploma::BindingHelper
