/*
 * Runs a place in the scene that holds at most one element: it decides what may go in, ties the
 * element's activity and visibility to its own, and shows a hologram while the player holds
 * something that fits. CurrentElement is the centre of it. A new value is first tested by
 * CoerceCurrentElement, then CurrentElementChangedHandler releases the old element, adopts the new
 * one and writes the model. That handler is attached in OnLoad, so an element set during Init is
 * adopted only when Activate runs the handler by hand. Moves between two places go through
 * TransferElement, which changes both in one transaction.
 */
#include "viewmodels/scene/placeholders/Placeholder.h"

#include "core/collections/ObservableCollection.h"
#include "core/properties/DependencyPropertyTransaction.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/conditions/ConditionModels.h"
#include "model/scene/PlaceholderModels.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels {

using Model::Enums::Behaviour;

const Property<std::vector<std::string>> Placeholder::AcceptsTagsProperty{{.Flags = Flag::EditorChangeable}};
// A change of behaviour can alter whether the place takes clicks, as CalculateClickEnabledState
// reads it.
const Property<Model::Enums::Behaviour> Placeholder::PlaceholderBehaviourProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Placeholder::UpdateClickEnabledState}};
const Property<bool> Placeholder::IsUsingHologramProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> Placeholder::MessageToShowProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> Placeholder::NewIdProperty{{.Flags = Flag::Internal}};
const Property<std::string> Placeholder::ReplacementItemIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> Placeholder::ItemIdProperty;
// Remembers that the item was made. Without it, a place whose element was carried off would make
// another one at its next activation.
const Property<bool> Placeholder::ItemIdWasUsedProperty{{.Flags = Flag::Internal}};
const Property<bool> Placeholder::PlaceholderActivationCompletedProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Placeholder::HasOwnChangesProperty{{.Flags = Flag::Internal}};
const Property<bool> Placeholder::HasElementProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Placeholder::IsHologramVisibleProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Placeholder::UpdateClickEnabledState}};
// The element lasts through the model instead: the change handler writes the element's model
// there, and Init builds the element from it again.
const Property<Ref<Element>> Placeholder::CurrentElementProperty{
    {.Flags = Flag::NonPersistentOnPurpose, .Coerce = &Placeholder::CoerceCurrentElement}};
const Property<Ref<Conditions::Condition>> Placeholder::AcceptConditionProperty{
    {.Flags = Flag::NonPersistent | Flag::EditorChangeable}};

void Placeholder::Describe(TypeBuilder<Placeholder>& type) {
    type.Property("AcceptsTags", AcceptsTagsProperty)
        .Property("PlaceholderBehaviour", PlaceholderBehaviourProperty)
        .Property("IsUsingHologram", IsUsingHologramProperty)
        .Property("MessageToShow", MessageToShowProperty)
        .Property("NewId", NewIdProperty)
        .Property("ReplacementItemId", ReplacementItemIdProperty)
        .Property("ItemId", ItemIdProperty)
        .Property("ItemIdWasUsed", ItemIdWasUsedProperty)
        .Property("PlaceholderActivationCompleted", PlaceholderActivationCompletedProperty)
        .Property("HasOwnChanges", HasOwnChangesProperty)
        .Property("HasElement", HasElementProperty)
        .Property("IsHologramVisible", IsHologramVisibleProperty)
        .Property("CurrentElement", CurrentElementProperty)
        .Property("AcceptCondition", AcceptConditionProperty)
        .Member("AcceptsCurrentHoldingElement", &Placeholder::AcceptsCurrentHoldingElement);
}

Ref<Placeholder> Placeholder::Create(Ptr<IViewModel> parent) {
    return Make<Placeholder>(*Make<Model::PlaceholderModel>(), parent);
}

