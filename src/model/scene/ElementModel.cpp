/*
 * Tells the serializer how the lab's elements are named, which values may be left out, and how
 * each kind is described, and tells walkers of the model tree where an element's children are. The
 * Describe functions register members on a type builder, while the ShouldSerialize methods and the
 * text form of the rotation are callbacks handed to that builder or kept beside it. The tree is
 * recursive: an element holds an ElementsModel, whose List holds elements again, so a walk
 * alternates between GetChildModels and GetChildModelCollections. Default values appear twice, as
 * initial values in the headers and as omitted values here, and the two have to agree.
 */
#include "model/scene/ElementModel.h"

#include "kit/text/Number.h"
#include "model/Annotations.h"
#include "model/FieldModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/FlatContainerModels.h"
#include "model/scene/PlaceholderModels.h"
#include "model/scene/ScreenModels.h"
#include "model/scene/StateModels.h"

namespace Zemra::Zarar::Model {

// Defaulted here, where the includes above complete the types that the header only
// forward-declares for its OnDemand members, such as the screens and state groups.
ElementModel::ElementModel() = default;

// The value in each OmittedAt equals the initial value of its member in the header. Change both
// together: if the header began at false and this still omitted true, a saved true would be left
// out and come back as false. Attributes without OmittedAt, such as the tooltips, belong to texts
// that start unset.
void ElementModel::Describe(TypeBuilder<ElementModel>& type) {
    DescribeElement(type, "An object of the lab that the learner sees and may use: a bottle, a bench, a machine.");
    // Attributes registered by a getter and a setter belong to values kept in the private Rare
    // block, which offers no public member to point at; those registered by one member pointer are
    // public fields of the element. Moving a member between the two means changing its
    // registration too.
    type.Attribute("BasedOn", &ElementModel::GetBasedOn, &ElementModel::SetBasedOn)
        .With(DescriptionAttribute{
            "The `Id` of an element that this one is a copy of, kind and all: its own attributes win, and each "
            "child element of it replaces the base's child of the same name, while one whose name the base lacks "
            "is dropped. The base needs an `Id` that no other element has.",
            "Beaker"});
    // A text and not a bool, because it may hold a binding; so the omitted value is the text true,
    // whereas IsHighlightable below is a real bool and omits the value true.
    type.Attribute("IsClickable", &ElementModel::IsClickable)
        .OmittedAt("true")
        .With(DescriptionAttribute{"Whether a click reaches it; often a binding."});
    type.Attribute("IsHighlightable", &ElementModel::GetIsHighlightable, &ElementModel::SetIsHighlightable)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The element lights up while the pointer is over it."});
    // Elements is a model that wraps a list, not a list itself, so whether it is empty has to be
    // asked of the inner List; the predicate named here does that.
    type.Element("Elements", &ElementModel::Elements)
        .WrittenIf(&ElementModel::ShouldSerializeElements)
        .With(DescriptionAttribute{"The elements inside this one."});
    type.Attribute("InheritTemperature", &ElementModel::GetInheritTemperature, &ElementModel::SetInheritTemperature)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The element takes the temperature of the element that holds it."});
    type.Attribute("Temperature", &ElementModel::GetTemperature, &ElementModel::SetTemperature)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The element's temperature, which formulas and bindings read."});
    type.List("StateGroups", &ElementModel::StateGroups)
        .Item<StateGroupModel>("StateGroup")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The element's groups of states."});
    // Both tags fill the one Screens list, so code that goes through it meets both kinds of
    // screen.
    type.List("Screens", &ElementModel::Screens)
        .Item<ScreenModel>("Screen")
        .Item<FloatingScreenModel>("FloatingScreen")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The places on the element where GUI screens show."});
    // Infinity marks a position that is not given. Zero could not serve, since x 0 and z 0 is a
    // real place on the parent.
    type.Attribute("Position", &ElementModel::Position)
        .OmittedAt(Vector2::Infinity())
        .With(DescriptionAttribute{"Where the element stands on the element that holds it, as x and z in metres; "
                                   "`Infinity` keeps the place that the 3D scene gives it."});
    // Held as text, unlike Position, so its mark for a height not given is the word Infinity and
    // not the number.
    type.Attribute("SurfaceOffset", &ElementModel::GetSurfaceOffset, &ElementModel::SetSurfaceOffset)
        .OmittedAt("Infinity")
        .With(DescriptionAttribute{"The element's height above the element that holds it, in metres, with `Position`; "
                                   "`Infinity` keeps the height of the 3D scene."});
    // The rotation is registered twice over one stored float: here as the number itself, and next
    // as a text that takes the same outer name through As.
    type.Field("Rotation", &ElementModel::GetRotation, &ElementModel::SetRotation);
    // The omitted value is compared as text because a float that is not a number never equals
    // itself, so a numeric default could not be matched. This relies on Number::ToString spelling
    // such a float exactly NaN.
    type.Attribute("RotationSerialized", &ElementModel::GetRotationSerialized, &ElementModel::SetRotationSerialized)
        .As("Rotation")
        .OmittedAt("NaN")
        .With(DescriptionAttribute{
            "The element's turn about the upright axis: one number, in degrees, brought into -180 to 180; "
            "`NaN` keeps the turn that the 3D scene gives it.",
            "90"});
    // As gives the outer name: the member is DefaultTooltip, but a lab writes Tooltip. The same
    // holds for the extended tooltip below.
    type.Attribute("DefaultTooltip", &ElementModel::DefaultTooltip)
        .As("Tooltip")
        .With(PunctuationRuleAttribute{PunctuationRule::NoPeriod})
        .With(DescriptionAttribute{
            "Shown beside it while the pointer rests on it, in a copy of the lab's `GUITooltip3D`."});
    type.Attribute("DefaultExtendedTooltip", &ElementModel::GetDefaultExtendedTooltip,
                   &ElementModel::SetDefaultExtendedTooltip)
        .As("ExtendedTooltip")
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark})
        .With(DescriptionAttribute{"A longer text shown with the `Tooltip`, in a label of the tooltip's `GUITooltip3D` "
                                   "that binds `ExtendedTooltip`; it ends with a period or another closing mark.",
                                   "A beaker of 250 ml."});
    type.Attribute("AccessibilityTooltip", &ElementModel::GetAccessibilityTooltip,
                   &ElementModel::SetAccessibilityTooltip)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark})
        .With(DescriptionAttribute{
            "What the screen reader says for the element; it ends with a period or another closing mark.",
            "A beaker of 250 ml, on the bench."});
    type.Attribute("GUITooltipId", &ElementModel::GetGUITooltipId, &ElementModel::SetGUITooltipId)
        .With(DescriptionAttribute{
            "The `Id` of the `GUITooltip3D` that shows its tooltip and, for a container, the one shown while the "
            "learner pours into it; without it, the first `Hover` and the first `Pouring` one of the `GUI` serve."});
    type.Attribute("AllowTrashing", &ElementModel::AllowTrashing)
        .OmittedAt("true")
        .With(DescriptionAttribute{
            "The learner may throw the element away in a bin; else a message says that it may not."});
    // Clear is all zero and stands for no tint, so a tint given as four zeros cannot be told from
    // one that was never set.
    type.Attribute("TintColor", &ElementModel::GetTintColor, &ElementModel::SetTintColor)
        .OmittedAt(Color::Clear())
        .With(DescriptionAttribute{"A colour laid over the element's own; all zero lays none."});
    type.Attribute("SourceId", &ElementModel::SourceId)
        .With(DescriptionAttribute{"The template that the element copies: a template of a bundle, by the name of its "
                                   "file in any letter case."});
    type.Attribute("IsPickUpAllowed", &ElementModel::IsPickUpAllowed)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The learner may pick the element up: `true`, `false` or a binding."});
    type.Attribute("IsDropAllowed", &ElementModel::GetIsDropAllowed, &ElementModel::SetIsDropAllowed)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The learner may put the element down once held: `true`, `false` or a binding."});
    type.List("Decals", &ElementModel::Decals)
        .Item<DecalModel>("Decal")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The pictures on parts of the element."});
    type.Attribute("ClickCount", &ElementModel::GetClickCount, &ElementModel::SetClickCount)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how many times the learner has clicked the element."});
    // The mass is a text, so this default has to be spelled as in the header, 0.0; the text 0 is
    // the same number but a different text.
    type.Attribute("Mass", &ElementModel::GetMass, &ElementModel::SetMass)
        .OmittedAt("0.0")
        .With(
            DescriptionAttribute{"The element's own mass in kilograms, to which the mass of what it holds is added."});
    type.Attribute("EmphasisDuration", &ElementModel::GetEmphasisDuration, &ElementModel::SetEmphasisDuration)
        .OmittedAt("0")
        .With(DescriptionAttribute{"Other than 0, the element is emphasized: for as many seconds as it says, counting "
                                   "down, or below 0 until it is set to 0."});
    type.List("Parameters", &ElementModel::Parameters)
        .Item<ParameterModel>("Parameter")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Named numbers of the element."});
    type.Attribute("AllowHandRotation", &ElementModel::GetAllowHandRotation, &ElementModel::SetAllowHandRotation)
        .OmittedAt("true")
        .With(DescriptionAttribute{"In a headset, the element turns with the controller of the hand that holds it."});
}

