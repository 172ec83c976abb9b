/*
 * Holds named sprites that share a texture, and paints a built-in set of white shapes in code. The
 * first call of `GetBuiltIn` makes one image with a cell for each shape, side by side; `Draw`
 * fills a cell from the coverage of its pixels and returns the matching sprite data. The image
 * becomes a texture only after the last shape is painted. Lookups go by name, and the texture may
 * come from the material instead.
 */
#include "platform/widgets/graphics/UIAtlas.h"

#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Debug.h"

#include <algorithm>

namespace Kelvo {

namespace {

struct BuiltInAtlas {
    Ref<GameObject> Holder;
    Weak<UIAtlas> Atlas;
};

struct RoundedSquare {
    const char* Name;
    int Size;
    int Radius;
    bool IsHollow;
};

constexpr int CellSize = 128;
constexpr int Margin = 8;
constexpr std::array BuiltInShapes{
    RoundedSquare{BuiltInSprites::Solid, 16, 0, false},   RoundedSquare{BuiltInSprites::Disc, 96, 48, false},
    RoundedSquare{BuiltInSprites::Rounded, 12, 4, false}, RoundedSquare{BuiltInSprites::Card, 28, 12, false},
    RoundedSquare{BuiltInSprites::Frame, 12, 4, true},
};

float GetCoverage(const RoundedSquare& shape, int x, int y) {
    const float half = static_cast<float>(shape.Size) / 2;
    const auto radius = static_cast<float>(shape.Radius);
    const auto beyond = [&](int pixel) { return std::abs(static_cast<float>(pixel) + 0.5f - half) - (half - radius); };
    // Distance from the pixel's centre to the rounded outline, negative inside. With size 12 and
    // radius 4, pixel (0, 5) gives 3.5 - 4 = -0.5 and is fully covered, while corner (0, 0) gives
    // 4.95 - 4 = 0.95 and stays empty. In a hollow shape pixel (1, 5) gives -1.5, so the hole
    // removes it and the outline is one pixel wide.
    const float outside = Vector2::Max({beyond(x), beyond(y)}, Vector2::Zero).Magnitude() - radius;
    const float hole = shape.IsHollow ? Mathf::Clamp01(-0.5f - outside) : 0;
    return shape.Radius == 0 ? 1 : Mathf::Clamp01(0.5f - outside) - hole;
}

UISpriteData Draw(const RoundedSquare& shape, int cellLeft, Image& image) {
    // The whole cell is covered, so that a solid sprite stays solid at its edges when it is filtered. Most pixels
    // lie wholly inside or outside the shape and take one of two colours made once; only those on its edge are
    // converted from their coverage. A rounded shape covers nothing of a pixel beyond its own square, whose centre
    // lies at least half a pixel outside it, so only the square is worked out.
    const Color32 inside = Color32::From(Color::White);
    // White even where it is transparent, so that filtering across an edge blends only the alpha
    // and does not darken the colour.
    const Color32 outside = Color32::From(Color::White.WithAlpha(0));
    constexpr int Width = CellSize - Margin;
    const bool isRounded = shape.Radius > 0;
    for (int y = 0; y < CellSize; ++y) {
        // `y` counts from the top, like the sprite data returned below, while the image's rows are
        // addressed the other way round. Without the flip the shape would lie at the wrong end of
        // its cell.
        Color32* row = &image.At(cellLeft, CellSize - 1 - y);
        const bool isRowBeyond = isRounded && (y < Margin || y >= Margin + shape.Size);
        const int from = isRowBeyond ? Width : isRounded ? Margin : 0;
        const int to = isRowBeyond ? Width : isRounded ? std::min(Margin + shape.Size, Width) : Width;
        std::fill(row, row + from, outside);
        for (int x = from; x < to; ++x) {
            const float coverage = GetCoverage(shape, x - Margin, y - Margin);
            row[x] = coverage == 1 ? inside : coverage == 0 ? outside : Color32::From(Color::White.WithAlpha(coverage));
        }
        std::fill(row + to, row + Width, outside);
    }
    // The border reaches one pixel past the curve, so only straight edges are stretched: radius 4
    // of size 12 gives 5 and leaves a middle of 2. A disc, with twice its radius equal to its
    // size, gets none.
    const int border = shape.Radius > 0 && shape.Radius * 2 < shape.Size ? shape.Radius + 1 : 0;
    return {shape.Name, cellLeft + Margin, Margin, shape.Size, shape.Size, border, border, border, border};
}

} // namespace

void UISpriteData::Describe(TypeBuilder<UISpriteData>& type) {
    type.Field("Name", &UISpriteData::Name)
        .Field("X", &UISpriteData::X)
        .Field("Y", &UISpriteData::Y)
        .Field("Width", &UISpriteData::Width)
        .Field("Height", &UISpriteData::Height)
        .Field("BorderLeft", &UISpriteData::BorderLeft)
        .Field("BorderRight", &UISpriteData::BorderRight)
        .Field("BorderTop", &UISpriteData::BorderTop)
        .Field("BorderBottom", &UISpriteData::BorderBottom);
}

void UIAtlas::Describe(TypeBuilder<UIAtlas>& type) {
    type.Field("Material", &UIAtlas::SpriteMaterial)
        .Field("Texture", &UIAtlas::SpriteTexture)
        .Field("Sprites", &UIAtlas::Sprites);
}

UIAtlas& UIAtlas::GetBuiltIn() {
    Weak<UIAtlas>& atlas = Global<BuiltInAtlas>().Atlas;
    if (!atlas) {
        Global<BuiltInAtlas>().Holder = GameObject::CreateTemplate("Built-in Atlas");
        atlas = Global<BuiltInAtlas>().Holder->AddComponent<UIAtlas>();
        Image image(CellSize * static_cast<int>(BuiltInShapes.size()), CellSize, {255, 255, 255, 0});
        for (const RoundedSquare& shape : BuiltInShapes) {
            // The number of sprites so far is the index of the next cell, so the shapes start at
            // 0, 128, 256 and so on.
            atlas->Sprites.push_back(Draw(shape, CellSize * static_cast<int>(atlas->Sprites.size()), image));
        }
        atlas->SpriteTexture = Make<Texture2D>(std::move(image));
    }
    return *atlas;
}

Ptr<Texture> UIAtlas::GetTexture() const {
    // A texture of its own wins over the material's. With neither, the result is the empty
    // `SpriteTexture`.
    if (SpriteTexture || !SpriteMaterial) {
        return SpriteTexture;
    }
    return SpriteMaterial->GetMainTexture();
}

void UIAtlas::WarnOfMisplacedSprite(const UISpriteData& sprite, const Texture& texture) const {
    // Remembered by name for the life of the atlas: sprites of the same name share one warning.
    // Whether the sprite is misplaced is for the caller to decide.
    if (std::ranges::find(_misplacedSprites, sprite.Name) != _misplacedSprites.end()) {
        return;
    }
    _misplacedSprites.push_back(sprite.Name);
    Debug::LogWarning(
        Format("The sprite '{0}' of the atlas '{1}' is not drawn: its rectangle at ({2}, {3}) of {4} by {5} "
               "pixels lies outside its texture '{6}' of {7} by {8} pixels.",
               sprite.Name, GetName(), sprite.X, sprite.Y, sprite.Width, sprite.Height, texture.GetName(),
               texture.GetWidth(), texture.GetHeight()));
}

// The first of several sprites with the same name is found. The result points into `Sprites`, so
// it must not be kept across changes to that vector.
Ptr<const UISpriteData> UIAtlas::GetSprite(std::string_view name) const {
    const auto found = std::ranges::find(Sprites, name, &UISpriteData::Name);
    return found == Sprites.end() ? nullptr : &*found;
}

} // namespace Kelvo
