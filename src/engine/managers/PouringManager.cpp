/*
 * Moves the content of one container into another, a little in each step, for as long as the mode
 * is on. Entering checks the pair, stores it, empties the record of the pour before and raises the
 * active flag, which sends the hand on its way; the arrival of the hand raises the ready flag.
 * From then on Update turns tilt, fill and elapsed time into an amount, transfers it and refreshes
 * the flags and texts. Init has to run first, because the rest relies on the engine and the
 * collection that it stores.
 */
#include "engine/managers/PouringManager.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "localization/labels/Notifications.h"
#include "model/EngineModel.h"
#include "platform/math/Mathf.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatterHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Core {
namespace {

constexpr const char* CannotEnterPouringMode = "Cannot enter pouring mode:";
// The share of the capacity that flows per unit of time at full rate when a view reports the
// spill: a capacity of 100 gives at most 40.
constexpr float SpillFlowFactor = 0.4f;
constexpr double SolidFlowFactor = 0.5;

double VolumeIn(const ViewModels::Container& container) {
    return container.GetMixtures()->GetTotalVolume();
}

// Infinite room passes the check on entering and drops out of the minimum in Update. An overfull
// container gives a negative number, which both places treat as no room.
double RoomIn(const ViewModels::Container& container) {
    return container.IsInfiniteSourceContainer() ? std::numeric_limits<double>::infinity()
                                                 : container.GetMaxAmount() - VolumeIn(container);
}

// Compared with a tolerance, since the sum of many small transfers seldom lands exactly on the
// maximum.
bool IsBrimFull(const ViewModels::Container& container) {
    return Kelvo::Mathf::Approximately(static_cast<float>(VolumeIn(container)),
                                       static_cast<float>(container.GetMaxAmount()));
}

} // namespace

// The change handler reads the stored containers, so they must be set before this turns true.
const Property<bool> PouringManager::IsPouringModeActiveProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &PouringManager::MoveHand}};
const Property<bool> PouringManager::IsReadyToPourProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// The one property here without write protection, because the tilt comes from outside. Coercion
// keeps it in the range that CalculateFlow relies on.
const Property<float> PouringManager::TiltProperty{
    {.Flags = Flag::NonPersistent, .Coerce = &PouringManager::CoerceTilt}};
const Property<bool> PouringManager::TreatAsSolidProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// Held weakly, so pouring does not keep a container alive. A reader must expect null, as Update
// does.
const Property<Weak<ViewModels::Container>> PouringManager::SourceContainerProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Weak<ViewModels::Container>> PouringManager::TargetContainerProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<ViewModels::Substances::MixtureCollection>> PouringManager::TransferredMixturesProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> PouringManager::TransferredVolumeTextProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> PouringManager::TransferredMassTextProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> PouringManager::IsSourceContainerEmptyProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> PouringManager::IsSourceContainerFullProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> PouringManager::IsTargetContainerEmptyProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> PouringManager::IsTargetContainerFullProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void PouringManager::Describe(TypeBuilder<PouringManager>& type) {
    type.Property("IsPouringModeActive", IsPouringModeActiveProperty)
        .Property("IsReadyToPour", IsReadyToPourProperty)
        .Property("Tilt", TiltProperty)
        .Property("TreatAsSolid", TreatAsSolidProperty)
        .Property("SourceContainer", SourceContainerProperty)
        .Property("TargetContainer", TargetContainerProperty)
        .Property("TransferredMixtures", TransferredMixturesProperty)
        .Property("TransferredVolumeText", TransferredVolumeTextProperty)
        .Property("TransferredMassText", TransferredMassTextProperty)
        .Property("IsSourceContainerEmpty", IsSourceContainerEmptyProperty)
        .Property("IsSourceContainerFull", IsSourceContainerFullProperty)
        .Property("IsTargetContainerEmpty", IsTargetContainerEmptyProperty)
        .Property("IsTargetContainerFull", IsTargetContainerFullProperty)
        .Method("ExitPouringMode", &PouringManager::ExitPouringMode)
        .Implements<IPouringManager>();
}

void PouringManager::Init(IEngine& engine) {
    Super::Init();
    _engine = engine;
    // Created once and reused: entering the mode empties this collection instead of replacing it.
    SetProtected(TransferredMixturesProperty, ViewModels::Substances::MixtureCollection::Create(engine));
    if (const Ptr<Model::EngineModel> model = engine.GetModel()) {
        AttachModel(*model, engine);
    }
}

void PouringManager::Destroy() {
    GetTransferredMixtures()->Destroy();
}

