/*
 * Takes an element of a scene through its life, from the making out of a model to activation,
 * showing, hiding and destruction, and carries its children through these steps with it. Child
 * collections are made when needed: MakeValue fills them, and flags such as _areChildrenActive
 * tell it which steps to catch up on, while the life cycle asks GetIfMade so as not to make one by
 * looking. Mass flows upwards, from the children's totals to the parent's; temperature flows
 * downwards, from the parent element or else the current scene. Discard shows the order of a
 * removal: hide, deactivate, destroy.
 */
#include "viewmodels/scene/elements/Element.h"

#include <cmath>
#include <unordered_map>

#include "core/collections/CollectionDependencyPropertyMonitor.h"
#include "engine/managers/EmphasisManager.h"
#include "engine/managers/StateManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "model/FieldModels.h"
#include "model/scene/ElementModel.h"
#include "model/scene/ScreenModels.h"
#include "model/scene/StateModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/ModelCloning.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels {
namespace {

// Gives a vector of its own, so a loop over it goes on undisturbed when a child leaves the
// collection meanwhile. A null collection gives an empty vector; decltype only names the type and
// does not follow the pointer.
template <class Collection>
auto ItemsOrNone(Ptr<Collection> collection) {
    return collection ? collection->ToVector() : decltype(collection->ToVector())();
}

/// Translates the tooltips as they are read.
constexpr auto LocalizationConverter = Core::Converters::TextLocalizationConverter;

// The two must be different vectors: inserting a vector's own range into itself is undefined.
template <class T>
void AppendAll(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

/// The name of each class of element as one text that all its elements share, in place of a copy in each.
struct TypeNames {
    std::unordered_map<std::string, Value> Shared;
};

// The reference stays good while more names are added, since an unordered_map does not move its
// elements when it grows.
const Value& GetSharedTypeName(const std::string& name) {
    std::unordered_map<std::string, Value>& shared = Global<TypeNames>().Shared;
    const auto found = shared.find(name);
    return found != shared.end() ? found->second : shared.emplace(name, Value(name)).first->second;
}

} // namespace

const Property<Ref<BaseCollection<Element>>> Element::ElementsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<Collections::StateGroupCollection>> Element::StateGroupsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<Screen>>> Element::ScreensProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<Decal>>> Element::DecalsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<Parameter>>> Element::ParametersProperty{{.Flags = Flag::NonPersistentOnPurpose}};
// A new mass of its own changes the total too, so the handler works out the whole sum again.
const Property<double> Element::MassProperty{{.Flags = Flag::EditorChangeable, .Changed = &Element::UpdateTotalMass}};
// Not saved, because Activate works it out again from the masses. Its handler is what passes a
// change on to the parent's monitor.
const Property<double> Element::TotalMassProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Element::OnTotalMassChanged}};
const Property<int> Element::ClickCountProperty;
const Property<std::string> Element::TypeProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Element::IsShadowVisibleProperty{{.Flags = Flag::NonPersistent}};
const Property<Weak<Actions::ExplodeAction>> Element::ExplodeActionProperty{{.Flags = Flag::NonPersistent}};
const Property<double> Element::TemperatureProperty{{.Changed = &Element::OnTemperatureChanged}};
const Property<bool> Element::IsMouseOverProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Element::AllowTrashingProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<bool> Element::IsPickUpAllowedProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<bool> Element::IsDropAllowedProperty{{.Default = DefaultIsDropAllowed}};
const Property<int> Element::EmphasisDurationProperty{{.Changed = &Element::UpdateEmphasis}};
const Property<bool> Element::IsEmphasizedProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};
const Property<bool> Element::IsClickEnabledProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Element::OnIsClickEnabledChanged}};
const Property<bool> Element::IsHoldingProperty{
    {.Flags = Flag::NonPersistent, .Changed = &Element::OnIsHoldingChanged}};
const Property<Model::Color> Element::TintColorProperty{{.Default = Model::Color::Clear()}};
// The NaN default stands outside the range of real angles and would survive the coercion: fmod of
// NaN is NaN, and both comparisons in the clamp are then false.
const Property<float> Element::RotationProperty{{.Default = std::numeric_limits<float>::quiet_NaN(),
                                                 .Flags = Flag::EditorChangeable,
                                                 .Coerce = &Element::CoerceRotation}};
const Property<bool> Element::IsTooltipShownProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> Element::DefaultTooltipProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Element::OnDefaultTooltipChanged}};
const Property<std::string> Element::DefaultExtendedTooltipProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Element::OnDefaultExtendedTooltipChanged}};
const Property<std::string> Element::TooltipProperty{
    {.Flags = Flag::NonPersistent, .Converter = LocalizationConverter}};
const Property<std::string> Element::ExtendedTooltipProperty{
    {.Flags = Flag::NonPersistent, .Converter = LocalizationConverter}};
const Property<std::string> Element::AccessibilityTooltipProperty{
    {.Flags = Flag::EditorChangeable, .Converter = LocalizationConverter}};
const Property<Model::Vector2> Element::PositionProperty{
    {.Default = Model::Vector2::Infinity(), .Flags = Flag::EditorChangeable}};
