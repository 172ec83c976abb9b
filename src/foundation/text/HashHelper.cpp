#include "foundation/text/HashHelper.h"

#include "kit/text/Number.h"

#include <cstdint>

namespace Zemra::Zarar::Helpers::HashHelper {
namespace {

using Kit::Number::WrappingAdd;
using Kit::Number::WrappingMultiply;

constexpr Hash128 Prime128 = (Hash128{1} << 88) + (1 << 8) + 0x3B;
constexpr Hash128 Offset128 = Hash128{0x6C62272E07BB0142} << 64 | 0x62B821756295C58D;
constexpr Hash128 ModValue = Hash128{10'000'000'000'000'000} * 10'000'000'000'000'000;

constexpr std::string_view Base62 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// The whole product needs 215 bits. Taking the prime 16 bits at a time keeps every step below 2^124.
Hash128 MultiplyByPrime(Hash128 value) {
    value %= ModValue;
    Hash128 product = 0;
    for (int shift = 80; shift >= 0; shift -= 16) {
        product = ((product << 16) + value * (Prime128 >> shift & 0xFFFF)) % ModValue;
    }
    return product;
}

/// Gives the carry. The threshold is 63, not 62: stored hashes depend on it.
unsigned ProcessOctet(unsigned value, std::string& output) {
    if (value < 63) {
        return value;
    }
    output.insert(output.begin(), Base62[value % Base62.size()]);
    return value / Base62.size();
}

} // namespace

Hash128 FNV1a::Compute128(std::string_view bytes) {
    Hash128 hash = Offset128;
    for (const char byte : bytes) {
        hash = MultiplyByPrime(hash ^ static_cast<std::uint8_t>(byte));
    }
    return hash;
}

std::string IntToAlnum(Hash128 value) {
    std::string output;
    return MapIntegerToAlphanumeric(value, output);
}

std::string MapIntegerToAlphanumeric(Hash128 value, std::string& output) {
    unsigned carry = 0;
    // What is carried past the last byte is always below the threshold, so it writes nothing.
    for (; value != 0; value >>= 8) {
        carry = ProcessOctet(carry + static_cast<std::uint8_t>(value), output);
    }
    return output;
}

int Combine(std::span<const int> hashes) {
    int combined = Seed;
    for (const int hash : hashes) {
        combined = WrappingAdd(WrappingMultiply(combined, Factor), hash);
    }
    return combined;
}

int Combine(int h1, int h2) {
    return WrappingMultiply(WrappingMultiply(WrappingAdd(h1, Factor), Seed), WrappingAdd(h2, Factor));
}
int Combine(int h1, int h2, int h3) {
    return WrappingMultiply(Combine(h1, h2), WrappingAdd(h3, Factor));
}
int Combine(int h1, int h2, int h3, int h4) {
    return WrappingMultiply(Combine(h1, h2, h3), WrappingAdd(h4, Factor));
}

} // namespace Zemra::Zarar::Helpers::HashHelper