// There are two kinds of refusal. With errorMessage filled, EnterPouringMode throws; with it left
// empty, the learner has been given a hint or the pair is simply ignored, and entering ends
// quietly.
bool PouringManager::IsValidForPouringMode(Container& source, Container& target, std::string& errorMessage) {
    const auto hint = [this](Helpers::ContainerNotification notification, Container& at) {
        _engine->GetConversationManager()->ShowHelperMessage(Helpers::Notifications::Container::Get(notification), at);
    };
    if (&source == &target) {
        return false;
    }
    if (!source.IsPouringMode()) {
        errorMessage = Format("{0} Source Container '{1}' is not set as IsPouringMode=\"true\"", CannotEnterPouringMode,
                              source.GetId());
        return false;
    }
    if (source.GetMixtures()->IsEmpty()) {
        hint(Helpers::ContainerNotification::Empty, source);
        return false;
    }
    if (RoomIn(target) <= 0) {
        hint(Helpers::ContainerNotification::CantAddIsFull, target);
        return false;
    }
    // The prefix keeps the message from being empty even if the view gives no reason, so a refusal
    // by the view ends in an exception.
    if (std::string reason; !ValidatePouringModeFromView.AskLast(true, source, target, reason)) {
        errorMessage = Format("{0} {1}", CannotEnterPouringMode, reason);
        return false;
    }
    return true;
}

void PouringManager::EnterPouringMode(Container& source, Container& target) {
    if (std::string errorMessage; !IsValidForPouringMode(source, target, errorMessage)) {
        if (!errorMessage.empty()) {
            throw Exception("{0}", errorMessage);
        }
        return;
    }
    SetProtected(SourceContainerProperty, source);
    SetProtected(TargetContainerProperty, target);
    // The layers are copied out first, so that they can still be reached after the collection is
    // cleared. Clearing before destroying means that the collection never holds a destroyed
    // mixture.
    const auto earlierLayers = GetTransferredMixtures()->ToVector();
    GetTransferredMixtures()->Clear();
    for (const Ptr<ViewModels::Substances::Mixture> layer : earlierLayers) {
        layer->Destroy();
    }
    // Flags and texts are brought up to date before the mode turns active, so nothing left from
    // the pour before is on show when it begins.
    UpdateEmptyFullFlags();
    UpdateTransferredText();
    // Lowered before the mode turns active: raising that flag starts the hand, and a reset after
    // it could wipe out an arrival already reported.
    SetProtected(IsReadyToPourProperty, false);
    SetProtected(IsPouringModeActiveProperty, true);
}

// The containers and the transferred mixtures stay set. MoveHand still needs the source to find
// the hand, and the totals remain readable until the mode is entered again.
void PouringManager::ExitPouringMode() {
    SetProtected(IsPouringModeActiveProperty, false);
    SetProtected(IsReadyToPourProperty, false);
}

void PouringManager::MoveHand(bool isActive) {
    ViewModels::Player& player = *_engine->GetPlayer();
    if (isActive) {
        // Remembered now, because the hand can't be looked up through the source once the source
        // has left it.
        _pouringHand = player.HandHoldingElement(GetSourceContainer());
        player.PrepareToPourContent(GetSourceContainer(), GetTargetContainer(), {this, &PouringManager::ReadyToPour},
                                    nullptr);
        return;
    }
    // A source thrown away while it poured is in no hand any more.
    const Model::HandType holder = player.HandHoldingElement(GetSourceContainer());
    // The hand that holds the source now comes first, which also covers a source that has changed
    // hands; the remembered one is the fallback.
    player.ReverseHand(holder != Model::HandType::Unknown ? holder : _pouringHand);
}

void PouringManager::ReadyToPour() {
    // The learner may have left the mode while the hand was on its way.
    if (IsPouringModeActive() && GetSourceContainer()) {
        // Checked again on arrival, as the content may have changed meanwhile, and before the
        // ready flag, so that the first step flows at the right rate.
        SetProtected(TreatAsSolidProperty, CheckSolidMatter());
        SetProtected(IsReadyToPourProperty, true);
    }
}

float PouringManager::CoerceTilt(float tilt) const {
    return std::clamp(tilt, 0.0f, 1.0f);
}

void PouringManager::Update(double deltaTime) {
    if (!IsPouringModeActive()) {
        return;
    }
    const Ptr<Container> source = GetSourceContainer();
    const Ptr<Container> target = GetTargetContainer();
    // A script may destroy either container while the learner pours; there is then nothing left to pour.
    if (!source || !target || source->IsDestroyed() || target->IsDestroyed()) {
        ExitPouringMode();
        return;
    }
    // Below the dead zone nothing flows, and the flags and texts stay as they were.
    if (!IsReadyToPour() || GetTilt() < TiltDeadzone) {
        return;
    }

    const double sourceVolume = VolumeIn(*source);
    // The source keeps its minimum amount. If it already holds less, this is negative and nothing
    // is transferred.
    const double available = sourceVolume - source->GetActualMinimumAmount();
    // The smallest limit wins. A half-full source of capacity 100, fully tipped for 0.02 with
    // liquid in it, would give 2; with room for only 1.5 in the target, 1.5 moves.
    const double amount = std::min({CalculateFlow(sourceVolume, deltaTime), available, RoomIn(*target)});
    if (amount > 0) {
        source->TransferContentInPouringMode(*target, amount, GetTransferredMixtures());
        source->ForceResetTooltip();
        target->ForceResetTooltip();
    }
    // Refreshed even when nothing moved, since the content can also change by other means than
    // pouring.
    UpdateEmptyFullFlags();
    UpdateTransferredText();
}