const Property<float> Element::SurfaceOffsetProperty{
    {.Default = std::numeric_limits<float>::infinity(), .Flags = Flag::EditorChangeable}};
const Property<std::vector<std::string>> Element::ActiveStatesProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Element::IsClickableProperty{
    {.Default = true, .Flags = Flag::EditorChangeable, .Changed = &Element::UpdateClickEnabledState}};
// Switching this on takes over the parent's temperature at once; switching it off leaves the
// present value, as UpdateTemperature then returns early.
const Property<bool> Element::InheritTemperatureProperty{
    {.Default = true, .Changed = &Element::OnInheritTemperatureChanged}};
const Property<bool> Element::AllowHandRotationProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<std::string> Element::BasedOnProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> Element::IsHighlightableProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<std::string> Element::GUITooltipIdProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Element::SourceIdProperty{{.Flags = Flag::EditorChangeable}};

// GotoStateCommand goes through a lambda because its getter returns a reference, and reading it by
// this name makes the command if there is none. The cast on OnGameObjectClick fixes which
// signature is registered.
void Element::Describe(TypeBuilder<Element>& type) {
    type.Implements<Interfaces::IContextElement, Interfaces::IClickable>();
    type.Property("Elements", ElementsProperty)
        .Property("StateGroups", StateGroupsProperty)
        .Property("Screens", ScreensProperty)
        .Property("Decals", DecalsProperty)
        .Property("Parameters", ParametersProperty)
        .Property("Mass", MassProperty)
        .Property("TotalMass", TotalMassProperty)
        .Property("ClickCount", ClickCountProperty)
        .Property("Type", TypeProperty)
        .Property("IsShadowVisible", IsShadowVisibleProperty)
        .Property("ExplodeAction", ExplodeActionProperty)
        .Property("Temperature", TemperatureProperty)
        .Property("IsMouseOver", IsMouseOverProperty)
        .Property("AllowTrashing", AllowTrashingProperty)
        .Property("IsPickUpAllowed", IsPickUpAllowedProperty)
        .Property("IsDropAllowed", IsDropAllowedProperty)
        .Property("EmphasisDuration", EmphasisDurationProperty)
        .Property("IsEmphasized", IsEmphasizedProperty)
        .Property("IsClickEnabled", IsClickEnabledProperty)
        .Property("IsHolding", IsHoldingProperty)
        .Property("TintColor", TintColorProperty)
        .Property("Rotation", RotationProperty)
        .Property("IsTooltipShown", IsTooltipShownProperty)
        .Property("DefaultTooltip", DefaultTooltipProperty)
        .Property("DefaultExtendedTooltip", DefaultExtendedTooltipProperty)
        .Property("Tooltip", TooltipProperty)
        .Property("ExtendedTooltip", ExtendedTooltipProperty)
        .Property("AccessibilityTooltip", AccessibilityTooltipProperty)
        .Property("Position", PositionProperty)
        .Property("SurfaceOffset", SurfaceOffsetProperty)
        .Property("ActiveStates", ActiveStatesProperty)
        .Property("IsClickable", IsClickableProperty)
        .Property("InheritTemperature", InheritTemperatureProperty)
        .Property("AllowHandRotation", AllowHandRotationProperty)
        .Property("BasedOn", BasedOnProperty)
        .Property("IsHighlightable", IsHighlightableProperty)
        .Property("GUITooltipId", GUITooltipIdProperty)
        .Property("SourceId", SourceIdProperty)
        .Member("GotoStateCommand", [](Element& self) { return Ptr<Core::Command>(self.GetGotoStateCommand()); })
        .Member("UIScreens", &Element::GetUIScreens)
        .Member("TooltipScreen", [](Element& self) { return Ptr<Screen>(self.GetTooltipScreen()); })
        .Member("IsCreated", &Element::IsCreated)
        .Member("IsNotificationTooltip", &Element::IsNotificationTooltip)
        .Member("IsAccessibilityTooltipAssigned", &Element::IsAccessibilityTooltipAssigned)
        .Member("IsTriggerActionInvoking", &Element::IsTriggerActionInvoking)
        .Method("GotoState", &Element::GotoState)
        .Method("ToggleState", &Element::ToggleState)
        .Method("OnGameObjectClick", static_cast<void (Element::*)(Model::HandType, bool)>(&Element::OnGameObjectClick))
        .Method("OnGameObjectHover", &Element::OnGameObjectHover)
        .Method("OnGameObjectTooltip", &Element::OnGameObjectTooltip);
}

// The container chooses the class by the model's runtime type, so the same call serves a plain
// element and a derived one. A null result becomes an exception that names the type, so callers
// need not test for it.
Ref<Element> Element::Instantiate(Model::ElementModel& model, IViewModel& parent) {
    const Ptr<Core::IoCContainer> registry = parent.GetEngineRoot()->GetIoCContainer();
    Ref<Element> element = registry->GetInstance<Element>(model.RuntimeType(), model, parent);
    if (!element) {
        throw ElementException(model,
                               "Failed to instantiate new Element ViewModel of type {0}, most probably because that "
                               "type is not registered yet at IoCContainer",
                               model.RuntimeType().GetFullName());
    }
    return element;
}

