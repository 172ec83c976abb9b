#pragma once

#include "platform/render/materials/Shader.h"

#include <optional>

namespace Kelvo {

/// A shader with values for its properties. A property that was never set has the shader's default.
class Material : public Entity, public ShaderValues {
    PLAIN_OBJECT(Material, Entity)

public:
    void Init(Shader& shader);
    void Init(std::string_view shaderName);

    /// A material of the same name, shader and values.
    Ref<Material> Copy() const;

    Shader& GetShader() const { return *_shader; }
    void SetShader(Shader& shader) { _shader = &shader; }

    /// Whether the shader offers the property.
    bool HasProperty(ShaderProperty property) const { return _shader->GetDefaults().Find(property) != nullptr; }

    using ShaderValues::GetColor;
    using ShaderValues::SetColor;
    Color GetColor() const { return GetColor(ShaderProperties::MainColor); }
    void SetColor(const Color& color) { SetColor(ShaderProperties::MainColor, color); }

    Ptr<Texture> GetMainTexture() const { return GetTexture(ShaderProperties::MainTexture); }
    void SetMainTexture(Ptr<Texture> texture) { SetTexture(ShaderProperties::MainTexture, texture); }

    /// The placement of the main texture moves the other maps with it.
    Vector2 GetTextureOffset(ShaderProperty texture = ShaderProperties::MainTexture) const;
    void SetTextureOffset(ShaderProperty texture, const Vector2& offset);
    Vector2 GetTextureScale(ShaderProperty texture = ShaderProperties::MainTexture) const;
    void SetTextureScale(ShaderProperty texture, const Vector2& scale);

    /// Setting -1 returns to the shader's queue.
    int GetRenderQueue() const { return _renderQueue < 0 ? _shader->GetRenderQueue() : _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// The shader's state, unless one has been set.
    const DrawState& GetState() const { return _state ? *_state : _shader->GetState(); }
    void SetState(const DrawState& state) { _state = state; }

    const Entry* Find(ShaderProperty property) const override;

private:
    Vector4 GetPlacement(ShaderProperty texture) const;

    Ref<Shader> _shader;
    int _renderQueue = -1;
    std::optional<DrawState> _state;
};

} // namespace Kelvo
