#pragma once

#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/HandMove.h"

namespace Zemra::Zarar::Model {
class PlaceholderModel;
}

namespace Zemra::Zarar::ViewModels {

namespace Conditions {
class Condition;
}

/// A place for at most one element: a spot on a bench, a bin, a hand. A click picks its element up or takes the
/// one that the learner holds. It asks the player for the move, and changes only when the hand arrives.
class Placeholder : public Element {
    OBJECT(Placeholder, Element)

public:
    /// A handler refuses the move by setting `Handled`.
    using PreviewItemEvent = SideEvent<Placeholder&, Triggers::ElementClickEventArgs&>;
    using ItemEvent = SideEvent<Placeholder&, Triggers::ElementEventArgs&>;

    /// An element needs one of these, if there are any.
    static const Property<std::vector<std::string>> AcceptsTagsProperty;
    static const Property<Model::Enums::Behaviour> PlaceholderBehaviourProperty;
    static const Property<bool> IsUsingHologramProperty;
    static const Property<std::string> MessageToShowProperty;
    /// The id for the element made from `ItemId`.
    static const Property<std::string> NewIdProperty;
    static const Property<std::string> ReplacementItemIdProperty;
    /// The template of the element that it starts with.
    static const Property<std::string> ItemIdProperty;
    static const Property<bool> ItemIdWasUsedProperty;
    static const Property<bool> PlaceholderActivationCompletedProperty;
    /// An author has edited its element by hand.
    static const Property<bool> HasOwnChangesProperty;
    static const Property<bool> HasElementProperty;
    /// It is ready to receive what the learner holds.
    static const Property<bool> IsHologramVisibleProperty;
    /// Refuses an element that the placeholder does not accept.
    static const Property<Ref<Element>> CurrentElementProperty;
    /// Evaluated with the element as its data context.
    static const Property<Ref<Conditions::Condition>> AcceptConditionProperty;

    static Ref<Placeholder> Create(Ptr<IViewModel> parent);
    /// Moves the element so that no handler sees it in both placeholders or in neither. Either may be absent.
    static void TransferElement(Ptr<Placeholder> fromPlaceholder, Ptr<Placeholder> toPlaceholder, Ptr<Element> element,
                                const Callback& onTransferDone = nullptr);

    void Init(Model::PlaceholderModel& model, Ptr<IViewModel> parent);

    std::vector<std::string> GetAcceptsTags() const { return Get(AcceptsTagsProperty); }
    void SetAcceptsTags(const std::vector<std::string>& value) { Set(AcceptsTagsProperty, value); }
    Model::Enums::Behaviour GetPlaceholderBehaviour() const { return Get(PlaceholderBehaviourProperty); }
    void SetPlaceholderBehaviour(Model::Enums::Behaviour value) { Set(PlaceholderBehaviourProperty, value); }
    bool IsUsingHologram() const { return Get(IsUsingHologramProperty); }
    void SetIsUsingHologram(bool value) { Set(IsUsingHologramProperty, value); }
    std::string GetMessageToShow() const { return Get(MessageToShowProperty); }
    void SetMessageToShow(const std::string& value) { Set(MessageToShowProperty, value); }
    std::string GetNewId() const { return Get(NewIdProperty); }
    void SetNewId(const std::string& value) { Set(NewIdProperty, value); }
    std::string GetReplacementItemId() const { return Get(ReplacementItemIdProperty); }
    std::string GetItemId() const { return Get(ItemIdProperty); }
    void SetItemId(const std::string& value) { Set(ItemIdProperty, value); }
    bool GetItemIdWasUsed() const { return Get(ItemIdWasUsedProperty); }
    void SetItemIdWasUsed(bool value) { Set(ItemIdWasUsedProperty, value); }
    bool GetPlaceholderActivationCompleted() const { return Get(PlaceholderActivationCompletedProperty); }
    void SetPlaceholderActivationCompleted(bool value) { Set(PlaceholderActivationCompletedProperty, value); }
    bool HasOwnChanges() const { return Get(HasOwnChangesProperty); }
    void SetHasOwnChanges(bool value) { Set(HasOwnChangesProperty, value); }
    bool HasElement() const { return Get(HasElementProperty); }
    bool IsHologramVisible() const { return Get(IsHologramVisibleProperty); }
    Ptr<Element> GetCurrentElement() const { return Get(CurrentElementProperty); }
    void SetCurrentElement(Ptr<Element> value) { Set(CurrentElementProperty, value); }
    Ptr<Conditions::Condition> GetAcceptCondition() const { return Get(AcceptConditionProperty); }
    void SetAcceptCondition(Ptr<Conditions::Condition> value) { Set(AcceptConditionProperty, value); }

