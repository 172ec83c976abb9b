/*
 * Turns hand events on a round surface into transfers of content between the held container and
 * the dots of the surface. A press or hover passes through ProcessMouse, which ends a stroke on
 * release, keeps the play record and scales the position to the unit disc before it calls
 * OnMousePress or OnMouseHover. A press only takes content; a hover takes from the dots along its
 * path and then puts content back on the same dots. The last position links one move to the next,
 * and the recording callback lives from the first event of a stroke to its release. The surface of
 * dots is activated after the element and deactivated before it.
 */
#include "viewmodels/scene/surfaces/FlatContainer.h"

#include "engine/IEngine.h"
#include "foundation/random/RandomExtensions.h"
#include "foundation/random/RandomFactory.h"
#include "kit/text/Number.h"
#include "model/scene/FlatContainerModels.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"

namespace Zemra::Zarar::ViewModels {

using ContentArithmetic::RunInBatch;
using Model::SurfacePoint;

namespace {

/// Only the tip of a tool touches the surface.
float GetTipRadius(const Container& tool) {
    // The factor applies to the normalized radius, so a tool of 0.1 touches the dots within 0.03.
    return tool.GetSurfaceRadiusNormalized() * 0.3f;
}

} // namespace

// Not saved as a property, since Init builds the collection from the model's points and contents.
const Property<Ref<Collections::SurfacePointCollection>> FlatContainer::SurfacePointsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<Content>>> FlatContainer::ContentsProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<float> FlatContainer::RadiusProperty;
const Property<int> FlatContainer::DensityProperty{{.Default = 100, .Flags = Flag::EditorChangeable}};
// With the default density of 100 this gives each dot at most 200000 / 100 = 2000.
const Property<double> FlatContainer::MaxAmountProperty{{.Default = 200000, .Flags = Flag::EditorChangeable}};
const Property<int> FlatContainer::ResolutionProperty{{.Default = 128, .Flags = Flag::EditorChangeable}};
const Property<Model::Color> FlatContainer::BackgroundColorProperty{{.Default = Model::Color::Clear()}};
const Property<Model::Color> FlatContainer::StreakingColorProperty{{.Default = Model::Color::Clear()}};

void FlatContainer::Describe(TypeBuilder<FlatContainer>& type) {
    type.Property("SurfacePoints", SurfacePointsProperty)
        .Property("Contents", ContentsProperty)
        .Property("Radius", RadiusProperty)
        .Property("Density", DensityProperty)
        .Property("MaxAmount", MaxAmountProperty)
        .Property("Resolution", ResolutionProperty)
        .Property("BackgroundColor", BackgroundColorProperty)
        .Property("StreakingColor", StreakingColorProperty)
        .Member("SurfaceRadius", &FlatContainer::GetSurfaceRadius, &FlatContainer::SetSurfaceRadius)
        .Member("DotSizeMultiplier", [](FlatContainer&) { return DotSizeMultiplier; })
        .Member("MaxAmountPerDot", &FlatContainer::GetMaxAmountPerDot)
        .Member("MaxContentPointAmount", &FlatContainer::GetMaxContentPointAmount)
        .Member("TotalContentAmount", &FlatContainer::GetTotalContentAmount)
        .Method("OnGameObjectPress", &FlatContainer::OnGameObjectPress)
        .Method("OnGameObjectHover", &FlatContainer::OnGameObjectHover);
}

// The working radius is copied from the model here and can later be changed through SurfaceRadius
// without touching the Radius property.
void FlatContainer::Init(Model::FlatContainerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _surfaceRadius = model.Radius;
    _randomizer = Helpers::RandomFactory::MakeQuintorRandom("FlatContainer");
    // The amount per dot is a division by the density, so a zero or negative one is refused before
    // the dots are made.
    if (model.Density < 1) {
        throw ElementException(this, "Density cannot be less than 1 for FlatContainer: {0}", GetId());
    }
    const auto makeSurface = [&](const Value&) {
        return Make<Collections::SurfacePointCollection>(*model.SurfacePoints, *model.Contents, *this);
    };
    AddSynchronizers(
        {Make<Synchronizer>(*this, SurfacePointsProperty)->SetInitialValueGetter(makeSurface).Nullable().Initialize()});
}

double FlatContainer::GetTotalContentAmount() const {
    return GetSurfacePoints() ? GetSurfacePoints()->TotalContentAmount() : 0;
}

void FlatContainer::Activate() {
    // An element that still awaits its state leaves its surface inactive too.
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    // A trigger may have deactivated it meanwhile, and even activated it again.
    if (const auto surface = GetSurfacePoints(); surface && IsActive() && !surface->IsActive()) {
        surface->Activate();
    }
}

void FlatContainer::Deactivate() {
    // The reverse of the order in Activate: the dots stop while their element is still active.
    if (const auto surface = GetSurfacePoints(); surface && surface->IsActive()) {
        surface->Deactivate();
    }
    Super::Deactivate();
}

void FlatContainer::Destroy() {
    // The surface is destroyed along with the element only when the element is already inactive.
    if (const auto surface = GetSurfacePoints(); surface && !IsActive()) {
        surface->Destroy();
    }
    Super::Destroy();
}

void FlatContainer::OnShow() {
    Super::OnShow();
    GetEngineRoot()->SubscribeToPlayerHoldingElementsOnChanged({this, &FlatContainer::FocusOnlyWithContainerInHand});
}

void FlatContainer::OnHide() {
    Super::OnHide();
    // The pair of object and method must equal the one given in OnShow, or the subscription would
    // outlive the showing.
    GetEngineRoot()->UnsubscribeFromPlayerHoldingElementsOnChanged(
        {this, &FlatContainer::FocusOnlyWithContainerInHand});
}

// One held container is enough to make the surface focusable; other held elements do not count.
void FlatContainer::FocusOnlyWithContainerInHand() {
    const auto held = GetEngineRoot()->GetPlayer()->GetHoldingElements();
    SetIsFocusable(held->AnyItem([](Ptr<Element> element) { return Is<Container>(element); }));
}

void FlatContainer::OnGameObjectPress(const SurfaceClickArgs& args) {
    if (IsInteractionAllowed()) {
        OnPress(args);
    }
}

void FlatContainer::OnGameObjectHover(const SurfaceClickArgs& args) {
    if (IsInteractionAllowed()) {
        OnHover(args);
    }
}

// The order of the checks matters: a release is handled even with an empty hand, while a press or
// a move needs a container. The given action runs only for positions within the bounds of the
// surface.
void FlatContainer::ProcessMouse(const SurfaceClickArgs& args,
                                 void (FlatContainer::*surfaceAction)(Model::Vector2, Container&)) {
    Player& player = *GetEngineRoot()->GetPlayer();
    const Ptr<Interfaces::IPlayHistoryRecorder> recorder = GetEngineRoot()->GetPlayHistoryRecorder();
    // Null both for an empty hand and for a held element that is not a container.
    const Ptr<Container> held = Cast<Container>(player.GetHoldingElement(args.Hand));
    if (!args.IsOver) {
        if (held) {
            // Clearing the callback makes the next press or move begin a new record.
            _recordStreakingCallback = nullptr;
            recorder->EndStreakingRecord(*this);
        }
        player.ReverseHand(args.Hand);
        return;
    }
    if (!held) {
        return;
    }
    // This comes before the test of the position, so a stroke that starts outside the bounds
    // already has its record.
    if (!_recordStreakingCallback) {
        _recordStreakingCallback = recorder->BeginStreakingRecord(*this, held->GetSurfaceRadiusNormalized());
    }
    // From scene units to the unit disc: with a radius of 0.05, an offset of (0.04, -0.02) becomes
    // (0.8, -0.4).
    const Model::Vector2 position = args.RelativePosition / _surfaceRadius;
    if (!position.Between({-1, -1}, {1, 1})) {
        return;
    }

    const Kelvo::Vector3 pointer = args.MouseClickPosition;
    // The recorder may return an empty callback; the stroke then goes on unrecorded, and the next
    // event asks again.
    if (_recordStreakingCallback) {
        _recordStreakingCallback(args.Frame, Model::Vector3{pointer.x, pointer.y, pointer.z}, args.RelativePosition);
    }
    player.Streaking(args.Hand, held, pointer);
    (this->*surfaceAction)(position, *held);
}

// Start and end of the path are the same here, so only the dots under the tip are hit. The stored
// position is where the following hover starts.
void FlatContainer::OnMousePress(Model::Vector2 position, Container& held) {
    _lastRelativePosition = position;
    TakeContent(GetSurfacePoints()->GetCollidedPoints(position, position, GetTipRadius(held)), held);
}

void FlatContainer::OnMouseHover(Model::Vector2 position, Container& held) {
    // Without an earlier position the path shrinks to the current point.
    const Model::Vector2 start = _lastRelativePosition.value_or(position);
    const Points points = GetSurfacePoints()->GetCollidedPoints(start, position, GetTipRadius(held));
    // Raised for moves that touch no dot as well.
    OnMouseHoverAction(start, position, GetTipRadius(held) / _surfaceRadius);
    if (!points.empty()) {
        // Taking comes first, so what the tool has just picked up is part of the mixture that
        // AddContent spreads.
        TakeContent(points, held);
        AddContent(points, position, held);
        GetSurfacePoints()->OnSurfaceContentsChanged();
    }
    // Set last, because AddContent measures the length of the move from the previous position.
    _lastRelativePosition = position;
}

void FlatContainer::TakeContent(const Points& points, Container& held) {
    Collections::SurfacePointCollection& surface = *GetSurfacePoints();
    // A dot that holds 40 gives up 10 at a pickup rate of 0.25. Both passes below use this same
    // amount.
    const auto amountToTake = [&](const SurfacePoint& point) {
        return Number::Round(surface.GetContentsAmount(point) * held.GetPickupRate());
    };
    // A refusal must come before anything has left the surface, or that would be lost.
    for (const Ptr<SurfacePoint> point : points) {
        for (const auto& [content, share] :
             ContentArithmetic::ShareOut(surface.GetPortions(*point), amountToTake(*point))) {
            // A negligible share is not checked, so a mere trace of an unacceptable content does
            // not block the stroke.
            if (share > ContentArithmetic::Epsilon) {
                held.GetContents()->CheckIsAcceptable(content->GetTypeId());
            }
        }
    }

    // Summed by type over all the dots, so that the container gets one addition for each type: 3
    // and 2 of one type arrive as 5.
    OrderedMap<std::string, double> totals;
    for (const Ptr<SurfacePoint> point : points) {
        const Ref<Model::ContentsModel> removed = surface.RemoveContentEvenly(*point, amountToTake(*point));
        for (const Ptr<Model::ContentModel> entry : *removed->List) {
            totals[*entry->Type] += entry->Amount;
        }
    }
    if (totals.IsEmpty()) {
        return;
    }
    const auto taken = Make<Model::ContentsModel>();
    for (const auto& [typeId, amount] : totals) {
        taken->List->Add(ContentArithmetic::MakeModel(typeId, amount));
    }
    TransferToContainer(held, *taken);
}

void FlatContainer::TransferToContainer(Container& container, const Model::ContentsModel& contents) {
    RunInBatch(*container.GetContents(), [&] {
        for (const Ptr<Model::ContentModel> entry : *contents.List) {
            container.GetContents()->AddContent(entry->Type.value_or(""), entry->Amount);
        }
    });
}

// The drop-off formula gives one rate for the whole move, which the weights then divide among the
// dots. Both the weights and the deposits depend on the shared randomizer, so a change in the
// number or order of draws changes the later amounts.
void FlatContainer::AddContent(const Points& points, Model::Vector2 position, Container& held) {
    const auto distance = static_cast<float>(position.DistanceTo(_lastRelativePosition.value_or(position)));
    Helpers::BindingExpression& formula = held.GetDropOffRateBindingExpression();
    // Back to scene units for the formula: a move from (0, 0) to (0.3, 0.4) is 0.5 long, which is
    // 0.05 at a radius of 0.1.
    formula.GetParameters()["Distance"] = distance * _surfaceRadius;
    const double rate = Number::ParseDouble(ToText(formula.Evaluate()));
    const std::vector<float> weights = Helpers::Extensions::RandomExtensions::GenerateGaussianDistribution(
        _randomizer, static_cast<int>(points.size()), 0, 1);

    Collections::ContentCollection& contents = *held.GetContents();
    RunInBatch(contents, [&] {
        for (std::size_t index = 0; index < points.size(); ++index) {
            // Dots whose share rounds to zero or is negative are skipped and use up no random
            // draws in Deposit.
            if (const double share = Number::Round(rate * weights[index]); share > 0) {
                Deposit(*points[index], share, contents);
            }
        }
    });
}

/// The point gets its full share even when the tool has less: recorded histories depend on the amounts.
void FlatContainer::Deposit(SurfacePoint& point, double share, Collections::ContentCollection& contents) {
    RunInBatch(*GetSurfacePoints()->GetSurfaceContents(), [&] {
        // Read once before the loop, so that the removals do not shift the fractions of the
        // contents that follow.
        const double total = contents.GetAmount();
        // Works on a copy of the list, since removing content may change the collection itself.
        for (const Ptr<Content> content : contents.ToVector()) {
            const double fraction = total > 0 ? content->GetAmount() / total : 0;
            // Each content has its own draw. With 30 and 10 in the tool, a share of 8 and draws of
            // 0.5, the dot gets 0.75 * 8 * 0.5 = 3 and 0.25 * 8 * 0.5 = 1. An empty tool gives
            // fractions of 0.
            const double amount = Number::Round(fraction * share * _randomizer.NextDouble());
            contents.RemoveContent(content->GetTypeId(), amount);
            GetSurfacePoints()->AddContent(point, content->GetTypeId(), amount);
        }
    });
}

} // namespace Zemra::Zarar::ViewModels