// If A holds e and B holds f, moving e to B puts f into A, provided that A accepts it; otherwise A
// ends up empty. Without a target the source is just emptied, and when source and target are the
// same place nothing is taken out.
void Placeholder::TransferElement(Ptr<Placeholder> fromPlaceholder, Ptr<Placeholder> toPlaceholder,
                                  Ptr<Element> element, const Callback& onTransferDone) {
    // While the hand was on its way, the source may have been given another element, which must stay.
    const bool isLeavingSource = fromPlaceholder && fromPlaceholder != toPlaceholder &&
                                 (!element || fromPlaceholder->GetCurrentElement() == element);
    // And the target may have been filled, as by a script: what it was given takes the place that the element
    // leaves, rather than being pushed out of every place and out of the saved game.
    Ptr<Element> displaced = toPlaceholder ? toPlaceholder->GetCurrentElement() : nullptr;
    // Nothing goes back to the source when the target was empty or held the element already, when
    // the source keeps what it has, or when it does not accept the displaced element.
    if (!displaced || displaced == element || !isLeavingSource || !fromPlaceholder->Accepts(*displaced)) {
        displaced = nullptr;
    }
    Core::DependencyPropertyTransaction transaction{fromPlaceholder, toPlaceholder};
    // The target goes first, so that its refusal leaves the source as it was.
    if (toPlaceholder) {
        toPlaceholder->SetCurrentElement(element);
        // HasElement is set along with the element here, rather than left to the change handler,
        // which sets it again at its end.
        toPlaceholder->SetProtected(HasElementProperty, static_cast<bool>(element));
    }
    if (isLeavingSource) {
        fromPlaceholder->SetCurrentElement(displaced);
        fromPlaceholder->SetProtected(HasElementProperty, static_cast<bool>(displaced));
    }
    // Ends the transaction before the callback, so that the callback finds both places in their
    // final state.
    transaction.Dispose();
    onTransferDone();
}

void Placeholder::Init(Model::PlaceholderModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    if (model.AcceptCondition) {
        SetAcceptCondition(Helpers::ConditionHelper::CreateCondition(
            Ptr<Model::Conditions::ConditionModel>(model.AcceptCondition), *this, *GetEngineRoot()));
    }
    // An element that is there already wins over the one in the model. One that is set here is
    // neither tested nor adopted yet, because the place has not loaded; Activate makes up for
    // both.
    if (!GetCurrentElement() && model.CurrentElement) {
        SetCurrentElement(
            InstantiateViewModel(model.CurrentElement, *this, model.CurrentElement->GetId(), true, false));
    }
}

void Placeholder::OnLoad() {
    Super::OnLoad();
    // A missing or unknown replacement fails while loading, and not only when the replacement is
    // needed.
    if (GetPlaceholderBehaviour() == Behaviour::Replace) {
        CheckReplacementItem();
    }
    AddHandler(CurrentElementProperty, {this, &Placeholder::CurrentElementChangedHandler});
}

void Placeholder::CheckReplacementItem() const {
    const std::string itemId = GetReplacementItemId();
    if (itemId.empty()) {
        throw ElementException(this,
                               "No ReplacementItemId for: {0}, We need to provide a valid ReplacementItemId for "
                               "Placeholders with Replace behaviour",
                               GetModel().GetId());
    }
    // The id has to be that of an item in the engine's items, which is where InstantiateViewModel
    // looks for its template too.
    if (!GetEngineRoot()->GetItemsRoot()->GetLookup()->ContainsKey(itemId)) {
        throw ElementException(this,
                               "Invalid ReplacementItemId for: {0}, We need to provide a valid ReplacementItemId for "
                               "Placeholders with Replace behaviour",
                               GetModel().GetId());
    }
}

