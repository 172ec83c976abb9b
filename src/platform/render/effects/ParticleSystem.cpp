/*
 * Simulates particles on the CPU and draws them as camera-facing quads in one mesh. Each late
 * update ages and moves the living, removes the dead and then emits new ones from the rate and
 * burst owed so far. Positions are kept in world space, or in the object's space without its scale
 * when FollowsObject is set, and GetParticlesToWorld bridges the two. Submit rebuilds the quads in
 * world space for the camera of the list.
 */
#include "platform/render/effects/ParticleSystem.h"

#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <cstring>

namespace Kelvo {
namespace {

constexpr float Gravity = 9.81f;
constexpr int ParticleLimit = 100'000;

/// Bit for bit: the vectors' own comparison forgives a little, which a particle that creeps would never get past.
template <typename T>
bool IsSameArray(const std::vector<T>& first, const std::vector<T>& second) {
    // An empty vector may hand out a null pointer, which memcmp must not get even for zero bytes.
    return first.size() == second.size() &&
           (first.empty() || std::memcmp(first.data(), second.data(), first.size() * sizeof(T)) == 0);
}

struct SoftDots {
    Ref<Material> Look = Make<Material>(ShaderNames::Particles);
};

} // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("PlaysOnAwake", &ParticleSystem::PlaysOnAwake)
        .Field("IsLooping", &ParticleSystem::IsLooping)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("ScalingMode", &ParticleSystem::ScalingMode)
        .Field("FollowsObject", &ParticleSystem::FollowsObject)
        .Field("IsEmissionEnabled", &ParticleSystem::IsEmissionEnabled)
        .Field("EmissionRate", &ParticleSystem::EmissionRate)
        .Field("BurstCount", &ParticleSystem::BurstCount)
        .Field("Shape", &ParticleSystem::Shape)
        .Field("ShapeRadius", &ParticleSystem::ShapeRadius)
        .Field("ShapeAngle", &ParticleSystem::ShapeAngle)
        .Field("ShapeScale", &ParticleSystem::ShapeScale)
        .Field("ShapeRotation", &ParticleSystem::ShapeRotation)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("Variation", &ParticleSystem::Variation)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("EndSize", &ParticleSystem::EndSize)
        .Field("EndTint", &ParticleSystem::EndTint)
        .Field("FadeIn", &ParticleSystem::FadeIn);
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (const Ptr<ParticleSystem> system : GetComponentsInChildren<ParticleSystem>()) {
            system->Play(false);
        }
    } else if (!_isEmitting) {
        _isEmitting = true;
        // The burst is paid out by the next AdvanceEmission, not here.
        _isBurstDue = true;
        _cycleTime = 0;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    _isEmitting = false;
    if (withChildren) {
        for (const Ptr<ParticleSystem> system : GetComponentsInChildren<ParticleSystem>()) {
            system->Stop(false);
        }
    }
}

void ParticleSystem::Emit(int count) {
    const Transform& transform = GetTransform();
    const Vector3 scale =
        ScalingMode == ParticleScalingMode::Local ? transform.GetLocalScale() : transform.GetLossyScale();
    // A mean of the three axes for speed and size: a scale of (2, 2, 2) has magnitude 3.46, and
    // divided by 1.73 gives 2. In Shape mode only the starting places are scaled.
    const float growth = ScalingMode == ParticleScalingMode::Shape ? 1 : scale.Magnitude() / std::sqrt(3.0f);
    // Leaves the scale out, because the starting place below is already multiplied by it.
    const Matrix4x4 toParticles = FollowsObject
                                      ? Matrix4x4::Identity
                                      : Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One);
    const Quaternion shapeRotation = Quaternion::Euler(ShapeRotation);
    // With a Variation of 0.2, this gives between 0.8 and 1 times the value.
    const auto vary = [this](float value) { return value * Pick(1 - Variation, 1); };

    // Turns negative when MaxParticles is lowered below the present count; the loop then adds
    // nothing and the surplus dies of age.
    const int room = std::clamp(MaxParticles, 0, ParticleLimit) - GetParticleCount();
    for (int i = 0; i < std::min(count, room); i++) {
        const Ray start = PickStart();
        // The floor under Lifetime keeps Age / Lifetime from dividing by zero.
        _particles.push_back({
            .Position = toParticles.MultiplyPoint3x4(
                Vector3::Scale(shapeRotation * Vector3::Scale(start.Origin, ShapeScale), scale)),
            .Velocity = toParticles.MultiplyVector(shapeRotation * start.Direction) * vary(StartSpeed * growth),
            .Tint = StartColor,
            .Size = vary(StartSize * growth),
            .Roll = Pick(-Mathf::Pi, Mathf::Pi) * Variation,
            .Lifetime = std::max(vary(StartLifetime), 1e-3f),
        });
    }
}

