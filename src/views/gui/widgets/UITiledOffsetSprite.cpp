/*
 * Draws a tiled picture whose texture coordinates can be shifted, and moves that shift step by
 * step so that the pattern seems to scroll. The scroller only edits the sprite's UV modifiers and
 * marks it as changed; the sprite applies them when its geometry is filled. The scroller sets
 * itself up once, on start or on the first scroll.
 */
#include "views/gui/widgets/UITiledOffsetSprite.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/graphics/SpriteShape.h"

namespace Zemra::Zarar::Helpers {

void UITiledOffsetSprite::Describe(TypeBuilder<UITiledOffsetSprite>& type) {
    type.Field("UVModifiers", &UITiledOffsetSprite::GetUVModifiers, &UITiledOffsetSprite::SetUVModifiers);
}

void UITiledOffsetSprite::OnFill(Kelvo::WidgetGeometry& geometry) {
    std::optional<Kelvo::SpriteShape> shape = GetShape();
    if (!shape || GetAlpha() <= 0 || _tileCount.x <= 0 || _tileCount.y <= 0) {
        return;
    }
    Kelvo::Rect& inner = shape->Inner;
    inner.width *= _uvModifiers.width;
    inner.height *= _uvModifiers.height;
    // The tiles are laid out at the picture's own size and then shrunk into the unit that the object's scale
    // stretches over the image.
    const Kelvo::Rect unit = shape->Area;
    // With an inner width of 100, a width modifier of 0.5 and 2.5 tiles across, the area is 125
    // wide, and a vertex at 50 ends up 0.4 of the way across the unit.
    shape->Area = {0, 0, _tileCount.x * std::abs(inner.width), _tileCount.y * std::abs(inner.height)};
    if (shape->Area.width <= 0 || shape->Area.height <= 0) {
        return;
    }
    shape->Type = Kelvo::SpriteType::Tiled;
    // The geometry may already hold vertices, so only those that Fill appends are moved.
    const std::size_t first = geometry.Uvs.size();
    shape->Fill(geometry);
    const Kelvo::Vector2 offset{_uvModifiers.x * inner.width / shape->TextureSize.x,
                                -(_uvModifiers.y * inner.height) / shape->TextureSize.y};
    for (std::size_t index = first; index < geometry.Uvs.size(); ++index) {
        geometry.Uvs[index] += offset;
        Kelvo::Vector3& vertex = geometry.Vertices[index];
        vertex.x = unit.x + vertex.x / shape->Area.width * unit.width;
        vertex.y = unit.y + vertex.y / shape->Area.height * unit.height;
    }
}

void UITextureScroller::Describe(TypeBuilder<UITextureScroller>& type) {
    type.Field("Direction", &UITextureScroller::Direction).Field("SpriteTarget", &UITextureScroller::SpriteTarget);
}

void UITextureScroller::EnsureInitialized() {
    if (_isInitialized) {
        return;
    }
    // Set before the lookup, so a missing sprite is warned about once and not on each scroll.
    _isInitialized = true;
    if (!SpriteTarget) {
        SpriteTarget = GetGameObject().GetComponent<UITiledOffsetSprite>();
    }
    if (!SpriteTarget) {
        Logging::DebugHelper::LogWarning(
            LogCategory::Platform,
            Extensions::KelvoExtensions::GetFullName(GetGameObject()) + " has no UITiledSpriteOffset to scroll");
        return;
    }
    SpriteTarget->SetUVModifiers(Direction == Directions::Horizontal ? Kelvo::Rect{0, 0, 0.5f, 1}
                                                                     : Kelvo::Rect{0, 0, 1, 0.5f});
}

void UITextureScroller::UpdateTexture(float distance) {
    EnsureInitialized();
    if (!SpriteTarget) {
        return;
    }
    Kelvo::Rect modifiers = SpriteTarget->GetUVModifiers();
    float& shift = Direction == Directions::Horizontal ? modifiers.x : modifiers.y;
    shift += distance;
    // One tile is one period of the pattern, so dropping whole tiles does not show: -0.3 becomes
    // 0.7 and 1.25 becomes 0.25, while exactly 1 stays.
    while (shift < 0) {
        shift += 1;
    }
    if (shift > 1) {
        shift = std::fmod(shift, 1.0f);
    }
    SpriteTarget->SetUVModifiers(modifiers);
    SpriteTarget->MarkAsChanged();
}

} // namespace Zemra::Zarar::Helpers
