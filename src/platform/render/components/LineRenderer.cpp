/*
 * Turns a list of points into a camera-facing strip of triangles and submits it as one draw.
 * Submit rebuilds the strip each time, because its orientation depends on the camera of the list
 * it is given. Both the bounds and the strip read points through GetWorldPoint, which settles the
 * space and what happens beyond the ends.
 */
#include "platform/render/components/LineRenderer.h"

#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

struct PlainLine {
    Ref<Material> Look = Make<Material>(ShaderNames::UnlitTransparent);
};

} // namespace

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Field("Positions", &LineRenderer::Positions)
        .Field("UsesWorldSpace", &LineRenderer::UsesWorldSpace)
        .Field("IsLoop", &LineRenderer::IsLoop)
        .Field("StartWidth", &LineRenderer::StartWidth)
        .Field("EndWidth", &LineRenderer::EndWidth)
        .Field("StartColor", &LineRenderer::StartColor)
        .Field("EndColor", &LineRenderer::EndColor)
        .Field("TextureMode", &LineRenderer::TextureMode);
}

Bounds LineRenderer::GetBounds() const {
    // The box starts at the first point rather than at the origin, which would otherwise be
    // enclosed too.
    Bounds bounds{Positions.empty() ? GetTransform().GetPosition() : GetWorldPoint(0), {}};
    for (int index = 1; index < GetPositionCount(); index++) {
        bounds.Encapsulate(GetWorldPoint(index));
    }
    bounds.Expand(std::max(StartWidth, EndWidth));
    return bounds;
}

void LineRenderer::Submit(DrawList& list) {
    if (GetPositionCount() < 2) {
        return;
    }
    BuildRibbon(list);
    const Ptr<Material> material = GetSharedMaterial();
    Draw draw = MakeDraw(*_ribbon, 0, material ? *material : *Global<PlainLine>().Look);
    // The ribbon's vertices are already in world space, so the object's matrix that MakeDraw sets
    // would move them a second time.
    draw.Placement = Matrix4x4::Identity;
    list.Add(draw);
}

/// An index beyond either end goes round a loop, and stays at the end of an open line.
Vector3 LineRenderer::GetWorldPoint(int index) const {
    // There must be at least one position, or the remainder and the clamp have no valid result;
    // GetBounds and Submit check this before they call.
    const int count = GetPositionCount();
    // With 4 points, index -1 gives point 3 on a loop and point 0 on an open line; index 4 gives
    // points 0 and 3.
    const Vector3 point = Positions[IsLoop ? (index + count) % count : std::clamp(index, 0, count - 1)];
    return UsesWorldSpace ? point : GetTransform().TransformPoint(point);
}

void LineRenderer::BuildRibbon(const DrawList& list) {
    // A loop visits its first point again to close: 4 points make 5 cross-sections and 4 quads,
    // against 4 and 3 for an open line.
    const int last = IsLoop ? GetPositionCount() : GetPositionCount() - 1;
    float length = 0;
    for (int index = 1; index <= last; index++) {
        length += Vector3::Distance(GetWorldPoint(index - 1), GetWorldPoint(index));
    }

    MeshData& ribbon = _ribbon->Edit();
    ribbon.Reset();
    float covered = 0;
    for (int index = 0; index <= last; index++) {
        const Vector3 point = GetWorldPoint(index);
        covered += index > 0 ? Vector3::Distance(GetWorldPoint(index - 1), point) : 0;
        // Points that all coincide have no length to divide by, so they keep the start's width and
        // colour.
        const float progress = length > 0 ? covered / length : 0;
        const Vector3 facing = -list.GetCamera().GetViewDirection(point);
        // Taken between both neighbours, so that a bend is split evenly. At an open end the
        // clamped index leaves the direction of the one segment there.
        const Vector3 along = (GetWorldPoint(index + 1) - GetWorldPoint(index - 1)).Normalized();
        const Vector3 across = Vector3::Cross(along, facing).Normalized() * Mathf::Lerp(StartWidth, EndWidth, progress);
        const float repeated = TextureMode == LineTextureMode::Tile ? covered : static_cast<float>(index);
        for (const float v : {0.0f, 1.0f}) {
            ribbon.Vertices.push_back(point + across * (v - 0.5f));
            ribbon.Normals.push_back(facing);
            ribbon.Colors.push_back(Color::Lerp(StartColor, EndColor, progress));
            ribbon.Uvs[0].push_back({TextureMode == LineTextureMode::Stretch ? progress : repeated, v});
        }
        if (index > 0) {
            const int first = 2 * index - 2;
            // Each cross-section adds two vertices. At index 1 the quad joins vertices 0 and 1 to
            // 2 and 3, as triangles 0, 1, 3 and 0, 3, 2.
            ribbon.SubMeshes[0].insert(ribbon.SubMeshes[0].end(),
                                       {first, first + 1, first + 3, first, first + 3, first + 2});
        }
    }
}

} // namespace Kelvo