Bounds ParticleSystem::GetBounds() const {
    if (_particles.empty()) {
        return {GetTransform().GetPosition(), {}};
    }
    // Starts from a real particle, so that the box does not stretch to the origin.
    Bounds bounds{_particles.front().Position, {}};
    for (const Particle& particle : _particles) {
        bounds.Encapsulate(Bounds{particle.Position, Vector3::One * GetSizeOf(particle)});
    }
    return bounds.Transformed(GetParticlesToWorld());
}

std::optional<Renderer::OutlineKey> ParticleSystem::GetOutlineKeyIn(const Transform& space) const {
    if (!_particles.empty()) {
        return std::nullopt;
    }
    return GetPlacementOutlineKey(GetTransform().GetMatrixInto(space));
}

void ParticleSystem::AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space) const {
    if (!space || !_particles.empty()) {
        Renderer::AddOutermostOfOutline(points, space);
        return;
    }
    // The eight corners of a box without size.
    points.insert(points.end(), 8, GetTransform().GetMatrixInto(*space).GetPosition());
}

// The 8 matches the number of points that AddOutermostOfOutline adds in the same case.
Renderer::OutlineMiddle ParticleSystem::GetOutlineMiddle(Ptr<const Transform> space) const {
    if (!space || !_particles.empty()) {
        return Renderer::GetOutlineMiddle(space);
    }
    return {GetTransform().GetMatrixInto(*space).GetPosition(), 8};
}

void ParticleSystem::Submit(DrawList& list) {
    if (_particles.empty()) {
        return;
    }
    BuildQuads(list);
    const Ptr<Material> material = GetSharedMaterial();
    Draw draw = MakeDraw(*_quads, 0, material ? *material : *Global<SoftDots>().Look);
    // The quads are already in world space, so the object's matrix must not move them a second
    // time.
    draw.Placement = Matrix4x4::Identity;
    list.Add(draw);
}

void ParticleSystem::OnEnable() {
    Super::OnEnable();
    if (PlaysOnAwake) {
        // Changes nothing for an effect that kept emitting while its renderer was hidden: its
        // cycle goes on where it stood.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Super::OnDisable();
    Clear();
    // Merely hiding the renderer leaves the effect running for when it is shown again.
    _isEmitting = _isEmitting && GetGameObject().IsActiveInHierarchy();
}

void ParticleSystem::OnLateUpdate() {
    if (!IsPlaying()) {
        return;
    }
    const float seconds = Time::GetDeltaTime();
    // Velocities of following particles are in the object's space, so the world's down is turned
    // into it; otherwise a tilted object would tilt gravity too.
    const Vector3 down = FollowsObject ? GetTransform().InverseTransformDirection(Vector3::Down) : Vector3::Down;
    for (Particle& particle : _particles) {
        particle.Age += seconds;
        particle.Velocity += down * (Gravity * GravityModifier * seconds);
        particle.Position += particle.Velocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    // Emission comes after the move and the removal: new particles are first drawn at their
    // starting place with age 0, and the dead have already made room under the limit.
    if (_isEmitting) {
        AdvanceEmission(seconds);
    }
}

void ParticleSystem::AdvanceEmission(float seconds) {
    // Carries fractions over from frame to frame: a rate of 10 at 0.016 s owes 0.16 per update, so
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    _owed += std::max(EmissionRate, 0.0f) * seconds +
             (std::exchange(_isBurstDue, false) ? static_cast<float>(BurstCount) : 0);
    const int count = Mathf::FloorToInt(_owed);
    // Whole particles are paid off even while emission is disabled, so that enabling it later does
    // not release a backlog.
    _owed -= static_cast<float>(count);
    if (IsEmissionEnabled && count > 0) {
        Emit(count);
    }
    _cycleTime += seconds;
    // The check follows the emission, so even a Duration of 0 gives one update with its burst.
    // When looping, the next burst comes with the next update.
    if (_cycleTime >= Duration) {
        _cycleTime = 0;
        _isEmitting = IsLooping;
        _isBurstDue = true;
    }
}

Ray ParticleSystem::PickStart() {
    const float turn = Pick(0, 2 * Mathf::Pi);
    const Vector3 outwards{std::cos(turn), std::sin(turn), 0};
    // The root spreads points evenly over a disc: a quarter of the draws fall below 0.25, which
    // becomes half the radius and so a quarter of the area.
    const float share = std::sqrt(Pick(0, 1));
    switch (Shape) {
    case ParticleShape::Cone: {
        // Place and lean use the same share, so that the cone opens evenly: the middle flies
        // straight, the rim leans by the full ShapeAngle, and a share of 0.5 leans by 12.5 of 25
        // degrees.
        const float lean = ShapeAngle * Mathf::Deg2Rad * share;
        return {outwards * (ShapeRadius * share), outwards * std::sin(lean) + Vector3::Forward * std::cos(lean)};
    }
    case ParticleShape::Circle:
        return {outwards * ShapeRadius, outwards};
    case ParticleShape::Box:
        // A unit cube around the origin, which only ShapeScale and the object's scale resize;
        // ShapeRadius has no part in it.
        return {{Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f)}, Vector3::Forward};
    default: {
        // Equal steps in height cut equal areas from a sphere, so directions do not crowd at the
        // poles. A height of 0.6 leaves 0.8 for the outward part.
        const float height = Pick(Shape == ParticleShape::Hemisphere ? 0 : -1, 1);
        const Vector3 direction = outwards * std::sqrt(1 - height * height) + Vector3::Forward * height;
        return {direction * (ShapeRadius * share), direction};
    }
    }
}

float ParticleSystem::Pick(float min, float max) {
    return Mathf::Lerp(min, max, static_cast<float>(_random()) / static_cast<float>(std::minstd_rand::max()));
}

Matrix4x4 ParticleSystem::GetParticlesToWorld() const {
    const Transform& transform = GetTransform();
    return FollowsObject ? Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One)
                         : Matrix4x4::Identity;
}

