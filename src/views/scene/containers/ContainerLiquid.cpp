/*
 * Draws a container's mixtures as layers on a liquid renderer, with smoke for gases and one
 * visualization for each impact name. SubscribeToMixtures is the way in: without a renderer it
 * starts a coroutine that sets one up, waits a frame and calls it again. From then on, a change to
 * the mixtures goes through RequestRefresh and, 200 ms later, Refresh. Impacts take a path of
 * their own, through a property handler. View, renderer and smoke are weak references, which can
 * turn empty between a plan and its run.
 */
#include "views/scene/containers/ContainerLiquid.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scheduling/DeferredCall.h"
#include "kit/text/Text.h"
#include "model/scene/ContainerModels.h"
#include "platform/assets/Resources.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/common/JvdModelExtensions.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/containers/ImpactVisualizations.h"

#include <algorithm>

namespace Zemra::Zarar::Views {

using Kelvo::LiquidLayer;
using Kelvo::LiquidRenderer;
using Kelvo::ParticleSystem;
using Model::Enums::StateOfMatter;
using ViewModels::Substances::Mixture;

namespace {

// The key that tracking is both started and stopped with; the two calls must pass the same one.
constexpr std::string_view TrackingCategory = "ContainerView";

// Keeps the collection's order. SetUpLayers counts with this list and UpdateLayers indexes into
// it, so the two agree: of three mixtures with the second empty, layer 1 shows the third. A
// container without a collection gives an empty list.
std::vector<Ptr<Mixture>> NonEmptyMixtures(const ViewModels::Container& container) {
    std::vector<Ptr<Mixture>> mixtures;
    if (const auto collection = container.GetMixtures()) {
        for (const Ptr<Mixture> mixture : *collection) {
            if (mixture && !mixture->IsEmpty()) {
                mixtures.push_back(mixture);
            }
        }
    }
    return mixtures;
}

} // namespace

// Has to come before whatever goes through GetView or GetContainer, since both follow _view
// without a test.
void ContainerLiquid::Init(ContainerView& view) {
    Super::Init();
    _view = view;
}

ContainerView& ContainerLiquid::GetView() const {
    return *_view;
}

ViewModels::Container& ContainerLiquid::GetContainer() const {
    return _view->GetContainer();
}

std::string ContainerLiquid::GetObjectName() const {
    const Ptr<Kelvo::GameObject> object = _view->GetGameObject();
    return object ? object->GetName() : "";
}

// Refuses a container whose content is bound directly, since both would draw into the same
// content. Without a renderer this call only starts the setup, which comes back here once the
// renderer stands.
void ContainerLiquid::SubscribeToMixtures() {
    if (GetView().IsContentBindingSet()) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                "Trying to set Mixture when Content has already being used for this container " +
                                    GetContainer().GetId() + " and GameObject " + GetObjectName() +
                                    ". Please use only Mixture or only Contents.");
        return;
    }
    // Ends any earlier tracking, so that subscribing twice does not leave two reactions on the
    // collection.
    StopTrackingMixtures();
    if (!_renderer) {
        GetView().GetEngine().StartCoroutine(SetUpRenderer(true));
        return;
    }
    ResetRenderer();
    if (const auto mixtures = GetContainer().GetMixtures()) {
        Helpers::ReactionHelper::ReactOnCollectionChangeAndInvoke(*mixtures, std::string(TrackingCategory),
                                                                  {this, &ContainerLiquid::RequestRefresh});
        // Set only when there was a collection to track, so StopTrackingMixtures undoes just what
        // was begun here.
        _isTracking = true;
        FollowSaves();
    }
}

void ContainerLiquid::StopTrackingMixtures() {
    if (!_isTracking) {
        return;
    }
    _isTracking = false;
    StopFollowingSaves();
    if (const auto mixtures = GetContainer().GetMixtures()) {
        Helpers::ReactionHelper::StopTrackingObject(*mixtures, std::string(TrackingCategory));
    }
}

