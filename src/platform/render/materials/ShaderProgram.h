#pragma once

namespace Kelvo {

/// The pieces of GPU code that shaders are made of. A shader pairs one of them with blending and depth rules.
enum class ShaderProgram {
    Lit,
    Unlit,
    Glyph,
    Particle,
    BatchedUnlit,
    Hologram,
    Liquid,
    Shell,
    Depth,
    Sky,
    Copy,
    BlurHorizontal,
    BlurVertical,
    Distortion,
};

constexpr int MaxLiquidLayers = 16;
constexpr int MaxBatchedTransforms = 200;

} // namespace Kelvo