// Holds the children that are single models; lists of models belong in GetChildModelCollections. A
// new member that holds a model has to be added to one of the two, or a walk over the tree will
// not reach it. The base class's children come first.
ChildModels ElementModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Elements);
}

ModelLists ElementModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), StateGroups, Screens, Decals, Parameters);
}

// Looks at the list alone, whether or not a save is running, unlike ShouldSerializeElements.
bool ElementModel::ShouldSerializeStateGroups() const {
    return !IsNullOrEmpty(StateGroups);
}

// Outside a save the answer is true whatever the element holds. During a save, an element whose
// Elements was never made gives false, one made with an empty List gives false, and one with a
// single child gives true. IfMade has to be asked first, so that the List is looked up only in a
// collection that exists.
bool ElementModel::ShouldSerializeElements() const {
    return !IsSaving() || (Elements.IfMade() && !IsNullOrEmpty(Elements->List));
}

// Gives a text even when no rotation is set; leaving that case out of a save is the work of the
// omitted value NaN in Describe, not of an empty optional.
std::optional<std::string> ElementModel::GetRotationSerialized() const {
    return Number::ToString(GetRotation());
}

// Stores whatever ParseFloat returns, with no check or change of its own: the text 90 becomes the
// float 90, which GetRotation then returns.
void ElementModel::SetRotationSerialized(std::string_view text) {
    SetRotation(Number::ParseFloat(text));
}

