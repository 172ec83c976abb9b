/*
 * Describes content types, amounts of them and the containers that hold them, for a lab's files
 * and its saves. A container has two stores, simple contents and layers of mixtures; its
 * constructor creates both, and each is written only when it has something to tell. A content
 * refers to its type by `Id`, so looks and flow are set once per type and amounts per container.
 * Values that plain numbers cannot express, such as a capacity without limit or a refresh that is
 * not planned, pass through text accessors at the end.
 */
#include "model/scene/ContainerModels.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlConvert.h"
#include "model/Annotations.h"
#include "model/chemistry/SubstanceModels.h"

namespace Zemra::Zarar::Model {

void ContentTypeModel::Describe(TypeBuilder<ContentTypeModel>& type) {
    DescribeElement(
        type, "A kind of simple content, such as a powder, a liquid or a culture: how it looks and how it flows.");
    type.Implements<Interfaces::IHaveKey>();
    type.Attribute("Opacity", &ContentTypeModel::Opacity)
        .OmittedAt(100)
        .With(DescriptionAttribute{"How opaque the content looks, from 0 to 100."});
    // The value 1 is a case of its own and not just the far end of the scale: only at 1 does a
    // content stay behind when contents are taken out evenly.
    type.Attribute("Viscosity", &ContentTypeModel::Viscosity)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "From 0, which flows freely, to 1: a content of 1 stays behind when contents are taken out evenly, "
            "and a container that holds only such contents is not poured from; where contents without limit "
            "share a container, it weighs this one's share of the room."});
    // If a dye has this set and the water around it does not, the mix shows the dye's colour
    // alone. If two contents have it set, both go into the mix.
    type.Attribute("OverrideContentColor", &ContentTypeModel::OverrideContentColor)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "While a content of this type is in a container, only the contents of such types colour it: the "
            "others are left out of the mix."});
    type.Attribute("Simulation", &ContentTypeModel::Simulation)
        .With(DescriptionAttribute{"The `Id` of a simulation that runs on this content while it is in a container.",
                                   "Growth"});
    // The type is written as `Model::Color` because the member `Color` hides it inside this class.
    type.Attribute("Color", &ContentTypeModel::Color)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The colour of the content."});
    // Registered with a getter alone, so the key can be read through the description but not set.
    type.Member("Key", &ContentTypeModel::GetKey);
}

void ContentModel::Describe(TypeBuilder<ContentModel>& type) {
    DescribeElement(type, "An amount of one content type in a container.");
    type.Attribute("Type", &ContentModel::Type).With(DescriptionAttribute{"The `Id` of the content type.", "Water"});
    type.Attribute("Amount", &ContentModel::Amount).OmittedAt(0).With(DescriptionAttribute{"How much of it there is."});
}

ContentsModel::ContentsModel() = default;

void ContentsModel::Describe(TypeBuilder<ContentsModel>& type) {
    DescribeElement(type, "The simple contents of a container.");
    // A record of what has been there, not of what is there now, so it can name types that no
    // longer appear in `List`.
    type.Attribute("PastContentTypes", &ContentsModel::PastContentTypes)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: the content types that the container has held.", "Water;Salt"});
    type.Repeated("List", &ContentsModel::List).Item<ContentModel>("Content");
}

ModelLists ContentsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

// `Mixtures` is created before the body runs and the rest in `PostConstructor`. Both stores have
// to exist from the start, because the `ShouldSerialize` methods use them without a check for
// null.
ContainerModel::ContainerModel() : Mixtures(Make<Substances::MixtureCollectionModel>()) {
    PostConstructor();
}

ContainerModel::~ContainerModel() = default;

// Puts back the starting state of everything but `Mixtures`. Calling it on a container in use
// would replace its contents with an empty set and reset its capacity, yet leave its mixtures in
// place.
void ContainerModel::PostConstructor() {
    Contents = Make<ContentsModel>();
    // The same 100 appears as text in `OmittedAt` for `MaxAmount` and as the fallback in
    // `SetMaxAmountSerialized`; the three have to change together.
    MaxAmount = 100;
    _handling = {};
}

