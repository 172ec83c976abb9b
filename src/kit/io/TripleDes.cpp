#include "kit/io/TripleDes.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace Kit {
namespace {

constexpr std::size_t BlockSize = 8;

enum class Direction { Decrypt = 0, Encrypt = 1 };

const unsigned char* AsInput(ByteView data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}
unsigned char* AsOutput(Bytes& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

void Check(int status) {
    if (status != 1) {
        const char* reason = ERR_reason_error_string(ERR_peek_last_error());
        ERR_clear_error();
        throw CryptographicException(reason ? reason : "Bad data.");
    }
}

Bytes RandomBytes(std::size_t count) {
    Bytes data(count, '\0');
    Check(RAND_bytes(AsOutput(data), static_cast<int>(count)));
    return data;
}

Bytes Transform(const TripleDes& cipher, Direction direction, ByteView input) {
    const bool hasTwoKeys = cipher.Key.size() == 2 * BlockSize;
    if ((!hasTwoKeys && cipher.Key.size() != 3 * BlockSize) || cipher.IV.size() != BlockSize) {
        throw CryptographicException("The key or the initialisation vector has the wrong size.");
    }
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free};
    Check(EVP_CipherInit(context.get(), hasTwoKeys ? EVP_des_ede_cbc() : EVP_des_ede3_cbc(), AsInput(cipher.Key),
                         AsInput(cipher.IV), static_cast<int>(direction)));

    Bytes output(input.size() + BlockSize, '\0');
    int bodySize = 0;
    int tailSize = 0;
    Check(EVP_CipherUpdate(context.get(), AsOutput(output), &bodySize, AsInput(input), static_cast<int>(input.size())));
    Check(EVP_CipherFinal(context.get(), AsOutput(output) + bodySize, &tailSize));
    output.resize(bodySize + tailSize);
    return output;
}

} // namespace

TripleDes TripleDes::CreateRandom() {
    return {RandomBytes(3 * BlockSize), RandomBytes(BlockSize)};
}

Bytes TripleDes::Encrypt(ByteView data) const {
    return Transform(*this, Direction::Encrypt, data);
}
Bytes TripleDes::Decrypt(ByteView data) const {
    return Transform(*this, Direction::Decrypt, data);
}

} // namespace Kit
