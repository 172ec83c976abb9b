/*
 * Lays out the dots of a disc, finds those that a tool touches and changes what each dot holds.
 * The dots themselves carry only place and colour; amounts live in the surface contents, one map
 * for each type, and GetPortions gathers them back for a dot. On load the dots are either
 * generated ring by ring or taken from the model. AddContent is the path for later changes: it
 * alters the amount, mixes the colour anew and trims what exceeds the capacity. Layout runs inside
 * batches that must be closed however it ends.
 */
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"

#include "foundation/random/RandomFactory.h"
#include "model/scene/FlatContainerModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"

#include <cmath>
#include <numbers>

namespace Zemra::Zarar::ViewModels::Collections {

using ContentArithmetic::Portion;

namespace {

constexpr int PointsInFirstRing = 6;

/// The centre counts as a ring.
int CountRings(int density) {
    std::int64_t outermost = density < 1 ? 0 : 1;
    while (3 * outermost * (outermost + 1) < density) {
        ++outermost;
    }
    return static_cast<int>(outermost) + 1;
}

} // namespace

const Property<Ref<ObservableCollection<Model::SurfacePoint>>> SurfacePointCollection::PointsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<SurfaceContentCollection>> SurfacePointCollection::SurfaceContentsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::vector<std::string>> SurfacePointCollection::CurrentContentTypesProperty{
    {.Flags = Flag::NonPersistent}};

void SurfacePointCollection::Describe(TypeBuilder<SurfacePointCollection>& type) {
    type.Property("Points", PointsProperty)
        .Property("SurfaceContents", SurfaceContentsProperty)
        .Property("CurrentContentTypes", CurrentContentTypesProperty);
}

// Contents named by the initial amounts must exist before any dot is made, since
// CreateNewSurfacePoint skips a type that it does not find. The check before AddNew keeps one
// content for each type, even if the model already has it.
void SurfacePointCollection::Init(Model::SurfacePointsModel& model, Model::ContentsModel& contents,
                                  FlatContainer& parent) {
    Super::Init(model, parent);
    _contents = contents;
    _parent = parent;
    _initializeAsynchronously = parent.GetDensity() > DensityAsyncThreshold;
    SetCurrentContentTypes({});
    Set(SurfaceContentsProperty, Make<SurfaceContentCollection>(*model.SurfaceContents, parent));
    SynchronizeWithModel(PointsProperty, false);
    for (const Ptr<Model::ContentModel> content : *contents.List) {
        if (const std::string typeId = content->Type.value_or(""); !GetSurfaceContents()->GetContent(typeId)) {
            GetSurfaceContents()->AddNew(typeId);
        }
    }
}

// Handlers are attached before the contents are activated, so that changes made by the activation
// are heard. The direct call to MirrorContentTypes covers the case where the list was already
// right and nothing was announced.
void SurfacePointCollection::Activate() {
    SurfaceContentCollection& contents = *GetSurfaceContents();
    contents.Changed += {this, &SurfacePointCollection::OnSurfaceContentsChanged};
    contents.AddHandler(SurfaceContentCollection::CurrentContentTypesProperty,
                        {this, &SurfacePointCollection::MirrorContentTypes});
    contents.Activate();
    MirrorContentTypes();
    Super::Activate();
}

void SurfacePointCollection::Deactivate() {
    SurfaceContentCollection& contents = *GetSurfaceContents();
    contents.Deactivate();
    contents.Changed -= {this, &SurfacePointCollection::OnSurfaceContentsChanged};
    contents.RemoveHandler(SurfaceContentCollection::CurrentContentTypesProperty,
                           {this, &SurfacePointCollection::MirrorContentTypes});
    // Ended here, not a step later, so that a container activated again at once finds its surface inactive.
    if (!_generation.IsFinished()) {
        // A routine stopped between two rings does not reach its own EndGeneration, which would
        // leave the batches open and the points' event paused.
        _generation.Stop();
        EndGeneration();
    }
    Super::Deactivate();
}

void SurfacePointCollection::Destroy() {
    if (IsDestroyed()) {
        return;
    }
    // This parts the points from the model first, which keeps its own.
    Super::Destroy();
    GetPoints()->Clear();
    GetSurfaceContents()->Destroy();
    _surfacePoints = {};
    OnDestroyed();
}

void SurfacePointCollection::MirrorContentTypes() {
    if (const auto ids = GetSurfaceContents()->GetCurrentContentTypes(); ids != GetCurrentContentTypes()) {
        SetCurrentContentTypes(ids);
    }
}

void SurfacePointCollection::OnLoad() {
    Super::OnLoad();
    // Saved dots keep their places and draw no random numbers; the density counts only when there
    // are none.
    if (GetPoints()->IsEmpty()) {
        _generation = GenerateSurfacePoints(1, _parent->GetDensity());
        GetEngineRoot()->StartCoroutine(_generation);
    } else {
        LoadSavedPoints();
    }
}

// The order matters: amounts must be keyed by the real points before totals are summed, and
// colours are mixed from those same amounts. The loop runs over a copy of the list, because a
// content that proves empty leaves the collection.
void SurfacePointCollection::LoadSavedPoints() {
    _surfacePoints.assign(GetPoints()->begin(), GetPoints()->end());
    for (const Ptr<SurfaceContent> content : GetSurfaceContents()->ToVector()) {
        content->JoinSavedAmounts(_surfacePoints);
        content->UpdateTotalAmountAndModel();
    }
    for (const Ref<SurfacePoint>& point : _surfacePoints) {
        RecalculateColor(*point);
    }
}

Routine SurfacePointCollection::GenerateSurfacePoints(float radius, int density) {
    const int ringCount = CountRings(density);
    // The centre takes one share of the radius, so the outermost ring lies one spacing inside the
    // rim. A density of 100 gives 7 rings, a spacing of 1/7 and an outermost ring at 6/7.
    const float spacing = radius / static_cast<float>(ringCount);
    BeginGeneration();
    try {
        CreateNewSurfacePoint(Model::Vector2::Zero());
        int remaining = density - 1;
        for (int ring = 1; ring < ringCount; ++ring) {
            // The last ring takes what is left: with a density of 10 the centre has 1 dot, the
            // first ring 6 and the second 3 of its 12 places.
            const int pointCount = std::min(PointsInFirstRing * ring, remaining);
            CreateRing(ring, pointCount, spacing);
            remaining -= pointCount;
            if (_initializeAsynchronously) {
                co_yield NextFrame;
            }
        }
    } catch (...) {
        EndGeneration();
        throw;
    }
    EndGeneration();
}

/// Recorded histories depend on the order of the draws, and on where precision is lost.
void SurfacePointCollection::CreateRing(int ring, int pointCount, float spacing) {
    Helpers::Random& random = Helpers::RandomFactory::GetRandomizer();
    // For draws between 0 and 1 the shift is at most a third of the spacing on each axis, which is
    // less than the gap to the rim.
    const auto jitter = [&] { return spacing * static_cast<float>(random.NextDouble() - 0.5) / 1.5f; };
    const float ringRadius = spacing * static_cast<float>(ring);
    for (int position = 0; position < pointCount; ++position) {
        // Divided by the places of a full ring, not by pointCount, so a partly filled ring covers
        // an arc: 3 dots in the second ring stand at 0, 30 and 60 degrees.
        const double angle = position * 2 * std::numbers::pi / (PointsInFirstRing * ring);
        // Two statements, so that the draw for x comes before the one for y.
        const float x = ringRadius * static_cast<float>(std::sin(angle)) + jitter();
        const float y = ringRadius * static_cast<float>(std::cos(angle)) + jitter();
        CreateNewSurfacePoint({x, y});
    }
}

// Without the batches each new dot would have every content sum its total again. The contents are
// remembered so that EndGeneration closes exactly the batches opened here, whatever has joined or
// left the collection since.
void SurfacePointCollection::BeginGeneration() {
    for (const Ptr<SurfaceContent> content : *GetSurfaceContents()) {
        content->BeginUpdate();
        _generatingContents.emplace_back(content);
    }
    GetPoints()->PauseChangedEvent();
}

void SurfacePointCollection::EndGeneration() {
    GetPoints()->ResumeChangedEvent();
    // The member is emptied before the first batch closes, so whatever that sets off finds no
    // batch listed as open.
    for (const Ref<SurfaceContent>& content : std::exchange(_generatingContents, {})) {
        content->EndUpdate();
    }
}

// Every dot gets the whole initial amount, not a share of it: an amount of 2 over 100 dots makes a
// total of 200.
void SurfacePointCollection::CreateNewSurfacePoint(Model::Vector2 position) {
    const auto point = Make<SurfacePoint>(position);
    Add(*point);
    // Matched by type, not by place: authored surface contents come first and would shift the places.
    for (const Ptr<Model::ContentModel> initial : *_contents->List) {
        if (const Ptr<SurfaceContent> content = GetSurfaceContents()->GetContent(initial->Type.value_or(""))) {
            content->SetPointAmount(*point, initial->Amount);
        }
    }
    RecalculateColor(*point);
}

// The plain list serves the loops here and the observable one serves listeners and the model, so
// both must change together, as they do in Remove.
void SurfacePointCollection::Add(SurfacePoint& point) {
    _surfacePoints.emplace_back(point);
    GetPoints()->Add(point);
}

void SurfacePointCollection::Remove(SurfacePoint& point) {
    std::erase(_surfacePoints, Ref<SurfacePoint>(point));
    GetPoints()->Remove(point);
}

std::vector<Ptr<Model::SurfacePoint>> SurfacePointCollection::GetCollidedPoints(Model::Vector2 startPosition,
                                                                                Model::Vector2 relativePosition,
                                                                                float holdingRadius) const {
    // The tool's radius is brought to the disc's scale: 0.5 on a surface of radius 2 becomes 0.25.
    // Both positions must be on that scale already.
    const float radius = holdingRadius / _parent->GetSurfaceRadius();
    const double maxAmount = _parent->GetMaxAmount();
    std::vector<Ptr<SurfacePoint>> hits;
    for (const Ref<SurfacePoint>& point : _surfacePoints) {
        const auto fill = static_cast<float>(GetContentsAmount(*point) / maxAmount);
        // The area of a dot, not its radius, follows the amount: a quarter of the amount gives
        // half the radius.
        const float dotRadius = 0.5f * std::sqrt(fill) * FlatContainer::DotSizeMultiplier;
        // At the end position the dot's own size counts too. Along the way only its centre is
        // measured against the tool's radius, which catches dots that a fast move would jump over.
        if (point->Coordinate.IsWithinCircle(relativePosition, radius, dotRadius) ||
            point->Coordinate.DistanceToSegment(startPosition, relativePosition) < radius) {
            hits.emplace_back(point);
        }
    }
    return hits;
}

// Adds up the contents' stored totals, which lag behind while a batch is open, as during the
// layout.
double SurfacePointCollection::TotalContentAmount() const {
    double total = 0;
    for (const Ptr<SurfaceContent> content : *GetSurfaceContents()) {
        total += content->GetAmount();
    }
    return total;
}

// An entry with an amount of zero still yields a portion. Portions follow the order of the
// collection, which FindOverridingContent relies on to pick one.
std::vector<Portion> SurfacePointCollection::GetPortions(const SurfacePoint& point) const {
    std::vector<Portion> portions;
    for (const Ptr<SurfaceContent> content : *GetSurfaceContents()) {
        if (const std::optional<double> amount = content->GetPointAmounts()->Find(point)) {
            portions.push_back({content, *amount});
        }
    }
    return portions;
}

double SurfacePointCollection::GetContentsAmount(const SurfacePoint& point) const {
    return ContentArithmetic::Sum(GetPortions(point));
}

// Gives 0 for a type that is absent or does not hold the point, where
// SurfaceContent::GetPointAmount fails.
double SurfacePointCollection::GetContentAmount(const SurfacePoint& point, std::string_view contentTypeId) const {
    const Ptr<SurfaceContent> content = GetSurfaceContents()->GetContent(contentTypeId);
    return content ? content->GetPointAmounts()->Find(point).value_or(0) : 0;
}

std::vector<Ptr<ContentType>> SurfacePointCollection::GetContentTypes(const SurfacePoint& point) const {
    std::vector<Ptr<ContentType>> types;
    for (const Portion& portion : GetPortions(point)) {
        types.push_back(portion.Content->GetActualType());
    }
    return types;
}

std::vector<std::pair<double, Model::Color>> SurfacePointCollection::GetContentAmountColorPairs(
    const SurfacePoint& point) const {
    std::vector<std::pair<double, Model::Color>> pairs;
    for (const Portion& portion : GetPortions(point)) {
        pairs.emplace_back(portion.Amount, portion.Content->GetColor());
    }
    return pairs;
}

// The first overriding content in the collection's order wins, whatever its amount.
Ptr<Content> SurfacePointCollection::FindOverridingContent(const SurfacePoint& point) const {
    for (const Portion& portion : GetPortions(point)) {
        if (portion.Content->GetActualType()->GetOverrideContentColor()) {
            return portion.Content;
        }
    }
    return nullptr;
}

bool SurfacePointCollection::IsOverrideContentColorExists(const SurfacePoint& point) const {
    return static_cast<bool>(FindOverridingContent(point));
}

// White also stands for no override, so callers that must tell the two apart ask
// IsOverrideContentColorExists.
Model::Color SurfacePointCollection::GetOverrideContentColor(const SurfacePoint& point) const {
    const Ptr<Content> content = FindOverridingContent(point);
    return content ? content->GetColor() : Model::Color::White();
}

void SurfacePointCollection::AddContent(SurfacePoint& point, const std::string& contentTypeId, double addAmount) {
    const Ptr<SurfaceContent> present = GetSurfaceContents()->GetContent(contentTypeId);
    SurfaceContent& content = present ? *present : GetSurfaceContents()->AddNew(contentTypeId);
    content.AddPointAmount(point, addAmount);
    RecalculateColor(point);
    // Removal comes through here with a negative amount. Checking only after an addition ends the
    // circle from the capacity check through RemoveContentEvenly back to this method.
    if (addAmount > 0) {
        CheckAndRemoveContentIfFull(point);
    }
}

void SurfacePointCollection::RemoveContent(SurfacePoint& point, const std::string& contentTypeId, double amount) {
    AddContent(point, contentTypeId, -amount);
}

Ref<Model::ContentsModel> SurfacePointCollection::RemoveContentEvenly(SurfacePoint& point, double removeAmount) {
    const auto removed = Make<Model::ContentsModel>();
    ContentArithmetic::RunInBatch(*GetSurfaceContents(), [&] {
        // The shares are worked out before the first removal, so a content that empties and leaves
        // the collection does not alter those of the others.
        for (const auto& [content, share] : ContentArithmetic::ShareOut(GetPortions(point), removeAmount)) {
            // A share too small to matter is still taken from the point but not reported.
            if (share > ContentArithmetic::Epsilon) {
                removed->List->Add(ContentArithmetic::MakeModel(content->GetTypeId(), share));
            }
            RemoveContent(point, content->GetTypeId(), share);
        }
    });
    return removed;
}

// The excess is taken from all that the point holds, not just from what came last: a total of 8 at
// a capacity of 5 loses 3 across its contents.
void SurfacePointCollection::CheckAndRemoveContentIfFull(SurfacePoint& point) {
    const double total = GetContentsAmount(point);
    const double capacity = _parent->GetMaxAmountPerDot();
    // Rounding can put a total above a capacity that it does not exceed, and a negative removal would add.
    if (ContentArithmetic::RoundForCapacity(total) > capacity && total > capacity) {
        RemoveContentEvenly(point, total - capacity);
    }
}

void SurfacePointCollection::RecalculateColor(SurfacePoint& point) const {
    const std::vector<Portion> portions = GetPortions(point);
    // With nothing at the point there is no weight to mix colours by, so it turns white.
    if (ContentArithmetic::Sum(portions) <= 0) {
        point.Color = Model::Color::White();
        return;
    }
    const ContentArithmetic::MixedColor mixed = ContentArithmetic::MixColors(portions);
    point.Color = mixed.Color;
    point.HasNonTransparentContent = mixed.HasNonTransparentContent;
}

} // namespace Zemra::Zarar::ViewModels::Collections