void ContainerModel::Describe(TypeBuilder<ContainerModel>& type) {
    DescribeElement(type, "An element that holds content or mixtures, and pours into or takes from other containers.");
    // A predicate decides here, since an empty collection is still an object and has no single
    // value to compare with, as `OmittedAt` would need.
    type.Element("Mixtures", &ContainerModel::Mixtures)
        .WrittenIf(&ContainerModel::ShouldSerializeMixtures)
        .With(DescriptionAttribute{"The layers of mixtures that the container holds."});
    // The greatest `int` serves as "no limit", so a comparison with the number of kinds needs no
    // special case.
    type.Attribute("MaxContentType", &ContainerModel::GetMaxContentType, &ContainerModel::SetMaxContentType)
        .OmittedAt(std::numeric_limits<int>::max())
        .With(DescriptionAttribute{"The most kinds of content that the container takes at once."});
    type.Attribute("DropAmount", &ContainerModel::GetDropAmount, &ContainerModel::SetDropAmount)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Litres that one click moves; 0 moves all that fits."});
    type.Element("Contents", &ContainerModel::Contents)
        .WrittenIf(&ContainerModel::ShouldSerializeContents)
        .With(DescriptionAttribute{"The simple contents that it holds."});
    // Kept as text and not as a `bool`, because a binding may stand in its place; the default is
    // therefore the text "true". `AllowContentPickup` works the same way.
    type.Attribute("AllowContentTransfer", &ContainerModel::GetAllowContentTransfer,
                   &ContainerModel::SetAllowContentTransfer)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The container may take content poured into it: `true`, `false` or a binding."});
    type.Attribute("AllowContentPickup", &ContainerModel::GetAllowContentPickup, &ContainerModel::SetAllowContentPickup)
        .OmittedAt("true")
        .With(DescriptionAttribute{
            "Content may be taken out of it: poured from it, or taken up as a loop takes from a dish; `true`, "
            "`false` or a binding."});
    type.Attribute("CanTransferContentTo", &ContainerModel::GetCanTransferContentTo,
                   &ContainerModel::SetCanTransferContentTo)
        .OmittedAt("{Any}")
        .With(DescriptionAttribute{"The tags of the containers that it pours into, apart by `;`, or `{Any}`."});
    type.Attribute("PickupRate", &ContainerModel::GetPickupRate, &ContainerModel::SetPickupRate)
        .OmittedAt(1)
        .With(DescriptionAttribute{
            "The share, from 0 to 1, of what lies under it that the container takes from a flat container."});
    // A text, unlike the plain number of `PickupRate`, because it is a formula: with "0.1 *
    // Distance", a move of 2 leaves 0.2, while the default leaves 0.1 however far the move goes.
    type.Attribute("DropoffRate", &ContainerModel::GetDropoffRate, &ContainerModel::SetDropoffRate)
        .OmittedAt("0.1")
        .With(DescriptionAttribute{"A formula of how much the container leaves on a flat container for each move; "
                                   "`Distance` is how far it moved."});
    type.Attribute("ContentsTooltip", &ContainerModel::GetContentsTooltip, &ContainerModel::SetContentsTooltip)
        .OmittedAt("Contains:")
        .With(DescriptionAttribute{
            "The heading of the tooltip that lists its content; `{ContentTypes}` in it marks where the list goes."});
    type.Attribute("SurfaceRadius", &ContainerModel::GetSurfaceRadius, &ContainerModel::SetSurfaceRadius)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "The radius of the part of it that touches a flat container; the player measures it from the box "
            "collider of the 3D model's child \"Surface\", where there is one, over what is written."});
    // With a `SurfaceRadius` of 0.02, a factor of 1.5 gives 0.03.
    type.Attribute("SurfaceAreaMultiplier", &ContainerModel::GetSurfaceAreaMultiplier,
                   &ContainerModel::SetSurfaceAreaMultiplier)
        .OmittedAt(DefaultSurfaceAreaMultiplier)
        .With(DescriptionAttribute{"A factor on `SurfaceRadius`, for trying sizes; a lab should leave it at 1."});
    // The number is registered under the name that the attribute below takes through `As`. The
    // number itself has no word for "no limit", so files go through the text form.
    type.Field("MaxAmount", &ContainerModel::MaxAmount);
    type.Attribute("MaxAmountSerialized", &ContainerModel::GetMaxAmountSerialized,
                   &ContainerModel::SetMaxAmountSerialized)
        .As("MaxAmount")
        .OmittedAt("100")
        .With(DescriptionAttribute{
            "Litres that it holds; `infinite` or any number below 0 sets no limit, and two containers without "
            "limit cannot pour into each other: the lab stops."});
    type.Attribute("OverflowAmount", &ContainerModel::GetOverflowAmount, &ContainerModel::SetOverflowAmount)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how much more than it holds has been poured into it."});
    type.Attribute("AcceptableContents", &ContainerModel::GetAcceptableContents, &ContainerModel::SetAcceptableContents)
        .With(DescriptionAttribute{"The content types, apart by `;`, that the container takes; empty takes any.",
                                   "Water;Salt"});
    // Concerns simple contents and is an amount, while `MinAmountPortion` concerns mixtures and is
    // a share. Setting one does nothing for the other.
    type.Attribute("MinAmount", &ContainerModel::GetMinAmount, &ContainerModel::SetMinAmount)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "The least amount of simple content that the container keeps: after a pour it is topped back up "
            "to this, while the receiver gets all that was poured, so it never runs dry. From 0 to its "
            "`MaxAmount`, or the lab stops at load."});
    // The share is taken of the capacity and not of what is inside: at the default capacity of 100
    // litres, 100 * 0.001 leaves 0.1 litre, however full the container was.
    type.Attribute("MinAmountPortion", &ContainerModel::GetMinAmountPortion, &ContainerModel::SetMinAmountPortion)
        .OmittedAt("0.001")
        .With(DescriptionAttribute{"The share of `MaxAmount` of its mixtures that stays in it when it pours all: 0.001 "
                                   "keeps 0.5 mL of 0.5 L; 0 pours out every drop."});
    type.Attribute("Impacts", &ContainerModel::GetImpacts, &ContainerModel::SetImpacts)
        .With(DescriptionAttribute{
            "Kept by a save: the impacts that the container bears now, which `AddImpact` gives and rules ask for.",
            "Heat"});
    type.Attribute("TooltipFormatter", &ContainerModel::GetTooltipFormatter, &ContainerModel::SetTooltipFormatter)
        .With(DescriptionAttribute{
            "The `Id` of the tooltip formatter of `Resources` that writes the tooltip of its content.",
            "DetailedFormatter"});
    type.Attribute("IsPouringMode", &ContainerModel::GetIsPouringMode, &ContainerModel::SetIsPouringMode)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The learner tips it, and it pours as much as is tipped out."});
    type.Attribute("LiquidRefreshWaited", &ContainerModel::GetLiquidRefreshWaitedSerialized,
                   &ContainerModel::SetLiquidRefreshWaitedSerialized)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save: the drawn liquid follows its mixtures a little later, once for a burst of changes, and "
            "the refresh planned at the save had waited this many seconds; the resumed lab draws it after as many "
            "more seconds of its own as the lab that went on did.",
            "0.08"});
}