ElementsModel::ElementsModel() = default;

// The tag decides which class an item gets, and all of them share one List of ElementModel, so
// elements of different kinds keep their order among each other. A new kind of element needs its
// own Item line here, and its class has to derive from ElementModel.
void ElementsModel::Describe(TypeBuilder<ElementsModel>& type) {
    DescribeElement(type, "The elements of the lab, or those inside an element, in order.");
    type.Repeated("List", &ElementsModel::List)
        .Item<SurfaceModel>("Surface")
        .Item<ElementModel>("Element")
        .Item<ContainerModel>("Container")
        .Item<PlaceholderModel>("Placeholder")
        .Item<SlotModel>("Slot")
        .Item<ConfigurationModel>("Configuration")
        .Item<AssistantModel>("Assistant")
        .Item<FlatContainerModel>("FlatContainer");
}

ModelLists ElementsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

// The slot declares no list for its configurations: Configuration is one of the tags that
// ElementsModel accepts, so they fit among the child elements that the slot inherits.
// ActiveConfiguration refers to one by its Id and starts unset.
void SlotModel::Describe(TypeBuilder<SlotModel>& type) {
    DescribeElement(type, "An element with several configurations, of which the active one alone is shown.");
    type.Attribute("ActiveConfiguration", &SlotModel::ActiveConfiguration)
        .With(DescriptionAttribute{"The `Id` of the configuration that the slot holds now.", "Open"});
}

void AssistantModel::Describe(TypeBuilder<AssistantModel>& type) {
    DescribeElement(type, "The lab assistant, who walks or flies to places and turns to the learner.");
    type.Attribute("IsLookingAtPlayer", &AssistantModel::IsLookingAtPlayer)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The assistant turns to look at the learner."});
    type.Attribute("IsAutonomous", &AssistantModel::IsAutonomous)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The assistant keeps itself in the learner's view: whenever the focus changes it "
                                   "moves to a free spot before them, and it always looks at the learner."});
    type.Attribute("IsFlying", &AssistantModel::IsFlying)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The assistant flies in place of walking."});
    type.Attribute("MovementSpeed", &AssistantModel::MovementSpeed)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How fast the assistant moves, in metres a second."});
    // Infinity stands for no destination, as with Position, because x 0 and z 0 is a place the
    // assistant could be sent to.
    type.Attribute("MoveDestination", &AssistantModel::MoveDestination)
        .OmittedAt(Vector2::Infinity())
        .With(DescriptionAttribute{"Kept by a save: the x and z to which the assistant is moving, `Infinity` for none; "
                                   "one given when the assistant is shown puts it there at once."});
}

void DecalModel::Describe(TypeBuilder<DecalModel>& type) {
    DescribeElement(type, "A picture on a part of an element, such as the label of a bottle.");
    type.Attribute("GameObjectId", &DecalModel::GameObjectId)
        .With(DescriptionAttribute{"The name of the object of the 3D scene that the decal is drawn on. A decal without "
                                   "one shows no picture and gives its element only its `AltText`.",
                                   "Label"});
    type.Attribute("ImageUrl", &DecalModel::ImageUrl)
        .With(DescriptionAttribute{"The file or address of the decal's picture.", "Images/HClLabel.png"});
    type.Attribute("AltText", &DecalModel::AltText)
        .With(DescriptionAttribute{
            "What the screen reader says for the decal, and for its element when the learner presses it by keys; "
            "in accessibility mode it also makes its element one that keyboard navigation offers.",
            "Hydrochloric acid."});
}

// Registers no attributes beyond the inherited ones. What sets the type apart in the header is its
// own RequireId, which hides the one of ElementModel and makes the Id optional.
void SurfaceModel::Describe(TypeBuilder<SurfaceModel>& type) {
    DescribeElement(type, "An element on which others stand, such as a bench; it takes no clicks of its own.");
}

// Adds no members either; the separate type and tag are what tell a configuration from an ordinary
// element inside a slot.
void ConfigurationModel::Describe(TypeBuilder<ConfigurationModel>& type) {
    DescribeElement(type, "One configuration of a slot.");
}

} // namespace Zemra::Zarar::Model
