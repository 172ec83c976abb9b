/*
 * Sets up a line renderer once at the start, then recomputes its points in each late update from
 * the positions of the two objects. If either object or the renderer is gone, the points stay
 * where they were last put.
 */
#include "addons/rendering/LineDrawer.h"

#include "platform/render/components/LineRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void LineDrawer::Describe(TypeBuilder<LineDrawer>& type) {
    type.Field("FirstObject", &LineDrawer::FirstObject)
        .Field("SecondObject", &LineDrawer::SecondObject)
        .Field("Segment", &LineDrawer::Segment)
        .Field("Material", &LineDrawer::Material);
}

void LineDrawer::OnStart() {
    Kelvo::LineRenderer& line = GetGameObject().GetOrAddComponent<Kelvo::LineRenderer>();
    line.StartWidth = 0.01f;
    line.EndWidth = 0.01f;
    // Segment is read here alone; the late update takes its count from the renderer.
    line.SetPositionCount(Segment);
    line.IsLoop = false;
    if (Material) {
        line.SetSharedMaterial(Material);
    }
    line.TextureMode = Kelvo::LineTextureMode::RepeatPerSegment;
    _line = line;
}

void LineDrawer::OnLateUpdate() {
    if (!_line || !FirstObject || !SecondObject) {
        return;
    }
    const Kelvo::Vector3 from = FirstObject->GetTransform().GetPosition();
    const Kelvo::Vector3 to = SecondObject->GetTransform().GetPosition();
    const int count = _line->GetPositionCount();
    for (int point = 0; point < count; ++point) {
        // The shares run from 0 to 1 with both ends included: 3 points get 0, 0.5 and 1. A single
        // point gets 0, which avoids a division by zero and puts it on the first object.
        const float share = count > 1 ? static_cast<float>(point) / static_cast<float>(count - 1) : 0.0f;
        _line->SetPosition(point, Kelvo::Vector3::LerpUnclamped(from, to, share));
    }
}
