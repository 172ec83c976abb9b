/*
 * Effects on a container's liquid are created by name, sized from the liquid's mesh and surface,
 * and kept at the surface while the layers move. Apart from bubbling, which changes the liquid
 * renderer's own settings, each effect is a copy of a prefab placed under the renderer's object,
 * with its particle systems gathered in a list. Init must therefore find a liquid renderer before
 * such a copy can be made. After that Show places and plays the systems, Refresh fits them to the
 * changed liquid, and Hide stops them and has the copy destroyed after a delay. The view, the copy
 * and the systems are held weakly, so they are tested before most uses.
 */
#include "views/scene/containers/ImpactVisualizations.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/containers/Container.h"
#include "views/scene/containers/ContainerView.h"

#include <algorithm>
#include <cctype>

namespace Zemra::Zarar::Helpers::Substances::ImpactVisualizations {

using Kelvo::GameObject;
using Kelvo::LiquidRenderer;
using Kelvo::ParticleSystem;
using Kelvo::Vector3;

namespace {

/// Gives the emitter a size between `minimum` and `maximum`; the systems vary down from their largest size.
void SetStartSizeRange(ParticleSystem& system, float minimum, float maximum) {
    // Variation is the share by which a particle may fall short of the largest size: a range of 6
    // to 12 gives 0.5. A maximum of zero, as for a liquid without a mesh, would divide by zero, so
    // the variation is then zero.
    system.StartSize = maximum;
    system.Variation = maximum > 0 ? 1 - minimum / maximum : 0;
}

// Gives every kind the same function type, so that the table below can hold plain pointers to
// them.
template <class T>
Ref<ImpactVisualization> MakeImpact(Views::ContainerView& containerView) {
    return Make<T>(containerView);
}

using ImpactMaker = Ref<ImpactVisualization> (*)(Views::ContainerView&);

// The names must be in lower case, since Create lowers only the name it is given. A new effect
// needs an entry here to be found.
constexpr std::pair<std::string_view, ImpactMaker> ImpactKinds[] = {
    {"bubbling", &MakeImpact<BubblingImpact>},   {"stirring", &MakeImpact<StirringImpact>},
    {"steaming", &MakeImpact<SteamingImpact>},   {"smoking", &MakeImpact<SmokingImpact>},
    {"flaming", &MakeImpact<FlamingImpact>},     {"exploding", &MakeImpact<ExplodingImpact>},
    {"splashing", &MakeImpact<SplashingImpact>},
};

} // namespace

Ref<ImpactVisualization> ImpactVisualization::Create(const std::string& name, Views::ContainerView& containerView) {
    std::string lowered = name;
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [kind, make] : ImpactKinds) {
        if (kind == lowered) {
            return make(containerView);
        }
    }
    return nullptr;
}

void ImpactVisualization::Init(Views::ContainerView& containerView) {
    Super::Init();
    _containerView = containerView;
}

Views::ContainerView& ImpactVisualization::GetContainerView() const {
    // Requires the view to be alive; GetRenderer is the one that copes with a view that has gone.
    return *_containerView;
}

Ptr<LiquidRenderer> ImpactVisualization::GetRenderer() const {
    return _containerView ? _containerView->GetLiquidRenderer() : nullptr;
}

// Without a renderer all measures stay zero, and without a mesh only the width and height do. The
// height is that of the whole mesh; the depth of the liquid is the surface height less the bottom.
ImpactVisualization::LiquidMeasures ImpactVisualization::Measure() const {
    LiquidMeasures measures;
    const Ptr<LiquidRenderer> renderer = GetRenderer();
    if (!renderer) {
        return measures;
    }
    const Ptr<Kelvo::MeshFilter> filter = renderer->GetGameObject().GetComponent<Kelvo::MeshFilter>();
    const Ptr<Kelvo::MeshRenderer> meshRenderer = renderer->GetGameObject().GetComponent<Kelvo::MeshRenderer>();
    if (filter && filter->GetSharedMesh()) {
        // Mesh bounds are in the object's own space, so the world scale is applied. A mirrored
        // object has a negative scale, hence the absolute values.
        const Vector3 size =
            Vector3::Scale(filter->GetSharedMesh()->GetBounds().Size, renderer->GetTransform().GetLossyScale());
        measures.Width = std::abs(size.x);
        measures.Height = std::abs(size.y);
    }
    measures.SurfaceHeight = renderer->GetSurfaceHeight();
    measures.Bottom = meshRenderer ? meshRenderer->GetBounds().Min().y : renderer->GetTransform().GetPosition().y;
    return measures;
}

