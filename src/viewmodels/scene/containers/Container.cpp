#include "viewmodels/scene/containers/Container.h"

#include "core/collections/ObservableCollection.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/DeferredCall.h"
#include "foundation/text/StringExtensions.h"
#include "kit/Guid.h"
#include "kit/text/Text.h"
#include "model/chemistry/SubstanceModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/ViewableModel.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Player.h"

#include <cmath>
#include <unordered_set>

namespace Zemra::Zarar::ViewModels {

using Collections::ContentCollection;
using Helpers::Extensions::StringExtensions::Localize;

CanTransferContentToChecker::CanTransferContentToChecker(std::string_view text) : _allowsAny(text == "{Any}") {
    if (!_allowsAny && !text.empty()) {
        _tags = std::make_unique<const std::vector<std::string>>(Text::Split(text, ';'));
    }
}

bool CanTransferContentToChecker::AllowTransferTo(const Container& container) const {
    if (_allowsAny) {
        return true;
    }
    const std::vector<std::string> tags = container.GetTags();
    return _tags && std::ranges::find_first_of(tags, *_tags) != tags.end();
}

const Property<Ref<Substances::MixtureCollection>> Container::MixturesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<int> Container::MaxContentTypeProperty{
    {.Default = std::numeric_limits<int>::max(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<double> Container::DropAmountProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Ref<Collections::ContentCollection>> Container::ContentsProperty{
    {.Flags = Flag::NonPersistentOnPurpose, .Changed = &Container::OnOwnContentsChanged}};
const Property<std::vector<std::string>> Container::ImpactsProperty;
const Property<bool> Container::AllowContentTransferProperty{{.Default = true}};
const Property<bool> Container::AllowContentPickupProperty{{.Default = true}};
const Property<std::string> Container::CanTransferContentToProperty{{.Default = "{Any}",
                                                                     .Flags = Flag::EditorChangeable | Flag::Internal,
                                                                     .Changed = &Container::RebuildTransferChecker}};
const Property<float> Container::PickupRateProperty{{.Default = 1, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> Container::DropoffRateProperty{
    {.Default = "0.1", .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> Container::ContentsTooltipProperty{{.Default = DefaultContentsTooltip,
                                                                .Flags = Flag::EditorChangeable,
                                                                .Changed = &Container::OnOwnContentsTooltipChanged}};
const Property<float> Container::SurfaceRadiusProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> Container::SurfaceAreaMultiplierProperty{
    {.Default = 1, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<double> Container::MaxAmountProperty{{.Default = 100, .Flags = Flag::EditorChangeable}};
const Property<double> Container::OverflowAmountProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Container::AcceptableContentsProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Container::OnOwnAcceptableContentsChanged}};
const Property<double> Container::MinAmountProperty{{.Flags = Flag::EditorChangeable}};
const Property<double> Container::MinAmountPortionProperty{{.Default = 0.001, .Flags = Flag::EditorChangeable}};
const Property<float> Container::ContentHeightProperty{{.Flags = Flag::NonPersistent}};
const Property<double> Container::ClosureSurfaceAreaProperty{{.Flags = Flag::NonPersistent}};
const Property<Weak<Base>> Container::TooltipFormatterProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Container::ResetTooltip}};
const Property<bool> Container::IsPouringModeProperty{{.Flags = Flag::EditorChangeable}};

void Container::Describe(TypeBuilder<Container>& type) {
    type.Property("Mixtures", MixturesProperty)
        .Property("MaxContentType", MaxContentTypeProperty)
        .Property("DropAmount", DropAmountProperty)
        .Property("Contents", ContentsProperty)
        .Property("Impacts", ImpactsProperty)
        .Property("AllowContentTransfer", AllowContentTransferProperty)
        .Property("AllowContentPickup", AllowContentPickupProperty)
        .Property("CanTransferContentTo", CanTransferContentToProperty)
        .Property("PickupRate", PickupRateProperty)
        .Property("DropoffRate", DropoffRateProperty)
        .Property("ContentsTooltip", ContentsTooltipProperty)
        .Property("SurfaceRadius", SurfaceRadiusProperty)
        .Property("SurfaceAreaMultiplier", SurfaceAreaMultiplierProperty)
        .Property("MaxAmount", MaxAmountProperty)
        .Property("OverflowAmount", OverflowAmountProperty)
        .Property("AcceptableContents", AcceptableContentsProperty)
        .Property("MinAmount", MinAmountProperty)
        .Property("MinAmountPortion", MinAmountPortionProperty)
        .Property("ContentHeight", ContentHeightProperty)
        .Property("ClosureSurfaceArea", ClosureSurfaceAreaProperty)
        .Property("TooltipFormatter", TooltipFormatterProperty)
        .Property("IsPouringMode", IsPouringModeProperty)
        .Member("ClosureFacing", &Container::GetClosureFacing)
        .Member("AcceptableContentsCollection", &Container::GetAcceptableContentsCollection)
        .Member("IsInfiniteSourceContainer", &Container::IsInfiniteSourceContainer)
        .Member("IsCursorElement", &Container::IsCursorElement)
        .Member("ActualMinimumAmount", &Container::GetActualMinimumAmount)
        .Member("SurfaceRadiusNormalized", &Container::GetSurfaceRadiusNormalized)
        .Member("ContainsMixture", &Container::ContainsMixture)
        .Member("OriginalTooltip", &Container::GetOriginalTooltip)
        .Method("AddImpact", &Container::AddImpact)
        .Method("RemoveImpact", &Container::RemoveImpact)
        .Method("ForceResetTooltip", &Container::ForceResetTooltip);
}

Ref<Container> Container::Create(IViewModel& parent) {
    return Make<Container>(*Make<Model::ContainerModel>(), parent);
}

namespace {

struct ContentsMadeWhenNeeded {
    bool AreAllowed = true;
};

struct LayersMadeWhenNeeded {
    bool AreAllowed = true;
};

} // namespace

bool Container::AreContentsMadeWhenNeeded() {
    return Global<ContentsMadeWhenNeeded>().AreAllowed;
}

void Container::SetContentsMadeWhenNeeded(bool areAllowed) {
    Global<ContentsMadeWhenNeeded>().AreAllowed = areAllowed;
}

bool Container::AreLayersMadeWhenNeeded() {
    return Global<LayersMadeWhenNeeded>().AreAllowed;
}

void Container::SetLayersMadeWhenNeeded(bool areAllowed) {
    Global<LayersMadeWhenNeeded>().AreAllowed = areAllowed;
}

void Container::Init(Model::ContainerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Most containers of a lab hold nothing, and the empty layer that their collection of layers would start with is
    // held as its model until something reads their layers: a pour, a rule that finds them, a view, a reader by name.
    if (MayLayersWait(model)) {
        // Its id is made up now, as it would have been as it was made, so that the ids that follow are drawn as
        // before, and the model stands in the container's as the collection would have put it there.
        const auto layer = Make<Model::Substances::MixtureModel>();
        layer->Id = OptionalText::OfGuid(Guid::NewGuid());
        layer->IsIdAutogenerated = true;
        model.Mixtures->List->Add(layer);
        MakeValueWhenNeeded(MixturesProperty, false);
    } else {
        SetProtected(MixturesProperty, Make<Substances::MixtureCollection>(*model.Mixtures, this));
    }
    // Most containers of a lab hold layers or nothing, and their simple contents are made when first read, with the
    // capacity and the test of types that they would have taken as the container loaded.
    if (MayContentsWait(model)) {
        // Their id is made up now, as it would have been as they were made, so that the ids that follow are drawn
        // as before.
        model.Contents->Id = OptionalText::OfGuid(Guid::NewGuid());
        model.Contents->IsIdAutogenerated = true;
        MakeValueWhenNeeded(ContentsProperty, false);
    } else {
        SetContents(Make<ContentCollection>(*model.Contents, this));
    }
}

/// Contents with nothing in them and no id of their own, which nothing could find them by, in a lab that is not being
/// built and whose engine's list of contents nothing has read by name.
bool Container::MayContentsWait(const Model::ContainerModel& model) const {
    const Ptr<IEngine> engine = GetEngineRoot();
    if (!AreContentsMadeWhenNeeded() || !engine || !model.Contents || !model.Contents->GetId().empty() ||
        !IsNullOrEmpty(model.Contents->List.IfMade()) || engine->IsEveryContentCollectionListed()) {
        return false;
    }
    const Ptr<ISetup> setup = engine->GetSetup();
    return !setup || !setup->IsBuilderMode();
}

/// Layers that the container's model does not hold yet, in a lab that is not being built and whose engine's list of
/// mixtures no reader has had.
bool Container::MayLayersWait(const Model::ContainerModel& model) const {
    const Ptr<IEngine> engine = GetEngineRoot();
    if (!AreLayersMadeWhenNeeded() || !engine || !model.Mixtures || !IsNullOrEmpty(model.Mixtures->List.IfMade()) ||
        engine->IsEveryMixtureListed()) {
        return false;
    }
    const Ptr<ISetup> setup = engine->GetSetup();
    return !setup || !setup->IsBuilderMode();
}

void Container::MakeLayers() {
    const auto layers = Make<Substances::MixtureCollection>(*GetModel<Model::ContainerModel>().Mixtures, this);
    // The id of its one layer was made up for it with the container.
    layers->GetDefaultMixture()->TakeIdAsMadeUp();
    InitializeProperty(MixturesProperty, Value(layers));
    // Loaded, the container would have watched them since its load, and active, it would have activated them with
    // itself: the layer takes the place among the engine's mixtures that it would have taken then, and whoever
    // follows the layers of the engine's containers follows these from now on.
    if (_isFollowingOwnChanges && !_layersWatch) {
        _layersWatch = Helpers::ReactionHelper::WatchLayers(*layers, {this, &Container::MixturesChanged});
    }
    if (const std::uint64_t activation = std::exchange(_activationOfLayers, 0)) {
        layers->GetDefaultMixture()->ActivateAsNumbered(activation);
        layers->Activate();
        GetEngineRoot()->LayersMade(*this);
    }
}

bool Container::AreLayersActive() const {
    const Ptr<Substances::MixtureCollection> layers = GetMixturesIfMade();
    return layers ? layers->IsActive() : _activationOfLayers != 0;
}

void Container::MakeValue(const DependencyProperty& property) {
    if (&property == &MixturesProperty) {
        MakeLayers();
        return;
    }
    if (&property != &ContentsProperty) {
        Super::MakeValue(property);
        return;
    }
    Model::ContentsModel& model = *GetModel<Model::ContainerModel>().Contents;
    const auto contents = Make<ContentCollection>(model, this);
    // The id was made up for them with the container.
    model.IsIdAutogenerated = true;
    // Made with the container, they were given before it followed its own changes.
    const bool isLoaded = std::exchange(_isFollowingOwnChanges, false);
    InitializeProperty(ContentsProperty, Value(contents));
    _isFollowingOwnChanges = isLoaded;
    // Loaded, the container would have followed them since its load, and active, it would have activated and
    // listed them with itself.
    if (isLoaded) {
        contents->TakeMaxAmountReadBefore(_capacityOfContents);
        if (_givesContentsItsAcceptance) {
            contents->IsAcceptableInContainer = {this, &Container::AcceptableContentsTypeId};
        }
        FollowContents(*contents);
    }
    if (AreLayersActive()) {
        contents->Activate();
        GetEngineRoot()->GetContentCollections()->Insert(GetPlaceAmongContentCollections(), contents);
    }
}

int Container::GetPlaceAmongContentCollections() const {
    int place = 0;
    for (const Ptr<Container> container : *GetEngineRoot()->GetContainers()) {
        if (container == this) {
            break;
        }
        place += static_cast<bool>(container->GetContentsIfMade());
    }
    return place;
}

void Container::FollowContents(ContentCollection& contents) {
    contents.Overflow += {this, &Container::SetOverflowAmount};
    contents.AddHandler(ContentCollection::AmountProperty, {this, &Container::OnAmountChanged});
}

double Container::GetContentsAmount() const {
    const Ptr<ContentCollection> contents = GetContentsIfMade();
    return contents ? contents->GetAmount() : 0;
}

namespace {

/// The tags that the elements of a document bear and the ids of its substance types. A lab of many containers reads
/// its document once for all of them, not once for each.
struct DocumentNames {
    Weak<Object> Document;
    std::unordered_set<std::string> Tags;
    std::vector<std::string> Types;
};

/// Read anew when `isStale`, as when a name was missed: the document may have grown since.
const DocumentNames& NamesOf(Base& engine, bool isStale = false) {
    DocumentNames& names = Global<DocumentNames>();
    if (names.Document == &engine.GetModel() && !isStale) {
        return names;
    }
    names = {.Document = &engine.GetModel()};
    engine.GetModel().UpdateModels([&](Model::BaseModel& model) {
        if (const auto viewable = Cast<Model::ViewableModel>(model)) {
            for (std::string& tag : Text::Split(viewable->Tags.value_or(""), ';', Text::SplitOptions::RemoveEmpty)) {
                names.Tags.insert(std::move(tag));
            }
        } else if (Is<Model::Substances::SubstanceTypeModel>(model)) {
            names.Types.push_back(model.GetId());
        }
    });
    return names;
}

} // namespace

/// Slips of the author that would leave the vessel silently wrong: a tag that no element of the document bears, which
/// leaves it pouring into nothing, and a substance of a type that the document lacks, which leaves it without that
/// substance. Elements made later from templates are not in the document yet, so only what no model of it has is
/// told; a checkpoint is not the author's document, and may lack what the learner threw away.
void Container::WarnOfSlipsInTheDocument() {
    const Ptr<Base> engine = Cast<Base>(GetEngineRoot());
    const Ptr<ISetup> setup = GetEngineRoot()->GetSetup();
    if (!engine || (setup && setup->IsResume()) || GetEngineRoot()->IsInitialized()) {
        return;
    }
    const std::string document = setup ? setup->GetEngineXML() : "";
    const auto isTag = [&](const std::string& tag) {
        return NamesOf(*engine).Tags.contains(tag) || NamesOf(*engine, true).Tags.contains(tag);
    };
    const auto isType = [&](const std::string& type) {
        const auto has = [&](const DocumentNames& names) { return std::ranges::count(names.Types, type) > 0; };
        return has(NamesOf(*engine)) || has(NamesOf(*engine, true));
    };
    if (const std::string text = GetCanTransferContentTo(); text != "{Any}") {
        for (const std::string& tag : Text::Split(text, ';', Text::SplitOptions::RemoveEmpty)) {
            if (!isTag(tag)) {
                DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                        Format("{0}: CanTransferContentTo names the tag '{1}', which no element of the "
                                               "document has in its Tags, so '{2}' pours into nothing that bears it.",
                                               GetModel().PlaceIn(document), tag, GetId()));
            }
        }
    }
    const auto& mixtures = GetModel<Model::ContainerModel>().Mixtures;
    for (const auto mixture : mixtures ? *mixtures->List : Kit::List<Model::Substances::MixtureModel>()) {
        // An empty layer's list of substances stays unmade.
        if (!mixture->Substances.IfMade() || IsNullOrEmpty(mixture->Substances->List)) {
            continue;
        }
        for (const auto substance : *mixture->Substances->List) {
            const std::string type = substance->Type.value_or("");
            if (!isType(type)) {
                const std::vector<std::string>& types = NamesOf(*engine).Types;
                DebugHelper::LogWarning(
                    LogCategory::ContentOrArt,
                    Format("{0}: the substance's Type names '{1}', which is no SubstanceType of the document, so '{2}' "
                           "holds none of it. The substance types are: {3}.",
                           substance->PlaceIn(document), type, GetId(),
                           types.empty() ? "none" : Text::Join(", ", types)));
            }
        }
    }
}

void Container::OnLoad() {
    Super::OnLoad();
    RebuildTransferChecker();
    WarnOfSlipsInTheDocument();
    if (GetSurfaceAreaMultiplier() != 1) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Container '{0}': SurfaceAreaMultiplier should only be used to try to find a "
                                       "good size for the surface area",
                                       GetId()));
    }
    _isFollowingOwnChanges = true;
    OnAcceptableContentsChanged();
    OnContentsChanged();
    ResetTooltip();
    if (GetMaxAmount() > 0 && (GetMinAmount() < 0 || GetMinAmount() > GetMaxAmount())) {
        throw ElementException(this, "MinAmount of Container {0} has to be between 0 and MaxAmount.", GetId());
    }

    if (const Ptr<Substances::MixtureCollection> layers = GetMixturesIfMade(); layers && !_layersWatch) {
        _layersWatch = Helpers::ReactionHelper::WatchLayers(*layers, {this, &Container::MixturesChanged});
    }
    if (const Ptr<ContentCollection> contents = GetContentsIfMade()) {
        FollowContents(*contents);
        contents->InvokePropertyChangedHandlersOnce(ContentCollection::AmountProperty);
    } else {
        // Nothing else follows contents that nothing has read.
        _capacityOfContents = GetMaxAmount();
        OnAmountChanged();
    }
}

void Container::Activate() {
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    // A trigger may have deactivated it meanwhile, and even activated it again. Once the engine's list of contents
    // has been read by name, it holds those of every active container.
    const Ptr<ContentCollection> contents =
        GetEngineRoot()->IsEveryContentCollectionListed() ? GetContents() : GetContentsIfMade();
    if (!IsActive() || (contents ? contents->IsActive() : AreLayersActive())) {
        return;
    }
    if (contents) {
        contents->Activate();
    }
    // Once a reader has had the engine's list of mixtures, it holds the layers of every active container.
    if (const Ptr<Substances::MixtureCollection> layers =
            GetEngineRoot()->IsEveryMixtureListed() ? GetMixtures() : GetMixturesIfMade()) {
        layers->Activate();
    } else {
        _activationOfLayers = Substances::Mixture::NumberNextActivation();
    }
    if (contents) {
        GetEngineRoot()->GetContentCollections()->Add(contents);
    }
    GetEngineRoot()->GetContainers()->Add(this);
    ResetTooltip();
}

void Container::Deactivate() {
    const Ptr<ContentCollection> contents = GetContentsIfMade();
    if (AreLayersActive()) {
        GetEngineRoot()->GetContainers()->Remove(this);
        if (const auto all = GetEngineRoot()->GetContentCollections(); contents && all->Contains(contents)) {
            all->Remove(contents);
        }
        if (const Ptr<Substances::MixtureCollection> layers = GetMixturesIfMade()) {
            layers->Deactivate();
        }
        _activationOfLayers = 0;
    }
    if (contents && contents->IsActive()) {
        contents->Deactivate();
    }
    Super::Deactivate();
}

void Container::Destroy() {
    // The base refuses an active element and passes over a destroyed one; neither may lose anything first.
    if (!IsActive() && !IsDestroyed()) {
        if (const Ptr<ContentCollection> contents = GetContentsIfMade()) {
            contents->RemoveHandler(ContentCollection::AmountProperty, {this, &Container::OnAmountChanged});
            contents->Overflow -= {this, &Container::SetOverflowAmount};
        }
        StopWatchingLayers();
        _isFollowingOwnChanges = false;
        if (const Ptr<Substances::MixtureCollection> layers = GetMixturesIfMade()) {
            layers->Destroy();
        }
    }
    Super::Destroy();
}

void Container::StopWatchingLayers() {
    if (const Ref<Object> watch = std::exchange(_layersWatch, nullptr)) {
        Helpers::ReactionHelper::StopWatching(*watch);
    }
}

void Container::ReleaseReferences() {
    StopWatchingLayers();
    if (_occasionalOfContainer) {
        _occasionalOfContainer->DropOffRate = nullptr;
    }
    Super::ReleaseReferences();
}

Model::Enums::ClosureFacing Container::GetClosureFacing() const {
    return RefreshClosureFacing.AskLast(Model::Enums::ClosureFacing::Irrelevant);
}

bool Container::IsCursorElement() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    return player && player->IsHoldingElement(this);
}

double Container::GetActualMinimumAmount() const {
    return GetMinAmountPortion() > 0 && GetMaxAmount() > 0 ? GetMinAmountPortion() * GetMaxAmount() : 0;
}

Container::Occasional& Container::GetOccasionalOfContainer() {
    if (!_occasionalOfContainer) {
        _occasionalOfContainer = std::make_unique<Occasional>();
    }
    return *_occasionalOfContainer;
}

const std::vector<std::string>& Container::GetAcceptableContentsCollection() const {
    static const std::vector<std::string> any;
    return _occasionalOfContainer ? _occasionalOfContainer->AcceptableContents : any;
}

Helpers::BindingExpression& Container::GetDropOffRateBindingExpression() {
    Ref<Helpers::BindingExpression>& formula = GetOccasionalOfContainer().DropOffRate;
    if (!formula) {
        formula = Make<Helpers::BindingExpression>(GetDropoffRate(), this);
    }
    return *formula;
}

bool Container::ContainsMixture() const {
    const Ptr<Substances::MixtureCollection> mixtures = GetMixturesIfMade();
    if (!mixtures ||
        std::max(std::abs(mixtures->GetTotalMass()), std::abs(mixtures->GetTotalVolume())) <= MinimumAmount) {
        return false;
    }
    if (std::abs(GetContentsAmount()) > MinimumAmount) {
        throw PlatformException("Container [{0}] contains mixture and contents at the same time!", GetId());
    }
    return true;
}

void Container::AddImpact(const std::string& impact) {
    std::vector<std::string> impacts = GetImpacts();
    if (std::ranges::count(impacts, impact) == 0) {
        impacts.push_back(impact);
        SetImpacts(impacts);
    }
}

void Container::RemoveImpact(const std::string& impact) {
    std::vector<std::string> impacts = GetImpacts();
    if (const auto found = std::ranges::find(impacts, impact); found != impacts.end()) {
        impacts.erase(found);
    }
    SetImpacts(impacts);
}

bool Container::CheckTypeOfQuintorElement(QuintorElementType type) const {
    return type == QuintorElementType::Container || Super::CheckTypeOfQuintorElement(type);
}

double Container::CalculateTotalMass() const {
    const Ptr<Substances::MixtureCollection> layers = GetMixturesIfMade();
    return Super::CalculateTotalMass() + (layers ? layers->GetTotalMass() : 0);
}

bool Container::AcceptableContentsTypeId(const std::string& contentTypeId) const {
    const std::vector<std::string>& accepted = GetAcceptableContentsCollection();
    return accepted.empty() || std::ranges::count(accepted, contentTypeId) > 0;
}

Ptr<Content> Container::FindUnacceptableContent(const Container& holder) const {
    const Ptr<ContentCollection> contents = holder.GetContentsIfMade();
    if (!contents) {
        return nullptr;
    }
    for (const Ptr<Content> content : *contents) {
        if (!AcceptableContentsTypeId(content->GetType())) {
            return content;
        }
    }
    return nullptr;
}

void Container::OnAcceptableContentsChanged() {
    const std::string text = GetAcceptableContents();
    if (!text.empty()) {
        GetOccasionalOfContainer().AcceptableContents = Text::Split(text, AcceptableContentsSeparator);
    } else if (_occasionalOfContainer) {
        _occasionalOfContainer->AcceptableContents.clear();
    }
    if (const Ptr<Content> content = FindUnacceptableContent(*this)) {
        throw ElementException(
            this, "Found Content with ContentType '{0}' which is no longer accepted on Container with Id '{1}'",
            content->GetType(), GetId());
    }
}

void Container::OnContentsChanged() {
    if (const Ptr<Content> content = FindUnacceptableContent(*this)) {
        throw ElementException(
            this, "Trying to set Content with ContentType '{0}' which is not accepted on Container with Id '{1}'",
            content->GetType(), GetId());
    }
    if (GetAcceptableContentsCollection().empty()) {
        return;
    }
    if (const Ptr<ContentCollection> contents = GetContentsIfMade()) {
        contents->IsAcceptableInContainer = {this, &Container::AcceptableContentsTypeId};
    } else {
        _givesContentsItsAcceptance = true;
    }
}

void Container::OnOwnAcceptableContentsChanged() {
    if (_isFollowingOwnChanges) {
        OnAcceptableContentsChanged();
    }
}

void Container::OnOwnContentsChanged() {
    if (_isFollowingOwnChanges) {
        OnContentsChanged();
    }
}

void Container::OnOwnContentsTooltipChanged() {
    if (_isFollowingOwnChanges) {
        ResetTooltip();
    }
}

void Container::OnAmountChanged() {
    OnAmountOrMassChanged();
    ResetTooltip();
}

void Container::OnAmountOrMassChanged() {
    const Ptr<ContentCollection> contents = GetContentsIfMade();
    const auto capacity = static_cast<float>(contents ? contents->GetMaxAmount() : _capacityOfContents);
    const auto amount = static_cast<float>(GetContentsAmount());
    SetContentHeight(capacity > 0 ? std::min(1.0f, amount / capacity) : 1);
}

void Container::MixturesChanged() {
    namespace DeferredCall = Core::DeferredCallManagement::DeferredCall;
    UpdateTotalMass();
    OnAmountOrMassChanged();
    DeferredCall::InvokeLater(DeferredCall::StandardVisualizationDelay, {this, &Container::OnMixturesSettled});
}

void Container::OnMixturesSettled() {
    if (IsDestroyed() || !GetEngineRoot()) {
        return;
    }
    ResetTooltip();
    if (!GetComments().empty()) {
        DebugHelper::LogFormat(LogCategory::Platform, "Reacted on changes in container [{0}]", GetComments());
    }
}

void Container::ResetTooltip() {
    // A hint shown at the container keeps its place until it is read; its end resets the tooltip.
    if (IsNotificationTooltip()) {
        return;
    }
    // The base asks for a reset while it is being constructed, before there are layers or contents; layers still to
    // be made hold nothing.
    if (GetContentsAmount() > 0 || ContainsMixture()) {
        SetTooltip(GetContentTooltipText(GetContentsTooltip()) + "[-]");
        SetExtendedTooltip("");
    } else {
        Super::ResetTooltip();
    }
}

std::string Container::GetOriginalTooltip() const {
    return Localize(GetDefaultTooltip());
}

std::string Container::GetContentTooltipText(const std::string& contentsTooltip) {
    return FormatContentsTooltip(contentsTooltip, [this] { return ListContents(); });
}

std::string Container::FormatContentsTooltip(const std::string& contentsTooltip,
                                             const std::function<std::string()>& listContents) const {
    const std::string text = contentsTooltip == DefaultContentsTooltip
                                 ? "[66ffff]" + Localize(contentsTooltip) + "\n" + ContentTypesPlaceholder
                                 : "[ffffff]" + Localize(contentsTooltip);
    if (!Text::Contains(text, ContentTypesPlaceholder)) {
        return text;
    }
    // Replaced rather than formatted, so that braces in an authored head text are shown as written.
    return Text::Replace(text, ContentTypesPlaceholder, "[ffffff]" + listContents());
}

std::string Container::ListContents() {
    using TooltipFormatters::ITooltipFormatter;
    const Ptr<ITooltipFormatter> own = Cast<ITooltipFormatter>(GetTooltipFormatter());
    const Ptr<ITooltipFormatter> formatter =
        own ? own : Cast<ITooltipFormatter>(GetEngineRoot()->GetDefaultTooltipFormatter());
    if (formatter && ContainsMixture()) {
        return formatter->GetTooltipText(*this);
    }

    std::vector<std::string> names;
    for (const Ptr<Content> content : *GetContents()) {
        if (content->GetAmount() > 0) {
            names.push_back(content->GetTypeName());
        }
    }
    return Text::Join("\n", names);
}

} // namespace Zemra::Zarar::ViewModels
