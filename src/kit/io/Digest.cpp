/*
 * Hashes a block of memory in one call: the four digests share Compute and differ in the algorithm
 * they pass, while Crc32 goes to zlib and returns a number instead of text.
 */
#include "kit/io/Digest.h"

#include "kit/Exception.h"
#include "kit/io/Encoding.h"

#include <openssl/evp.h>
#define ZLIB_CONST
#include <zlib.h>

#include <array>

namespace Kit::Digest {
namespace {

std::string Compute(ByteView data, const EVP_MD* algorithm) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, algorithm, nullptr) != 1) {
        throw NotSupportedException("The digest {0} is not available.", EVP_MD_get0_name(algorithm));
    }
    // OpenSSL sets size to the length of the digest, so only that part of the buffer is written
    // out: 32 bytes, thus 64 digits, for SHA-256.
    return Hex::Encode({reinterpret_cast<const char*>(digest.data()), size});
}

} // namespace

std::string Md5(ByteView data) {
    return Compute(data, EVP_md5());
}
std::string Sha1(ByteView data) {
    return Compute(data, EVP_sha1());
}
std::string Sha256(ByteView data) {
    return Compute(data, EVP_sha256());
}
std::string Sha512(ByteView data) {
    return Compute(data, EVP_sha512());
}

std::uint32_t Crc32(ByteView data) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

} // namespace Kit::Digest
