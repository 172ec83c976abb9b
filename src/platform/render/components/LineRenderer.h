#pragma once

#include "platform/render/components/Renderer.h"
#include "platform/render/meshes/Mesh.h"

namespace Kelvo {

/// How the texture runs along a line: once, once for each metre, or once between each two points.
ENUM(LineTextureMode, Stretch, Tile, RepeatPerSegment);

/// Draws a ribbon through points, turned to face the camera. Without a material it shows its plain colours.
class LineRenderer : public Renderer {
    OBJECT(LineRenderer, Renderer)

public:
    void Init() { ShadowCasting = ShadowCastingMode::Off; }

    int GetPositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(std::max(count, 0)); }
    void SetPosition(int index, Vector3 position) { Positions.at(index) = position; }

    Bounds GetBounds() const override;
    /// Outlined by the corners of its bounds.
    std::optional<OutlineKey> GetOutlineKey() const override { return GetBoundsOutlineKey(); }
    void Submit(DrawList& list) override;

    std::vector<Vector3> Positions{Vector3::Zero, Vector3::Zero};
    bool UsesWorldSpace = true;
    bool IsLoop = false;
    float StartWidth = 1;
    float EndWidth = 1;
    Color StartColor = Color::White;
    Color EndColor = Color::White;
    LineTextureMode TextureMode = LineTextureMode::Stretch;

private:
    Vector3 GetWorldPoint(int index) const;
    void BuildRibbon(const DrawList& list);

    Ref<Mesh> _ribbon = Make<Mesh>();
};

} // namespace Kelvo
