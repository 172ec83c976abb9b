#pragma once

#include "core/bindings/BindingHelper.h"
#include "views/gui/bindings/WexaTextBinding.h"

namespace Zemra::Zarar::Helpers::Ploma::BindingHelper {

/// Logs an error when the object has no label.
void SetPlainText(const std::string& text, Kelvo::GameObject& object);

/// Adds a widget binding with the path of a binding string. Where a text binding is asked for, any other text
/// goes straight into the object's label.
template <class T>
Ptr<T> TryApplyBinding(const std::string& text, Kelvo::GameObject& object) {
    if (text.empty()) {
        return nullptr;
    }
    if (const std::optional<std::string> path = TryGetBindingPath(text)) {
        T& binding = object.AddComponent<T>();
        binding.Path = *path;
        return &binding;
    }
    if constexpr (std::is_same_v<T, WexaTextBinding>) {
        SetPlainText(text, object);
    }
    return nullptr;
}

} // namespace Zemra::Zarar::Helpers::Ploma::BindingHelper
