#pragma once

#include "platform/widgets/graphics/UISprite.h"

namespace Zemra::Zarar::Helpers {

/// A tiled sprite whose picture can be narrowed and shifted within its tiles. The image view scales its object so
/// that one local unit spans the whole image: the sprite covers that unit and lays its tiles out within it, as
/// many across and down as the image has room for.
class UITiledOffsetSprite : public Kelvo::UISprite {
    OBJECT(UITiledOffsetSprite, Kelvo::UISprite)

public:
    /// How many tiles fit across and down; fractions show part of the last tile.
    Kelvo::Vector2 GetTileCount() const { return _tileCount; }
    void SetTileCount(Kelvo::Vector2 value) { Change(_tileCount, value); }

    /// The width and the height scale the part of the picture that a tile shows; x and y shift it, in tiles.
    Kelvo::Rect GetUVModifiers() const { return _uvModifiers; }
    void SetUVModifiers(Kelvo::Rect value) { Change(_uvModifiers, value); }

    /// The unit square at the pivot, whatever the size: the scale of the object makes it the whole image.
    Kelvo::Rect GetLocalRect() const override { return Kelvo::GetPivotRect(GetPivot(), Kelvo::Vector2::One); }

protected:
    void OnFill(Kelvo::WidgetGeometry& geometry) override;

private:
    Kelvo::Rect _uvModifiers{0, 0, 1, 1};
    Kelvo::Vector2 _tileCount = Kelvo::Vector2::One;
};

/// Scrolls a tiled sprite endlessly, as the grid of a chart. The picture must hold its pattern twice.
class UITextureScroller : public Kelvo::Component {
    OBJECT(UITextureScroller, Kelvo::Component)

public:
    NESTED_ENUM(Directions, Vertical, Horizontal);

    Directions Direction = Directions::Horizontal;
    /// That of this object, unless it is set.
    Weak<UITiledOffsetSprite> SpriteTarget;

    /// `distance` is in tiles.
    void UpdateTexture(float distance);

protected:
    void OnStart() override { EnsureInitialized(); }

private:
    void EnsureInitialized();

    bool _isInitialized = false;
};

} // namespace Zemra::Zarar::Helpers