Ref<Element> Element::InstantiateViewModel(Ptr<Model::ElementModel> templateModel, IViewModel& parent,
                                           std::string newId, bool useOriginalModel, bool activate) {
    if (!templateModel) {
        throw ElementException(parent, "Cannot instantiate item template. It has no Item on it");
    }
    // An empty id asks for a unique one, which the engine derives from the template's id.
    if (newId.empty()) {
        newId = parent.GetEngineRoot()->GenerateUniqueId(templateModel->GetId());
    }
    Ref<Model::ElementModel> model = templateModel;
    if (!useOriginalModel) {
        // The comments that the builder packed into the template belong to the template's place in the document;
        // a copy written out elsewhere would repeat them.
        model = Helpers::Extensions::JvdModelExtensions::CloneFor(
            *templateModel, &parent, [](Model::BaseModel& part) { part.SetXmlComments(std::nullopt); });
        model->SetExternalXmlPath(std::nullopt);
    }
    // Set before the view model is made, so that it is built from a model with its final id. With
    // useOriginalModel this is the template's own model, which is thereby renamed.
    model->SetId(newId);

    Ref<Element> element = Instantiate(*model, parent);
    // The template's source id wins. If it is absent or empty, the id of the game object takes its
    // place: no SourceId and a GameObjectId of "Beaker" give "Beaker". With neither, the result is
    // empty.
    const std::string sourceId = templateModel->SourceId.value_or("");
    element->SetSourceId(sourceId.empty() ? templateModel->GameObjectId.value_or("") : sourceId);
    element->SetIsCreated(true);
    // Activation comes last, so that whatever it sets off already finds the source id and the
    // created mark.
    if (activate) {
        element->Activate();
    }
    return element;
}

// Passes false for useOriginalModel, so the template element keeps its model and id, and the new
// element works on a clone.
Ref<Element> Element::InstantiateViewModel(const Element& templateElement, IViewModel& parent, const std::string& newId,
                                           bool activate) {
    return InstantiateViewModel(Cast<Model::ElementModel>(templateElement.GetModel()), parent, newId, false, activate);
}

std::vector<Ptr<GUI::GUIDialogue>> Element::GetGuiDialogues(const Element& element) {
    std::vector<Ptr<GUI::GUIDialogue>> dialogues;
    for (const Ptr<Screen> screen : element.GetUIScreens()) {
        if (const Ptr<GUI::GUIScreen> gui = screen->GetGUIScreen()) {
            AppendAll(dialogues, gui->FindChildrenRecursively<GUI::GUIDialogue>());
        }
    }
    return dialogues;
}

// Splits an id into its stem and its number, where the number is a match that ends exactly at the
// end of the id. With a pattern for digits, "flask12" gives "flask" and 12, and "flask0" gives
// "flask" and 1, as the number is at least 1. "2flask" has no match at its end and comes back
// whole, with 1.
std::pair<std::string, int> Element::PrepareIdToBeCloned(const std::string& oldId, std::string_view pattern) {
    for (const RegexMatch& match : Regex(pattern).Matches(oldId)) {
        if (match.End() == oldId.size()) {
            return {oldId.substr(0, match.Index), std::max(Number::ParseInt(match.Value), 1)};
        }
    }
    return {oldId, 1};
}

// Shifts by one full turn at most, so the result lies within a semicircle either way only for
// input of less than one and a half turns. 270 becomes -90 and -200 becomes 160, while 180 and
// -180 both stay as they are.
float Element::ClampRotationInKelvoEditorStyle(float degrees) {
    if (degrees < -DegreesPerSemicircle) {
        return degrees + DegreesPerCircle;
    }
    return degrees > DegreesPerSemicircle ? degrees - DegreesPerCircle : degrees;
}

// The remainder comes first, because the clamp corrects one turn only. 450 becomes 90 and stays
// so; -630 becomes -270, as fmod keeps the sign, and then 90.
float Element::CoerceRotation(float degrees) const {
    return ClampRotationInKelvoEditorStyle(std::fmod(degrees, DegreesPerCircle));
}

void Element::Init(Model::ElementModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The name of the element's class, which few read: made when first read or given, it takes no slot till then.
    MakeValueWhenNeeded(TypeProperty, false);
    // Needs the model, which the base has been given just before.
    CreateChildren();
    if (GetEngineRoot()->GetSetup()->IsAccessibilityMode()) {
        // Taken before the handler runs for the first time, so the mark tells whether the element
        // started out with an accessibility tooltip.
        _isAccessibilityTooltipAssigned = !GetAccessibilityTooltip().empty();
        AddHandlerAndInvokeOnce(AccessibilityTooltipProperty, {this, &Element::OnAccessibilityTooltipChanged});
    }
}

Core::Command& Element::GetGotoStateCommand() {
    // Made when a binding first reads it: few elements are ever sent to a state through it.
    Ref<Core::Command>& command = GetOccasional().GotoStateCommand;
    if (!command) {
        command = Core::Command::Create<std::string>({this, &Element::GotoState});
    }
    return *command;
}

