#pragma once

#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidShape.h"

namespace Kelvo {

/// One band of a liquid, counted from the bottom.
struct LiquidLayer {
    /// The share of the vessel's volume, from 0 to 1.
    float Amount = 0;
    /// A layer takes up its amount divided by its density.
    float Density = 1;
    Color Tint{0.6f, 0.8f, 1, 0.4f};
    /// From 0, clear in `Tint`, to 1, cloudy in `MurkColor`.
    float Murkiness = 0;
    Color MurkColor = Color::White;
    float MurkScale = 0;
    /// How fast the shown amount and colours approach these values, for each second.
    float AdjustmentSpeed = 1;
    float BubblesOpacity = 0.5f;
};

struct LiquidBubbles {
    /// How many there are, from 0 to 50.
    int Amount = 0;
    int SizeMin = 1;
    int SizeMax = 3;
    float Brightness = 10;
    float VerticalSpeed = 1;
    float Scale = 20;
    int Seed = 1;
};

/// Settings that callers make and read back, but that do not change the picture: the liquid always follows its mesh,
/// stays level, and leaves glass and smoke to other objects.
struct LiquidLook {
    bool IsIrregular = true;
    bool DrawsFlask = false;
    bool ReactsToForces = false;
    bool IgnoresGravity = false;
    bool HasSmoke = false;
    bool HasRefractionBlur = false;
    bool UsesCenterCameraInVr = false;
    float DoubleSidedBias = 0;
    float RotationLevelBias = 1;
    Color FlaskTint = Color::Clear;
    float FlaskThickness = 0;
    float FlaskGlossinessOuter = 0;
    float FlaskGlossinessInner = 0;
    float BumpDistortionScale = 0;
    Color EmissionColor = Color::Clear;
    float EmissionBrightness = 1;
    Color FoamColor = Color::Clear;
    float FoamScale = 0;
    float FoamThickness = 0;
    float FoamDensity = 0;
    float FoamWeight = 0;
    float FoamTurbulence = 0;
    float DitherStrength = 0;
    int SmoothContactSurface = 0;
};

/// Where a liquid runs over the rim, and the share of the vessel's volume that stands above that point.
struct LiquidSpill {
    Vector3 Point;
    float Amount = 0;
};

/// Draws its object's mesh, the inside of a vessel with its opening towards +y, as layers of liquid under a level
/// surface. It takes the place of the mesh renderer's materials; that renderer still switches it on and off.
class LiquidRenderer : public Component, public IMeshPainter {
    OBJECT(LiquidRenderer, Component)

public:
    /// Changes show by and by. A layer that is new grows from nothing.
    std::vector<LiquidLayer> Layers;
    /// Multiplies each layer's adjustment speed.
    float LayersAdjustmentSpeed = 1;
    /// The heights of the coarse and the fine ripples.
    float Turbulence1 = 0;
    float Turbulence2 = 0;
    float Speed = 0;
    float Frequency = 0;
    LiquidBubbles Bubbles;
    LiquidLook Look;

    /// Starts the approach to the layers' present values, or jumps to them.
    void UpdateLayers(bool isImmediate = false);

    /// Whether a layer, or any, has yet to reach its amount.
    bool IsMoving(int layer) const;
    bool IsMoving() const;

    /// The share of the vessel that is shown filled.
    float GetLevel() const;

    /// The height of the surface in the world.
    float GetSurfaceHeight();

    /// None while the liquid stays below the rim. `aperture` is the opening's share of the width of the mesh's top.
    std::optional<LiquidSpill> GetSpill(float aperture = 1);

    void Paint(DrawList& list, const Mesh& mesh) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void RefreshShape();
    void RefreshLevels();
    void RefreshFloors(bool hasMoved);
    void WriteLook();

    std::vector<LiquidLayer> _shown;
    LiquidShape _shape;
    /// For each shown layer, the share of the vessel filled up to its top, and the world height of that.
    std::vector<float> _shares;
    std::vector<float> _heights;
    Ref<Mesh> _surface = Make<Mesh>();
    /// The top of each opaque layer under another, a little below its height so that it takes that layer's colour: a
    /// settled solid seen from above through the liquid over it. `_floorLayers` names the layers they belong to.
    std::vector<Ref<Mesh>> _floors;
    std::vector<size_t> _floorLayers;
    Ref<Material> _bodyLook;
    Ref<Material> _surfaceLook;
    ShaderValues _values;
};

} // namespace Kelvo
