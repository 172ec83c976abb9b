/*
 * Sets a label to a prepared font size and makes up the difference with the scale of its
 * transform, so that few sizes are ever drawn.
 */
#include "localization/fonts/FontScaler.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Zemra::Zarar::Helpers::FontScaler {

int GetNearestFontSize(int fontSize, float& scaleFactor) {
    const int nearest = GetNearestFontSize(fontSize);
    // Size 6 gives the prepared 12 and scale 0.5, while 110 is above the largest, 55, and gives 2.
    // The check keeps a size below 1 from dividing by 0.
    scaleFactor = nearest > 0 ? static_cast<float>(fontSize) / static_cast<float>(nearest) : 1;
    return nearest;
}

void ApplyAdjustedFontSize(Kelvo::UILabel& label, int fontSize) {
    float scaleFactor = 1;
    const int nearest = GetNearestFontSize(fontSize, scaleFactor);
    ApplyFontSizeAndScale(label, nearest, scaleFactor);
}

void ApplyFontSizeAndScale(Kelvo::UILabel& label, int fontSize, float scaleFactor) {
    label.SetFontSize(fontSize);
    // At scale 0.5 a spacing of 2 is set as 4. The factor must not be 0.
    label.SetFractionalSpacing(Kelvo::Vector2{static_cast<float>(label.GetSpacingX()) / scaleFactor,
                                              static_cast<float>(label.GetSpacingY()) / scaleFactor});
    label.GetTransform().SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
}

float GetScaledHeight(const Kelvo::UILabel& label) {
    return static_cast<float>(label.GetHeight()) * label.GetTransform().GetLocalScale().x;
}

} // namespace Zemra::Zarar::Helpers::FontScaler
