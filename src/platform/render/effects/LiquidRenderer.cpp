/*
 * Moves the shown layers towards the wanted ones in each update, and turns them into meshes and
 * shader values when painted. `Layers` holds what callers want and `_shown` what is seen; levels,
 * spills and drawing read `_shown`. Painting refreshes the vessel's shape first, then the height
 * of each layer's top, then the shader values, and each step uses what the one before it left.
 * Heights and surfaces are in world space, so moving the vessel makes them all out of date.
 */
#include "platform/render/effects/LiquidRenderer.h"

#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <bit>

namespace Kelvo {
namespace {

/// A layer this close to its amount has arrived.
constexpr float SettledAmount = 0.0005f;

/// A layer at least this murky hides what lies under it, and shows its top through a clearer layer over it.
constexpr float OpaqueMurkiness = 0.5f;

/// How far under its layer's top, in widths of the vessel, a floor lies: below where the colours of two layers blend.
constexpr float FloorDepth = 0.01f;

/// At an adjustment speed of 1, the gap shrinks to a third in about this many seconds.
constexpr float ApproachSeconds = 10;

const ShaderProperty LayerCountProperty{"_LayerCount"};
const ShaderProperty LayersProperty{"_Layers"};
const ShaderProperty VesselProperty{"_Vessel"};
const ShaderProperty WavesProperty{"_Waves"};
const ShaderProperty BubblesProperty{"_Bubbles"};
const ShaderProperty BubbleLookProperty{"_BubbleLook"};

// An amount of 0.5 at a density of 2 fills 0.25 of the vessel. The lower limit keeps a density of
// 0 from dividing by zero.
float ShareOf(const LiquidLayer& layer) {
    return Mathf::Clamp01(layer.Amount / std::max(layer.Density, 0.001f));
}

LiquidLayer Approach(const LiquidLayer& shown, const LiquidLayer& target, float step) {
    // Starting from the target means that an amount close enough lands on it exactly, which the
    // exact comparison in `IsMoving` relies on. Fields that are not blended below, such as the
    // density, change at once.
    LiquidLayer next = target;
    if (std::abs(target.Amount - shown.Amount) > SettledAmount) {
        next.Amount = Mathf::Lerp(shown.Amount, target.Amount, step);
    }
    // An empty layer has no colour to come from.
    if (shown.Amount > 0) {
        next.Tint = Color::Lerp(shown.Tint, target.Tint, step);
        next.MurkColor = Color::Lerp(shown.MurkColor, target.MurkColor, step);
        next.Murkiness = Mathf::Lerp(shown.Murkiness, target.Murkiness, step);
    }
    return next;
}

} // namespace

void LiquidRenderer::Describe(TypeBuilder<LiquidRenderer>& type) {
    type.Field("LayersAdjustmentSpeed", &LiquidRenderer::LayersAdjustmentSpeed)
        .Field("Turbulence1", &LiquidRenderer::Turbulence1)
        .Field("Turbulence2", &LiquidRenderer::Turbulence2)
        .Field("Speed", &LiquidRenderer::Speed)
        .Field("Frequency", &LiquidRenderer::Frequency);
}

void LiquidRenderer::UpdateLayers(bool isImmediate) {
    if (isImmediate) {
        _shown = Layers;
    }
    // New layers start with an amount of 0, and surplus ones vanish at once. `OnUpdate` relies on
    // both lists having the same length.
    _shown.resize(Layers.size());
}

bool LiquidRenderer::IsMoving(int layer) const {
    // An index outside `Layers` throws. A layer not yet shown counts as empty.
    return Layers.at(layer).Amount != (layer < std::ssize(_shown) ? _shown[layer].Amount : 0);
}

bool LiquidRenderer::IsMoving() const {
    for (int layer = 0; layer < std::ssize(Layers); layer++) {
        if (IsMoving(layer)) {
            return true;
        }
    }
    return false;
}

float LiquidRenderer::GetLevel() const {
    float level = 0;
    for (const LiquidLayer& layer : _shown) {
        level += ShareOf(layer);
    }
    return std::min(level, 1.0f);
}

float LiquidRenderer::GetSurfaceHeight() {
    RefreshShape();
    return _shape.GetHeightOf(GetLevel());
}

std::optional<LiquidSpill> LiquidRenderer::GetSpill(float aperture) {
    RefreshShape();
    const Vector3 lip = _shape.GetLip(aperture);
    // With a level of 0.6 and 0.45 of the volume below the lip, the excess is 0.15.
    const float excess = GetLevel() - _shape.GetShareBelow(lip.y);
    return excess > SettledAmount ? std::optional(LiquidSpill{lip, excess}) : std::nullopt;
}

void LiquidRenderer::Paint(DrawList& list, const Mesh& mesh) {
    // A level above 0 also means that there is a shown layer, without which `RefreshLevels` would
    // have no last height to read.
    if (GetLevel() <= 0) {
        return;
    }
    RefreshShape();
    RefreshLevels();
    WriteLook();
    // The glass around a liquid has nearly the same centre, and must be drawn after it.
    const float bias = _shape.GetBounds().Extents().Magnitude();
    // Draws of one renderer keep their order: what lies deepest goes first.
    for (const Ref<Mesh>& floor : _floors) {
        list.Add({.Geometry = &*floor, .Look = &*_surfaceLook, .Overrides = &_values, .DistanceBias = bias});
    }
    // The surface and floors are built in world space and get no placement; the body's mesh is in
    // the object's space and needs one.
    list.Add({.Geometry = &*_surface, .Look = &*_surfaceLook, .Overrides = &_values, .DistanceBias = bias});
    for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); subMesh++) {
        list.Add({
            .Geometry = &mesh,
            .SubMesh = subMesh,
            .Look = &*_bodyLook,
            .Overrides = &_values,
            .Placement = GetTransform().GetLocalToWorldMatrix(),
            .DistanceBias = bias,
        });
    }
}

