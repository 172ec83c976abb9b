#pragma once

#include "model/scene/SurfacePoint.h"
#include "viewmodels/scene/containers/Content.h"

namespace Zemra::Zarar::Model {
class SurfaceContentModel;
}

namespace Zemra::Zarar::ViewModels {

namespace Collections {
class SurfaceContentCollection;
}

/// One content type spread over the points of a flat container; its `Amount` is the sum over them.
/// Its simulation runs for each point as if that were a container of its own.
class SurfaceContent : public Content {
    OBJECT(SurfaceContent, Content)

public:
    /// The model's own map, so that every change in it is saved.
    static const Property<Ref<Model::PointAmountMap>> PointAmountsProperty;

    void Init(Model::SurfaceContentModel& model, Ptr<IViewModel> parent);

    Ptr<Model::PointAmountMap> GetPointAmounts() const { return Get(PointAmountsProperty); }
    Ptr<Collections::SurfaceContentCollection> GetSurfaceContents() const;

    bool ContainsPoint(const Model::SurfacePoint& point) const { return GetPointAmounts()->Contains(point); }
    void SetPointAmount(Model::SurfacePoint& point, double amount);
    void AddPointAmount(Model::SurfacePoint& point, double amount);
    /// These fail for a point that it does not hold.
    double GetPointAmount(const Model::SurfacePoint& point) const;
    void RemovePointAmount(Model::SurfacePoint& point, double amount);
    /// Gives what is left at the point.
    double TakePointAmount(Model::SurfacePoint& point, double amount);
    void RemovePoint(const Model::SurfacePoint& point);
    /// Amounts that were read from a document are keyed by copies of the points; this gives them to the real ones.
    void JoinSavedAmounts(const std::vector<Ref<Model::SurfacePoint>>& points);

    /// The total is summed only when the last batch closes.
    void BeginUpdate() { ++_updateLoopsRunning; }
    void EndUpdate();
    bool IsUpdating() const { return _updateLoopsRunning > 0; }
    void UpdateTotalAmountAndModel();

    void Destroy() override;

protected:
    void OnLoad() override;
    void AmountChangedHandler() override;
    void Simulation_IterationTriggered() override;

private:
    void UpdateTotalUnlessBatched();
    bool SimulatePoint(Simulators::Simulation& simulation, Model::SurfacePoint& point);
    void FillStandIn(const Model::SurfacePoint& point);
    void StoreStandIn(const std::vector<Ptr<Content>>& contents, Model::SurfacePoint& point);

    /// Stands in for one point at a time while the simulation runs.
    Ref<Collections::ContentCollection> _simulationContentCollection;
    /// The content of this type in the stand-in.
    Ref<Content> _simulatedContent;
    int _updateLoopsRunning = 0;
};

} // namespace Zemra::Zarar::ViewModels
