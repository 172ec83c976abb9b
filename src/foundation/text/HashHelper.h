#pragma once

#include <span>
#include <string>
#include <string_view>

/// Hashes whose results are stored in documents and play histories, and so must never change.
namespace Zemra::Zarar::Helpers::HashHelper {

using Hash128 = __uint128_t;

inline constexpr int Seed = 1009;
inline constexpr int Factor = 9176;

namespace FNV1a {

/// The 128-bit FNV-1a hash, except that each step is reduced modulo 10^32. The bytes are those of the
/// text in the wanted encoding, normally UTF-8.
Hash128 Compute128(std::string_view bytes);

} // namespace FNV1a

/// A short text of letters and digits for a hash. It is no positional numeral and cannot be read back.
std::string IntToAlnum(Hash128 value);
/// The same, put in front of what `output` holds; gives the whole of `output`.
std::string MapIntegerToAlphanumeric(Hash128 value, std::string& output);

/// Fold hash codes into one. The list form and the others give different results for the same codes.
int Combine(std::span<const int> hashes);
int Combine(int h1, int h2);
int Combine(int h1, int h2, int h3);
int Combine(int h1, int h2, int h3, int h4);

} // namespace Zemra::Zarar::Helpers::HashHelper