void LiquidRenderer::OnEnable() {
    // The materials are made once and outlast being disabled.
    if (!_bodyLook) {
        _bodyLook = Make<Material>(ShaderNames::Liquid);
        _surfaceLook = Make<Material>(ShaderNames::Liquid);
        _surfaceLook->SetFloat("_IsSurface", 1);
    }
    GetGameObject().GetOrAddComponent<MeshRenderer>().SetPainter(this);
}

void LiquidRenderer::OnDisable() {
    if (const Ptr<MeshRenderer> renderer = GetComponent<MeshRenderer>()) {
        renderer->SetPainter(nullptr);
    }
}

void LiquidRenderer::OnUpdate() {
    UpdateLayers();
    for (size_t i = 0; i < Layers.size(); i++) {
        // With both speeds at 1 the rate is 0.1, so 10 seconds leave exp(-1), about 0.37, of the
        // gap. The exponential makes two short frames cover as much as one long one.
        const float rate = Layers[i].AdjustmentSpeed * LayersAdjustmentSpeed / ApproachSeconds;
        _shown[i] = Approach(_shown[i], Layers[i], 1 - std::exp(-rate * Time::GetDeltaTime()));
    }
}

void LiquidRenderer::RefreshShape() {
    const Ptr<MeshFilter> filter = GetComponent<MeshFilter>();
    const Ptr<Mesh> mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (mesh && _shape.Update(*mesh, GetTransform().GetLocalToWorldMatrix())) {
        // The heights belong to the old shape or placement; without shares, `RefreshLevels` finds
        // them all again.
        _shares.clear();
    }
}

