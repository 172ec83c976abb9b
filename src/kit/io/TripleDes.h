#pragma once

#include "kit/io/Bytes.h"

#include "kit/Exception.h"

namespace Kit {

class CryptographicException : public Exception {
public:
    using Exception::Exception;
};

/// A Triple-DES cipher in CBC mode with PKCS#7 padding. Failures throw `CryptographicException`.
struct TripleDes {
    /// 16 or 24 bytes.
    Bytes Key;
    /// 8 bytes.
    Bytes IV;

    static TripleDes CreateRandom();

    Bytes Encrypt(ByteView data) const;
    Bytes Decrypt(ByteView data) const;
};

} // namespace Kit