// Holds the members that few elements need, and allocates them on the first call. Code that only
// wants to clean up tests _occasional itself, as ReleaseReferences does, so as not to allocate
// them for nothing.
Element::Occasional& Element::GetOccasional() {
    if (!_occasional) {
        _occasional = std::make_unique<Occasional>();
    }
    return *_occasional;
}

// The flag given with each collection says whether the model has items for it. It has to be right,
// because methods such as GetState and CalculateTotalMass take a collection that is not made for
// an empty one.
void Element::CreateChildren() {
    const auto& model = GetModel<Model::ElementModel>();
    MakeValueWhenNeeded(ScreensProperty, !IsNullOrEmpty(model.Screens));
    // Most elements have no states and no children: those collections, and the monitor of the children's masses,
    // are made when read.
    MakeValueWhenNeeded(StateGroupsProperty, !IsNullOrEmpty(model.StateGroups));
    MakeValueWhenNeeded(ParametersProperty, !IsNullOrEmpty(model.Parameters));
    // IfMade is asked first, so the list is read only where the model has one.
    MakeValueWhenNeeded(ElementsProperty, model.Elements.IfMade() && !IsNullOrEmpty(model.Elements->List));
    MakeValueWhenNeeded(DecalsProperty, !IsNullOrEmpty(model.Decals));
}

void Element::MakeStateGroups() {
    // The element sets its groups only here, and the collection keeps the model's list in step with them itself
    // until the element is destroyed: nothing else need follow the property into the model.
    const auto groups = Make<Collections::StateGroupCollection>(this);
    // The property is set before the models are attached, so that a read while the groups are
    // being created finds this collection.
    InitializeProperty(StateGroupsProperty, groups);
    groups->AttachCollectionModel(GetModel<Model::ElementModel>().StateGroups,
                                  &ModelRemoval::CreateViewModel<StateGroup>, false);
    // Layers follow the order of the groups: the first gets 0, the second 1. Reordering the groups
    // therefore changes their layers.
    int layer = 0;
    for (const Ptr<StateGroup> group : *groups) {
        group->SetAnimStateLayer(layer++);
    }
    // Made after the element reached these steps of its activation and showing, it catches up on them.
    if (_areChildrenActive) {
        groups->Activate();
    }
    if (IsShown()) {
        groups->Show();
    }
}

// Fills one property on demand. Each property is a single static object, so comparing addresses is
// enough to tell them apart. A property that is newly given to MakeValueWhenNeeded needs a branch
// here, or it falls through to the base.
void Element::MakeValue(const DependencyProperty& property) {
    const auto makeManagedCollection = [this](const auto& collectionProperty) {
        SynchronizeWithCollectionModel(collectionProperty, true, true);
        // A collection made before the activation is left inactive here, since ActivateChildren
        // will reach it; one made afterwards has missed that step and is activated at once.
        if (const auto collection = Get(collectionProperty); collection && _areChildrenActive) {
            collection->Activate();
        }
    };
    if (&property == &ScreensProperty) {
        AddSynchronizers({Synchronizer::Create(*this, ScreensProperty)
                              .Nullable()
                              .SetParentForChildren(true)
                              .SubItemCreator<Model::ScreenModel>(&Screen::Instantiate)
                              .Initialize()});
    } else if (&property == &StateGroupsProperty) {
        MakeStateGroups();
    } else if (&property == &ElementsProperty) {
        MakeElements();
    } else if (&property == &ParametersProperty) {
        makeManagedCollection(ParametersProperty);
    } else if (&property == &DecalsProperty) {
        makeManagedCollection(DecalsProperty);
    } else if (&property == &TypeProperty) {
        SetValueAnyType(TypeProperty, GetSharedTypeName(RuntimeType().GetName()));
    } else {
        Super::MakeValue(property);
    }
}

void Element::MakeElements() {
    AddSynchronizers({Synchronizer::Create(*this, ElementsProperty)
                          .Nullable()
                          .SetParentForChildren(true)
                          .SubItemCreator<Model::ElementModel>(&Element::Instantiate)
                          .Initialize()});
    // The property may still be without a collection after the synchronizer has run. There are
    // then no children's masses to follow, and no monitor is made.
    const Ptr<BaseCollection<Element>> elements = GetIfMade(ElementsProperty);
    if (!elements) {
        return;
    }
    // A reference to the stored slot, so the assignment below keeps the monitor in the element. It
    // has to be there before StartMonitoring, because FollowSubElementMass, which the monitor is
    // given as its follower, fetches it from the element.
    Ref<Utils::CollectionDependencyPropertyMonitor>& monitor = GetOccasional().TotalMassMonitor;
    monitor = Make<Utils::CollectionDependencyPropertyMonitor>(
        *elements, TotalMassProperty,
        Utils::CollectionDependencyPropertyMonitor::ChangedHandler{this, &Element::SubElementTotalMassChangedHandler},
        Utils::CollectionDependencyPropertyMonitor::ItemFollower{this, &Element::FollowSubElementMass});
    // Made after the element reached these steps of its activation, it catches up on them.
    if (_areElementsActive) {
        elements->Activate();
    }
    if (_isMassMonitored) {
        monitor->StartMonitoring();
    }
}

