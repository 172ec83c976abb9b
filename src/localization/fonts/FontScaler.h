#pragma once

#include <array>

namespace Kelvo {
class UILabel;
}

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

/// Also gives the scale at which that size looks like the one asked for; 1 for a size below 1.
int GetNearestFontSize(int fontSize, float& scaleFactor);
void ApplyAdjustedFontSize(Kelvo::UILabel& label, int fontSize);
/// The spacing is scaled the other way, so that it looks as it did.
void ApplyFontSizeAndScale(Kelvo::UILabel& label, int fontSize, float scaleFactor);
float GetScaledHeight(const Kelvo::UILabel& label);

} // namespace Zemra::Zarar::Helpers::FontScaler
