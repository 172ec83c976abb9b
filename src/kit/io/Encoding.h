#pragma once

#include "kit/io/Bytes.h"

#include <optional>

/// The standard alphabet, with "=" as fill. White space is ignored when decoding.
namespace Kit::Base64 {

std::string Encode(ByteView data);
std::optional<Bytes> TryDecode(std::string_view text);

/// Throws `FormatException`.
Bytes Decode(std::string_view text);

} // namespace Kit::Base64

/// Two digits a byte: written in lower case, read in either.
namespace Kit::Hex {

std::string Encode(ByteView data);
std::optional<Bytes> TryDecode(std::string_view text);

} // namespace Kit::Hex
