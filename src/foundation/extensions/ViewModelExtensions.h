#pragma once

#include "foundation/Exceptions.h"
#include "kit/Kit.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

// These ask only for the members that they call, so they serve the classes of every higher layer.
namespace Zemra::Zarar::Helpers::Extensions {

/// A viewable is a reference to, or a handle of, anything with `GetTags()`; an absent one has no tags.
namespace ViewableTagExtensions {

template <typename Viewable>
std::vector<std::string> GetTagsOf(const Viewable& viewable) {
    if constexpr (requires { viewable->GetTags(); }) {
        return viewable ? GetTagsOf(*viewable) : std::vector<std::string>{};
    } else {
        return Value(viewable.GetTags()).template As<std::vector<std::string>>();
    }
}

/// A viewable that can search its tags where they lie is asked to, so that nothing is copied.
template <typename Viewable>
bool ContainsTag(const Viewable& viewable, std::string_view tag) {
    if constexpr (requires { viewable->GetTags(); }) {
        return viewable && ContainsTag(*viewable, tag);
    } else if constexpr (requires { viewable.HasTag(tag); }) {
        return viewable.HasTag(tag);
    } else {
        return std::ranges::count(GetTagsOf(viewable), tag) > 0;
    }
}

template <typename Viewable>
bool ContainsAnyTag(const Viewable& viewable, std::span<const std::string> tags) {
    return std::ranges::find_first_of(tags, GetTagsOf(viewable)) != tags.end();
}

template <typename Viewable>
bool ContainsAnyTagOf(std::span<const std::string> tags, const Viewable& viewable) {
    return ContainsAnyTag(viewable, tags);
}

} // namespace ViewableTagExtensions

namespace HierarchicalDictionaryExtensions {

inline constexpr int MaxUniquelizationAttempts = 1000;

/// The id, or the first of "id_1", "id_2"... that the scope itself does not hold.
template <typename Scope>
std::string UniquelizeId(const Scope& scope, std::string_view id) {
    std::string candidate{id};
    for (int attempt = 1; scope.ContainsOwnKey(candidate); ++attempt) {
        if (attempt > MaxUniquelizationAttempts) {
            throw PlatformException("Unable to make Id '{0}' unique in {1} attempts.", id, MaxUniquelizationAttempts);
        }
        candidate = Format("{0}_{1}", id, attempt);
    }
    return candidate;
}

} // namespace HierarchicalDictionaryExtensions

namespace ParentFinder {

inline constexpr int ViewModelMaxDepthConsideredAsNormal = 500;

/// The nearest ancestor that is a T; the view model itself is not examined.
template <typename T, typename ViewModel>
Ptr<T> FindParentOfType(const ViewModel& viewModel) {
    int depth = 0;
    for (auto parent = viewModel.GetParent(); parent; parent = parent->GetParent()) {
        if (const Ptr<T> found = Cast<T>(parent)) {
            return found;
        }
        if (++depth > ViewModelMaxDepthConsideredAsNormal) {
            throw PlatformException("Infinite loop is detected in ParentFinder.FindParentOfType!");
        }
    }
    return nullptr;
}

} // namespace ParentFinder

} // namespace Zemra::Zarar::Helpers::Extensions