    bool Accepts(Element& element) const;
    /// Whether it would take what the primary hand holds, or what is being dragged.
    bool AcceptsCurrentHoldingElement() const;

    using Element::InstantiateViewModel;
    /// A fresh copy of an item template, under this placeholder but not yet in it.
    Ref<Element> InstantiateViewModel(const std::string& itemId, const std::string& newId, bool activate);
    void InstantiateCurrentElementUsingItemId();
    /// Empties the placeholder so that its next activation makes the element afresh.
    void ResetCurrentElement(bool destroyViewOnly);
    void DestroyCurrentElement();
    void DetachCurrentElement() { SetCurrentElement(nullptr); }

    /// Takes the element that is being dragged, and tells whether it did.
    bool OnDropDraggingElement();
    void OnPreviewItemDrag() { Raise(PreviewItemDrag, GetCurrentElement()); }
    void OnItemDragCancel() { Raise(ItemDragCancel, GetCurrentElement()); }
    void OnBeginItemPickup(Ptr<Element> element) { Raise(BeginItemPickup, element); }
    void OnBeginItemDrop(Ptr<Element> element) { Raise(BeginItemDrop, element); }
    /// What the learner's click here does once the hand has made `move` with `element`: a resumed lab does it for a
    /// move that its save broke into.
    void OnHandArrived(HandMove move, Element& element, Model::HandType hand);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void RaiseClickEvent(Triggers::ElementClickEventArgs& args) override;
    std::vector<Ptr<Element>> GetChildElements() const override;
    bool CheckTypeOfQuintorElement(QuintorElementType type) const override;
    bool CalculateClickEnabledState() const override;
    std::string ClickEnabledReasons() const override;
    double CalculateTotalMass() const override;

    PreviewItemEvent PreviewItemPickup;
    ItemEvent BeginItemPickup;
    ItemEvent ItemPickup;
    PreviewItemEvent PreviewItemDrop;
    /// On the hand that the element leaves.
    ItemEvent BeginItemDrop;
    ItemEvent ItemDropped;
    ItemEvent PreviewItemDrag;
    ItemEvent ItemDragCancel;
    ItemEvent ItemTrashed;
    SideEvent<> CurrentElementChanged;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;

private:
    void Raise(const ItemEvent& event, Ptr<Element> element);
    void CheckReplacementItem() const;
    void CheckAccepts(Element& element) const;
    Ptr<Element> CoerceCurrentElement(Ptr<Element> element) const;
    void ActivateCurrentElement();
    void CurrentElementChangedHandler(Ptr<Element> oldElement, Ptr<Element> newElement);
    void Release(Element& element);
    void Adopt(Element& element);
    void UpdateHologramState();
    void OnCurrentElementIsDropAllowedChanged();

    void CurrentElementClickHandler(Viewable& sender, Triggers::ClickEventArgs& args);
    bool CanBePickedUpFrom() const;
    void PickUp(Triggers::ElementClickEventArgs& args);
    void Receive(Element& held, Triggers::ElementClickEventArgs& args);
    void ThrowAway(Element& held);
    void Replace(Element& held, Model::HandType hand);
    void DropIn(Element& held, Triggers::ElementClickEventArgs& args);
    void TrashElement(Element& element);
    void OnDropHoldingElement(Element& element, const Triggers::ElementClickEventArgs& args);
};

} // namespace Zemra::Zarar::ViewModels
