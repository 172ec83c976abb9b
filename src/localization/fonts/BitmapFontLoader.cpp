/*
 * Replaces the scalable font of labels with a bitmap font, along with material, size and overflow.
 * `Init` loads the fonts and their configuration first, then subscribes to labels that are
 * initialized later, and last converts those that already exist. Each label takes the same path:
 * its font name leads to a bitmap font name, and that to a loaded font. `Cleanup` ends the
 * subscription and drops the fonts and materials.
 */
#include "localization/fonts/BitmapFontLoader.h"

#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "localization/fonts/BitmapFontConfig.h"
#include "platform/assets/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/BitmapFont.h"
#include "platform/widgets/text/Font.h"

namespace Zemra::Zarar::Helpers {

namespace {

constexpr std::string_view FontFolder = "BMFont/";
constexpr std::string_view FontConfigPath = "BMFont/BitmapFontConfig";
constexpr float DefaultSizeMultiplier = 0.7777778f;

} // namespace

void BitmapFontLoader::Init(Ptr<Kelvo::AssetBundle> resources) {
    LoadFonts(resources ? *resources : Kelvo::Resources::GetBundle());
    Kelvo::UILabel::Initialized() += {this, &BitmapFontLoader::ChangeIntoStaticFont};
    UseBitmapFont();
}

void BitmapFontLoader::LoadFonts(Kelvo::AssetBundle& resources) {
    for (const std::string& path : resources.GetAssetNames()) {
        if (!Text::StartsWithIgnoreCase(path, FontFolder)) {
            continue;
        }
        // The folder also holds other assets, such as the configuration, so what does not load as
        // a bitmap font is passed over. The key is the font's own name, not its path.
        if (const auto font = resources.LoadAsset<Kelvo::BitmapFont>(path)) {
            _fontDictionary.TryAdd(font->GetName(), font);
        }
    }
    _fontConfig = resources.LoadAsset<Components::BitmapFontConfig>(FontConfigPath);
}

BitmapFontLoader::LocalizedFontName BitmapFontLoader::ClearLanguageCode(std::string_view name) {
    // The code must be two lower-case letters and the name before it free of digits: "Main2.ja"
    // does not match and comes back whole, with an empty code.
    static const Regex nameWithCode(R"(^([a-zA-Z\-_]+)\.([a-z]{2})$)");
    if (const RegexMatch match = nameWithCode.Match(name)) {
        return {match[1], match[2]};
    }
    return {std::string(name), ""};
}

void BitmapFontLoader::UseBitmapFont() {
    for (const auto label : Kelvo::FindObjectsOfType<Kelvo::UILabel>(true)) {
        ChangeIntoStaticFont(*label);
    }
}

void BitmapFontLoader::ChangeIntoStaticFont(Kelvo::UILabel& label) {
    if (!label.GetFont()) {
        return;
    }
    // The name has to be read before `SetBitmapFont` changes what the label draws with.
    const std::string fontName = ChooseFontName(label.GetFont()->GetName());
    const Ref<Kelvo::BitmapFont> font = _fontDictionary.GetOr(fontName);
    if (!font) {
        return;
    }
    label.SetBitmapFont(font);
    if (const auto material = label.GetMaterial()) {
        label.SetMaterial(GetMaterialFor(*material, *font));
        label.SetFontSize(AdjustFontSize(fontName, label.GetFontSize()));
    }
    if (label.GetOverflow() == Kelvo::TextOverflow::ShrinkContent) {
        label.SetOverflow(Kelvo::TextOverflow::ResizeHeight);
    }
}

std::string BitmapFontLoader::ChooseFontName(std::string_view scalableFontName) const {
    const auto [fontName, languageCode] = ClearLanguageCode(scalableFontName);
    // Without a code the name itself is looked up among the bitmap fonts; with one, only the
    // configured fallback for that language counts, whatever the font was called.
    if (languageCode.empty()) {
        return fontName;
    }
    if (!_fontConfig) {
        return {};
    }
    for (const auto& fallback : _fontConfig->FontFallbacks) {
        if (fallback->LanguageCode == languageCode) {
            return fallback->FontName;
        }
    }
    return {};
}

Kelvo::Material& BitmapFontLoader::GetMaterialFor(const Kelvo::Material& own, Kelvo::BitmapFont& font) {
    // A reference into the map, so assigning it stores the new material. Labels that shared a
    // material go on sharing one.
    Ref<Kelvo::Material>& material = _materialDictionary[own.GetSerial()];
    if (!material) {
        material = Make<Kelvo::Material>(own.GetShader());
        material->SetMainTexture(font.GetTexture());
    }
    return *material;
}

int BitmapFontLoader::AdjustFontSize(std::string_view fontName, int fontSize) const {
    float multiplier = DefaultSizeMultiplier;
    if (_fontConfig) {
        const auto& adjustments = _fontConfig->FontSizeAdjustments;
        const auto found =
            std::ranges::find_if(adjustments, [&](const auto& one) { return one->FontName == fontName; });
        multiplier = found == adjustments.end() ? multiplier : (*found)->Multiplier;
    }
    // With no adjustment for the font, size 36 becomes 0.7777778 * 36, which rounds to 28.
    return Kelvo::Mathf::RoundToInt(multiplier * static_cast<float>(fontSize));
}

void BitmapFontLoader::Cleanup() {
    Kelvo::UILabel::Initialized() -= {this, &BitmapFontLoader::ChangeIntoStaticFont};
    _fontDictionary.Clear();
    _materialDictionary.Clear();
}

} // namespace Zemra::Zarar::Helpers