// Runs over two frames: the renderer component is added in the first, its layers, impacts and
// settings follow in the second. If the content cannot carry a renderer, the routine ends and
// nothing is subscribed.
Routine ContainerLiquid::SetUpRenderer(bool subscribeAfter) {
    GetView().SetContentVisible(true);
    if (!TrySetUpRenderer()) {
        co_return;
    }
    co_yield NextFrame;
    // The renderer may have been destroyed during the frame just waited.
    if (!_renderer) {
        co_return;
    }
    SetUpLayers();
    AttachImpacts();
    ApplyRendererSettings();
    // The renderer exists by now, so this call goes on to the tracking and does not start another
    // setup.
    if (subscribeAfter) {
        ResetRenderer();
        SubscribeToMixtures();
    }
}

// Returns false when the view's object, its content or the content's mesh renderer is absent; only
// absent content is logged. A LiquidRenderer already on the content is taken over and given the
// same look.
bool ContainerLiquid::TrySetUpRenderer() {
    if (!GetView().GetGameObject()) {
        return false;
    }
    const Ptr<Kelvo::GameObject> content = GetView().FindContentObject();
    if (!content) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, "Content for " + GetObjectName() + " is not found");
        return false;
    }
    const Ptr<Kelvo::MeshRenderer> meshRenderer = content->GetComponent<Kelvo::MeshRenderer>();
    if (!meshRenderer) {
        return false;
    }
    Helpers::Extensions::KelvoExtensions::SetPivotPointInCenter(*content);
    LiquidRenderer& renderer = content->GetOrAddComponent<LiquidRenderer>();
    _renderer = renderer;
    renderer.Look.IsIrregular = true;
    renderer.Look.DrawsFlask = false;
    renderer.Look.ReactsToForces = false;
    renderer.Look.IgnoresGravity = false;
    renderer.Look.DoubleSidedBias = 0;
    renderer.Look.RotationLevelBias = 1;
    renderer.LayersAdjustmentSpeed = 7;
    renderer.Look.HasSmoke = false;
    renderer.Look.FlaskTint = {1, 1, 1, 0};
    renderer.Look.FlaskThickness = 0;
    renderer.Look.FlaskGlossinessOuter = 0;
    renderer.Look.FlaskGlossinessInner = 0;
    renderer.Look.HasRefractionBlur = false;
    renderer.Look.BumpDistortionScale = 0;
    renderer.Look.EmissionColor = {1, 1, 1, 0};
    renderer.Look.EmissionBrightness = 1;
    meshRenderer->UsesLightProbes = false;
    meshRenderer->UsesReflectionProbes = false;
    return true;
}

// Sets the foam to zero, while ResetRenderer gives it small values of its own. Whichever runs last
// decides, so after a setup that subscribes, the foam has the values of ResetRenderer.
void ContainerLiquid::ApplyRendererSettings() {
    if (!_renderer) {
        return;
    }
    LiquidRenderer& renderer = *_renderer;
    renderer.Bubbles.Amount = 0;
    renderer.Bubbles.Brightness = 0;
    renderer.Bubbles.VerticalSpeed = 0;
    renderer.Bubbles.SizeMin = 0;
    renderer.Bubbles.SizeMax = 0;
    renderer.Look.FoamColor = {1, 1, 1, 0};
    renderer.Look.FoamScale = 0;
    renderer.Look.FoamThickness = 0;
    renderer.Look.FoamDensity = 0;
    renderer.Look.FoamWeight = 0;
    renderer.Look.FoamTurbulence = 0;
    renderer.Look.UsesCenterCameraInVr = true;
    renderer.Look.DitherStrength = 0.15f;
    renderer.Look.SmoothContactSurface = 0;
}

