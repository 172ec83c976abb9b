/*
 * Shows a texture that was set directly or comes from the material. `GetMainTexture` makes that
 * choice for both `GetLook` and `LocatePicture`, so the texture that is drawn is also the one that
 * is measured.
 */
#include "platform/widgets/graphics/UITexture.h"

#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {

void UITexture::Describe(TypeBuilder<UITexture>& type) {
    const auto getShaderName = [](const UITexture& widget) {
        return widget.GetShader() ? widget.GetShader()->GetName() : std::string();
    };
    const auto setShaderName = [](UITexture& widget, const std::string& name) { widget.SetShader(Shader::Find(name)); };
    type.Field("MainTexture", &UITexture::GetMainTexture, &UITexture::SetMainTexture)
        .Field("Material", &UITexture::GetMaterial, &UITexture::SetMaterial)
        .Field("Shader", getShaderName, setShaderName)
        .Field("UvRect", &UITexture::GetUvRect, &UITexture::SetUvRect);
}

Ptr<Texture> UITexture::GetMainTexture() const {
    // A texture set on the widget wins; without one and without a material the result is null, and
    // there is no picture.
    if (_look.MainTexture || !_look.CustomMaterial) {
        return _look.MainTexture;
    }
    return _look.CustomMaterial->GetMainTexture();
}

void UITexture::SetMainTexture(Ptr<Texture> texture) {
    Change(_look.MainTexture, texture);
}

void UITexture::SetMaterial(Ptr<Material> material) {
    Change(_look.CustomMaterial, material);
}

void UITexture::SetShader(Ptr<Shader> shader) {
    Change(_look.CustomShader, shader);
}

WidgetLook UITexture::GetLook() const {
    // The choice goes into a copy, so that a texture taken from the material is not stored as if
    // it had been set, and later changes of the material still show.
    WidgetLook look = _look;
    look.MainTexture = GetMainTexture();
    return look;
}

bool UITexture::LocatePicture(SpriteShape& shape) const {
    const Ptr<Texture> texture = GetMainTexture();
    if (!texture) {
        return false;
    }
    const Vector2 size{static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    shape.TextureSize = size;
    // Converts fractions to pixels: on a texture of 200 by 100, a window at 0.25, 0 of size 0.5 by
    // 1 starts at 50 and is 100 by 100.
    shape.Outer = {_uvRect.x * size.x, _uvRect.y * size.y, _uvRect.width * size.x, _uvRect.height * size.y};
    shape.Inner = shape.Outer;
    return true;
}

} // namespace Kelvo
