#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class Material;
class Texture;

/// One picture of an atlas, in pixels from the top left of the texture, as picture editors count them.
struct UISpriteData {
    VALUE_TYPE(UISpriteData)

    static void Describe(TypeBuilder<UISpriteData>& type);

    std::string Name;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    int BorderLeft = 0;
    int BorderRight = 0;
    int BorderTop = 0;
    int BorderBottom = 0;

    bool operator==(const UISpriteData&) const = default;
};

/// The sprites of `UIAtlas::GetBuiltIn`. They are white, so that a widget's colour decides.
namespace BuiltInSprites {
inline constexpr const char* Solid = "Solid";
inline constexpr const char* Disc = "Disc";
/// Sliced rectangles with corners of 4 and of 12 units, and the one-unit outline of the first.
inline constexpr const char* Rounded = "Rounded";
inline constexpr const char* Card = "Card";
inline constexpr const char* Frame = "Frame";
} // namespace BuiltInSprites

/// Named pictures that share a texture, so that their sprites are drawn together. Its name is its object's.
class UIAtlas : public Component {
    OBJECT(UIAtlas, Component)

public:
    /// Either will do: without a texture, the material's main texture is used.
    Ref<Material> SpriteMaterial;
    Ref<Texture> SpriteTexture;
    std::vector<UISpriteData> Sprites;

    /// A few plain shapes that need no content.
    static UIAtlas& GetBuiltIn();

    Ptr<Texture> GetTexture() const;
    /// None for an unknown name.
    Ptr<const UISpriteData> GetSprite(std::string_view name) const;
    /// Tells once of a sprite that is not drawn, since its rectangle leaves the texture or has a negative size.
    void WarnOfMisplacedSprite(const UISpriteData& sprite, const Texture& texture) const;

private:
    mutable std::vector<std::string> _misplacedSprites;
};

} // namespace Kelvo