void ImpactVisualization::MakeEffect(std::string_view resource, std::string name) {
    const Ptr<GameObject> original = Kelvo::Resources::Load<GameObject>(resource);
    const Ptr<LiquidRenderer> renderer = GetRenderer();
    // Both conditions are tested before anything is copied, so a failure leaves no stray object in
    // the scene. In a container without a liquid renderer this throws out of the Init of the
    // effect.
    if (!original) {
        throw PlatformException("Cannot load the effect \"{0}\".", std::string(resource));
    }
    if (!renderer) {
        throw PlatformException("The effect \"{0}\" needs a container that shows liquid.", std::string(resource));
    }
    GameObject& effect = original->Instantiate();
    effect.SetName(std::move(name));
    Extensions::KelvoExtensions::SetParentAndResetTransform(effect, renderer->GetGameObject());
    _effect = effect;
    // The order in which the systems are found becomes their index. The sizing code gives each
    // index its own role, so reordering the systems in a prefab changes which one gets which size.
    _systems.clear();
    for (const Ptr<ParticleSystem> system : effect.GetComponentsInChildren<ParticleSystem>(true)) {
        _systems.emplace_back(system);
    }
}

// Null both for an index past the end and for a system that has been destroyed, so callers test
// the result even for index 0.
Ptr<ParticleSystem> ImpactVisualization::GetSystem(size_t index) const {
    return index < _systems.size() ? Ptr<ParticleSystem>(_systems[index]) : nullptr;
}

void ImpactVisualization::SetRenderQueue() const {
    for (const Weak<ParticleSystem>& system : _systems) {
        if (system) {
            for (const Ref<Kelvo::Material>& material : system->GetMaterials()) {
                material->SetRenderQueue(RenderQueue);
            }
        }
    }
}

void ImpactVisualization::PlayAll() const {
    for (const Weak<ParticleSystem>& system : _systems) {
        if (system) {
            system->Play(false);
        }
    }
}

void ImpactVisualization::StopAll() const {
    for (const Weak<ParticleSystem>& system : _systems) {
        if (system) {
            system->Stop(false);
        }
    }
}

void ImpactVisualization::Retire(float delay) const {
    // Emission ends first, so that particles already in the air can fade during the delay before
    // the object goes.
    StopAll();
    if (_effect) {
        _effect->DestroyAfter(delay);
    }
}

void ImpactVisualization::PositionEffect() const {
    const Ptr<GameObject> container = _containerView ? _containerView->GetGameObject() : nullptr;
    if (!_effect || !container || !GetRenderer()) {
        return;
    }
    const Vector3 at = container->GetTransform().GetPosition();
    // The surface height is used as a world height, while x and z come from the container and not
    // from the liquid's object.
    _effect->GetTransform().SetPosition({at.x, Measure().SurfaceHeight, at.z});
}

// If the layers are at rest when the routine starts, it ends without moving the effect.
void ImpactVisualization::Follow(float interval) {
    if (_containerView) {
        _containerView->GetEngine().StartCoroutine(FollowSurface(interval));
    }
}

Routine ImpactVisualization::FollowSurface(float interval) {
    // The conditions are tested again after each wait, because the effect may have been destroyed
    // or the view may have gone in the meantime.
    while (_effect && _containerView && _containerView->IsLayerMoving()) {
        PositionEffect();
        co_yield WaitForSeconds{interval};
    }
}

// Bubbles

void BubblingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    if (const Ptr<LiquidRenderer> renderer = GetRenderer()) {
        // These settings shape the bubbles for the whole renderer; whether they are seen depends
        // on the opacity that ChangeLayers gives each layer.
        renderer->Bubbles = {
            .Amount = 25, .SizeMin = 1, .SizeMax = 4, .Brightness = 20, .VerticalSpeed = 1, .Scale = 20, .Seed = 1};
    }
}

