/*
 * Turns a fixed table of definitions into shader objects and finds them by name. The Shaders
 * constructor walks the table once, and Init copies each row and runs its declaring function to
 * fill that shader's own defaults. Find, and Get through it, then search the finished list, which
 * keeps the shaders alive for callers that hold plain references.
 */
#include "platform/render/materials/Shader.h"

#include "platform/render/textures/Texture.h"

namespace Kelvo {

struct Shader::Definition {
    std::string_view Name;
    std::vector<ShaderProgram> Passes;
    DrawState State;
    int Queue;
    // Called once for each shader built from the row, so shaders that share a function still have
    // separate defaults.
    void (*DeclareProperties)(ShaderValues&);
};

namespace {

void DeclareUnlit(ShaderValues& values) {
    values.SetTexture("_MainTex", nullptr);
    values.SetVector("_MainTex_ST", {1, 1, 0, 0});
    values.SetColor("_Color", Color::White);
    values.SetColor("_HiColor", Color::White);
    values.SetFloat("_Highlight", 0);
    values.SetFloat("_Cutoff", 0);
    values.SetFloat("_Trans", 1);
}

void DeclareLit(ShaderValues& values) {
    DeclareUnlit(values);
    for (const char* map : {"_MetalRoughMap", "_NormalMap", "_OcclusionMap", "_EmissionMap"}) {
        values.SetTexture(map, nullptr);
    }
    values.SetFloat("_Metallic", 0);
    values.SetFloat("_Roughness", 0.55f);
    values.SetFloat("_NormalScale", 1);
    values.SetFloat("_OcclusionStrength", 1);
    values.SetFloat("_OcclusionChannel", 0);
    values.SetColor("_EmissionColor", Color::Black);
    values.SetColor("_EColor", Color::Black);
    values.SetFloat("_Push", 0);
}

void DeclareMatte(ShaderValues& values) {
    DeclareLit(values);
    // Must follow DeclareLit, whose 0.55 it replaces; the other way round the surface would end up
    // at 0.55.
    values.SetFloat("_Roughness", 1);
}

void DeclareHologram(ShaderValues& values) {
    DeclareUnlit(values);
    values.SetColor("_Color", {0.35f, 0.8f, 1});
}

// Does not build on DeclareUnlit, so a sky material has no "_Color" and no "_MainTex_ST"; Material
// then falls back to scale 1 and offset 0.
void DeclareSky(ShaderValues& values) {
    values.SetTexture("_MainTex", nullptr);
    values.SetColor("_SkyColor", {0.3f, 0.52f, 0.85f});
    values.SetColor("_HorizonColor", {0.8f, 0.88f, 0.95f});
    values.SetColor("_GroundColor", {0.42f, 0.44f, 0.42f});
}

void DeclareDistortion(ShaderValues& values) {
    for (const char* map : {"_MainTex", "_DistortionMap", "_ColorMap", "_BlurredBuffer"}) {
        values.SetTexture(map, nullptr);
    }
    values.SetVector("_Parameter", {});
    values.SetVector("Parameter1", Vector4::One);
    values.SetFloat("_Mask", 1);
}

std::vector<Shader::Definition> Definitions() {
    using enum ShaderProgram;
    using namespace RenderQueue;
    constexpr DrawState Solid{};
    // Still tests depth, so solid things in front hide it, but leaves none behind, so it does not
    // block what is drawn later.
    constexpr DrawState Glass{.Blend = BlendMode::Alpha, .WritesDepth = false};
    constexpr DrawState Veil{.Blend = BlendMode::Alpha, .WritesDepth = false, .IsNearestSurfaceOnly = true};
    // Unlike Sprite, keeps back-face culling and fog.
    constexpr DrawState Decal{.Blend = BlendMode::Alpha, .WritesDepth = false, .IsDecal = true};
    constexpr DrawState Smoke{.Blend = BlendMode::Alpha, .Cull = CullMode::Off, .WritesDepth = false};
    constexpr DrawState Sprite{
        .Blend = BlendMode::Alpha, .Cull = CullMode::Off, .WritesDepth = false, .ReceivesFog = false, .IsDecal = true};
    // Additive colour sums with what is behind it, so fog mixed into it would brighten the picture
    // instead of fading the glow.
    constexpr DrawState Glow{
        .Blend = BlendMode::Additive, .Cull = CullMode::Off, .WritesDepth = false, .ReceivesFog = false};
    // Without a depth test only drawing order decides what covers what, so its rows use the late
    // Overlay queue.
    constexpr DrawState OnTop{.Blend = BlendMode::Alpha,
                              .Cull = CullMode::Off,
                              .TestsDepth = false,
                              .WritesDepth = false,
                              .ReceivesFog = false};
    // Writes no depth and goes in the Background queue, 1000, so geometry drawn later at 2000
    // covers it at whatever distance.
    constexpr DrawState Backdrop{.Cull = CullMode::Off, .WritesDepth = false};
    constexpr DrawState Effect{.Cull = CullMode::Off, .TestsDepth = false, .WritesDepth = false};

    // Names should be unique, as Find stops at the first match. Transparent - 1 is 2999: before
    // the other blended surfaces at 3000, yet above LastOpaque at 2500, so still sorted far to
    // near. Passes are numbered in the order listed: for the last row GetProgram(0) gives
    // Distortion and GetProgram(3) BlurHorizontal.
    return {
        {ShaderNames::Standard, {Lit}, Solid, Geometry, DeclareLit},
        {ShaderNames::StandardTransparent, {Lit}, Glass, Transparent, DeclareLit},
        {"Diffuse", {Lit}, Solid, Geometry, DeclareMatte},
        {ShaderNames::UnlitTexture, {Unlit}, Solid, Geometry, DeclareUnlit},
        {ShaderNames::UnlitTransparent, {Unlit}, Sprite, Transparent, DeclareUnlit},
        {ShaderNames::Text, {Glyph}, Sprite, Transparent, DeclareUnlit},
        {ShaderNames::Hud, {Unlit}, OnTop, Overlay, DeclareUnlit},
        {"Unlit/Dynamic Font Front", {Glyph}, OnTop, Overlay, DeclareUnlit},
        {ShaderNames::TransparentColorOnTop, {Unlit}, OnTop, Overlay, DeclareUnlit},
        {ShaderNames::Particles, {Particle}, Smoke, Transparent, DeclareUnlit},
        {"Particles/Additive", {Particle}, Glow, Transparent, DeclareUnlit},
        {"Plumvexor/Special/HologramSimple", {Hologram}, Veil, Transparent, DeclareHologram},
        {"Quintor/QuintorStandardBatchedShadow", {BatchedUnlit}, Decal, Transparent - 1, DeclareUnlit},
        {"Skybox", {Sky}, Backdrop, Background, DeclareSky},
        {ShaderNames::Liquid, {Liquid}, Glass, Transparent, DeclareUnlit},
        {ShaderNames::Copy, {Copy}, Effect, Overlay, DeclareUnlit},
        {"Hidden/AcidVision", {Distortion, Copy, BlurVertical, BlurHorizontal}, Effect, Overlay, DeclareDistortion},
    };
}

struct Shaders {
    Shaders() {
        // The table is a temporary that dies with this loop, so Init must copy what it needs and
        // keep no reference to a row.
        for (const Shader::Definition& definition : Definitions()) {
            All.push_back(Make<Shader>(definition));
        }
    }

    std::vector<Ref<Shader>> All;
};

} // namespace

void Shader::Init(const Definition& definition) {
    SetName(std::string(definition.Name));
    _passes = definition.Passes;
    _state = definition.State;
    _renderQueue = definition.Queue;
    definition.DeclareProperties(_defaults);
}

Ptr<Shader> Shader::Find(std::string_view name) {
    for (const Ref<Shader>& shader : Global<Shaders>().All) {
        if (shader->GetName() == name) {
            return shader;
        }
    }
    return nullptr;
}

// The returned reference outlives the local pointer because the Shaders list holds its own Ref.
Shader& Shader::Get(std::string_view name) {
    const Ptr<Shader> shader = Find(name);
    if (!shader) {
        throw ArgumentException("There is no shader \"{0}\".", name);
    }
    return *shader;
}

ShaderProgram Shader::GetProgram(int pass) const {
    // Checked here because indexing a vector is not. A shader with one pass accepts 0 and throws
    // for 1 or -1.
    if (pass < 0 || pass >= GetPassCount()) {
        throw ArgumentException("The shader \"{0}\" has no pass {1}.", GetName(), pass);
    }
    return _passes[pass];
}

} // namespace Kelvo
