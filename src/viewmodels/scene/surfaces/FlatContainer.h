#pragma once

#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/random/Random.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/surfaces/SurfaceClickArgs.h"

namespace Zemra::Zarar::Model {
class ContentsModel;
class FlatContainerModel;
class SurfacePoint;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

namespace Collections {
class SurfacePointCollection;
}

/// A round surface of content, such as a culture plate, on which the learner streaks with a held container.
/// A press takes from the dots that it touches; a stroke takes from them and leaves content on them.
class FlatContainer : public Element {
    OBJECT(FlatContainer, Element)

public:
    using SurfaceClickArgs = Helpers::Ploma::SurfaceClickArgs;
    using Points = std::vector<Ptr<Model::SurfacePoint>>;

    static constexpr float DotSizeMultiplier = 3;

    static const Property<Ref<Collections::SurfacePointCollection>> SurfacePointsProperty;
    /// Not used by the flat container itself.
    static const Property<Ref<BaseCollection<Content>>> ContentsProperty;
    /// As authored; the geometry uses the surface radius.
    static const Property<float> RadiusProperty;
    /// The number of dots.
    static const Property<int> DensityProperty;
    static const Property<double> MaxAmountProperty;
    /// The side of the view's texture, in pixels.
    static const Property<int> ResolutionProperty;
    static const Property<Model::Color> BackgroundColorProperty;
    static const Property<Model::Color> StreakingColorProperty;

    void Init(Model::FlatContainerModel& model, Ptr<IViewModel> parent);

    Ptr<Collections::SurfacePointCollection> GetSurfacePoints() const { return Get(SurfacePointsProperty); }
    Ptr<BaseCollection<Content>> GetContents() const { return Get(ContentsProperty); }
    void SetContents(Ptr<BaseCollection<Content>> value) { Set(ContentsProperty, value); }
    float GetRadius() const { return Get(RadiusProperty); }
    void SetRadius(float value) { Set(RadiusProperty, value); }
    int GetDensity() const { return Get(DensityProperty); }
    void SetDensity(int value) { Set(DensityProperty, value); }
    double GetMaxAmount() const { return Get(MaxAmountProperty); }
    void SetMaxAmount(double value) { Set(MaxAmountProperty, value); }
    int GetResolution() const { return Get(ResolutionProperty); }
    void SetResolution(int value) { Set(ResolutionProperty, value); }
    Model::Color GetBackgroundColor() const { return Get(BackgroundColorProperty); }
    void SetBackgroundColor(Model::Color value) { Set(BackgroundColorProperty, value); }
    Model::Color GetStreakingColor() const { return Get(StreakingColorProperty); }
    void SetStreakingColor(Model::Color value) { Set(StreakingColorProperty, value); }

    /// In scene units.
    float GetSurfaceRadius() const { return _surfaceRadius; }
    void SetSurfaceRadius(float value) { _surfaceRadius = value; }
    double GetMaxAmountPerDot() const { return GetMaxAmount() / GetDensity(); }
    double GetMaxContentPointAmount() const { return GetMaxAmountPerDot(); }
    double GetTotalContentAmount() const;

    void OnGameObjectPress(const SurfaceClickArgs& args);
    void OnGameObjectHover(const SurfaceClickArgs& args);
    /// These take positions on the unit disc.
    void OnMousePress(Model::Vector2 position, Container& held);
    void OnMouseHover(Model::Vector2 position, Container& held);
    void TakeContent(const Points& points, Container& held);
    void AddContent(const Points& points, Model::Vector2 position, Container& held);
    static void TransferToContainer(Container& container, const Model::ContentsModel& contents);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    /// For each move of a stroke: from where, to where, and the tool's radius, all on the unit disc.
    Event<Model::Vector2, Model::Vector2, float> OnMouseHoverAction;

protected:
    virtual void OnPress(const SurfaceClickArgs& args) { ProcessMouse(args, &FlatContainer::OnMousePress); }
    virtual void OnHover(const SurfaceClickArgs& args) { ProcessMouse(args, &FlatContainer::OnMouseHover); }
    void OnShow() override;
    void OnHide() override;

private:
    void ProcessMouse(const SurfaceClickArgs& args, void (FlatContainer::*surfaceAction)(Model::Vector2, Container&));
    void Deposit(Model::SurfacePoint& point, double share, Collections::ContentCollection& contents);
    void FocusOnlyWithContainerInHand();

    Helpers::Random _randomizer;
    std::optional<Model::Vector2> _lastRelativePosition;
    Interfaces::IPlayHistoryRecorder::StreakSink _recordStreakingCallback;
    float _surfaceRadius = 0;
};

} // namespace Zemra::Zarar::ViewModels