// The factor multiplies the present alpha, so calls add up: a tint of 0.5 becomes 0.4 on show and
// 0.48 on hide, while two shows in a row would leave 0.32. Without layers it only logs a warning.
void BubblingImpact::ChangeLayers(float bubblesOpacity, float alphaFactor, std::string_view verb) const {
    const Ptr<LiquidRenderer> renderer = GetRenderer();
    if (!renderer || !GetContainerView().HasLiquidLayers() || renderer->Layers.empty()) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("{0} bubbling effect for container {1} without having mixtures", verb,
                                       GetContainerView().GetContainer().GetId()));
        return;
    }
    for (Kelvo::LiquidLayer& layer : renderer->Layers) {
        layer.BubblesOpacity = bubblesOpacity;
        layer.Tint.a *= alphaFactor;
        // Copied after the alpha has changed, so that both colors carry the same transparency.
        layer.MurkColor = layer.Tint;
    }
    // The layers were edited in place, and the renderer is told once after the last of them.
    renderer->UpdateLayers(true);
}

// Explosion

void ExplodingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/ExplodingPrefab", "ExplodingImpact");
}

void ExplodingImpact::Show() {
    // An effect that is gone or has no particle systems has nothing to play, and the show does
    // nothing.
    if (!GetEffectObject() || GetSystems().empty()) {
        return;
    }
    PlayAll();
    PositionEffect();
    SetRenderQueue();
}

// Flames

void FlamingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/FlamingPrefab", "FlameImpact");
    // Sizing comes first, then the first two systems are halted, so that the flames wait for Show.
    Size();
    for (size_t index = 0; index < 2; ++index) {
        if (const Ptr<ParticleSystem> system = GetSystem(index)) {
            system->Stop(false);
        }
    }
}

// Everything scales with the width. For a width of 10 the radius is 3, the first system's
// particles range from 6 to 12 and those of the others from 1.5 to 2.4.
void FlamingImpact::Size() const {
    const float width = Measure().Width;
    for (size_t index = 0; index < GetSystems().size(); ++index) {
        const Ptr<ParticleSystem> system = GetSystem(index);
        if (!system) {
            continue;
        }
        system->ShapeRadius = 0.3f * width;
        if (index == 0) {
            SetStartSizeRange(*system, 0.6f * width, 1.2f * width);
        } else {
            SetStartSizeRange(*system, 0.15f * width, 0.24f * width);
        }
    }
    SetRenderQueue();
}

void FlamingImpact::Show() {
    PlayAll();
    PositionEffect();
}

void FlamingImpact::Refresh() {
    // The flames follow the surface as it moves, but their size is set just once for each refresh.
    Follow(0.3f);
    Size();
}

// Smoke

void SmokingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/BlackSmoke", "SmokingImpact");
    SetRenderQueue();
    StopAll();
}

void SmokingImpact::Show() {
    PositionEffect();
    PlayAll();
}

void SmokingImpact::Refresh() {
    Follow(0.3f);
    if (const Ptr<ParticleSystem> system = GetSystem(0)) {
        // The radius follows the height of the mesh, not its width: a height of 5 gives 1.5. Init
        // leaves it alone, so the prefab's own radius holds until the first refresh.
        system->ShapeRadius = 0.3f * Measure().Height;
    }
}

// Splashes

void SplashingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/SplashingPrefab", "SplashingImpact");
    Size();
}

void SplashingImpact::Size() const {
    static constexpr float LifetimeDivisors[] = {0.17f, 0.2f, 0.0552f};
    // Each divisor belongs to one system, so a prefab with any other number of systems is left as
    // it was made.
    if (GetSystems().size() != 3) {
        return;
    }
    const LiquidMeasures measures = Measure();
    for (size_t index = 0; index < 3; ++index) {
        if (const Ptr<ParticleSystem> system = GetSystem(index)) {
            system->ShapeRadius = measures.Width / 3.2f;
            // A smaller divisor means a longer life: for a height of 1 the three systems get about
            // 5.9, 5 and 18.1.
            system->StartLifetime = measures.Height / LifetimeDivisors[index];
        }
    }
    SetRenderQueue();
}

void SplashingImpact::Show() {
    if (!GetEffectObject()) {
        return;
    }
    PlayAll();
    PositionEffect();
    // Size may have returned before setting the queue, so it is set here as well.
    SetRenderQueue();
}

void SplashingImpact::Refresh() {
    // Splashes are moved once, to where the surface is now, and do not follow it afterwards.
    PositionEffect();
    Size();
}

// Steam

void SteamingImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/SteamingPrefab", "SteamingPrefab");
    // MakeEffect resets the transform when it attaches the copy, so the turn has to come after it.
    // It also throws if it cannot make the copy, so the object exists here.
    GetEffectObject()->GetTransform().SetEulerAngles({-90, 0, 0});
    Size();
    StopAll();
}

