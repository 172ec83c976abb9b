/*
 * Lays copies of a template along a spline, bends a mesh onto it and moves an object over it. The
 * copies are rebuilt on demand: a change of the spline's nodes or curves only raises a flag, and
 * the next update lays everything out again. The bent mesh and the moved object instead work out a
 * rate on each update, from a speed or a set position, and bring it into range with WrapRate. That
 * rate is a share of the length for the mesh but a curve index plus a fraction for the object, so
 * the two cannot be exchanged.
 */
#include "addons/splines/SplineComponents.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/splines/MeshBender.h"
#include "platform/splines/Spline.h"

namespace Zemra::Zarar::Components {
namespace {

// Takes the first match in child order and does not search deeper levels; null means no such
// child. The components use it to take up a container that already exists instead of adding a
// second one.
Ptr<Kelvo::GameObject> FindDirectChild(const Kelvo::Transform& parent, std::string_view name) {
    for (int index = 0; index < parent.GetChildCount(); ++index) {
        Kelvo::Transform& child = parent.GetChild(index);
        if (child.GetGameObject().GetName() == name) {
            return child.GetGameObject();
        }
    }
    return nullptr;
}

// Zero has a sign of 0 here, which Regenerate relies on: without an offset there is no side to
// spread towards.
float SignOf(float value) {
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

} // namespace

// A value equal to the range is kept, so a position at the very end does not jump to the start.
// With a range of 1, 1.25 gives 0.25, -0.25 gives 0.75 and 1 stays 1.
float WrapRate(float value, float range) {
    if (range <= 0) {
        return 0;
    }
    return value > range || value < 0 ? Kelvo::Mathf::Repeat(value, range) : value;
}

// `_subscribed` is not described, because it is state of the running component, set on enable and
// cleared on disable.
void DuplicateOnSpline::Describe(TypeBuilder<DuplicateOnSpline>& type) {
    type.Field("m_Generated", &DuplicateOnSpline::m_Generated)
        .Field("m_Spline", &DuplicateOnSpline::m_Spline)
        .Field("toUpdate", &DuplicateOnSpline::toUpdate)
        .Field("m_Prefab", &DuplicateOnSpline::m_Prefab)
        .Field("m_Scale", &DuplicateOnSpline::m_Scale)
        .Field("m_ScaleRange", &DuplicateOnSpline::m_ScaleRange)
        .Field("m_Spacing", &DuplicateOnSpline::m_Spacing)
        .Field("m_SpacingRange", &DuplicateOnSpline::m_SpacingRange)
        .Field("m_OffsetAxiz", &DuplicateOnSpline::m_OffsetAxiz)
        .Field("m_Offset", &DuplicateOnSpline::m_Offset)
        .Field("m_OffsetRange", &DuplicateOnSpline::m_OffsetRange)
        .Field("m_RotationMode", &DuplicateOnSpline::m_RotationMode)
        .Field("m_Rotation", &DuplicateOnSpline::m_Rotation)
        .Field("m_RandomizeRotation", &DuplicateOnSpline::m_RandomizeRotation)
        .Field("m_MinRange", &DuplicateOnSpline::m_MinRange)
        .Field("m_MaxRange", &DuplicateOnSpline::m_MaxRange)
        .Field("m_RandomSeed", &DuplicateOnSpline::m_RandomSeed);
}

void DuplicateOnSpline::OnEnable() {
    if (!m_Spline || !m_Prefab) {
        return;
    }
    if (!m_Generated) {
        const Ptr<Kelvo::GameObject> found = FindDirectChild(GetTransform(), GeneratedName);
        m_Generated = found ? found : &Kelvo::GameObject::Create(std::string(GeneratedName), GetTransform());
    }
    // Remembers which spline was hooked, so that OnDisable unhooks that one even if `m_Spline` has
    // been given another value since.
    _subscribed = m_Spline;
    m_Spline->NodeListChanged += {this, &DuplicateOnSpline::OnNodeListChanged};
    SubscribeCurves();
}

void DuplicateOnSpline::OnDisable() {
    if (!_subscribed) {
        return;
    }
    _subscribed->NodeListChanged -= {this, &DuplicateOnSpline::OnNodeListChanged};
    for (const Ref<Kelvo::CubicBezierCurve>& curve : _subscribed->GetCurves()) {
        curve->Changed -= {this, &DuplicateOnSpline::OnCurveChanged};
    }
    _subscribed = nullptr;
}

void DuplicateOnSpline::OnNodeListChanged() {
    toUpdate = true;
    // The new node list may have brought new curves, which have no handler yet.
    SubscribeCurves();
}

void DuplicateOnSpline::SubscribeCurves() {
    for (const Ref<Kelvo::CubicBezierCurve>& curve : m_Spline->GetCurves()) {
        // Removing before adding leaves one handler on a curve that was already hooked, so this
        // can run again after each change of the node list.
        curve->Changed -= {this, &DuplicateOnSpline::OnCurveChanged};
        curve->Changed += {this, &DuplicateOnSpline::OnCurveChanged};
    }
}

void DuplicateOnSpline::OnUpdate() {
    // However many changes arrive between two updates, they cost one rebuild. The flag starts as
    // true, so the first update lays out the copies.
    if (toUpdate) {
        Regenerate();
        toUpdate = false;
    }
}

void DuplicateOnSpline::Regenerate() {
    if (!m_Spline || !m_Prefab || !m_Generated) {
        return;
    }
    Kelvo::Transform& container = m_Generated->GetTransform();
    // Runs from the last child to the first, since destroying a child at once shifts the indices
    // of those after it.
    for (int index = container.GetChildCount(); index-- > 0;) {
        container.GetChild(index).GetGameObject().DestroyImmediate();
    }
    // The seed is set before any draw, and the draws below follow a fixed order: scale, turn if
    // wanted, offset, spacing. Adding or moving a draw changes the layout that an existing seed
    // gives.
    Kelvo::Random::InitState(m_RandomSeed);
    // With both spacings at 0 the distance would never grow. The old copies are gone by now, so
    // returning here leaves the container empty.
    if (m_Spacing + m_SpacingRange <= 0 || m_Spline->GetNodes().size() < 2) {
        return;
    }
    const float length = m_Spline->GetLength();
    // Both ends count: a length of 10 with a spacing of 2.5 and no range gives copies at 0, 2.5,
    // 5, 7.5 and 10.
    for (float distance = 0; distance <= length;) {
        const Kelvo::CurveSample sample = m_Spline->GetSampleAtDistance(distance);
        Kelvo::Transform& copy = m_Prefab->Instantiate(container).GetTransform();
        // CustomRotation turns the copy from where it stands, so the template's own rotation has
        // to be cleared first.
        copy.SetLocalRotation(Kelvo::Quaternion::Identity);
        copy.SetLocalPosition(sample.Location);

        const float scale = m_Scale + Kelvo::Random::Range(0.0f, m_ScaleRange);
        copy.SetLocalScale(Kelvo::Vector3::One * scale);

        const Kelvo::Quaternion custom = Kelvo::Quaternion::Euler(m_Rotation);
        switch (m_RotationMode) {
        case RotationMode::FollowSplineNormal:
            copy.SetLocalRotation(sample.GetRotation());
            break;
        case RotationMode::CustomRotation:
            copy.Rotate(m_Rotation);
            break;
        case RotationMode::Combined:
            // The custom turn is applied within the spline's frame, so it keeps its meaning as the
            // spline bends.
            copy.SetLocalRotation(sample.GetRotation() * custom);
            break;
        }
        if (m_RandomizeRotation) {
            // One angle serves all three axes, so this costs a single draw.
            const float angle = Kelvo::Random::Range(m_MinRange, m_MaxRange);
            copy.SetLocalRotation(copy.GetLocalRotation() * Kelvo::Quaternion::Euler({angle, angle, angle}));
        }

        // The offset's direction comes from the spline's frame and not from the copy, so turning a
        // copy does not change the side it is pushed to.
        const Kelvo::Quaternion along = Kelvo::Quaternion::LookRotation(sample.Tangent, sample.Up);
        // The spread takes the offset's sign and so pushes further out: an offset of -2 with a
        // range of 1 ends between -2 and -3.
        const float spread = Kelvo::Random::Range(0.0f, m_OffsetRange * SignOf(m_Offset));
        const bool isAcross = m_OffsetAxiz == OffsetAxis::X;
        const Kelvo::Vector3 direction = (along * (isAcross ? Kelvo::Vector3::Right : Kelvo::Vector3::Up)).Normalized();
        const float amount = (m_Offset + spread) * (isAcross ? sample.Scale.x : sample.Scale.y);
        copy.SetPosition(copy.GetPosition() + direction * amount);

        distance += m_Spacing + Kelvo::Random::Range(0.0f, m_SpacingRange);
    }
}

void SplineDeform::Describe(TypeBuilder<SplineDeform>& type) {
    type.Field("m_Spline", &SplineDeform::m_Spline)
        .Field("rate", &SplineDeform::rate)
        .Field("meshBender", &SplineDeform::meshBender)
        .Field("m_Generated", &SplineDeform::m_Generated)
        .Field("m_Mesh", &SplineDeform::m_Mesh)
        .Field("m_Material", &SplineDeform::m_Material)
        .Field("m_Rotation", &SplineDeform::m_Rotation)
        .Field("m_Scale", &SplineDeform::m_Scale)
        .Field("Mode", &SplineDeform::Mode)
        .Field("m_Speed", &SplineDeform::m_Speed)
        .Field("m_NormalizedPosition", &SplineDeform::m_NormalizedPosition);
}

void SplineDeform::OnEnable() {
    rate = 0;
    Prepare();
}

void SplineDeform::Prepare() {
    if (!m_Spline || !m_Mesh || !m_Material) {
        return;
    }
    Ptr<Kelvo::GameObject> generated = FindDirectChild(GetTransform(), GeneratedName);
    if (!generated) {
        generated = Kelvo::GameObject::Create(std::string(GeneratedName), GetTransform());
        // The components are added only to a new child; one found by name has to carry them
        // already.
        generated->AddComponent<Kelvo::MeshFilter>();
        generated->AddComponent<Kelvo::MeshRenderer>();
        generated->AddComponent<Kelvo::MeshBender>();
    }
    m_Generated = generated;
    generated->GetComponent<Kelvo::MeshRenderer>()->SetSharedMaterial(m_Material);
    meshBender = generated->GetComponent<Kelvo::MeshBender>();
    const Kelvo::SourceMesh source{m_Mesh, Kelvo::Quaternion::Euler(m_Rotation), m_Scale};
    // An unchanged source is not set again, which spares the bender needless work when the
    // component is enabled once more.
    if (!(source == meshBender->GetSource())) {
        meshBender->SetSource(source);
        meshBender->MarkDirty();
    }
    meshBender->SetInterval(*m_Spline, 0);
}

void SplineDeform::OnUpdate() {
    if (!m_Spline || !m_Mesh || !m_Material) {
        return;
    }
    if (Mode == PositionalMode::Speed) {
        // The speed is in shares of the length per second: 0.1 takes ten seconds for the whole
        // spline, whatever its length.
        rate += m_Speed * Kelvo::Time::GetDeltaTime();
    } else {
        // The two constants add up to a shift of about 0.0001. A position of 0 gives about 0.0001,
        // and a position of 1 lands just past the end and wraps to about the same place.
        rate = m_NormalizedPosition + 0.0002f - 0.0001f;
    }
    rate = WrapRate(rate, 1);
    if (m_Generated && meshBender) {
        // The bender takes a distance, so a rate of 0.25 on a spline of length 40 starts the mesh
        // at 10.
        meshBender->SetInterval(*m_Spline, rate * m_Spline->GetLength());
        if (meshBender->IsDirty()) {
            meshBender->Compute();
        }
    }
}

void SplineConstraint::Describe(TypeBuilder<SplineConstraint>& type) {
    type.Field("m_Spline", &SplineConstraint::m_Spline)
        .Field("rate", &SplineConstraint::rate)
        .Field("Mode", &SplineConstraint::Mode)
        .Field("Speed", &SplineConstraint::Speed)
        .Field("m_NormalizedPosition", &SplineConstraint::m_NormalizedPosition);
}

void SplineConstraint::OnEnable() {
    rate = 0;
}

void SplineConstraint::OnUpdate() {
    // Fewer than two nodes make no curve, so the object stays where it is.
    if (!m_Spline || m_Spline->GetNodes().size() < 2) {
        return;
    }
    const float end = static_cast<float>(m_Spline->GetNodes().size() - 1);
    // Four nodes give an end of 3, and a normalized position of 0.5 becomes 1.5, halfway through
    // the second curve. Speed counts curves per second, so a longer curve is crossed faster.
    rate = Mode == PositionalMode::Speed ? rate + Speed * Kelvo::Time::GetDeltaTime() : m_NormalizedPosition * end;
    rate = WrapRate(rate, end);
    const Kelvo::CurveSample sample = m_Spline->GetSample(rate);
    GetTransform().SetLocalPosition(sample.Location);
    GetTransform().SetLocalRotation(sample.GetRotation());
}

void DrawHelperGizmo::Describe(TypeBuilder<DrawHelperGizmo>& type) {
    type.Field("m_GizmoType", &DrawHelperGizmo::m_GizmoType)
        .Field("Size", &DrawHelperGizmo::Size)
        .Field("GizmoColor", &DrawHelperGizmo::GizmoColor)
        .Field("WireCubeGizmo", &DrawHelperGizmo::WireCubeGizmo);
}

} // namespace Zemra::Zarar::Components
