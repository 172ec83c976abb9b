#pragma once

#include "platform/math/Math.h"
#include "platform/render/gl/GlObjects.h"
#include "platform/render/materials/Shader.h"

#include <map>
#include <optional>
#include <span>
#include <type_traits>

namespace Kelvo::Gl {

/// What stays the same for all draws of one camera. It mirrors the shaders' `View` block.
struct ViewUniforms {
    Matrix4x4 ViewProjection;
    Matrix4x4 InverseViewProjection;
    Matrix4x4 WorldToShadow;
    Vector3 Eye;
    float Time = 0;
    Vector3 TowardsSun = Vector3::Up;
    float ShadowStrength = 0;
    Vector3 SunColor;
    float ShadowNormalOffset = 0;
    Vector3 FogColor;
    float ShadowTexel = 0;
    Vector4 Fog;
};

/// A program with its state and property values.
struct Pass {
    ShaderProgram Program;
    DrawState State;
    const ShaderValues* Values;
    const ShaderValues* Overrides = nullptr;
    /// Features that the values do not tell: shadows and fog.
    uint32_t Features = 0;

    const ShaderValues::Entry* Find(ShaderProperty property) const;
    float GetFloat(ShaderProperty property, float fallback) const;
};

/// The light that reaches one mesh, apart from the main light.
struct LocalLighting {
    /// Linear colour, and the strength of reflections.
    Vector4 Ambient;
    /// Three vectors for each light, as the shaders' `lights` array describes them.
    std::span<const Vector4> Lights;
    const Texture* Lightmap = nullptr;
};

/// A rectangle of whole pixels, from the bottom left.
struct Viewport {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

/// A digest of what draws were given: two frames whose draws were given the same show the same picture.
class Fingerprint {
public:
    void Mix(uint64_t word);
    /// For values made of floats and whole numbers only, with no padding between them.
    template <typename T>
    void MixPlain(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
        MixWords({reinterpret_cast<const uint32_t*>(&value), sizeof(T) / sizeof(uint32_t)});
    }
    void MixWords(std::span<const uint32_t> words);
    void Mix(const ShaderValues& values);
    /// One value, or that there is none.
    void Mix(const ShaderValues::Entry* entry);
    void Mix(const Texture& texture);
    /// The program, its state and features, and every value it is given, apart from the view's time.
    void Mix(const Pass& pass);

    uint64_t GetValue() const { return _value; }

private:
    uint64_t _value = 0x9E3779B97F4A7C15ull;
};

/// Issues draws to the current OpenGL ES context, which must outlive it. It keeps a fingerprint of what it is given,
/// and may be dry: it then only takes the fingerprint, so that a frame that would show what the screen shows already
/// is known as such before anything is drawn.
class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Starts the fingerprint of a frame; a dry frame issues nothing to the driver.
    void BeginFrame(bool isDry);
    /// The fingerprint of what the frame's draws were given. It also ends a limit to a box.
    uint64_t EndFrame();
    /// The draws of one part of the frame, as one thing of a scene, whose own fingerprint tells whether that part
    /// changed while the rest of the frame stood still. They touch only `pixels` of the target: where the frame is
    /// limited to a box that those do not reach, they are taken into the fingerprint and not issued.
    void BeginPart(const Viewport& pixels);
    /// Gives the fingerprint of the part.
    uint64_t EndPart();
    /// The fingerprint of the frame but for what its parts were given: its targets, views and clears, what it drew
    /// outside parts, and what is mixed in here, as the names of the parts in order. Read it after `EndFrame`.
    uint64_t GetLayout() const { return _layout.GetValue(); }
    void MixIntoLayout(uint64_t word) { _layout.Mix(word); }
    /// Until the frame ends, draws and clears into `target` touch only the pixels of `box`: the others keep what the
    /// frame before left there.
    void LimitTo(const Target& target, const Viewport& box);
    /// Draws and clears touch the whole viewport again.
    void EndLimit();
    bool IsDry() const { return _isDry; }
    /// For what a frame draws only when it has changed, as a shadow map: that goes into the fingerprint by what it
    /// shows, and its draws do not.
    Fingerprint& GetFingerprint() { return _fingerprint; }

    void SetTarget(const Target& target, const Viewport& viewport);
    void SetTarget(const Target& target);
    void SetTarget(const ShadowMap& map);
    void SetView(const ViewUniforms& view);
    void SampleShadows(const ShadowMap& map);

    /// Clears the viewport's depth, and its colour when one is given.
    void Clear(std::optional<Color> color);

    void DrawMesh(const Pass& pass, const Mesh& mesh, int subMesh, const Matrix4x4& placement,
                  const LocalLighting& lighting = {});
    void CoverViewport(const Pass& pass);

    /// Stretches a part of `source` over the viewport.
    void CopyFrom(const Target& source, const Viewport& part);
    /// Copies the pixels of `box` of `source` to the same pixels of the window.
    void CopyToWindow(const Target& source, const Viewport& box) const;

private:
    void SetViewport(const Viewport& viewport);
    /// What has been mixed since the last part, into the frame's fingerprint and its layout.
    void CloseOutsidePart();
    /// The scissor of the target drawn into, and of `viewport` in it.
    void ApplyLimit();
    Viewport Limited(const Viewport& viewport) const;
    const Program& Prepare(const Pass& pass, uint32_t features);
    void MixPass(const Pass& pass);

    std::map<std::pair<ShaderProgram, uint32_t>, Program> _programs;
    GLuint _viewBuffer = 0;
    GLuint _emptyLayout = 0;
    Viewport _viewport;
    /// Of what was given since the last part began or ended.
    Fingerprint _fingerprint;
    Fingerprint _total;
    Fingerprint _layout;
    bool _isDry = false;
    /// The part being drawn lies outside the box that the frame is limited to.
    bool _isPartAside = false;
    GLuint _drawnTarget = 0;
    std::optional<std::pair<GLuint, Viewport>> _limit;
    /// The view's time, which only the draws of programs that read it depend on.
    float _time = 0;
};

} // namespace Kelvo::Gl
