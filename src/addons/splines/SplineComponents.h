#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Material;
class Mesh;
class MeshBender;
class Spline;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

ENUM(PositionalMode, Speed, Normalized);

/// Lays copies of a template along a spline, spaced, scaled, turned and pushed aside by chance within set ranges.
/// The same seed gives the same layout; any change of the spline lays them out again.
class DuplicateOnSpline : public Kelvo::Component {
    OBJECT(DuplicateOnSpline, Kelvo::Component)

public:
    NESTED_ENUM(OffsetAxis, X, Y);
    NESTED_ENUM(RotationMode, FollowSplineNormal, CustomRotation, Combined);

    static constexpr std::string_view GeneratedName = "Generated Objects";

    Weak<Kelvo::GameObject> m_Generated;
    Weak<Kelvo::Spline> m_Spline;
    bool toUpdate = true;
    Ref<Kelvo::GameObject> m_Prefab;
    float m_Scale = 1;
    float m_ScaleRange = 0;
    float m_Spacing = 1;
    float m_SpacingRange = 0;
    OffsetAxis m_OffsetAxiz = OffsetAxis::X;
    float m_Offset = 0;
    float m_OffsetRange = 0;
    RotationMode m_RotationMode = RotationMode::FollowSplineNormal;
    Kelvo::Vector3 m_Rotation;
    bool m_RandomizeRotation = false;
    float m_MinRange = -180;
    float m_MaxRange = 180;
    int m_RandomSeed = 0;

    void Regenerate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void OnNodeListChanged();
    void OnCurveChanged() { toUpdate = true; }
    void SubscribeCurves();

    Weak<Kelvo::Spline> _subscribed;
};

/// Slides one bent copy of a mesh along a spline.
class SplineDeform : public Kelvo::Component {
    OBJECT(SplineDeform, Kelvo::Component)

public:
    static constexpr std::string_view GeneratedName = "Mesh";

    Weak<Kelvo::Spline> m_Spline;
    /// The start of the bent mesh, as a share of the spline's length.
    float rate = 0;
    Weak<Kelvo::MeshBender> meshBender;
    Weak<Kelvo::GameObject> m_Generated;
    Ref<Kelvo::Mesh> m_Mesh;
    Ref<Kelvo::Material> m_Material;
    Kelvo::Vector3 m_Rotation;
    Kelvo::Vector3 m_Scale = Kelvo::Vector3::One;
    PositionalMode Mode = PositionalMode::Speed;
    float m_Speed = 0;
    float m_NormalizedPosition = 0;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Prepare();
};

/// Moves its object along a spline, by speed or to a share of it.
class SplineConstraint : public Kelvo::Component {
    OBJECT(SplineConstraint, Kelvo::Component)

public:
    Weak<Kelvo::Spline> m_Spline;
    /// The spline's time: the index of a curve plus the fraction of it.
    float rate = 0;
    PositionalMode Mode = PositionalMode::Speed;
    float Speed = 0;
    float m_NormalizedPosition = 0;

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

/// The settings of a marker that only the scene editor draws.
class DrawHelperGizmo : public Kelvo::Component {
    OBJECT(DrawHelperGizmo, Kelvo::Component)

public:
    NESTED_ENUM(GizmoType, BoxTrigger, Pivot);

    /// Where the editor's add-component menu lists it.
    static constexpr std::string_view MenuPath = "Tools/Gizmo/Helper Gizmo";

    GizmoType m_GizmoType = GizmoType::BoxTrigger;
    float Size = 1;
    Kelvo::Color GizmoColor{0, 1, 0, 0.3f};
    bool WireCubeGizmo = true;
};

/// Brings `value` into [0, range]; a step past either end comes in from the other. A range of 0 holds 0.
float WrapRate(float value, float range);

} // namespace Zemra::Zarar::Components
