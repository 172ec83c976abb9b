/*
 * Checks and filters URLs by whether a cache holds them under either of its two kinds of key.
 * `IsUrlCached` makes that decision for the other two, so they agree on what counts as cached.
 */
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

/// Questions to a request cache: anything with `IsCachedByHash(url)` and `IsCachedByInt(url)`.
namespace Zemra::Zarar::Helpers::Extensions::IUwrCacheHelperExtensions {

template <typename Cache>
bool IsUrlCached(Cache& cache, const std::string& url) {
    return cache.IsCachedByHash(url) || cache.IsCachedByInt(url);
}

// Stops at the first uncached URL; an empty list gives false.
template <typename Cache>
bool AnyUncachedAssets(Cache& cache, std::span<const std::string> urls) {
    return std::ranges::any_of(urls, [&cache](const std::string& url) { return !IsUrlCached(cache, url); });
}

template <typename Cache>
std::vector<std::string> FilterUncachedAssets(Cache& cache, std::vector<std::string> urls) {
    // What remains keeps its order and its duplicates.
    std::erase_if(urls, [&cache](const std::string& url) { return IsUrlCached(cache, url); });
    return urls;
}

} // namespace Zemra::Zarar::Helpers::Extensions::IUwrCacheHelperExtensions
