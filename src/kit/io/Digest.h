#pragma once

#include "kit/io/Bytes.h"

#include <cstdint>

/// Message digests, as lower-case hexadecimal text.
namespace Kit::Digest {

std::string Md5(ByteView data);
std::string Sha1(ByteView data);
std::string Sha256(ByteView data);
std::string Sha512(ByteView data);
std::uint32_t Crc32(ByteView data);

} // namespace Kit::Digest
