#pragma once

#include "platform/render/components/Renderer.h"
#include "platform/render/meshes/Mesh.h"

#include <random>

namespace Kelvo {

/// Where particles start and which way they fly. The cone and the box send them along +z, the circle outwards in the
/// xy plane.
ENUM(ParticleShape, Sphere, Hemisphere, Cone, Circle, Box);

/// Which scale applies: the world scale, the object's own, or the world scale to the starting places alone.
ENUM(ParticleScalingMode, Hierarchy, Local, Shape);

/// Emits, moves and draws small pictures that face the camera. Without a material they are soft dots.
class ParticleSystem : public Renderer {
    OBJECT(ParticleSystem, Renderer)

public:
    void Init() { ShadowCasting = ShadowCastingMode::Off; }

    /// Playing what plays does nothing. Stopping ends the emission and lets the particles live out their time.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear() { _particles.clear(); }
    void Emit(int count);

    /// True while it emits or has particles.
    bool IsPlaying() const { return _isEmitting || !_particles.empty(); }
    bool IsEmitting() const { return _isEmitting; }
    int GetParticleCount() const { return static_cast<int>(_particles.size()); }

    Bounds GetBounds() const override;
    /// Outlined by the corners of its bounds.
    std::optional<OutlineKey> GetOutlineKey() const override { return GetBoundsOutlineKey(); }
    /// Without particles, its bounds have no size and lie where it stands, which goes with a space above it: there,
    /// the corners are that point taken by the poses between alone, and the key is their matrix. With particles, which
    /// fly on their own, it has none.
    std::optional<OutlineKey> GetOutlineKeyIn(const Transform& space) const override;
    void AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space = nullptr) const override;
    OutlineMiddle GetOutlineMiddle(Ptr<const Transform> space = nullptr) const override;
    void Submit(DrawList& list) override;

    bool PlaysOnAwake = true;
    bool IsLooping = true;
    float Duration = 5;
    int MaxParticles = 1000;
    ParticleScalingMode ScalingMode = ParticleScalingMode::Local;
    /// Whether particles move with the object after they have left it.
    bool FollowsObject = false;

    bool IsEmissionEnabled = true;
    /// Particles for each second, and at the start of each cycle.
    float EmissionRate = 10;
    int BurstCount = 0;

    ParticleShape Shape = ParticleShape::Cone;
    float ShapeRadius = 1;
    float ShapeAngle = 25;
    Vector3 ShapeScale = Vector3::One;
    /// Euler angles; (-90, 0, 0) emits along +y.
    Vector3 ShapeRotation;

    float StartLifetime = 5;
    float StartSpeed = 5;
    float StartSize = 1;
    Color StartColor = Color::White;
    /// The share by which lifetime, speed and size may fall short of the values above.
    float Variation = 0;

    float GravityModifier = 0;
    /// Factors that size and colour reach at the end of a particle's life.
    float EndSize = 1;
    Color EndTint = Color::White;
    /// The share of its life over which a particle fades in.
    float FadeIn = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        Color Tint;
        float Size;
        float Roll;
        float Lifetime;
        float Age = 0;
    };

    void AdvanceEmission(float seconds);
    Ray PickStart();
    float Pick(float min, float max);
    Matrix4x4 GetParticlesToWorld() const;
    float GetSizeOf(const Particle& particle) const;
    void BuildQuads(const DrawList& list);

    std::vector<Particle> _particles;
    bool _isEmitting = false;
    bool _isBurstDue = false;
    float _cycleTime = 0;
    float _owed = 0;
    /// Its own generator, so that effects do not disturb the numbers that a simulation draws.
    std::minstd_rand _random{static_cast<unsigned>(GetSerial()) * 7919U + 1};
    Ref<Mesh> _quads = Make<Mesh>();
    /// The quads of the frame being drawn, before they replace those of the mesh.
    MeshData _building;
};

} // namespace Kelvo
