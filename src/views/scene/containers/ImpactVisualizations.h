#pragma once

#include "kit/Kit.h"
#include "platform/math/Math.h"

namespace Kelvo {
class GameObject;
class LiquidRenderer;
class ParticleSystem;
} // namespace Kelvo

namespace Zemra::Zarar::Views {
class ContainerView;
}

namespace Zemra::Zarar::Helpers::Substances::ImpactVisualizations {

/// A visible effect on a container, such as flames over its liquid or bubbles in it. It lives from the show of its
/// impact to the hide, which is final: the effect fades out and its objects go after a delay.
class ImpactVisualization : public Object {
    PLAIN_OBJECT(ImpactVisualization, Object)

public:
    /// Particles drawn after the liquid, which is transparent.
    static constexpr int RenderQueue = 3002;

    /// Null for a name that has no effect; the name is compared in lower case.
    static Ref<ImpactVisualization> Create(const std::string& name, Views::ContainerView& containerView);

    void Init(Views::ContainerView& containerView);

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Refresh() = 0;

    Ptr<Kelvo::GameObject> GetEffectObject() const { return _effect; }

protected:
    /// What the effects measure of the liquid: its size in the world, the height of its surface and of its bottom.
    struct LiquidMeasures {
        float Width = 0;
        float Height = 0;
        float SurfaceHeight = 0;
        float Bottom = 0;
    };

    Views::ContainerView& GetContainerView() const;
    Ptr<Kelvo::LiquidRenderer> GetRenderer() const;
    LiquidMeasures Measure() const;

    /// Copies the resource under the liquid's object and collects its particle systems.
    void MakeEffect(std::string_view resource, std::string name);
    const std::vector<Weak<Kelvo::ParticleSystem>>& GetSystems() const { return _systems; }
    Ptr<Kelvo::ParticleSystem> GetSystem(size_t index) const;
    void SetRenderQueue() const;
    void PlayAll() const;
    void StopAll() const;
    /// Stops the particles and removes the objects once the last ones have faded.
    void Retire(float delay) const;
    /// At the container's x and z, on the liquid's surface.
    void PositionEffect() const;
    /// Keeps the effect on the surface while the liquid moves.
    void Follow(float interval);

private:
    Routine FollowSurface(float interval);

    Weak<Views::ContainerView> _containerView;
    Weak<Kelvo::GameObject> _effect;
    std::vector<Weak<Kelvo::ParticleSystem>> _systems;
};

/// Bubbles rise in every layer of the liquid.
class BubblingImpact : public ImpactVisualization {
    PLAIN_OBJECT(BubblingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override { ChangeLayers(1, 0.8f, "Showing"); }
    /// A hide does not quite undo a show: the alpha keeps 0.96 of itself until the layers are rebuilt.
    void Hide() override { ChangeLayers(0, 1.2f, "Hiding"); }
    void Refresh() override {}

private:
    void ChangeLayers(float bubblesOpacity, float alphaFactor, std::string_view verb) const;
};

class ExplodingImpact : public ImpactVisualization {
    PLAIN_OBJECT(ExplodingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override { Retire(0.5f); }
    void Refresh() override { PositionEffect(); }
};

class FlamingImpact : public ImpactVisualization {
    PLAIN_OBJECT(FlamingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override { Retire(4); }
    void Refresh() override;

private:
    void Size() const;
};

class SmokingImpact : public ImpactVisualization {
    PLAIN_OBJECT(SmokingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override { Retire(4); }
    void Refresh() override;
};

class SplashingImpact : public ImpactVisualization {
    PLAIN_OBJECT(SplashingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override { Retire(2); }
    void Refresh() override;

private:
    void Size() const;
};

class SteamingImpact : public ImpactVisualization {
    PLAIN_OBJECT(SteamingImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override { Retire(4); }
    void Refresh() override;

private:
    void Size() const;
};

/// A stirring rod's whirl and a rippled surface, which the hide calms again.
class StirringImpact : public ImpactVisualization {
    PLAIN_OBJECT(StirringImpact, ImpactVisualization)

public:
    void Init(Views::ContainerView& containerView);
    void Show() override;
    void Hide() override;
    void Refresh() override;

private:
    void Size() const;
    /// Turns the turbulence a little while it plays, and tells whether it did.
    bool TurnTurbulence() const;
    Routine Whirl();

    float _formerTurbulence = 0;
    float _formerSpeed = 0;
};

} // namespace Zemra::Zarar::Helpers::Substances::ImpactVisualizations