/// The emptier the source, the further it must be tipped. One without a capacity always counts as full.
double PouringManager::CalculateFlow(double sourceVolume, double deltaTime) const {
    const Container& source = *GetSourceContainer();
    // An infinite source takes its own volume as capacity, which makes its fill 1.
    const double capacity = source.IsInfiniteSourceContainer() ? sourceVolume : source.GetMaxAmount();
    // Must come before the divisions: an empty source would give a fill of zero, or zero divided
    // by zero if it is infinite.
    if (sourceVolume <= 0) {
        return 0;
    }
    // Capped at 1, so that an overfull source can't push the starting tilt below zero.
    const auto fill = static_cast<float>(std::min(sourceVolume / capacity, 1.0));
    // An answer from a view replaces the estimate below, and the factor for solids is not applied.
    // A spill of 0.2 at tilt 0.5 and fill 0.5 gives a rate of 0.2; with capacity 100 and a step of
    // 0.02, 0.16 flows.
    if (float spill = 0; GetSpillAmount.AskLast(false, spill)) {
        const float rate = std::min(spill * GetTilt() / fill, 1.0f);
        return SpillFlowFactor * (capacity * rate) * deltaTime;
    }

    // The tilt at which the flow begins. A full source starts at 0, a half-full one at 0.75. A
    // smaller tilt is raised to this value, which makes the rate zero rather than negative.
    const double startTilt = 1 - static_cast<double>(fill) * fill;
    const double tilt = std::max<double>(GetTilt(), startTilt);
    // Stretches what is left of the range to 0 to 1: with a start of 0.75, a tilt of 0.875 gives
    // 0.5. When the fill is so tiny that its square is lost in rounding, the start is 1 and the
    // division would be by zero; the tilt is then 1 too, and so is the rate.
    const double rate = startTilt < 1 ? (tilt - startTilt) / (1 - startTilt) : tilt;
    return (GetTreatAsSolid() ? SolidFlowFactor : 1) * (capacity * rate) * deltaTime;
}

// Uses both containers without checking them, so callers make sure first that they exist.
void PouringManager::UpdateEmptyFullFlags() {
    const Container& source = *GetSourceContainer();
    const Container& target = *GetTargetContainer();
    SetProtected(IsSourceContainerEmptyProperty, VolumeIn(source) <= 0);
    SetProtected(IsSourceContainerFullProperty, IsBrimFull(source));
    SetProtected(IsTargetContainerEmptyProperty, VolumeIn(target) <= 0);
    SetProtected(IsTargetContainerFullProperty, IsBrimFull(target));
}

void PouringManager::UpdateTransferredText() {
    using ViewModels::TooltipFormatters::RegularTooltipFormatter;
    namespace Formatting = ViewModels::TooltipFormatters::TooltipFormatterHelper;
    // Renewed here in each pouring step, so the next step flows by what the source holds after
    // this transfer.
    SetProtected(TreatAsSolidProperty, CheckSolidMatter());

    int digits = RegularTooltipFormatter::DefaultSignificantDigits;
    int scientificDigits = RegularTooltipFormatter::DefaultDigitsForScientificNumberFormat;
    // The formatter only lends its digit settings. One of another type, or a setting left unset,
    // leaves the defaults in place.
    if (const auto formatter = Cast<RegularTooltipFormatter>(_engine->GetDefaultTooltipFormatter())) {
        digits = formatter->GetSignificantDigits().value_or(digits);
        scientificDigits = formatter->GetDigitsForScientificNumberFormat().value_or(scientificDigits);
    }
    const auto transferred = GetTransferredMixtures();
    const std::string mass = Formatting::FormatMassUserFriendly(transferred->GetTotalMass(), digits, scientificDigits);
    const std::string volume =
        Formatting::FormatVolumeUserFriendly(transferred->GetTotalVolume(), digits, scientificDigits);
    SetProtected(TransferredMassTextProperty, Format(TransferredTextFormat, "Transferred:", mass));
    SetProtected(TransferredVolumeTextProperty, Format(TransferredTextFormat, "Transferred:", volume));
}

// A single substance that is not solid settles the matter as false, whatever its share.
bool PouringManager::CheckSolidMatter() const {
    bool hasSubstances = false;
    for (const auto mixture : *GetSourceContainer()->GetMixtures()) {
        for (const auto substance : *mixture->GetSubstances()) {
            if (substance->GetStateOfMatter() != Model::Enums::StateOfMatter::Solid) {
                return false;
            }
            hasSubstances = true;
        }
    }
    // A source without substances tells nothing, so the last answer stands. A powder poured to the
    // last grain still counts as solid.
    return hasSubstances || GetTreatAsSolid();
}

} // namespace Zemra::Zarar::Core
