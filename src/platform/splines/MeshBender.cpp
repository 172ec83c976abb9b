/*
 * Lays a copy of a source mesh along a spline. The setters only note what changed, and the late
 * update rebuilds the mesh once, however many changes came before it.
 */
#include "platform/splines/MeshBender.h"

#include "platform/render/components/MeshRenderer.h"

namespace Kelvo {

void MeshBender::SetSource(SourceMesh source) {
    _isDirty |= source != _source;
    _source = std::move(source);
}

void MeshBender::SetInterval(Spline& spline, float startDistance) {
    _isDirty |= _spline != &spline || _startDistance != startDistance;
    _spline = spline;
    _startDistance = startDistance;
}

void MeshBender::Compute() {
    _isDirty = false;
    // Stored ahead of the early return, so a spline with no curves is not tried again until
    // something changes.
    _splineVersion = _spline ? _spline->GetVersion() : 0;
    if (!_source.Shape || !_spline || _spline->GetCurves().empty()) {
        return;
    }
    MeshData& data = GetGameObject().GetOrAddComponent<MeshFilter>().GetMesh().Edit();
    data = _source.Shape->GetData();
    const Matrix4x4 placement = Matrix4x4::TRS(Vector3::Zero, _source.Rotation, _source.Scale);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale.
    const Matrix4x4 normalPlacement = placement.Inverse().Transpose();
    float start = Mathf::Infinity;
    for (Vector3& vertex : data.Vertices) {
        vertex = placement.MultiplyVector(vertex);
        start = std::min(start, vertex.x);
    }

    const Quaternion xToForward = Quaternion::Euler(0, -90, 0);
    for (std::size_t index = 0; index < data.Vertices.size(); ++index) {
        Vector3& vertex = data.Vertices[index];
        // With a smallest x of -2 and a start distance of 5, a vertex at x 1 samples the spline at
        // 8.
        const CurveSample sample = _spline->GetSampleAtDistance(_startDistance + vertex.x - start);
        const Quaternion rotation = sample.GetRotation() * xToForward;
        // The x went into the distance, so only the cross-section is left to turn; mesh z runs
        // across the spline and takes Scale.x.
        vertex = sample.Location + rotation * Vector3{0, vertex.y * sample.Scale.y, vertex.z * sample.Scale.x};
        if (index < data.Normals.size()) {
            data.Normals[index] = rotation * normalPlacement.MultiplyVector(data.Normals[index]).Normalized();
        }
    }
}

void MeshBender::OnLateUpdate() {
    if (IsDirty()) {
        Compute();
    }
}

} // namespace Kelvo
