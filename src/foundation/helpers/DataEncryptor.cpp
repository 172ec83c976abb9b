/*
 * Wraps a Triple-DES key and IV so that byte and text callers get an empty optional, rather than
 * an exception, when the cipher fails.
 */
#include "foundation/helpers/DataEncryptor.h"

#include "kit/Kit.h"
#include "kit/io/Encoding.h"
#include "kit/text/Text.h"

#include <cstdio>

namespace Zemra::Zarar::Helpers::Encryption {
namespace {

// Catches `CryptographicException` alone; anything else that the operation throws reaches the
// caller.
template <typename Operation>
std::optional<Bytes> ReportingFailure(Operation operation) {
    try {
        return operation();
    } catch (const CryptographicException& error) {
        std::puts(Format("A cryptographic error occured: {0}", error.GetMessage()).c_str());
        return std::nullopt;
    }
}

} // namespace

std::optional<Bytes> DataEncryptor::Encrypt(ByteView data) const {
    return ReportingFailure([&] { return _symm.Encrypt(data); });
}

std::optional<Bytes> DataEncryptor::Encrypt(ByteView data, std::size_t length) const {
    if (length > data.size()) {
        throw ArgumentOutOfRangeException("The argument 'length' is out of range.");
    }
    return Encrypt(data.substr(0, length));
}

std::optional<Bytes> DataEncryptor::Decrypt(ByteView data, std::size_t length) const {
    auto plain = ReportingFailure([&] { return _symm.Decrypt(data); });
    if (plain) {
        // Runs only on success, so a failure is never mistaken for a block of zeros.
        plain->resize(length);
    }
    return plain;
}

std::optional<std::string> DataEncryptor::EncryptString(std::string_view text) const {
    const auto encrypted = Encrypt(text);
    return encrypted ? std::optional{Base64::Encode(*encrypted)} : std::nullopt;
}

std::optional<std::string> DataEncryptor::DecryptString(std::string_view data) const {
    // Base64 is decoded outside `ReportingFailure`, so an exception from it would pass through.
    const auto plain = Decrypt(Base64::Decode(data));
    // `Decrypt` fills the plain data up to the encrypted length with zeros, which are cut here;
    // zeros that ended the text itself go with them.
    return plain ? std::optional{Text::TrimEnd(*plain, std::string(1, '\0'))} : std::nullopt;
}

} // namespace Zemra::Zarar::Helpers::Encryption