// Empties the layers but keeps their number, and stops the smoke until a refresh finds gas again.
// With no layers there is nothing to redraw.
void ContainerLiquid::ResetRenderer() {
    if (!_renderer) {
        return;
    }
    for (LiquidLayer& layer : _renderer->Layers) {
        layer.Amount = 0;
    }
    _renderer->Look.FoamScale = 0.01f;
    _renderer->Look.FoamThickness = 0.0001f;
    _renderer->Look.FoamDensity = 0;
    _renderer->Look.FoamWeight = 8;
    _renderer->Look.FoamTurbulence = 1;
    if (_smoke) {
        _smoke->Stop();
    }
    if (!_renderer->Layers.empty()) {
        RefreshLiquid();
    }
}

// Keeps the model informed of a waiting refresh whenever the lab is saved and, once in a resumed
// lab, takes up the wait that the save held.
void ContainerLiquid::FollowSaves() {
    if (_isFollowingSaves) {
        return;
    }
    _isFollowingSaves = true;
    Interfaces::IEngine& engine = GetView().GetEngine();
    engine.SaveStarting += {this, &ContainerLiquid::WriteRefreshUnderWay};
    auto& model = GetContainer().GetModel<Model::ContainerModel>();
    const std::optional<double> saved = model.GetLiquidRefreshWaited();
    // Taken out of the model whether or not it is used below, so that an old wait cannot be taken
    // up a second time.
    model.SetLiquidRefreshWaited(std::nullopt);
    const Ptr<Interfaces::ISetup> setup = engine.GetSetup();
    // A container first shown once the resumed lab goes on shows its liquid as in any lab.
    if (_hasTakenUpSave || !setup || !setup->IsResume() || (engine.IsLabGoingOn() && !saved)) {
        return;
    }
    // A resumed lab shows the liquid of its save as it opens, and its refreshes keep to the steps of the lab that
    // went on from its first step on.
    _hasTakenUpSave = true;
    // Held in the field, so that a save made before the lab's first step can write the same wait
    // back.
    _savedRefreshWaited = saved;
    // Refresh draws at once, so a plan already made would only draw again; the saved wait gets its
    // own plan below.
    Core::DeferredCallManagement::DeferredCall::DefaultManager().Cancel({this, &ContainerLiquid::Refresh});
    Refresh();
    if (engine.IsLabGoingOn()) {
        // The lab is already running, so the wait goes on with no step added: 0.15 s waited of 0.2
        // s leaves 0.05 s. The exchange empties the field, and later saves ask the call manager
        // again.
        if (const std::optional<double> waited = std::exchange(_savedRefreshWaited, std::nullopt)) {
            Core::DeferredCallManagement::DeferredCall::DefaultManager().InvokeLater(
                RefreshDelayMilliseconds, {this, &ContainerLiquid::Refresh}, *waited);
        }
    } else {
        _saveTakeUp = TakeUpSavedRefresh();
        engine.StartCoroutine(_saveTakeUp);
    }
}

// Undoes FollowSaves and clears the wait in the model. _hasTakenUpSave stays set, so subscribing
// again in the same resumed lab does not take up the save anew.
void ContainerLiquid::StopFollowingSaves() {
    if (!_isFollowingSaves || !_view) {
        return;
    }
    _isFollowingSaves = false;
    Interfaces::IEngine& engine = GetView().GetEngine();
    engine.SaveStarting -= {this, &ContainerLiquid::WriteRefreshUnderWay};
    if (_saveTakeUp) {
        engine.StopCoroutine(std::exchange(_saveTakeUp, nullptr));
    }
    _savedRefreshWaited.reset();
    GetContainer().GetModel<Model::ContainerModel>().SetLiquidRefreshWaited(std::nullopt);
}

