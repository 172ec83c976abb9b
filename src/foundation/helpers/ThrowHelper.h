/*
 * Each guard returns quietly when the argument is acceptable and throws an exception naming it
 * otherwise.
 */
#pragma once

#include "kit/Kit.h"

#include <optional>
#include <string_view>
#include <type_traits>

/// Guards that refuse an argument by its name.
namespace Zemra::Zarar::Helpers::ThrowHelper {

template <typename Nullable>
void ThrowIfNull(const Nullable& arg, std::string_view argName) {
    if (!arg) {
        throw ArgumentNullException(argName);
    }
}

inline void ThrowIfNullOrEmpty(const std::optional<std::string_view>& arg, std::string_view argName) {
    // Must come first: the next check reads through the optional, which needs a value.
    ThrowIfNull(arg, argName);
    if (arg->empty()) {
        throw ArgumentException("The string argument [{0}] cannot be empty.", argName);
    }
}

// `T` is deduced from `arg` alone and the limit converts to it, so a `std::size_t` can be checked
// against a plain 1. The limit itself passes.
template <typename T>
void ThrowIfSmallerThan(const T& arg, const std::type_identity_t<T>& comparand, std::string_view argName) {
    if (arg < comparand) {
        throw ArgumentException("The argument [{0}] must be greateror equal to [{1}] but instead had a value of [{2}].",
                                argName, comparand, arg);
    }
}

// With a limit of 5, 5 passes and 6 throws. A floating-point NaN passes both guards, since each
// comparison with it is false.
template <typename T>
void ThrowIfGreaterThan(const T& arg, const std::type_identity_t<T>& comparand, std::string_view argName) {
    if (arg > comparand) {
        throw ArgumentException("The argument [{0}] must be smalleror equal to [{1}] but instead had a value of [{2}].",
                                argName, comparand, arg);
    }
}

} // namespace Zemra::Zarar::Helpers::ThrowHelper
