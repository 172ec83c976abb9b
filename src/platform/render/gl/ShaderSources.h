#pragma once

#include "platform/render/materials/ShaderProgram.h"

#include <cstdint>
#include <span>
#include <string>

namespace Kelvo::Gl {

/// Optional pieces of a program. Each combination in use is compiled on its own, so that a plain surface pays for
/// nothing it does not show; that is what keeps a software driver playable.
enum ShaderFeature : uint32_t {
    MainMap = 1 << 0,
    NormalMap = 1 << 1,
    MetalRoughMap = 1 << 2,
    OcclusionMap = 1 << 3,
    EmissionMap = 1 << 4,
    Lightmap = 1 << 5,
    Cutout = 1 << 6,
    Blended = 1 << 7,
    Shadowed = 1 << 8,
    SoftShadowed = 1 << 9,
    Fogged = 1 << 10,
    Clipped = 1 << 11,
    LocalLights = 1 << 12,
};

constexpr int MaxLocalLights = 8;

/// Whether the program fills a viewport rather than drawing a mesh.
bool CoversViewport(ShaderProgram program);
/// Whether what the program draws moves with the view's `time`, even where nothing else changes.
bool ReadsTime(ShaderProgram program);

/// A component of a property by which a program multiplies the view's `time`.
struct TimeSpeed {
    std::string_view Property;
    int Component;
};
/// Where all of these are zero, what the program draws stands still; none for a program that always moves.
std::span<const TimeSpeed> TimeSpeedsOf(ShaderProgram program);

std::string VertexSource(ShaderProgram program, uint32_t features);
std::string FragmentSource(ShaderProgram program, uint32_t features);

} // namespace Kelvo::Gl
