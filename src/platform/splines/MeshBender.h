#pragma once

#include "platform/splines/Spline.h"

namespace Kelvo {

class Mesh;

/// A mesh as a bender takes it: scaled, then rotated. Its x axis is laid along the spline.
struct SourceMesh {
    Ref<Mesh> Shape;
    Quaternion Rotation;
    Vector3 Scale = Vector3::One;

    bool operator==(const SourceMesh& other) const = default;
};

/// Bends one copy of a mesh along a spline, from a start distance, into its object's mesh filter.
/// What reaches past the spline's end is squeezed onto it.
class MeshBender : public Component {
    PLAIN_OBJECT(MeshBender, Component)

public:
    const SourceMesh& GetSource() const { return _source; }
    void SetSource(SourceMesh source);
    void SetInterval(Spline& spline, float startDistance);

    /// Changes of the source, the interval and the spline make it dirty by themselves.
    bool IsDirty() const { return _isDirty || (_spline && _spline->GetVersion() != _splineVersion); }
    void MarkDirty() { _isDirty = true; }
    /// Bends now. A dirty bender does so in its late frame anyway.
    void Compute();

protected:
    void OnLateUpdate() override;

private:
    SourceMesh _source;
    Weak<Spline> _spline;
    float _startDistance = 0;
    int _splineVersion = 0;
    bool _isDirty = false;
};

} // namespace Kelvo
