#pragma once

#include <array>

/// Text in the scene is drawn in a few prepared font sizes, and scaled to the size that was asked for.
namespace Zemra::Zarar::Helpers::FontScaler {

inline constexpr std::array<int, 4> AllowedFontSizes = {12, 20, 33, 55};

/// The smallest prepared size that is large enough, or else the largest; 0 for a size below 1.
constexpr int GetNearestFontSize(int fontSize) {
    if (fontSize < 1) {
        return 0;
    }
    for (const int allowed : AllowedFontSizes) {
        if (allowed >= fontSize) {
            return allowed;
        }
    }
    return AllowedFontSizes.back();
}

} // namespace Zemra::Zarar::Helpers::FontScaler
