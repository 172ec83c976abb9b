#include "viewmodels/scene/surfaces/SurfaceContent.h"

#include "model/scene/FlatContainerModels.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/scene/containers/ContentArithmetic.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"

#include <list>

namespace Zemra::Zarar::ViewModels {

using Model::SurfacePoint;

// Replacing the whole map recomputes the total, while edits inside the map have to ask for it
// themselves.
const Property<Ref<Model::PointAmountMap>> SurfaceContent::PointAmountsProperty{
    {.Flags = Flag::Internal | Flag::WriteProtected, .Changed = &SurfaceContent::UpdateTotalAmountAndModel}};

void SurfaceContent::Describe(TypeBuilder<SurfaceContent>& type) {
    type.Property("PointAmounts", PointAmountsProperty)
        .Member("SurfaceContents", &SurfaceContent::GetSurfaceContents)
        .Member("IsUpdating", &SurfaceContent::IsUpdating);
}

void SurfaceContent::Init(Model::SurfaceContentModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

Ptr<Collections::SurfaceContentCollection> SurfaceContent::GetSurfaceContents() const {
    return Cast<Collections::SurfaceContentCollection>(GetParent());
}

void SurfaceContent::OnLoad() {
    Super::OnLoad();
    const auto contents = Make<Model::ContentsModel>();
    contents->List->Add(ContentArithmetic::MakeModel(GetType(), 0));
    _simulationContentCollection = Make<Collections::ContentCollection>(*contents, GetParentElement());
    _simulatedContent = _simulationContentCollection->GetItem(0);
}

void SurfaceContent::Destroy() {
    if (!IsActive() && _simulationContentCollection) {
        // The field is emptied before the collection is destroyed, so code that runs during its
        // destruction no longer finds it here.
        std::exchange(_simulationContentCollection, nullptr)->Destroy();
        _simulatedContent = nullptr;
    }
    Super::Destroy();
}

double SurfaceContent::GetPointAmount(const SurfacePoint& point) const {
    const std::optional<double> amount = GetPointAmounts()->Find(point);
    if (!amount) {
        throw KeyNotFoundException("The given key was not present in the dictionary.");
    }
    return *amount;
}

void SurfaceContent::SetPointAmount(SurfacePoint& point, double amount) {
    GetPointAmounts()->Set(point, amount);
    UpdateTotalUnlessBatched();
}

// A point that is not in the map yet counts as 0 and is added.
void SurfaceContent::AddPointAmount(SurfacePoint& point, double amount) {
    SetPointAmount(point, GetPointAmounts()->Find(point).value_or(0) + amount);
}

void SurfaceContent::RemovePointAmount(SurfacePoint& point, double amount) {
    // Without this check AddPointAmount would create the missing point with a negative amount,
    // such as -5 when 5 is removed.
    if (!ContainsPoint(point)) {
        throw ElementException(
            GetModel(),
            "Couldn't subtract amount in Coordinate ({0}, {1}), because it's not exist in SurfaceContent {2}",
            point.Coordinate.X, point.Coordinate.Y, GetTypeId());
    }
    AddPointAmount(point, -amount);
}

// Returns what is left at the point, not what was taken: taking 4 from 10 returns 6.
double SurfaceContent::TakePointAmount(SurfacePoint& point, double amount) {
    RemovePointAmount(point, amount);
    return GetPointAmount(point);
}

// Drops the entry itself, whereas RemovePointAmount keeps the point even at an amount of 0.
void SurfaceContent::RemovePoint(const SurfacePoint& point) {
    if (!GetPointAmounts()->Remove(point)) {
        throw ElementException(GetModel(),
                               "Couldn't remove Coordinate ({0}, {1}), because it's not exist in SurfaceContent {2}",
                               point.Coordinate.X, point.Coordinate.Y, GetTypeId());
    }
    UpdateTotalUnlessBatched();
}

// Swaps the saved copies of points used as keys for the surface's own points of equal coordinates,
// so that lookups by those points succeed. The amounts stay as they are, so the total needs no
// update.
void SurfaceContent::JoinSavedAmounts(const std::vector<Ref<SurfacePoint>>& points) {
    Model::PointAmountMap& amounts = *GetPointAmounts();
    const std::vector<Ptr<SurfacePoint>> keys = amounts.GetKeys();
    // Both were usually saved in the same order, so that each search ends at the front.
    std::list<Ptr<SurfacePoint>> unjoined(keys.begin(), keys.end());
    for (const Ref<SurfacePoint>& point : points) {
        if (amounts.Contains(*point)) {
            continue;
        }
        const auto key = std::ranges::find_if(
            unjoined, [&](Ptr<SurfacePoint> copy) { return copy->Coordinate == point->Coordinate; });
        if (key != unjoined.end()) {
            amounts.ReplaceKey(**key, *point);
            // A copy is joined to one point at most, and each removal shortens the later searches.
            unjoined.erase(key);
        }
    }
}

// Updates can nest: when two are open, the first end leaves the counter at 1 and the total is
// computed at the second.
void SurfaceContent::EndUpdate() {
    --_updateLoopsRunning;
    UpdateTotalUnlessBatched();
}

void SurfaceContent::UpdateTotalUnlessBatched() {
    if (!IsUpdating()) {
        UpdateTotalAmountAndModel();
    }
}

void SurfaceContent::UpdateTotalAmountAndModel() {
    double total = 0;
    for (const Model::PointAmountMap::Entry& entry : *GetPointAmounts()) {
        total += entry.Amount;
    }
    SetAmount(total);
}

void SurfaceContent::AmountChangedHandler() {
    GetSurfaceContents()->OnContentChanged(*this);
}

void SurfaceContent::Simulation_IterationTriggered() {
    Simulators::Simulation& simulation = FindSimulationOfType();
    const Ptr<Collections::SurfaceContentCollection> surfaceContents = GetSurfaceContents();
    bool hasRun = false;
    // Walks a copy of the keys, because storing results and scripts can change the map meanwhile.
    for (const Ptr<SurfacePoint> point : GetPointAmounts()->GetKeys()) {
        // A script may stop it at any point, also that of an earlier content in this iteration; the dots done by
        // then still count in the totals.
        if (!IsSimulationRunning()) {
            break;
        }
        // The operator does not short-circuit, so later points are still simulated after one has
        // run.
        hasRun |= SimulatePoint(simulation, *point);
    }
    // An iteration can change the other contents at a point too, so all the totals are refreshed,
    // not just this one.
    for (const Ptr<SurfaceContent> content : surfaceContents->ToVector()) {
        content->UpdateTotalAmountAndModel();
    }
    // Reported once for the whole pass, however many points have run.
    if (hasRun) {
        OnSimulationIteration();
    }
}

bool SurfaceContent::SimulatePoint(Simulators::Simulation& simulation, SurfacePoint& point) {
    // Destroy can clear both fields while the iteration runs, so the clean-up works on these local
    // copies.
    const Ptr<Collections::ContentCollection> standIn = _simulationContentCollection;
    const Ptr<Content> own = _simulatedContent;
    FillStandIn(point);
    const std::vector<Ptr<Content>> contents = standIn->ToVector();
    const auto closeStandIn = [&] {
        standIn->Deactivate();
        if (!IsDestroyed() && !standIn->Contains(own)) {
            standIn->Insert(0, own);
        }
    };

    standIn->ActivateWithoutSimulations();
    own->SetSimulation(simulation);
    bool hasRun = false;
    try {
        hasRun = simulation.RunIteration(*own);
        // When nothing ran, or this content was destroyed on the way, the maps keep their old
        // amounts.
        if (hasRun && !IsDestroyed()) {
            StoreStandIn(contents, point);
        }
    } catch (...) {
        closeStandIn();
        throw;
    }
    closeStandIn();
    return hasRun;
}

void SurfaceContent::FillStandIn(const SurfacePoint& point) {
    for (const Ptr<Content> content : *_simulationContentCollection) {
        content->SetAmount(0);
    }
    for (const Ptr<SurfaceContent> spread : *GetSurfaceContents()) {
        // A content without an entry at this point takes part with 0.
        const double amount = spread->GetPointAmounts()->Find(point).value_or(0);
        if (const Ptr<Content> content = _simulationContentCollection->GetContent(*spread->GetActualType())) {
            content->SetAmount(amount);
        } else {
            _simulationContentCollection->AddContent(*spread->GetActualType(), amount);
        }
    }
}

/// `contents` are those that the stand-in began with: one that the iteration used up has left it since.
void SurfaceContent::StoreStandIn(const std::vector<Ptr<Content>>& contents, SurfacePoint& point) {
    const auto store = [&](const Content& content, double amount) {
        if (const Ptr<SurfaceContent> spread = GetSurfaceContents()->GetContent(*content.GetActualType())) {
            // Written straight to the map, so the total is stale until
            // Simulation_IterationTriggered recomputes it.
            spread->GetPointAmounts()->Set(point, amount);
        }
    };
    for (const Ptr<Content> content : contents) {
        store(*content, 0);
    }
    for (const Ptr<Content> content : *_simulationContentCollection) {
        store(*content, content->GetAmount());
    }
}

} // namespace Zemra::Zarar::ViewModels
