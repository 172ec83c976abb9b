#pragma once

#include "kit/io/Bytes.h"

#include <cstdint>
#include <optional>

namespace Kelvo {

/// The content hash by which a manifest names the version of a bundle.
struct Hash128 {
    /// Up to 32 hexadecimal digits; anything else gives the invalid hash.
    static Hash128 Parse(std::string_view text);

    bool IsValid() const { return Bits != 0; }
    std::string ToString() const;
    bool operator==(const Hash128&) const = default;

    __uint128_t Bits = 0;
};

/// The folder that keeps downloaded bundles from one run to the next. An entry is there whole or not at all.
class BundleCache {
public:
    /// One version of the bundle with a name, which is usually its URL.
    struct Key {
        Key(std::string name, Hash128 hash) : Name(std::move(name)), Version(hash.ToString()) {}
        Key(std::string name, std::uint32_t version) : Name(std::move(name)), Version(std::to_string(version)) {}

        std::string Name;
        std::string Version;
    };

    /// The cache kept in `folder`, with the expiration delay it was made with; none when the folder holds no
    /// cache, or its record cannot be read.
    static std::optional<BundleCache> Find(std::string folder);
    /// Makes a cache in `folder` (created when missing) that keeps `expirationDelay` from then on, whatever
    /// later runs ask for. Throws `IOException`.
    static BundleCache Add(std::string folder, int expirationDelay);
    /// Drops the entries that have not been used for the cache's expiration delay, and makes it the cache that
    /// downloads use. Throws `IOException`.
    static const BundleCache& SetCurrent(BundleCache cache);
    /// The cache kept in `folder`, or a new one there with `expirationDelay`, made current.
    static const BundleCache& Open(std::string folder, int expirationDelay);
    /// Null until one is opened; downloads are then not kept.
    static const BundleCache* GetCurrent();

    const std::string& GetPath() const { return _folder; }
    /// Seconds after which an entry that was not used may be dropped.
    int GetExpirationDelay() const { return _expirationDelay; }
    bool Contains(const Key& key) const;
    /// The file of an entry, which counts as used now.
    std::optional<std::string> Use(const Key& key) const;
    void Store(const Key& key, ByteView content) const;
    void Remove(const Key& key) const;

private:
    BundleCache(std::string folder, int expirationDelay)
        : _folder(std::move(folder)), _expirationDelay(expirationDelay) {}

    std::string PathOf(const Key& key) const;

    std::string _folder;
    int _expirationDelay;
};

} // namespace Kelvo