void ContainerLiquid::WriteRefreshUnderWay() {
    auto& model = GetContainer().GetModel<Model::ContainerModel>();
    // An author's save keeps what the author wrote: a refresh planned as the edited lab opened is no moment of play.
    if (const Ptr<Interfaces::ISetup> setup = GetView().GetEngine().GetSetup(); setup && setup->IsBuilderMode()) {
        model.SetLiquidRefreshWaited(std::nullopt);
        return;
    }
    // A wait still held back for the first step has no plan in the manager yet, so it comes first;
    // otherwise the manager tells how long the planned Refresh has waited.
    model.SetLiquidRefreshWaited(_savedRefreshWaited
                                     ? _savedRefreshWaited
                                     : Core::DeferredCallManagement::DeferredCall::DefaultManager().GetSecondsWaited(
                                           {this, &ContainerLiquid::Refresh}));
}

// The resumed lab opens behind its loader for frames that the lab that went on never took; the saved refresh waits
// on from the end of the lab's first step. The deferred calls of a fixed step are dispatched before the lab takes its
// step, so by then the plan has waited that step too, as it had in the lab that went on, or it ran there, drawing what
// the save held, as this lab drew it as it opened; what the lab's first step asked for is then planned as it was there.
Routine ContainerLiquid::TakeUpSavedRefresh() {
    // Also ends when the view goes, or the loop would wait for a lab that it can no longer ask
    // about.
    while (_view && !GetView().GetEngine().IsLabGoingOn()) {
        co_yield NextFrame;
    }
    const std::optional<double> saved = std::exchange(_savedRefreshWaited, std::nullopt);
    if (!_view || !saved) {
        co_return;
    }
    const double waited = *saved + Kelvo::Time::GetFixedDeltaTime();
    // With a step of 0.02 s, a saved wait of 0.15 s becomes 0.17 s and is planned with 0.03 s
    // left. A wait of 0.19 s becomes 0.21 s, past the 0.2 s delay, and nothing is planned.
    if (waited <= RefreshDelayMilliseconds / 1000.0) {
        Core::DeferredCallManagement::DeferredCall::DefaultManager().InvokeLater(
            RefreshDelayMilliseconds, {this, &ContainerLiquid::Refresh}, waited);
    }
}

// The pair of this object and Refresh identifies the plan: cancelling it and asking for its wait
// pass the same pair.
void ContainerLiquid::RequestRefresh() {
    Core::DeferredCallManagement::DeferredCall::InvokeLater(RefreshDelayMilliseconds,
                                                            {this, &ContainerLiquid::Refresh});
}

void ContainerLiquid::Refresh() {
    // The refresh was planned a little earlier; the container may have gone since.
    if (!_view || !_view->GetGameObject() || !_renderer) {
        return;
    }
    // The order matters: smoke must exist before gases colour it, and the layers must have the
    // right number before they are filled. The renderer is told last, when all values are in
    // place.
    SetUpSmoke();
    SetUpLayers();
    UpdateLayers();
    UpdateGasSmoke();
    RefreshLiquid();
}

// Makes the smoke once, as a child of the liquid's object. A missing effect throws; an effect
// without a particle system is destroyed again, and the next refresh tries anew.
void ContainerLiquid::SetUpSmoke() {
    if (_smoke || !_renderer) {
        return;
    }
    const Ptr<Kelvo::GameObject> original = Kelvo::Resources::Load<Kelvo::GameObject>("WhiteSmoke");
    if (!original) {
        throw PlatformException("Cannot load the effect \"WhiteSmoke\".");
    }
    Kelvo::GameObject& object = original->Instantiate();
    Helpers::Extensions::KelvoExtensions::SetParentAndResetTransform(object, _renderer->GetGameObject());
    const Ptr<ParticleSystem> smoke = object.GetComponentInChildren<ParticleSystem>(true);
    if (!smoke) {
        object.DestroyImmediate();
        return;
    }
    _smoke = smoke;
    // The effect's own rate is kept, because UpdateGasSmoke overwrites the one on the system.
    _smokeBaseRate = smoke->EmissionRate;
    if (const Ptr<Kelvo::MeshRenderer> meshRenderer = _renderer->GetGameObject().GetComponent<Kelvo::MeshRenderer>()) {
        // Seven tenths of half the mesh's height: a mesh 0.2 high gives a radius of 0.07.
        smoke->ShapeRadius = 0.7f * (meshRenderer->GetBounds().Size.y / 2);
    }
    smoke->Stop();
}