float ParticleSystem::GetSizeOf(const Particle& particle) const {
    return particle.Size * Mathf::Lerp(1, EndSize, particle.Age / particle.Lifetime);
}

void ParticleSystem::BuildQuads(const DrawList& list) {
    const Transform& eye = list.GetCamera().GetTransform();
    const Vector3 eyeRight = eye.GetRight();
    const Vector3 eyeUp = eye.GetUp();
    const Matrix4x4 toWorld = GetParticlesToWorld();
    MeshData& quads = _building;
    quads.Reset();
    for (const Particle& particle : _particles) {
        const float life = particle.Age / particle.Lifetime;
        Color color = particle.Tint * Color::Lerp(Color::White, EndTint, life);
        // With a FadeIn of 0.25, a particle at 0.1 of its life has 0.4 of its alpha. Zero skips
        // the division.
        color.a *= FadeIn > 0 ? Mathf::Clamp01(life / FadeIn) : 1;
        // Holds the rolled axes at full size: a roll of a quarter turn and a size of 2 give (0,
        // 2), so right becomes twice the eye's up and up twice its left.
        const Vector2 turn = Vector2{std::cos(particle.Roll), std::sin(particle.Roll)} * GetSizeOf(particle);
        const Vector3 right = eyeRight * turn.x + eyeUp * turn.y;
        const Vector3 up = eyeUp * turn.x - eyeRight * turn.y;
        const Vector3 center = toWorld.MultiplyPoint3x4(particle.Position);
        for (const Vector2 uv : MeshData::QuadCorners) {
            quads.Vertices.push_back(center + right * (uv.x - 0.5f) + up * (uv.y - 0.5f));
            quads.Colors.push_back(color);
            quads.Uvs[0].push_back(uv);
        }
        quads.CloseQuad();
    }
    // Particles that stand still give the same quads again, and the mesh stays as it was, so that the frame does too.
    const MeshData& shown = _quads->GetData();
    // Compares just what the loop above fills, so an array added there must be added here too, or
    // its changes would not reach the mesh.
    if (!IsSameArray(quads.Vertices, shown.Vertices) || !IsSameArray(quads.Colors, shown.Colors) ||
        !IsSameArray(quads.Uvs[0], shown.Uvs[0]) || quads.SubMeshes != shown.SubMeshes) {
        std::swap(_quads->Edit(), _building);
    }
}

} // namespace Kelvo
