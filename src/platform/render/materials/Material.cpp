/*
 * Resolves a material's values: one set on the material wins, and the shader's defaults fill the
 * gaps. Texture scale and offset share one vector, so each setter reads the other half before
 * writing the whole. Init must run first, since lookups dereference the shader.
 */
#include "platform/render/materials/Material.h"

namespace Kelvo {
namespace {

ShaderProperty PlacementOf(ShaderProperty texture) {
    return texture == ShaderProperties::MainTexture ? ShaderProperties::MainTexturePlacement
                                                    : texture.GetName() + "_ST";
}

} // namespace

void Material::Init(Shader& shader) {
    _shader = &shader;
    SetName(shader.GetName());
}

void Material::Init(std::string_view shaderName) {
    Init(Shader::Get(shaderName));
}

Ref<Material> Material::Copy() const {
    auto copy = Make<Material>(*_shader);
    copy->SetName(GetName());
    // Assigns only the ShaderValues part, so the copy's name and shader stay as set above.
    static_cast<ShaderValues&>(*copy) = *this;
    // The raw field is copied, so -1 goes on following the shader's queue.
    copy->_renderQueue = _renderQueue;
    copy->_state = _state;
    return copy;
}

Vector2 Material::GetTextureOffset(ShaderProperty texture) const {
    const Vector4 placement = GetPlacement(texture);
    return {placement.z, placement.w};
}

void Material::SetTextureOffset(ShaderProperty texture, const Vector2& offset) {
    const Vector2 scale = GetTextureScale(texture);
    // With scale (2, 2), an offset of (0.5, 0) is stored as (2, 2, 0.5, 0).
    SetVector(PlacementOf(texture), {scale.x, scale.y, offset.x, offset.y});
}

Vector2 Material::GetTextureScale(ShaderProperty texture) const {
    const Vector4 placement = GetPlacement(texture);
    return {placement.x, placement.y};
}

void Material::SetTextureScale(ShaderProperty texture, const Vector2& scale) {
    const Vector2 offset = GetTextureOffset(texture);
    SetVector(PlacementOf(texture), {scale.x, scale.y, offset.x, offset.y});
}

const ShaderValues::Entry* Material::Find(ShaderProperty property) const {
    const Entry* own = ShaderValues::Find(property);
    return own ? own : _shader->GetDefaults().Find(property);
}

Vector4 Material::GetPlacement(ShaderProperty texture) const {
    // A missing entry and one of another type both give null here, hence scale 1 and offset 0.
    const auto* placement = std::get_if<Vector4>(Find(PlacementOf(texture)));
    return placement ? *placement : Vector4{1, 1, 0, 0};
}

} // namespace Kelvo
