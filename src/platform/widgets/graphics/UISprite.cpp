/*
 * Finds a named sprite in an atlas and describes its place in the atlas texture for the base class
 * to draw. The look and the picture both come from the atlas, and the name is looked up anew each
 * time, so the sprite data is not kept here.
 */
#include "platform/widgets/graphics/UISprite.h"

#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {

void UISprite::Describe(TypeBuilder<UISprite>& type) {
    type.Field("Atlas", &UISprite::GetAtlas, &UISprite::SetAtlas)
        .Field("SpriteName", &UISprite::GetSpriteName, &UISprite::SetSpriteName);
}

void UISprite::SetBuiltInSprite(std::string name) {
    SetAtlas(UIAtlas::GetBuiltIn());
    SetSpriteName(std::move(name));
}

Ptr<const UISpriteData> UISprite::GetAtlasSprite() const {
    return _atlas ? _atlas->GetSprite(_spriteName) : nullptr;
}

WidgetLook UISprite::GetLook() const {
    return _atlas ? WidgetLook{.MainTexture = _atlas->GetTexture(), .CustomMaterial = _atlas->SpriteMaterial}
                  : WidgetLook{};
}

bool UISprite::LocatePicture(SpriteShape& shape) const {
    const Ptr<const UISpriteData> sprite = GetAtlasSprite();
    // A sprite can only come from an atlas, so `_atlas` is set whenever `sprite` is.
    const Ptr<Texture> texture = sprite ? _atlas->GetTexture() : nullptr;
    if (!texture) {
        return false;
    }
    const auto toVector = [](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(y)}; };
    // Subtracting the position, already known not to be negative, avoids the overflow that adding
    // it to a huge width could cause.
    if (sprite->X < 0 || sprite->Y < 0 || sprite->Width < 0 || sprite->Height < 0 ||
        sprite->Width > texture->GetWidth() - sprite->X || sprite->Height > texture->GetHeight() - sprite->Y) {
        _atlas->WarnOfMisplacedSprite(*sprite, *texture);
        return false;
    }
    shape.TextureSize = toVector(texture->GetWidth(), texture->GetHeight());
    const Vector2 size = toVector(sprite->Width, sprite->Height);
    // Sprite data counts down from the top, the shape up from the bottom: in a texture 256 high, a
    // sprite at Y 10 and 50 high starts at 196.
    const Vector2 min{static_cast<float>(sprite->X), shape.TextureSize.y - static_cast<float>(sprite->Y) - size.y};
    shape.Outer = Rect::FromMinMax(min, min + size);
    shape.Inner = Rect::FromMinMax(min + toVector(sprite->BorderLeft, sprite->BorderBottom),
                                   min + size - toVector(sprite->BorderRight, sprite->BorderTop));
    return true;
}

} // namespace Kelvo
