#pragma once

#include "kit/io/Bytes.h"

#include <cstddef>

namespace Kit::GZip {

inline constexpr std::size_t DefaultSizeLimit = std::size_t{1} << 30;

bool HasSignature(ByteView data);
Bytes Compress(ByteView data);

/// Throws `IOException` for data that is damaged, cut short, or expands beyond the limit.
Bytes Decompress(ByteView data, std::size_t sizeLimit = DefaultSizeLimit);

} // namespace Kit::GZip