void Element::OnLoad() {
    Super::OnLoad();
    // Worked out once directly, as the follow below answers later changes of visibility.
    UpdateClickAndDragStates();
    SetIsShadowVisible(false);
    FollowOwnProperty(IsVisibleFollower, IsVisibleProperty, {this, &Element::UpdateClickAndDragStates});
    _isFollowingClicks = true;
}

// The counterpart of FollowOwnProperty: each number must lead to the same method that was given
// with it there, UpdateClickAndDragStates in OnLoad and IsFocusablePropertyChangedHandler in
// Activate. Change such a pair in both places. Unknown numbers belong to the base.
void Element::OnFollowerInPlace(int follower) {
    if (follower == IsVisibleFollower) {
        UpdateClickAndDragStates();
    } else if (follower == IsFocusableFollower) {
        IsFocusablePropertyChangedHandler();
    } else {
        Super::OnFollowerInPlace(follower);
    }
}

// Tells whether Activate and OnShow should leave the element to its state. One that is attached to
// no state is never waiting. An attached one goes ahead only if its state is active and it is
// either still inactive or in the midst of reporting a change of IsActive; if it is already active
// outside such a report, a further activation is passed over.
bool Element::IsAwaitingItsState() {
    const Ptr<Interfaces::IStateManager> states = GetEngineRoot()->GetStateManager();
    if (!states || !states->IsAttachedToState(*this)) {
        return false;
    }
    const bool isActivatedByState = IsActive() && !InvokingChangedHandlers(IsActiveProperty);
    return isActivatedByState || !states->IsAttachedStateActive(*this);
}

void Element::Activate() {
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    // The children come before UpdateTotalMass, so that their totals are up to date when they are
    // added up.
    ActivateChildren();
    FollowEngine(true);
    FollowParentElement(true);
    OnHoldingElementsChanged();
    FollowOwnProperty(IsFocusableFollower, IsFocusableProperty, {this, &Element::IsFocusablePropertyChangedHandler});
    // Set before the update below, so that OnTemperatureChanged passes a newly taken temperature
    // on to the descendants.
    _isFollowingTemperature = true;
    // A resumed lab has the temperature that the element had, which a script may have set in place of its parent's.
    const IEngine& engine = *GetEngineRoot();
    // Both conditions are needed to skip the update: an element activated in a resumed lab once
    // the engine is initialized takes its parent's temperature as usual.
    if (!(engine.GetSetup()->IsResume() && !engine.IsInitialized())) {
        UpdateTemperature();
    }
    UpdateEmphasis();
    // The full sum is made before the monitor starts, because the monitor reports changes from
    // then on and not what the masses already are.
    UpdateTotalMass();
    // Left on for MakeElements too: if the children are first made later, it starts their monitor
    // itself.
    _isMassMonitored = true;
    if (const Ptr<Utils::CollectionDependencyPropertyMonitor> monitor = GetTotalMassMonitor()) {
        monitor->StartMonitoring();
    }
}

void Element::ActivateChildren() {
    if (const auto elements = GetIfMade(ElementsProperty)) {
        elements->Activate();
    }
    // Set as soon as the elements have had their turn, not at the end: a later step may be the
    // first to read the collection, and MakeElements must then activate it itself.
    _areElementsActive = true;
    for (const Ptr<Screen> screen : GetUIScreens()) {
        screen->Activate();
        if (const Ptr<GUI::GUIScreen> gui = screen->GetGUIScreen()) {
            // DeactivateChildren takes this handler off again, and must name the same method to
            // find it.
            gui->AddHandler(GUI::GUIScreen::IsClickableProperty, {this, &Element::OnGUIScreenIsClickableChanged});
        }
    }
    if (const auto groups = GetIfMade(StateGroupsProperty)) {
        groups->Activate();
    }
    if (const auto parameters = GetIfMade(ParametersProperty)) {
        parameters->Activate();
    }
    if (const auto decals = GetIfMade(DecalsProperty)) {
        decals->Activate();
    }
    _areChildrenActive = true;
}

void Element::Deactivate() {
    Super::Deactivate();
    // Cleared before the monitor stops, so that children first made during the deactivation do not
    // start a new one.
    _isMassMonitored = false;
    if (const Ptr<Utils::CollectionDependencyPropertyMonitor> monitor = GetTotalMassMonitor()) {
        monitor->StopMonitoring();
    }
    _isFollowingTemperature = false;
    UnfollowOwnProperty(IsFocusableFollower, IsFocusableProperty, {this, &Element::IsFocusablePropertyChangedHandler});
    RemoveCoerceCallback(TooltipProperty);
    RemoveCoerceCallback(ExtendedTooltipProperty);
    DeactivateChildren();
    FollowEngine(false);
    FollowParentElement(false);
    UpdateClickAndDragStates();
    UpdateEmphasis();
    // Raised last, when the children are inactive and the engine and parent are no longer
    // followed.
    OnDeactivate(*this);
}