void Placeholder::Activate() {
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    // The condition has to be active before the element is dealt with, since
    // ActivateCurrentElement asks it whether the element is accepted.
    if (const auto condition = GetAcceptCondition(); condition && !condition->IsActive()) {
        condition->Activate();
    }
    // Either the element that is there is adopted, or one is made from the item, once. A place
    // whose item was made and then taken away stays empty.
    if (GetCurrentElement()) {
        ActivateCurrentElement();
    } else if (!GetItemId().empty() && !GetItemIdWasUsed()) {
        InstantiateCurrentElementUsingItemId();
    }
    // What the player holds or drags decides the hologram, so both are followed for as long as the
    // place is active.
    if (const Ptr<Player> player = GetEngineRoot()->GetPlayer()) {
        player->GetHoldingElements()->OnChanged += {this, &Placeholder::UpdateHologramState};
        player->OnDraggingItemChanged += {this, &Placeholder::UpdateHologramState};
    }
    AddHandler(IsVisibleInHierarchyProperty, {this, &Placeholder::UpdateHologramState});
    UpdateHologramState();
    // A hologram that stays as it was raises no change, so the click state is brought up to date
    // here as well.
    UpdateClickEnabledState();
    // In this list the place is reached when a hand's element changes whether it may be dropped.
    GetEngineRoot()->GetPlaceholders()->Add(this);
    SetPlaceholderActivationCompleted(true);
}

void Placeholder::ActivateCurrentElement() {
    Element& element = *GetCurrentElement();
    // It is up to the place to activate its element. One that is active already was activated by
    // something else, and is reported instead of being adopted.
    if (element.IsActive()) {
        throw ElementException(this,
                               "The CurrentElement '{0}' of Placeholder '{1}' was already active when the Placeholder "
                               "was activated. This should never happen. Please check why it was already active.",
                               element.GetId(), GetId());
    }
    // Makes up for the test that CoerceCurrentElement leaves out before loading.
    CheckAccepts(element);
    // The element is passed as both the old and the new one: Release takes off the handlers and
    // the parent that it may have, and Adopt then activates it and puts them on once.
    CurrentElementChangedHandler(element, element);
}

void Placeholder::Deactivate() {
    Super::Deactivate();
    // An activation that failed before its end never listed the placeholder.
    if (const auto placeholders = GetEngineRoot()->GetPlaceholders(); placeholders->Contains(this)) {
        placeholders->Remove(this);
    }
    if (const Ptr<Player> player = GetEngineRoot()->GetPlayer()) {
        player->GetHoldingElements()->OnChanged -= {this, &Placeholder::UpdateHologramState};
        player->OnDraggingItemChanged -= {this, &Placeholder::UpdateHologramState};
    }
    RemoveHandler(IsVisibleInHierarchyProperty, {this, &Placeholder::UpdateHologramState});
    // The place is inactive now, so this turns the hologram off.
    UpdateHologramState();
    // The element stays in the place and is only put to sleep. The next Activate relies on this,
    // as ActivateCurrentElement throws for one that is still active.
    if (const Ptr<Element> element = GetCurrentElement(); element && element->IsActive()) {
        element->Deactivate();
    }
    if (const auto condition = GetAcceptCondition(); condition && condition->IsActive()) {
        condition->Deactivate();
    }
}

void Placeholder::Destroy() {
    if (!IsActive()) {
        RemoveHandler(CurrentElementProperty, {this, &Placeholder::CurrentElementChangedHandler});
    }
    Super::Destroy();
}

void Placeholder::OnShow() {
    // An element that is not active yet is left out; Adopt shows it once it has been activated in
    // a place that is shown.
    if (const Ptr<Element> element = GetCurrentElement(); element && element->IsActive() && !element->IsShown()) {
        element->Show();
    }
    Super::OnShow();
}

void Placeholder::OnHide() {
    Super::OnHide();
    if (const Ptr<Element> element = GetCurrentElement(); element && element->IsShown()) {
        element->Hide();
    }
}

// An empty list of tags lets every element through to the condition, and otherwise one shared tag
// is enough: a place that takes "a" and "b" passes an element with only "b". Without a condition
// the tags alone decide.
bool Placeholder::Accepts(Element& element) const {
    const std::vector<std::string> tags = GetAcceptsTags();
    if (!tags.empty() && !Helpers::Extensions::ViewableTagExtensions::ContainsAnyTag(element, tags)) {
        return false;
    }
    const Ptr<Conditions::Condition> condition = GetAcceptCondition();
    if (!condition) {
        return true;
    }
    // The condition judges its data context, so the element must be set before the match is read.
    // It stays set afterwards, which means that merely asking changes the condition.
    condition->SetDataContext(element);
    return condition->IsMatch();
}

