#pragma once

#include "kit/Kit.h"

namespace Kelvo {
class AssetBundle;
class BitmapFont;
class Material;
class UILabel;
} // namespace Kelvo

namespace Zemra::Zarar::Components {
class BitmapFontConfig;
}

namespace Zemra::Zarar::Helpers {

/// For as long as it lives, switches every label to the prepared bitmap font of its language.
/// A label for which there is none keeps its scalable font.
class BitmapFontLoader : public Object {
    PLAIN_OBJECT(BitmapFontLoader, Object)

public:
    /// "Main.ja" is the font "Main" in the language "ja".
    struct LocalizedFontName {
        std::string FontName;
        std::string LanguageCode;
    };

    /// Takes the fonts from the folder "BMFont" of the bundle, or else of the player's resources.
    void Init(Ptr<Kelvo::AssetBundle> resources = nullptr);

    static LocalizedFontName ClearLanguageCode(std::string_view name);

    /// Switches the labels that exist now.
    void UseBitmapFont();
    void ChangeIntoStaticFont(Kelvo::UILabel& label);
    int AdjustFontSize(std::string_view fontName, int fontSize) const;
    void Cleanup();

private:
    void LoadFonts(Kelvo::AssetBundle& resources);
    std::string ChooseFontName(std::string_view scalableFontName) const;
    Kelvo::Material& GetMaterialFor(const Kelvo::Material& own, Kelvo::BitmapFont& font);

    OrderedMap<std::string, Ref<Kelvo::BitmapFont>> _fontDictionary;
    /// By the serial of the material that they replace.
    OrderedMap<std::uint64_t, Ref<Kelvo::Material>> _materialDictionary;
    Ref<Components::BitmapFontConfig> _fontConfig;
};

} // namespace Zemra::Zarar::Helpers
