#pragma once

#include "kit/io/TripleDes.h"

#include <cstddef>
#include <optional>

namespace Zemra::Zarar::Helpers::Encryption {

/// Encrypts with Triple-DES. A cryptographic failure is reported on
/// the console and gives no result.
class DataEncryptor {
public:
    DataEncryptor() : _symm(Kit::TripleDes::CreateRandom()) {}
    explicit DataEncryptor(Kit::TripleDes algorithm) : _symm(std::move(algorithm)) {}
    DataEncryptor(Kit::Bytes key, Kit::Bytes iv) : _symm{std::move(key), std::move(iv)} {}

    const Kit::TripleDes& GetAlgorithm() const { return _symm; }
    const Kit::Bytes& GetKey() const { return _symm.Key; }
    const Kit::Bytes& GetIV() const { return _symm.IV; }

    std::optional<Kit::Bytes> Encrypt(Kit::ByteView data) const;
    std::optional<Kit::Bytes> Encrypt(Kit::ByteView data, std::size_t length) const;

    /// The result has `length` bytes, by default as many as `data`: the plain data cut, or filled with zeros.
    std::optional<Kit::Bytes> Decrypt(Kit::ByteView data) const { return Decrypt(data, data.size()); }
    std::optional<Kit::Bytes> Decrypt(Kit::ByteView data, std::size_t length) const;

    /// The encrypted form is Base64.
    std::optional<std::string> EncryptString(std::string_view text) const;
    std::optional<std::string> DecryptString(std::string_view data) const;

private:
    Kit::TripleDes _symm;
};

} // namespace Zemra::Zarar::Helpers::Encryption