void Placeholder::CheckAccepts(Element& element) const {
    if (!Accepts(element)) {
        throw ElementException(
            this, "Trying to set Element with Tags '{0}' which is not accepted on Placeholder with Id '{1}'",
            Text::Join("; ", element.GetTags()), GetId());
    }
}

// Refuses by throwing, not by putting another value in place. Emptying the place and setting the
// element that it already has are not tested.
Ptr<Element> Placeholder::CoerceCurrentElement(Ptr<Element> element) const {
    // What it is given before it has loaded is tested when it activates.
    if (element && element != GetCurrentElement() && IsLoaded()) {
        CheckAccepts(*element);
    }
    return element;
}

// The old element is let go before the new one is taken in, which also makes it possible to pass
// the same element twice. The model follows before CurrentElementChanged is raised, so listeners
// find it up to date.
void Placeholder::CurrentElementChangedHandler(Ptr<Element> oldElement, Ptr<Element> newElement) {
    if (oldElement) {
        Release(*oldElement);
    }
    if (newElement) {
        Adopt(*newElement);
    }
    GetModel<Model::PlaceholderModel>().CurrentElement =
        newElement ? Cast<Model::ElementModel>(newElement->GetModel()) : nullptr;
    UpdateHologramState();
    UpdateTotalMass();
    CurrentElementChanged();
    // Reads the property again instead of using `newElement`, as a listener may have changed the
    // element in the meantime.
    SetProtected(HasElementProperty, static_cast<bool>(GetCurrentElement()));
    // The first update may still have seen the old HasElement. When an element is removed
    // directly, HasElement is true until the line above, which keeps the hologram hidden, and only
    // this second update can show it.
    UpdateHologramState();
}

// Leaves the element active and shown if it was. What becomes of it is up to the place that adopts
// it, or to the caller.
void Placeholder::Release(Element& element) {
    element.Click -= {this, &Placeholder::CurrentElementClickHandler};
    // An element that changed places with another in one transfer may have its new place already.
    if (element.GetParent() == this) {
        element.DetachParent();
    }
    element.RemoveHandler(IsDropAllowedProperty, {this, &Placeholder::OnCurrentElementIsDropAllowedChanged});
}

void Placeholder::Adopt(Element& element) {
    const Ptr<Placeholder> holder = element.GetParent<Placeholder>();
    // An element that still sits in another place is taken out there first, so that two places
    // never hold it at once. This has to come before the new parent is set below, because emptying
    // the other place detaches the element from its parent.
    if (holder && holder != this && holder->GetCurrentElement() == &element) {
        holder->SetCurrentElement(nullptr);
    }
    if (IsActive() && !element.IsActive()) {
        element.Activate();
    } else if (!IsActive() && element.IsActive()) {
        // A place that is not in the lab, as one inside a state that ended while the hand was on its way, keeps
        // its element put away until it comes back and activates it.
        element.Deactivate();
    }
    // Comes after the activation, since only an active element is shown. An element that arrives
    // shown is not shown a second time.
    if (IsShown() && element.IsActive() && !element.IsShown()) {
        element.Show();
    }
    element.UpdateParent(this);
    element.FollowClick({this, &Placeholder::CurrentElementClickHandler});
    element.AddHandler(IsDropAllowedProperty, {this, &Placeholder::OnCurrentElementIsDropAllowedChanged});
}

void Placeholder::OnCurrentElementIsDropAllowedChanged() {
    // Whether what a hand holds may be put down decides the holograms of all the other placeholders, which follow
    // only the hands' contents.
    if (!Is<Hand>(this)) {
        UpdateHologramState();
        return;
    }
    for (const Ptr<Placeholder> placeholder : GetEngineRoot()->GetPlaceholders()->ToVector()) {
        placeholder->UpdateHologramState();
    }
}

