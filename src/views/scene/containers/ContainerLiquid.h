#pragma once

#include "kit/Kit.h"
#include "kit/collections/OrderedMap.h"

namespace Kelvo {
class GameObject;
class LiquidRenderer;
class ParticleSystem;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Container;
class Element;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Helpers::Substances::ImpactVisualizations {
class ImpactVisualization;
}

namespace Zemra::Zarar::Views {

class ContainerView;

/// The mixtures of a container drawn as layers of liquid, with white smoke for its gases and the effects that its
/// impacts name. Changes come in bursts while a reaction runs, so the layers are refreshed a little later, once.
class ContainerLiquid : public Object {
    PLAIN_OBJECT(ContainerLiquid, Object)

public:
    static constexpr float SubstanceSmokeRate = 5;
    static constexpr float DefaultMurkiness = 0;
    static constexpr float SubstanceMurkiness = 1;
    static constexpr float DefaultScale = 0;
    static constexpr float SubstanceScale = 0.5f;
    static constexpr float LiquidTurbulence1 = 0.05f;
    static constexpr float LiquidTurbulence2 = 0.02f;
    static constexpr float LiquidSpeed = 0.1f;
    static constexpr float LiquidFrequency = 0.1f;
    static constexpr float LiquidLevelBehaviorThreshold = 0.1f;
    static constexpr int RefreshDelayMilliseconds = 200;

    static constexpr std::string_view SmokingImpactName = "smoking";
    static constexpr std::string_view SteamingImpactName = "steaming";
    static constexpr std::string_view BubblingImpactName = "bubbling";
    static constexpr std::string_view FlamingImpactName = "flaming";
    static constexpr std::string_view StirringImpactName = "stirring";
    static constexpr std::string_view ExplodingImpactName = "exploding";
    static constexpr std::string_view SplashingImpactName = "splashing";

    void Init(ContainerView& view);

    Ptr<Kelvo::LiquidRenderer> GetRenderer() const { return _renderer; }
    void SetRenderer(Ptr<Kelvo::LiquidRenderer> renderer) { _renderer = renderer; }
    Ptr<Kelvo::ParticleSystem> GetSmoke() const { return _smoke; }
    /// By name as the container spells it.
    const OrderedMap<std::string, Ref<Helpers::Substances::ImpactVisualizations::ImpactVisualization>>&
    GetActiveImpacts() const {
        return _activeImpacts;
    }

    /// Starts drawing the mixtures; the first time, this puts the renderer on the "Content" mesh.
    void SubscribeToMixtures();
    void StopTrackingMixtures();
    /// Follows the container's impacts, starting with those that it has now.
    void AttachImpacts();
    void DetachImpacts();
    void HideAllImpacts();
    void StopSmokeFollower();
    /// Plans one refresh; further requests until it runs are dropped.
    void RequestRefresh();

    void ReleaseReferences() override;

private:
    using ImpactVisualization = Helpers::Substances::ImpactVisualizations::ImpactVisualization;

    ContainerView& GetView() const;
    ViewModels::Container& GetContainer() const;
    std::string GetObjectName() const;

    Routine SetUpRenderer(bool subscribeAfter);
    bool TrySetUpRenderer();
    void ApplyRendererSettings();
    void ResetRenderer();
    void Refresh();
    void SetUpSmoke();
    void SetUpLayers();
    void UpdateLayers();
    void UpdateGasSmoke();
    void RefreshLiquid();
    Routine FollowWithSmoke();

    void OnImpactsChanged();
    void ShowImpact(const std::string& name);
    void HideImpact(const std::string& name);
    void RefreshImpacts();
    void WatchPlaceholder();
    void StopWatchingPlaceholder();

    // A refresh planned as the lab was saved goes on in the resumed lab from as far as it had waited: each lab then
    // draws its liquid at the same steps of its own.
    void FollowSaves();
    void StopFollowingSaves();
    void WriteRefreshUnderWay();
    Routine TakeUpSavedRefresh();

    Weak<ContainerView> _view;
    Weak<Kelvo::LiquidRenderer> _renderer;
    Weak<Kelvo::ParticleSystem> _smoke;
    float _smokeBaseRate = 0;
    OrderedMap<std::string, Ref<ImpactVisualization>> _activeImpacts;
    Weak<ViewModels::Element> _placeholderChild;
    Routine _smokeFollower;
    bool _isTracking = false;
    bool _areImpactsAttached = false;
    bool _isFollowingSaves = false;
    bool _hasTakenUpSave = false;
    /// The seconds that the refresh planned at the save had waited, until the resumed lab takes its first step.
    std::optional<double> _savedRefreshWaited;
    Routine _saveTakeUp;
};

} // namespace Zemra::Zarar::Views
