#pragma once

#include "model/scene/SurfacePoint.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/scene/containers/ContentArithmetic.h"

namespace Zemra::Zarar::Model {
class ContentsModel;
class SurfacePointsModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {
class FlatContainer;
class SurfaceContent;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::Collections {

class SurfaceContentCollection;

/// The dots of a flat container: their layout, the hit test, and what each of them holds. Positions are
/// relative to the disc, whose centre is (0, 0) and whose radius is 1.
class SurfacePointCollection : public Base {
    OBJECT(SurfacePointCollection, Base)

public:
    using SurfacePoint = Model::SurfacePoint;

    /// A denser surface is laid out one ring for each fixed step.
    static constexpr int DensityAsyncThreshold = 1000;

    static const Property<Ref<ObservableCollection<Model::SurfacePoint>>> PointsProperty;
    static const Property<Ref<SurfaceContentCollection>> SurfaceContentsProperty;
    static const Property<std::vector<std::string>> CurrentContentTypesProperty;

    /// Each new point starts with the full amount of each of `contents`.
    void Init(Model::SurfacePointsModel& model, Model::ContentsModel& contents, FlatContainer& parent);

    Ptr<ObservableCollection<Model::SurfacePoint>> GetPoints() const { return Get(PointsProperty); }
    Ptr<SurfaceContentCollection> GetSurfaceContents() const { return Get(SurfaceContentsProperty); }
    std::vector<std::string> GetCurrentContentTypes() const { return Get(CurrentContentTypesProperty); }
    void SetCurrentContentTypes(const std::vector<std::string>& value) { Set(CurrentContentTypesProperty, value); }

    const std::vector<Ref<SurfacePoint>>& GetList() const { return _surfacePoints; }
    void Add(SurfacePoint& point);
    void Remove(SurfacePoint& point);
    void CreateNewSurfacePoint(Model::Vector2 position);
    /// Those that a tool touches at `relativePosition`, or on its way there. Its radius is in scene units.
    std::vector<Ptr<SurfacePoint>> GetCollidedPoints(Model::Vector2 startPosition, Model::Vector2 relativePosition,
                                                     float holdingRadius) const;

    double TotalContentAmount() const;
    /// The contents that hold the point, with their amounts there.
    std::vector<ContentArithmetic::Portion> GetPortions(const SurfacePoint& point) const;
    double GetContentsAmount(const SurfacePoint& point) const;
    double GetContentAmount(const SurfacePoint& point, std::string_view contentTypeId) const;
    std::vector<Ptr<ContentType>> GetContentTypes(const SurfacePoint& point) const;
    std::vector<std::pair<double, Model::Color>> GetContentAmountColorPairs(const SurfacePoint& point) const;
    bool IsOverrideContentColorExists(const SurfacePoint& point) const;
    Model::Color GetOverrideContentColor(const SurfacePoint& point) const;

    /// What exceeds the point's capacity is lost.
    void AddContent(SurfacePoint& point, const std::string& contentTypeId, double addAmount);
    void RemoveContent(SurfacePoint& point, const std::string& contentTypeId, double amount);
    /// Gives what it took.
    Ref<Model::ContentsModel> RemoveContentEvenly(SurfacePoint& point, double removeAmount);
    void CheckAndRemoveContentIfFull(SurfacePoint& point);
    void RecalculateColor(SurfacePoint& point) const;
    void OnSurfaceContentsChanged() { SurfaceContentsChanged(*this); }

    void Activate() override;
    /// Ends a layout that is under way; the points made so far stay.
    void Deactivate() override;
    void Destroy() override;

    /// The view redraws on it.
    Event<SurfacePointCollection&> SurfaceContentsChanged;
    Event<> OnDestroyed;

protected:
    void OnLoad() override;

private:
    Routine GenerateSurfacePoints(float radius, int density);
    void CreateRing(int ring, int pointCount, float spacing);
    void BeginGeneration();
    void EndGeneration();
    void LoadSavedPoints();
    Ptr<Content> FindOverridingContent(const SurfacePoint& point) const;
    void MirrorContentTypes();

    std::vector<Ref<SurfacePoint>> _surfacePoints;
    Ref<Model::ContentsModel> _contents;
    Weak<FlatContainer> _parent;
    Routine _generation;
    /// Each has a batch open while the layout is being made.
    std::vector<Ref<SurfaceContent>> _generatingContents;
    bool _initializeAsynchronously = false;
};

} // namespace Zemra::Zarar::ViewModels::Collections