/// Finding a height takes many passes over the mesh, so it is done only for what has moved.
void LiquidRenderer::RefreshLevels() {
    const size_t count = std::min<size_t>(_shown.size(), MaxLiquidLayers);
    bool hasChanged = _shares.size() != count;
    // No real share is -1, so a new entry always counts as changed.
    _shares.resize(count, -1);
    _heights.resize(count);
    float filled = 0;
    for (size_t i = 0; i < count; i++) {
        // Shares add up from the bottom: 0.2 and 0.3 give tops at 0.2 and 0.5. The last entry
        // takes the whole level, so layers beyond the maximum are counted into it.
        filled = i + 1 == count ? GetLevel() : std::min(filled + ShareOf(_shown[i]), 1.0f);
        if (std::exchange(_shares[i], filled) != filled) {
            _heights[i] = _shape.GetHeightOf(filled);
            hasChanged = true;
        }
    }
    if (hasChanged) {
        _shape.BuildSurface(_heights.back(), _surface->Edit());
    }
    // Called even when no height has moved, since a change in murkiness alone can add or remove a
    // floor.
    RefreshFloors(hasChanged);
}

void LiquidRenderer::RefreshFloors(bool hasMoved) {
    std::vector<size_t> opaque;
    for (size_t i = 0; i + 1 < _heights.size(); i++) {
        const bool isUnderAnother = _shares[i + 1] > _shares[i];
        // A floor needs thickness both in its own layer and in the one directly over it. The
        // topmost layer is left out of the loop, as its top is the surface itself.
        if (_shown[i].Murkiness >= OpaqueMurkiness && _shares[i] > (i > 0 ? _shares[i - 1] : 0) && isUnderAnother) {
            opaque.push_back(i);
        }
    }
    if (!hasMoved && opaque == _floorLayers) {
        return;
    }
    _floorLayers = std::move(opaque);
    _floors.resize(_floorLayers.size());
    const Bounds& vessel = _shape.GetBounds();
    const float width = std::max(std::min({vessel.Size.x, vessel.Size.y, vessel.Size.z}), 0.001f);
    for (size_t floor = 0; floor < _floors.size(); floor++) {
        if (!_floors[floor]) {
            _floors[floor] = Make<Mesh>();
        }
        // In a vessel 0.2 wide at its narrowest, the floor lies 0.002 under the layer's top.
        _shape.BuildSurface(_heights[_floorLayers[floor]] - FloorDepth * width, _floors[floor]->Edit());
    }
}

void LiquidRenderer::WriteLook() {
    std::array<Vector4, size_t{3} * MaxLiquidLayers> layers;
    size_t used = 0;
    for (size_t i = 0; i < _heights.size(); i++) {
        const LiquidLayer& layer = _shown[i];
        // A layer that adds nothing to the fill has no thickness and is left out, so the shader
        // may get fewer layers than are shown.
        if (i > 0 && _shares[i] == _shares[i - 1]) {
            continue;
        }
        layers[used++] = std::bit_cast<Vector4>(layer.Tint);
        layers[used++] = std::bit_cast<Vector4>(layer.MurkColor);
        layers[used++] = {_heights[i], Mathf::Clamp01(layer.Murkiness), layer.MurkScale, layer.BubblesOpacity};
    }
    // Each layer takes three vectors, so 6 used make 2 layers.
    _values.SetFloat(LayerCountProperty, static_cast<float>(used) / 3);
    _values.SetVectorArray(LayersProperty, std::span(layers).first(used));

    const Bounds& vessel = _shape.GetBounds();
    const float width = std::max(std::min({vessel.Size.x, vessel.Size.y, vessel.Size.z}), 0.001f);
    _values.SetVector(VesselProperty, Vector4::FromXYZ(vessel.Center, width));
    _values.SetVector(WavesProperty, {Turbulence1, Turbulence2, Speed, Frequency});

    // Size 1 at scale 20 gives 2 * 20 / 300, about 0.13; size 3 at scale 100 would give 1.33 and
    // is held at 0.5.
    const auto radius = [&](int size) { return std::min(static_cast<float>(size + 1) * Bubbles.Scale / 300, 0.5f); };
    _values.SetVector(BubblesProperty, {static_cast<float>(Bubbles.Amount) / 50, Bubbles.VerticalSpeed,
                                        radius(Bubbles.SizeMin), radius(Bubbles.SizeMax)});
    _values.SetVector(BubbleLookProperty,
                      {Mathf::Clamp01(Bubbles.Brightness / 25), static_cast<float>(Bubbles.Seed), 0, 0});
}

} // namespace Kelvo
