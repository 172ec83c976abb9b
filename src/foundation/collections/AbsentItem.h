#pragma once

#include "kit/Kit.h"

#include <string_view>
#include <type_traits>

namespace Zemra::Zarar::Helpers {

/// Refuses an empty handle, pointer or function. Numbers and texts are never absent.
template <class T>
void ThrowIfAbsent(const T& item, std::string_view name) {
    if constexpr (std::is_constructible_v<bool, const T&> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) {
        if (!item) {
            throw ArgumentNullException(name);
        }
    }
}

} // namespace Zemra::Zarar::Helpers