// The primary hand's element must be allowed to be dropped as well as accepted, while a dragged
// item only has to be accepted. If the held element fails, the dragged one still gets its chance.
// Anything dragged that is not an Element counts as nothing.
bool Placeholder::AcceptsCurrentHoldingElement() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    if (!player) {
        return false;
    }
    const Ptr<Element> held = player->GetPrimaryHand() ? player->GetPrimaryHand()->GetCurrentElement() : nullptr;
    if (held && held->IsDropAllowed() && Accepts(*held)) {
        return true;
    }
    const Ptr<Element> dragged = Cast<Element>(player->GetDraggingItem());
    return dragged && Accepts(*dragged);
}

// Both states are recomputed for every placeholder whenever the player's hands change, so the tests that most
// often decide them come first: each property read of a placeholder that is not at hand costs a cache miss in a
// large scene.

void Placeholder::UpdateHologramState() {
    const bool isReceiving = !HasElement() && IsActive() && IsVisible() && AcceptsCurrentHoldingElement();
    // A Trash place never shows a hologram, even when it accepts what is held.
    SetProtected(IsHologramVisibleProperty, isReceiving && GetPlaceholderBehaviour() != Behaviour::Trash);
}

bool Placeholder::CalculateClickEnabledState() const {
    // A Normal place takes clicks only while its hologram is up. Any other behaviour leaves it to
    // the base: a Trash place has no hologram and can still be clicked.
    return (IsHologramVisible() || GetPlaceholderBehaviour() != Behaviour::Normal) &&
           Super::CalculateClickEnabledState();
}

// Explains in words what CalculateClickEnabledState and UpdateHologramState decide, so a new test
// there needs its line here. For an active, visible and empty Normal place and a player with empty
// hands, the last line is "Player is not holding anything".
std::string Placeholder::ClickEnabledReasons() const {
    std::vector<std::string> reasons;
    if (std::string inherited = Super::ClickEnabledReasons(); !inherited.empty()) {
        reasons.push_back(std::move(inherited));
    }
    // The hologram is not what stops the clicks here, so only the reasons of the base count.
    if (GetPlaceholderBehaviour() != Behaviour::Normal || IsHologramVisible()) {
        return Text::Join("\n", reasons);
    }
    reasons.emplace_back("Placeholder behaviour is normal, meaning that it needs to have it's hologram visible");
    reasons.emplace_back("Reasons why hologram is not visible:");
    if (!IsActive()) {
        reasons.emplace_back("IsActive is false");
    }
    if (!IsVisible()) {
        reasons.emplace_back("IsVisible is false");
    }
    // HasElement can differ from the element for a moment while it changes, so the element is
    // tested as well before its id is read.
    if (HasElement() && GetCurrentElement()) {
        reasons.push_back(Format("There is an element {0} in the placeholder", GetCurrentElement()->GetId()));
    }
    if (!AcceptsCurrentHoldingElement()) {
        const Ptr<Element> held = GetEngineRoot()->GetPlayerHoldingElement(Model::HandType::Primary);
        reasons.push_back(held ? Format("Not accepting current held item which is {0}", held->GetId())
                               : "Player is not holding anything");
    }
    return Text::Join("\n", reasons);
}

// Finds the element that serves as template among the engine's items and leaves the making to the
// overload that takes an element. An id that is not found, or that belongs to something other than
// an Element, throws.
Ref<Element> Placeholder::InstantiateViewModel(const std::string& itemId, const std::string& newId, bool activate) {
    const Ptr<Element> item = Cast<Element>(GetEngineRoot()->GetItemsRoot()->GetLookup()->Find(itemId));
    if (!item) {
        // A placeholder from a fragment is not in the engine document: the place tells the author which file.
        throw ElementException(
            this,
            "ItemId '{0}' Defined in Placeholder '{1}' has not been defined yet in engine.xml\n They "
            "need to be defined in <Items> (the placeholder: {2})",
            itemId, GetId(), GetEngineRoot()->PlaceOfModel(GetModel()));
    }
    return InstantiateViewModel(*item, *this, newId, activate);
}

