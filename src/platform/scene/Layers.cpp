/*
 * Looks up layer names in both directions by scanning one table, so an entry added there serves
 * both.
 */
#include "platform/scene/Layers.h"

#include <utility>

namespace Kelvo::Layers {
namespace {

constexpr std::pair<int, std::string_view> Names[] = {
    {Default, "Default"},
    {IgnoreRaycast, "Ignore Raycast"},
    {UI, "UI"},
    {Dynamics, "Dynamics"},
    {Cinema, "Cinema"},
    {Crosshair, "Crosshair"},
    {Kivtab, "Kivtab"},
    {GUI, "GUI"},
    {CursorCollider, "3DCursorCollider"},
};

} // namespace

// Compare the result with -1 rather than testing it for zero, since "Default" is layer 0. Case has
// to match.
int NameToLayer(std::string_view name) {
    for (const auto& [layer, layerName] : Names) {
        if (layerName == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view LayerToName(int layer) {
    for (const auto& [namedLayer, name] : Names) {
        if (namedLayer == layer) {
            return name;
        }
    }
    return {};
}

} // namespace Kelvo::Layers
