/*
 * Keeps bundles as files in one folder, beside a record that holds the expiration delay. Open
 * takes the cache that Find reads back, or makes one with Add, and SetCurrent then sweeps out old
 * entries and puts the cache in the global that GetCurrent reads. A file's last write time stands
 * for its last use: Use renews it, and the sweep goes by it.
 */
#include "net/bundles/BundleCache.h"

#include "kit/Kit.h"
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

namespace Kelvo {
namespace {

struct CurrentCache {
    std::optional<BundleCache> Cache;
};

/// The cache's own record, beside its entries: the expiration delay in seconds, in decimal.
constexpr const char* CacheRecordName = "cache.record";

std::string RecordOf(std::string_view folder) {
    return Path::Combine(folder, CacheRecordName);
}

} // namespace

Hash128 Hash128::Parse(std::string_view text) {
    constexpr std::size_t MaxDigits = 32;
    // Each digit fills 4 of the 128 bits, so a 33rd would push the first one out.
    if (text.size() > MaxDigits) {
        return {};
    }
    Hash128 hash;
    for (const char& character : text) {
        unsigned digit = 0;
        if (std::from_chars(&character, &character + 1, digit, 16).ec != std::errc()) {
            return {};
        }
        // "1f" gives 1, then 1 * 16 + 15 = 31. Empty text never gets here and stays 0, the invalid
        // hash.
        hash.Bits = hash.Bits << 4 | digit;
    }
    return hash;
}

std::string Hash128::ToString() const {
    return fmt::format("{:032x}", Bits);
}

std::optional<BundleCache> BundleCache::Find(std::string folder) {
    const std::string record = RecordOf(folder);
    if (!File::Exists(record)) {
        return std::nullopt;
    }
    std::optional<int> delay;
    try {
        delay = Number::TryParseInt(Text::Trim(File::ReadAllText(record)));
    } catch (const IOException&) {
        return std::nullopt;
    }
    // A negative delay would put the sweep's limit in the future and delete fresh entries.
    if (!delay || *delay < 0) {
        return std::nullopt;
    }
    return BundleCache(std::move(folder), *delay);
}

BundleCache BundleCache::Add(std::string folder, int expirationDelay) {
    if (expirationDelay < 0) {
        throw ArgumentOutOfRangeException("expirationDelay");
    }
    Directory::Create(folder);
    File::WriteAtomically(RecordOf(folder), std::to_string(expirationDelay));
    return BundleCache(std::move(folder), expirationDelay);
}

const BundleCache& BundleCache::SetCurrent(BundleCache cache) {
    // With a delay of 3600 at 12:00, a file last written at 10:59 goes and one from 11:00 stays.
    const DateTime oldestKept = DateTime::UtcNow().AddSeconds(-cache._expirationDelay);
    for (const std::string& file : Directory::GetFiles(cache._folder)) {
        // Use never renews the record's time, so without the exception the sweep would delete it
        // and the next Find would see no cache.
        if (Path::GetFileName(file) != CacheRecordName && File::GetLastWriteTimeUtc(file) < oldestKept) {
            File::Delete(file);
        }
    }
    return Global<CurrentCache>().Cache.emplace(std::move(cache));
}

const BundleCache& BundleCache::Open(std::string folder, int expirationDelay) {
    // Find gets a copy, because Add still needs the folder when there is no cache.
    std::optional<BundleCache> cache = Find(folder);
    return SetCurrent(cache ? std::move(*cache) : Add(std::move(folder), expirationDelay));
}

const BundleCache* BundleCache::GetCurrent() {
    const std::optional<BundleCache>& cache = Global<CurrentCache>().Cache;
    return cache ? &*cache : nullptr;
}

bool BundleCache::Contains(const Key& key) const {
    return File::Exists(PathOf(key));
}

std::optional<std::string> BundleCache::Use(const Key& key) const {
    if (!Contains(key)) {
        return std::nullopt;
    }
    // An entry whose time cannot be set is still good; it only expires sooner.
    std::error_code ignored;
    std::filesystem::last_write_time(PathOf(key), std::filesystem::file_time_type::clock::now(), ignored);
    return PathOf(key);
}

void BundleCache::Store(const Key& key, ByteView content) const {
    File::WriteAtomically(PathOf(key), content);
}

void BundleCache::Remove(const Key& key) const {
    File::Delete(PathOf(key));
}

std::string BundleCache::PathOf(const Key& key) const {
    // The digest turns a URL, slashes included, into a plain file name of fixed length. A hash
    // version has 32 digits and a number at most 10, so the two kinds never share a file.
    return Path::Combine(_folder, Digest::Sha1(key.Name) + '_' + key.Version + ".kelvo3d");
}

} // namespace Kelvo