// Rebuilds the layers only when the number of non-empty mixtures has changed; otherwise they stay
// and UpdateLayers just sets new values. Whether bubbles are visible is therefore also decided
// only at a rebuild.
void ContainerLiquid::SetUpLayers() {
    if (!_renderer) {
        return;
    }
    const size_t count = NonEmptyMixtures(GetContainer()).size();
    std::vector<LiquidLayer>& layers = _renderer->Layers;
    if (count == 0 && !layers.empty()) {
        layers.clear();
        return;
    }
    if (layers.size() == count) {
        return;
    }
    // Impacts are kept by the name the content gave, and any capitals show the same bubbling.
    const bool isBubbling = std::ranges::any_of(_activeImpacts.GetKeys(), [](const std::string& name) {
        return Text::EqualsIgnoreCase(name, BubblingImpactName);
    });
    // All layers are made new, even if just one was added, and their amounts and colours come from
    // UpdateLayers.
    std::vector<LiquidLayer> fresh(count);
    for (LiquidLayer& layer : fresh) {
        layer.AdjustmentSpeed = 10;
        layer.Density = 1;
        if (!isBubbling) {
            layer.BubblesOpacity = 0;
        }
    }
    layers = std::move(fresh);
}

void ContainerLiquid::UpdateLayers() {
    if (!GetView().HasLiquidLayers()) {
        return;
    }
    const std::vector<Ptr<Mixture>> mixtures = NonEmptyMixtures(GetContainer());
    LiquidRenderer& renderer = *_renderer;
    const double maxAmount = GetContainer().GetMaxAmount();
    // Bounded by both lists, so neither is read past its end should their lengths differ.
    for (size_t index = 0; index < renderer.Layers.size() && index < mixtures.size(); ++index) {
        const Mixture& mixture = *mixtures[index];
        LiquidLayer& layer = renderer.Layers[index];
        // The share of the container that the mixture fills, kept off both ends: 50 of 200 gives
        // 0.25, 1 of 200 is raised to 0.01, and 250 of 200 is cut to 0.99.
        layer.Amount = static_cast<float>(std::clamp(mixture.GetVolume() / maxAmount, 0.01, 0.99));
        Kelvo::Color color;
        if (mixture.GetStateOfMatter() == StateOfMatter::Dissolved) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt, "Dissolved state of matter is used for mixture " +
                                                                   mixture.GetComments() + " in container " +
                                                                   GetContainer().GetId() +
                                                                   ". Visualization is set to have alpha zero.");
            color = {1, 1, 1, 0};
        } else {
            color = Helpers::Extensions::JvdModelExtensions::ToKelvoColor(mixture.GetColor());
        }
        layer.Tint = color;
        layer.MurkColor = color;
        const bool isLiquid = mixture.GetStateOfMatter() == StateOfMatter::Liquid;
        layer.Murkiness = isLiquid ? DefaultMurkiness : SubstanceMurkiness;
        layer.MurkScale = isLiquid ? DefaultScale : SubstanceScale;
        // The surface moves only for a liquid whose level is above 0.1; anything else gets zeros
        // and lies still.
        const bool moves = renderer.GetLevel() > LiquidLevelBehaviorThreshold && isLiquid;
        renderer.Turbulence1 = moves ? LiquidTurbulence1 : 0;
        renderer.Turbulence2 = moves ? LiquidTurbulence2 : 0;
        renderer.Speed = moves ? LiquidSpeed : 0;
        renderer.Frequency = moves ? LiquidFrequency : 0;
    }
}