// Empty text means that no refresh is planned. One planned at the very moment of the save has
// waited 0 seconds and still gives a text, so the two cases stay apart.
std::string ContainerModel::GetLiquidRefreshWaitedSerialized() const {
    const std::optional<double> waited = GetLiquidRefreshWaited();
    return waited ? XmlConvert::ToString(*waited) : "";
}

// Empty text must become the unset state and not 0, which would stand for a planned refresh that
// has not waited yet.
void ContainerModel::SetLiquidRefreshWaitedSerialized(std::string_view text) {
    SetLiquidRefreshWaited(text.empty() ? std::nullopt : std::optional(XmlConvert::ToDouble(text)));
}

// Both stores are yielded, also when empty; leaving out an empty one is a matter for writing
// alone.
ChildModels ContainerModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Contents, Mixtures);
}

// The default has to come out as exactly "100" to be left out, and `SetMaxAmountSerialized` has to
// be able to read back whatever is written here.
std::optional<std::string> ContainerModel::GetMaxAmountSerialized() const {
    return Number::ToString(MaxAmount);
}

// Takes a number or the word for no limit, in any case and with blanks around it: " 250 " gives
// 250, while "Infinite" and "-1" both give `InfinityAmount`.
void ContainerModel::SetMaxAmountSerialized(std::string_view text) {
    // Empty text counts as the default capacity, not as 0. The view points into the caller's text
    // or at the literal, so nothing is copied, and it is not kept after the call.
    const std::string_view capacity = text.empty() ? "100" : Text::TrimView(text);
    const double amount = Text::EqualsIgnoreCase(capacity, "infinite") ? InfinityAmount : Number::ParseDouble(capacity);
    // Every negative number is turned into the one value `InfinityAmount`, so other code has a
    // single value to compare with. A capacity of 0 is not below 0 and stays a real 0.
    MaxAmount = amount < 0 ? InfinityAmount : amount;
}

bool ContainerModel::ShouldSerializeMixtures() const {
    return !IsNullOrEmpty(Mixtures->List);
}

// A container that is empty now but once held something still has to be written: with no contents
// in `List` and "Water;Salt" in `PastContentTypes` the result is true. Testing the list alone
// would lose that history on a save.
bool ContainerModel::ShouldSerializeContents() const {
    return !IsNullOrEmpty(Contents->List) || (Contents->PastContentTypes && !Contents->PastContentTypes->empty());
}

} // namespace Zemra::Zarar::Model