// After an activation that failed partway, only the children activated by then are deactivated.
void Element::DeactivateChildren() {
    // Cleared first, so that a collection which is first read during the deactivation is made
    // inactive and stays so.
    _areElementsActive = false;
    if (const auto elements = GetIfMade(ElementsProperty); elements && elements->IsActive()) {
        elements->Deactivate();
    }
    for (const Ptr<Screen> screen : GetUIScreens()) {
        if (const Ptr<GUI::GUIScreen> gui = screen->GetGUIScreen()) {
            // Done whether or not the screen is active, as the handler belongs to this element and
            // not to the screen's own activation.
            gui->RemoveHandler(GUI::GUIScreen::IsClickableProperty, {this, &Element::OnGUIScreenIsClickableChanged});
        }
        if (screen->IsActive()) {
            screen->Deactivate();
        }
    }
    if (const auto groups = GetIfMade(StateGroupsProperty); groups && groups->IsActive()) {
        groups->Deactivate();
    }
    _areChildrenActive = false;
    if (const auto parameters = GetIfMade(ParametersProperty); parameters && parameters->IsActive()) {
        parameters->Deactivate();
    }
    if (const auto decals = GetIfMade(DecalsProperty); decals && decals->IsActive()) {
        decals->Deactivate();
    }
}

void Element::OnShow() {
    Super::OnShow();
    // The groups go before the child elements, because a state may show elements attached to it;
    // the loop below then passes over those that are shown already.
    if (const auto groups = GetIfMade(StateGroupsProperty)) {
        groups->Show();
    }
    // An active child is shown unless it is shown already. An inactive one is shown only if it is
    // neither destroyed nor waiting for its state.
    for (const Ptr<Element> child : ItemsOrNone(GetIfMade(ElementsProperty))) {
        // One that is attached to a state may have been shown by that state, or be waiting for it.
        if (child->IsActive() ? !child->IsShown() : !child->IsDestroyed() && !child->IsAwaitingItsState()) {
            child->Show();
        }
    }
    for (const Ptr<Screen> screen : GetUIScreens()) {
        screen->Show();
    }
    for (const Ptr<Decal> decal : ItemsOrNone(GetIfMade(DecalsProperty))) {
        decal->Show();
    }
    // Shown is raised at the first showing only. In builder mode the mark stays false, so there it
    // is raised at every showing.
    if (!WasShown()) {
        Shown(*this);
        SetWasShown(!GetEngineRoot()->GetSetup()->IsBuilderMode());
    }
}

// Hides the children that are shown before the base does its part, and then raises Hidden, which,
// unlike Shown, comes with every hiding.
void Element::OnHide() {
    const auto hideAll = [](const auto& children) {
        for (const auto child : ItemsOrNone(children)) {
            if (child->IsShown()) {
                child->Hide();
            }
        }
    };
    hideAll(GetIfMade(ScreensProperty));
    hideAll(GetIfMade(ElementsProperty));
    hideAll(GetIfMade(DecalsProperty));
    if (const auto groups = GetIfMade(StateGroupsProperty)) {
        groups->Hide();
    }
    Super::OnHide();
    Hidden(*this);
}

void Element::Destroy() {
    // The base refuses an active element and passes over a destroyed one; neither may lose anything first.
    const bool isDestroyedNow = !IsActive() && !IsDestroyed();
    if (isDestroyedNow) {
        // Must be set before the children are destroyed: LeaveParentList looks for it on their
        // ancestors, and so leaves them in their lists. When a rack with a tube is destroyed, the
        // tube stays in the rack's list and the rack alone leaves the bench's.
        _isBeingDestroyed = true;
        LeavePlaceholder();
        RemoveHandler(AccessibilityTooltipProperty, {this, &Element::OnAccessibilityTooltipChanged});
        // Called while the children and the place in the parent's list are still there.
        OnDestroy();
        DestroyChildren();
        LeaveParentList();
        // Ends the tie between the groups and the model's list that MakeStateGroups set up.
        if (const auto groups = GetIfMade(StateGroupsProperty)) {
            groups->StopKeepingOwnModels();
        }
    }
    // Called in every case, so that the base itself deals with an element that is active or
    // already destroyed.
    Super::Destroy();
    // An emphasis that it asked for, perhaps on its bench, ends with it: nothing could end it later.
    if (isDestroyedNow && GetEmphasisDuration() != 0) {
        UpdateEmphasis();
    }
}

// The placeholder is cleared only if it still holds this very element; one that has meanwhile
// taken another keeps it.
void Element::LeavePlaceholder() {
    FollowPlaceholder(false);
    if (const auto placeholder = Cast<Placeholder>(GetParent());
        placeholder && placeholder->GetCurrentElement() == this) {
        placeholder->SetCurrentElement(nullptr);
    }
}

/// Left in its parent's list, a destroyed element would still be weighed and saved, and come back in a resumed
/// game. What goes with a destroyed ancestor stays in that ancestor's list, which leaves with it.
void Element::LeaveParentList() {
    // Searches the whole chain and not just the parent, because a state or another object may
    // stand between this element and the one being destroyed.
    for (Ptr<IViewModel> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (const auto element = Cast<Element>(ancestor); element && element->_isBeingDestroyed) {
            return;
        }
    }
    const Ptr<IViewModel> parent = GetParent();
    // Gathers the lists that may hold the element: the children of a parent element, the explored
    // elements too if that parent is an exploration scene, or the elements of a state. An entry
    // may be null where the parent has not made its collection, hence the test below.
    std::vector<Ptr<BaseCollection<Element>>> lists;
    if (const auto element = Cast<Element>(parent)) {
        lists.push_back(element->GetIfMade(ElementsProperty));
        if (const auto exploration = Cast<ExplorationScene>(element)) {
            lists.push_back(exploration->GetExploredElements());
        }
    } else if (const auto state = Cast<State>(parent)) {
        lists.push_back(state->GetElements());
    }
    for (const Ptr<BaseCollection<Element>> list : lists) {
        if (list && list->Contains(this)) {
            list->Remove(this);
        }
    }
}

