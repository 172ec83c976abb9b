#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Components {

/// The bitmap font that stands in for every scalable font of one language.
class BitmapFontFallback : public Object {
    OBJECT(BitmapFontFallback, Object)

public:
    std::string LanguageCode;
    std::string FontName;
};

/// By how much a label's font size changes when it gets this bitmap font.
class BitmapFontSizeAdjustment : public Object {
    OBJECT(BitmapFontSizeAdjustment, Object)

public:
    std::string FontName;
    float Multiplier = 1;
};

/// The resource "BMFont/BitmapFontConfig", which lies beside the bitmap fonts.
class BitmapFontConfig : public Object {
    OBJECT(BitmapFontConfig, Object)

public:
    std::vector<Ref<BitmapFontFallback>> FontFallbacks;
    std::vector<Ref<BitmapFontSizeAdjustment>> FontSizeAdjustments;
};

} // namespace Zemra::Zarar::Components
