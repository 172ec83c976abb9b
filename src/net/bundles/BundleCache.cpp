#include "net/bundles/BundleCache.h"

#include "kit/Kit.h"
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

namespace Kelvo {
namespace {

struct CurrentCache {
    std::optional<BundleCache> Cache;
};

} // namespace

Hash128 Hash128::Parse(std::string_view text) {
    constexpr std::size_t MaxDigits = 32;
    if (text.size() > MaxDigits) {
        return {};
    }
    Hash128 hash;
    for (const char& character : text) {
        unsigned digit = 0;
        if (std::from_chars(&character, &character + 1, digit, 16).ec != std::errc()) {
            return {};
        }
        hash.Bits = hash.Bits << 4 | digit;
    }
    return hash;
}

std::string Hash128::ToString() const {
    return fmt::format("{:032x}", Bits);
}

const BundleCache& BundleCache::Open(std::string folder, int expirationDelay) {
    Directory::Create(folder);
    const DateTime oldestKept = DateTime::UtcNow().AddSeconds(-expirationDelay);
    for (const std::string& file : Directory::GetFiles(folder)) {
        if (File::GetLastWriteTimeUtc(file) < oldestKept) {
            File::Delete(file);
        }
    }
    return Global<CurrentCache>().Cache.emplace(BundleCache(std::move(folder)));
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
    return Path::Combine(_folder, Digest::Sha1(key.Name) + '_' + key.Version + ".kelvo3d");
}

} // namespace Kelvo