void Element::DestroyChildren() {
    const auto destroyAll = [](const auto& children) {
        for (const auto child : ItemsOrNone(children)) {
            child->Destroy();
        }
    };
    destroyAll(GetIfMade(DecalsProperty));
    destroyAll(GetIfMade(ElementsProperty));
    destroyAll(GetIfMade(StateGroupsProperty));
}

// Brings an element to its end from whatever step it is at. The deactivation is not optional,
// since Destroy refuses an active element; steps that do not apply are skipped.
void Element::Discard() {
    if (IsShown()) {
        Hide();
    }
    if (IsActive()) {
        Deactivate();
    }
    Destroy();
}

// The action is stored before the element goes, so that it can be read while the element is being
// taken down. A null action merely clears the property and leaves the element alive. The property
// holds the action weakly and does not keep it in being.
void Element::Explode(Ptr<Actions::ExplodeAction> explodeAction) {
    SetExplodeAction(explodeAction);
    if (explodeAction) {
        Discard();
    }
}

// Lets go of its own references before the base does. With the flags off, a temperature that
// changes meanwhile no longer walks through the descendants.
void Element::ReleaseReferences() {
    _massFollower = Kit::Detail::WeakShare();
    _isFollowingClicks = false;
    _isFollowingTemperature = false;
    if (_occasional) {
        _occasional->NotificationRoutine.Stop();
        _occasional->TooltipScreen = nullptr;
    }
    Super::ReleaseReferences();
}

// The follows end while the old parent is still in place and begin again once the new one is. Keep
// this order around the base call, or the old parent would go on being followed.
void Element::UpdateParent(Ptr<IViewModel> newParent) {
    FollowPlaceholder(false);
    FollowParentElement(false);
    Super::UpdateParent(newParent);
    FollowPlaceholder(true);
    FollowParentElement(true);
    UpdateIsClickEnabledRecursively();
}

// Putting a duration other than 0 back to 0 also runs UpdateEmphasis, through the property's
// handler.
void Element::DetachParent() {
    Super::DetachParent();
    SetEmphasisDuration(0);
}

void Element::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    // Without a new parent the temperature stays as it was; UpdateTemperature would otherwise fall
    // back to the current scene's.
    if (newParent) {
        UpdateTemperature();
    }
    SetIsShadowVisible(false);
}

// Lists the direct children first, then what lies below each of them, then the elements of the
// state groups. If A holds B and C, and B holds D, the result for A begins B, C, D.
// UpdateTemperatureOfDescendants relies on children coming before their own children.
std::vector<Ptr<Element>> Element::GetChildElements() const {
    std::vector<Ptr<Element>> descendants = ItemsOrNone(GetIfMade(ElementsProperty));
    // Loops over a copy, because appending may move the vector's storage and leave the loop's
    // iterators dangling.
    for (const Ptr<Element> child : std::vector(descendants)) {
        AppendAll(descendants, child->GetChildElements());
    }
    if (const auto groups = GetIfMade(StateGroupsProperty)) {
        AppendAll(descendants, groups->GetChildElements());
    }
    return descendants;
}

// Two passes put the placeholders directly below this element ahead of deeper ones. With a box
// that holds a slot, followed by a tray, where slot and tray are placeholders, the tray is listed
// before the slot.
std::vector<Ptr<Placeholder>> Element::GetChildPlaceholders(bool includeSelf) {
    std::vector<Ptr<Placeholder>> placeholders;
    if (includeSelf && Is<Placeholder>(this)) {
        placeholders.push_back(Cast<Placeholder>(this));
    }
    if (const auto elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> child : *elements) {
            if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(child)) {
                placeholders.push_back(placeholder);
            }
        }
        for (const Ptr<Element> child : *elements) {
            AppendAll(placeholders, child->GetChildPlaceholders());
        }
    }
    if (const auto groups = GetIfMade(StateGroupsProperty)) {
        AppendAll(placeholders, groups->GetChildPlaceholder());
    }
    return placeholders;
}

std::vector<Ptr<Focusable>> Element::GetFocusableChildren() const {
    // Kept in a variable so that both iterators below belong to the same vector.
    const std::vector<Ptr<Element>> descendants = GetChildElements();
    return {descendants.begin(), descendants.end()};
}

std::vector<Ptr<Screen>> Element::GetUIScreens() const {
    return ItemsOrNone(GetIfMade(ScreensProperty));
}

Ptr<State> Element::GetState(std::string_view stateId) const {
    // An element whose states have not been made has none.
    const auto groups = GetIfMade(StateGroupsProperty);
    return groups ? groups->GetState(stateId) : nullptr;
}