void SteamingImpact::Size() const {
    if (const Ptr<ParticleSystem> system = GetSystem(0)) {
        // Only the first system is fitted to the liquid: a width of 8 gives a radius of 3.
        system->ShapeRadius = 0.375f * Measure().Width;
    }
    SetRenderQueue();
}

void SteamingImpact::Show() {
    PositionEffect();
    PlayAll();
}

void SteamingImpact::Refresh() {
    Follow(0.3f);
    Size();
}

// Stirring

void StirringImpact::Init(Views::ContainerView& containerView) {
    Super::Init(containerView);
    MakeEffect("Impacts/StirringPrefab", "StirringImpact");
    if (const Ptr<LiquidRenderer> renderer = GetRenderer()) {
        // The renderer's values must be saved before Size overwrites them, or Hide would bring
        // back the stirred surface in place of the calm one.
        _formerTurbulence = renderer->Turbulence2;
        _formerSpeed = renderer->Speed;
    }
    Size();
    StopAll();
}

void StirringImpact::Size() const {
    const LiquidMeasures measures = Measure();
    // The depth is measured to the surface and not to the top of the mesh, so it grows and shrinks
    // with the liquid.
    const float depth = measures.SurfaceHeight - measures.Bottom;
    if (const Ptr<ParticleSystem> stirring = GetSystem(0)) {
        stirring->GetTransform().SetLocalScale(Vector3::One);
        stirring->StartSize = measures.Width / 0.7f;
        stirring->StartLifetime = depth / 0.46f;
    }
    if (const Ptr<ParticleSystem> turbulence = GetSystem(1)) {
        turbulence->StartLifetime = depth * 7.5f;
        // The width goes into the scale while the radius stays 1: a width of 5 gives a scale of 2.
        turbulence->ShapeScale = Vector3::One * (measures.Width * 0.4f);
        turbulence->ShapeRadius = 1;
        // Depends on the lifetime set just above. A depth of 0.2 gives a lifetime of 1.5 and a
        // rate of 375; since both grow with depth, a deeper liquid holds many more particles.
        turbulence->EmissionRate = turbulence->StartLifetime * 250;
    }
    if (const Ptr<LiquidRenderer> renderer = GetRenderer()) {
        // The surface is rippled wherever Size runs, so this begins in Init, ahead of Show, and is
        // renewed by each refresh.
        renderer->Turbulence2 = 0.2f;
        renderer->Speed = 0.4f;
    }
    SetRenderQueue();
}

void StirringImpact::Show() {
    const Ptr<ParticleSystem> stirring = GetSystem(0);
    if (!stirring) {
        return;
    }
    PositionEffect();
    const Ptr<ParticleSystem> turbulence = GetSystem(1);
    const Ptr<GameObject> container = GetContainerView().GetGameObject();
    if (turbulence && container) {
        // The turbulence goes to the container's own position, not to the surface. This must
        // follow PositionEffect, which would carry a child system along with the effect.
        turbulence->GetTransform().SetPosition(container->GetTransform().GetPosition());
    }
    PlayAll();
    // The whirl must start after PlayAll, because it ends at once if the turbulence is not
    // emitting.
    GetContainerView().GetEngine().StartCoroutine(Whirl());
}

void StirringImpact::Hide() {
    StopAll();
    // The renderer outlives the effect, so its values are put back at once, while the particles
    // get a delay of 3 to fade.
    if (const Ptr<LiquidRenderer> renderer = GetRenderer()) {
        renderer->Turbulence2 = _formerTurbulence;
        renderer->Speed = _formerSpeed;
    }
    if (const Ptr<GameObject> effect = GetEffectObject()) {
        effect->DestroyAfter(3);
    }
}

void StirringImpact::Refresh() {
    Follow(0.2f);
    Size();
}

bool StirringImpact::TurnTurbulence() const {
    const Ptr<ParticleSystem> turbulence = GetSystem(1);
    if (!turbulence || !turbulence->IsEmitting()) {
        return false;
    }
    // With one call a frame, 4 degrees make a full turn in 90 frames, so the speed of the whirl
    // depends on the frame rate.
    turbulence->GetTransform().Rotate({0, 4, 0});
    return true;
}

Routine StirringImpact::Whirl() {
    // No one has to cancel the routine: it ends by itself when the turbulence stops emitting or is
    // destroyed.
    while (TurnTurbulence()) {
        co_yield WaitForEndOfFrame{};
    }
}

} // namespace Zemra::Zarar::Helpers::Substances::ImpactVisualizations
