#pragma once

#include <cstddef>

namespace Testing {

/// The bytes that the heap holds in use now. Under the address or thread sanitizer, those of the sanitizer's own heap,
/// of which the C library knows nothing.
std::size_t HeapInUse();

} // namespace Testing