// Gathers gases from the whole collection, including mixtures that get no layer, and gives the
// smoke their mixed colour. Without gas the smoke stops.
void ContainerLiquid::UpdateGasSmoke() {
    if (!_smoke) {
        return;
    }
    std::vector<Ptr<ViewModels::Substances::Substance>> gases;
    if (const auto mixtures = GetContainer().GetMixtures()) {
        for (const Ptr<Mixture> mixture : *mixtures) {
            for (const Ptr<ViewModels::Substances::Substance> substance : *mixture->GetSubstances()) {
                if (substance->GetStateOfMatter() == StateOfMatter::Gas) {
                    gases.push_back(substance);
                }
            }
        }
    }
    // A smoke shown again, as a bench that the view comes back to, plays as its gas asks, not as the effect was made.
    for (const Ptr<ParticleSystem> system : _smoke->GetComponentsInChildren<ParticleSystem>(true)) {
        system->PlaysOnAwake = !gases.empty();
    }
    if (gases.empty()) {
        _smoke->Stop();
        return;
    }
    _smoke->StartColor = Helpers::Extensions::JvdModelExtensions::ToKelvoColor(
        Helpers::Substances::SubstanceHelper::GetMixedColor(gases));
    // Counted from the stored rate, not the current one: a base of 10 gives 50 at every refresh,
    // where multiplying the current rate would give 50, then 250.
    _smoke->EmissionRate = _smokeBaseRate * SubstanceSmokeRate;
    _smoke->Play();
}

// Hands the layers to the renderer and restarts the smoke's follower. The old one is stopped
// first, so that only one moves the smoke, and the new one need not sit out the old one's pause.
void ContainerLiquid::RefreshLiquid() {
    if (!_renderer || _renderer->Layers.empty()) {
        return;
    }
    _renderer->UpdateLayers(false);
    StopSmokeFollower();
    _smokeFollower = FollowWithSmoke();
    GetView().GetEngine().StartCoroutine(_smokeFollower);
    RefreshImpacts();
}

void ContainerLiquid::StopSmokeFollower() {
    if (_smokeFollower && _view) {
        GetView().GetEngine().StopCoroutine(_smokeFollower);
    }
    _smokeFollower = nullptr;
}

// Keeps the smoke on the liquid's surface while the layers move, and ends by itself once they rest
// or something it needs is gone. The next RefreshLiquid starts it again.
Routine ContainerLiquid::FollowWithSmoke() {
    for (;;) {
        if (!_smoke || !_renderer || !_view || !_view->IsLayerMoving() || !_view->GetGameObject()) {
            co_return;
        }
        // A smoke that neither emits nor has a puff left shows nothing wherever it stands, and the search for the
        // surface is the dearest thing a moving liquid asks for; gas that comes restarts this follower at once.
        if (_smoke->IsPlaying()) {
            // Only the height comes from the liquid; x and z are those of the container's object.
            const Kelvo::Vector3 at = _view->GetGameObject()->GetTransform().GetPosition();
            _smoke->GetTransform().SetPosition({at.x, _renderer->GetSurfaceHeight(), at.z});
        }
        co_yield WaitForSeconds{0.3f};
    }
}

// Impacts

void ContainerLiquid::AttachImpacts() {
    // The flag keeps a second call from adding the handler twice. The handler hears only of later
    // changes, so the impacts of the moment are shown by the direct call below.
    if (!_areImpactsAttached) {
        GetContainer().AddHandler(ViewModels::Container::ImpactsProperty, {this, &ContainerLiquid::OnImpactsChanged});
        _areImpactsAttached = true;
    }
    OnImpactsChanged();
}

// Ends the listening only; impacts already shown stay until HideAllImpacts.
void ContainerLiquid::DetachImpacts() {
    if (_areImpactsAttached && _view) {
        GetContainer().RemoveHandler(ViewModels::Container::ImpactsProperty,
                                     {this, &ContainerLiquid::OnImpactsChanged});
    }
    _areImpactsAttached = false;
}

