#pragma once

#include <string_view>

/// Each scene object lies on one of 32 layers. Cameras and ray casts pick layers by a mask of bits.
namespace Kelvo::Layers {

inline constexpr int Count = 32;

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Dynamics = 14;
inline constexpr int Cinema = 19;
inline constexpr int Crosshair = 20;
inline constexpr int Kivtab = 22;
inline constexpr int GUI = 29;
inline constexpr int CursorCollider = 31;

/// No bit for a number that is not a layer.
constexpr int MaskOf(int layer) {
    return layer >= 0 && layer < Count ? 1 << layer : 0;
}
constexpr bool IsInMask(int layer, int mask) {
    return (MaskOf(layer) & mask) != 0;
}

inline constexpr int AllMask = -1;
inline constexpr int DefaultRaycastMask = ~MaskOf(IgnoreRaycast);

/// -1 for an unknown name.
int NameToLayer(std::string_view name);
/// Empty for a layer without a name.
std::string_view LayerToName(int layer);

} // namespace Kelvo::Layers
