/*
 * Tells the type builder the name and member of every field in the font configuration. The outer
 * object holds two lists whose entries are described the same way, so a field added to a class
 * needs its line here too.
 */
#include "localization/fonts/BitmapFontConfig.h"

namespace Zemra::Zarar::Components {

void BitmapFontFallback::Describe(TypeBuilder<BitmapFontFallback>& type) {
    type.Field("LanguageCode", &BitmapFontFallback::LanguageCode).Field("FontName", &BitmapFontFallback::FontName);
}

void BitmapFontSizeAdjustment::Describe(TypeBuilder<BitmapFontSizeAdjustment>& type) {
    type.Field("FontName", &BitmapFontSizeAdjustment::FontName)
        .Field("Multiplier", &BitmapFontSizeAdjustment::Multiplier);
}

void BitmapFontConfig::Describe(TypeBuilder<BitmapFontConfig>& type) {
    type.Field("FontFallbacks", &BitmapFontConfig::FontFallbacks)
        .Field("FontSizeAdjustments", &BitmapFontConfig::FontSizeAdjustments);
}

} // namespace Zemra::Zarar::Components
