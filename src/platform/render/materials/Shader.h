#pragma once

#include "platform/render/materials/ShaderProgram.h"
#include "platform/render/materials/ShaderValues.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

ENUM(BlendMode, Opaque, Alpha, Additive, Multiply);
ENUM(CullMode, Off, Front, Back);

/// Lower queues are drawn first. Above `LastOpaque`, far things are drawn before near ones.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int LastOpaque = 2500;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

/// How a surface meets what has been drawn before it.
struct DrawState {
    BlendMode Blend = BlendMode::Opaque;
    CullMode Cull = CullMode::Back;
    bool TestsDepth = true;
    bool WritesDepth = true;
    bool ReceivesFog = true;
    /// Wins against a surface in the same plane, as a decal must.
    bool IsDecal = false;
    /// Lays down its depth before its colour, so that of a see-through mesh only the surface nearest the eye is
    /// blended: a copy of a whole vessel reads as one veil, not as its walls and contents laid over one another.
    bool IsNearestSurfaceOnly = false;
};

/// The shaders that the platform itself uses; docs/content.md lists them all.
namespace ShaderNames {
constexpr std::string_view Standard = "Standard";
constexpr std::string_view StandardTransparent = "Standard/Transparent";
constexpr std::string_view UnlitTexture = "Unlit/Texture";
/// Texture times vertex colour times "_Color", blended and two-sided: the shader of sprites.
constexpr std::string_view UnlitTransparent = "Unlit/Transparent Colored";
/// As the last, but takes only alpha from the texture.
constexpr std::string_view Text = "Unlit/Text";
constexpr std::string_view Hud = "Unlit/Transparent HUD";
/// "_Color" blended over everything drawn before it, near or far: the shader of fades and veils.
constexpr std::string_view TransparentColorOnTop = "Oculus/Unlit Transparent Color";
constexpr std::string_view Particles = "Particles/Alpha Blended";
constexpr std::string_view Liquid = "Hidden/Liquid";
constexpr std::string_view Copy = "Hidden/Copy";
} // namespace ShaderNames

/// A way of drawing, found by name: its passes, its blending and the properties it offers, with their defaults.
class Shader : public Entity {
    PLAIN_OBJECT(Shader, Entity)

public:
    struct Definition;

    void Init(const Definition& definition);

    /// None for an unknown name.
    static Ptr<Shader> Find(std::string_view name);

    /// Throws for an unknown name.
    static Shader& Get(std::string_view name);

    int GetPassCount() const { return static_cast<int>(_passes.size()); }
    ShaderProgram GetProgram(int pass = 0) const;
    const DrawState& GetState() const { return _state; }
    int GetRenderQueue() const { return _renderQueue; }
    const ShaderValues& GetDefaults() const { return _defaults; }

private:
    std::vector<ShaderProgram> _passes;
    DrawState _state;
    int _renderQueue = RenderQueue::Geometry;
    ShaderValues _defaults;
};

} // namespace Kelvo