// Reads the groups through their getter and not through GetIfMade as GetState does, because here
// they are needed and not just looked up.
void Element::GotoState(const std::string& stateId) {
    GetStateGroups()->GoToState(stateId);
}

void Element::ToggleState(const std::string& stateGroupId) {
    GetStateGroups()->ToggleActiveState(stateGroupId);
}

// The property is written before the recorder is told, so that the recorder finds the new list.
// Without a recorder the property is still updated.
void Element::UpdateActiveStates() {
    SetValueAnyType(ActiveStatesProperty, GetStateGroups()->GetActiveStateIds());
    if (const auto recorder = GetEngineRoot()->GetPlayHistoryRecorder()) {
        recorder->RecordStateChange(*this, ActiveStatesProperty);
    }
}

bool Element::CheckTypeOfQuintorElement(QuintorElementType type) const {
    return type == QuintorElementType::Element;
}

// Adds the element's own mass to the totals of its direct children, which already include whatever
// lies below them. A mass of 50 with children of 10 and 5 gives 65. Elements that belong to states
// are not part of this sum.
double Element::CalculateTotalMass() const {
    double childMass = 0;
    if (const auto elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> child : *elements) {
            childMass += child->GetTotalMass();
        }
    }
    return childMass + GetMass();
}

// A changed total goes on through OnTotalMassChanged to the monitor of the parent, which works out
// its own total in turn, and so on upwards. If a child goes from 10 to 12, a parent at 65 goes to
// 67.
void Element::UpdateTotalMass() {
    SetProtected(TotalMassProperty, CalculateTotalMass());
}

void Element::SubElementTotalMassChangedHandler() {
    UpdateTotalMass();
}

void Element::FollowSubElementMass(DependencyObject& item, bool isFollowing) {
    CastOrThrow<Element>(item).FollowMassFor(*GetTotalMassMonitor(), isFollowing);
}

// The monitor follows in place where no handler is on the total mass yet, so that it runs first, where its handler
// would; anywhere else it adds its handler. A stop takes the follow in place first, as a removal takes the first
// equal handler.
void Element::FollowMassFor(Utils::CollectionDependencyPropertyMonitor& monitor, bool isFollowing) {
    if (isFollowing) {
        // There is room for one monitor in place; a second one is added as an ordinary handler.
        // The hold is weak, so a monitor that is gone reads as null and its place can be taken
        // again.
        if (!_massFollower.Get() && ChangedHandlersCount(TotalMassProperty) == 0) {
            _massFollower = Kit::Detail::WeakShare(&monitor);
        } else {
            AddHandler(TotalMassProperty, monitor.GetItemHandler());
        }
    } else if (_massFollower.Get() == &monitor) {
        _massFollower = Kit::Detail::WeakShare();
    } else {
        RemoveHandler(TotalMassProperty, monitor.GetItemHandler());
    }
}

// Stands in for the handler of a monitor that follows in place. Monitors added through AddHandler
// are told by the property itself, so they are not reported to from here.
void Element::OnTotalMassChanged(const Core::DependencyPropertyChangedEventArgs& change) {
    if (const Ptr<Utils::CollectionDependencyPropertyMonitor> monitor =
            Cast<Utils::CollectionDependencyPropertyMonitor>(_massFollower.Get())) {
        monitor->ReportChange(*this, change);
    }
}

// Takes the temperature of the parent element, or of the current scene if there is no parent
// element. With neither, it logs a warning and keeps the present value. An element that does not
// inherit is left alone.
void Element::UpdateTemperature() {
    if (!GetInheritTemperature()) {
        return;
    }
    Ptr<Element> source = GetParentElement();
    if (const auto scenes = GetEngineRoot()->GetScenes(); !source && scenes) {
        source = scenes->GetCurrentScene();
    }
    if (!source) {
        DebugHelper::LogWarning(
            LogCategory::Platform,
            Format("Could not determine the temperature for '{0}'. This is most likely because you need to specify a "
                   "'base temperature' on during a unit test. Just set InheritTemperature='false' on the root objects "
                   "in your unit tests",
                   GetId()));
        return;
    }
    SetTemperature(source->GetTemperature());
}

// Before activation a change stays with the element; Activate then has the descendants brought
// into line when it takes over a new temperature.
void Element::OnTemperatureChanged() {
    if (_isFollowingTemperature) {
        UpdateTemperatureOfDescendants();
    }
}

void Element::OnInheritTemperatureChanged() {
    if (_isFollowingTemperature) {
        UpdateTemperature();
    }
}

// Children come before their own children in the list, so a child has its new temperature by the
// time those below read it. If a flask does not inherit, it keeps its own, and what stands in it
// takes the flask's and not that of the bench.
void Element::UpdateTemperatureOfDescendants() {
    for (const Ptr<Element> descendant : GetChildElements()) {
        descendant->UpdateTemperature();
    }
}

// Also called at the end of Destroy and when the parent is detached, where the engine may be out
// of reach, so both the engine and its manager are tested for null.
void Element::UpdateEmphasis() {
    const auto engine = GetEngineRoot();
    if (const auto emphasis = engine ? engine->GetEmphasisManager() : nullptr) {
        emphasis->UpdateEmphasis(*this);
    }
}

} // namespace Zemra::Zarar::ViewModels