// Activate has already ruled out an existing element, an empty item id and a used item. The checks
// guard other callers and also compare with the model.
void Placeholder::InstantiateCurrentElementUsingItemId() {
    if (GetCurrentElement()) {
        throw ElementException(
            this, "Can't instantiate CurrentElement of Placeholder '{0}'. CurrentElement already exists", GetId());
    }
    // The change handler writes the new element's model over this one, so an element that exists
    // only in the model would be lost without a word.
    if (GetModel<Model::PlaceholderModel>().CurrentElement) {
        throw ElementException(
            this, "Can't instantiate CurrentElement of Placeholder '{0}'. CurrentElement model already exists",
            GetId());
    }
    if (GetItemId().empty()) {
        throw ElementException(this, "Can't instantiate CurrentElement of Placeholder '{0}'. ItemId isn't set",
                               GetId());
    }
    if (GetItemIdWasUsed()) {
        throw ElementException(this,
                               "Can't instantiate CurrentElement of Placeholder '{0}'. The element for this "
                               "placeholder has been already created.",
                               GetId());
    }

    // In an active place the element is made active from the start, and Adopt then does not
    // activate it again.
    const Ref<Element> element = InstantiateViewModel(GetItemId(), GetNewId(), IsActive());
    SetCurrentElement(element);
    // Set only once the place has taken the element: if it is refused, the exception leaves the
    // item unused.
    SetItemIdWasUsed(true);
    element->SetIsCreatedByPlaceholder(true);
    element->SetIsItemBased(false);
}

// Empties the place and makes its item available again, so that
// InstantiateCurrentElementUsingItemId can run once more. Unlike DestroyCurrentElement, it throws
// when there is no element.
void Placeholder::ResetCurrentElement(bool destroyViewOnly) {
    const Ptr<Element> element = GetCurrentElement();
    auto& model = GetModel<Model::PlaceholderModel>();
    if (!element) {
        throw ElementException(this, "Can't destroy CurrentElement of Placeholder '{0}'. CurrentElement doesn't exist",
                               GetId());
    }
    if (!model.CurrentElement) {
        throw ElementException(
            this, "Can't destroy CurrentElement of Placeholder '{0}'. CurrentElement model doesn't exist", GetId());
    }
    // The place lets go first, so that its handlers are off the element before that is hidden,
    // deactivated and destroyed.
    SetCurrentElement(nullptr);
    // The change handler does this too, but it is attached only from OnLoad on.
    model.CurrentElement = nullptr;
    if (element->IsShown()) {
        element->Hide();
    }
    if (element->IsActive()) {
        element->Deactivate();
    }
    // With `destroyViewOnly` the element itself is not destroyed, and a view that cannot be
    // destroyed is left alone.
    if (!destroyViewOnly) {
        element->Destroy();
    } else if (const auto view = Cast<Views::IDestroyableView>(element->GetView())) {
        view->Destroy();
    }
    SetItemIdWasUsed(false);
}

// An empty place is no error here. The item stays marked as used, so the next activation does not
// make a replacement.
void Placeholder::DestroyCurrentElement() {
    if (const Ptr<Element> element = GetCurrentElement()) {
        element->Discard();
        SetCurrentElement(nullptr);
    }
}

std::vector<Ptr<Element>> Placeholder::GetChildElements() const {
    std::vector<Ptr<Element>> descendants = Super::GetChildElements();
    if (const Ptr<Element> element = GetCurrentElement()) {
        descendants.push_back(element);
        // The list includes what the element contains in its turn, each element coming before its
        // own contents.
        std::ranges::copy(element->GetChildElements(), std::back_inserter(descendants));
    }
    return descendants;
}

bool Placeholder::CheckTypeOfQuintorElement(QuintorElementType type) const {
    return type == QuintorElementType::Placeholder || Super::CheckTypeOfQuintorElement(type);
}

// Counts the held element with all that it carries: a base mass of 2 and an element of 3 in total
// give 5. CurrentElementChangedHandler has the total updated whenever the element changes.
double Placeholder::CalculateTotalMass() const {
    return Super::CalculateTotalMass() + (GetCurrentElement() ? GetCurrentElement()->GetTotalMass() : 0);
}

} // namespace Zemra::Zarar::ViewModels