// Compares the container's names with the impacts shown and touches only the difference. With
// smoking and bubbling shown, the names bubbling, flaming, flaming show flaming once, hide smoking
// and leave bubbling running.
void ContainerLiquid::OnImpactsChanged() {
    const std::vector<std::string> names = GetContainer().GetImpacts();
    if (names.empty()) {
        HideAllImpacts();
        StopWatchingPlaceholder();
        return;
    }
    std::vector<std::string> toShow;
    for (const std::string& name : names) {
        if (!_activeImpacts.Contains(name) && std::ranges::find(toShow, name) == toShow.end()) {
            toShow.push_back(name);
        }
    }
    // Names are gathered first, because HideImpact removes entries from the map that this loop
    // walks through.
    std::vector<std::string> toHide;
    for (const auto& [name, impact] : _activeImpacts) {
        if (std::ranges::find(names, name) == names.end()) {
            toHide.push_back(name);
        }
    }
    for (const std::string& name : toShow) {
        ShowImpact(name);
    }
    for (const std::string& name : toHide) {
        HideImpact(name);
    }
    if (_activeImpacts.IsEmpty()) {
        StopWatchingPlaceholder();
    } else {
        WatchPlaceholder();
    }
}

void ContainerLiquid::ShowImpact(const std::string& name) {
    if (_activeImpacts.Contains(name)) {
        return;
    }
    const Ref<ImpactVisualization> impact = ImpactVisualization::Create(name, GetView());
    // A name that yields no visualization is not stored, so the next change of impacts tries it
    // again.
    if (!impact) {
        return;
    }
    impact->Show();
    _activeImpacts.Add(name, impact);
}

void ContainerLiquid::HideImpact(const std::string& name) {
    if (const Ref<ImpactVisualization>* impact = _activeImpacts.Find(name)) {
        // The found pointer leads into the map, so the reference is copied before the entry is
        // removed; the impact then lives until Hide is done.
        const Ref<ImpactVisualization> hidden = *impact;
        _activeImpacts.Remove(name);
        hidden->Hide();
    }
}

void ContainerLiquid::HideAllImpacts() {
    // Works on a copy, so the map is already empty when the first Hide runs.
    const std::vector<Ref<ImpactVisualization>> impacts = _activeImpacts.GetValues();
    _activeImpacts.Clear();
    for (const Ref<ImpactVisualization>& impact : impacts) {
        impact->Hide();
    }
}

void ContainerLiquid::RefreshImpacts() {
    for (const Ref<ImpactVisualization>& impact : _activeImpacts.GetValues()) {
        impact->Refresh();
    }
}

// While impacts are shown in a placeholder, they are refreshed whenever its current element gets
// another parent. One element is watched at a time; without a placeholder or element nothing is
// watched until the impacts change again.
void ContainerLiquid::WatchPlaceholder() {
    if (_placeholderChild || _activeImpacts.IsEmpty()) {
        return;
    }
    const Ptr<ViewModels::Placeholder> placeholder = GetContainer().GetParent<ViewModels::Placeholder>();
    if (!placeholder || !placeholder->GetCurrentElement()) {
        return;
    }
    _placeholderChild = placeholder->GetCurrentElement();
    _placeholderChild->AddHandler(ViewModels::Base::ParentProperty, {this, &ContainerLiquid::RefreshImpacts});
}

// Takes the handler off the same element that it was added to, then forgets it, which lets
// WatchPlaceholder choose anew.
void ContainerLiquid::StopWatchingPlaceholder() {
    if (_placeholderChild) {
        _placeholderChild->RemoveHandler(ViewModels::Base::ParentProperty, {this, &ContainerLiquid::RefreshImpacts});
    }
    _placeholderChild = nullptr;
}

void ContainerLiquid::ReleaseReferences() {
    // Comes first, while the view can still lead to the engine and the model.
    StopFollowingSaves();
    // Drops the impacts without calling Hide on them.
    _activeImpacts.Clear();
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Views
