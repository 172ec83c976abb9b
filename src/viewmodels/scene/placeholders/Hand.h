#pragma once

#include "viewmodels/scene/placeholders/Placeholder.h"

namespace Zemra::Zarar::Model {
class HandModel;
}

namespace Zemra::Zarar::ViewModels {

/// One of the player's hands. It raises and lowers the tablet when it holds that, and makes the gestures that go
/// with the states of whatever it holds.
class Hand : public Placeholder {
    OBJECT(Hand, Placeholder)

public:
    /// Ends the gesture of a reversed state.
    static constexpr std::string_view Reverse = "Reverse";

    static const Property<Model::HandType> HandTypeProperty;
    /// The tablet is raised in front of the camera.
    static const Property<bool> IsKivtabEnlargedProperty;
    static const Property<bool> HasVisibleGuiDialogueProperty;
    static const Property<std::string> CurrentGestureProperty;
    /// A task asks the learner to look at the tablet.
    static const Property<bool> IsKivtabHintActiveProperty;

    void Init(Model::HandModel& model, Ptr<IViewModel> parent);

    Model::HandType GetHandType() const { return Get(HandTypeProperty); }
    bool IsKivtabEnlarged() const { return Get(IsKivtabEnlargedProperty); }
    void SetIsKivtabEnlarged(bool value) { Set(IsKivtabEnlargedProperty, value); }
    bool HasVisibleGuiDialogue() const { return Get(HasVisibleGuiDialogueProperty); }
    std::string GetCurrentGesture() const { return Get(CurrentGestureProperty); }
    bool IsKivtabHintActive() const { return Get(IsKivtabHintActiveProperty); }
    void SetIsKivtabHintActive(bool value) { Set(IsKivtabHintActiveProperty, value); }
    void SetCurrentGesture(const std::string& value);

    /// Where the hand's view last sent it to rest, as only the view reads it, or nothing: a save keeps it, so that a
    /// resumed hand rests where the hand of the lab that went on rests.
    std::string GetRestPlace() const;
    void SetRestPlace(const std::string& place);
    /// As `GetRestPlace`, while the hand's home is at a focused element's hand placement: the placement and where the
    /// hand rests at it, or nothing.
    std::string GetRestPlacement() const;
    void SetRestPlacement(const std::string& placement);

    bool IsHoldingKivtab() const;
    /// That of the held element's first screen, or null.
    Ptr<GUI::GUIScreen> GetKivtabGuiScreen() const;
    Ptr<Hand> GetOppositeHand() const;
    /// The dialogues of the held element, as of the first call since they were cleared.
    std::vector<Ptr<GUI::GUIDialogue>> GetCachedGUIDialogues();
    void ClearCachedGUIDialogues() { _cachedGUIDialogues.reset(); }

    /// Lowers the tablet, unless a dialogue on it must be answered.
    void ShrinkKivtab();
    void ShrinkKivtabByUserInput();
    /// Tells whether the state has a gesture for this hand.
    bool SetGesture(const State& state);

    void Activate() override;
    void Deactivate() override;

    /// After each assignment of the gesture, also of the same one.
    Event<> GestureAnimationPlayback;

protected:
    void OnLoad() override;

private:
    void PrepareKivtab();
    void UnprepareKivtab();
    void OnClickKivtab();
    void OnConversationUpdated(GUI::GUIDialogue& dialogue);
    void OnDialogueClosed() { SetIsKivtabEnlarged(false); }
    void OnDialogueModeChanged();
    void OnIsKivtabEnlargedChanged(bool isEnlarged);
    void OnKivtabRaised();
    /// What a raised or lowered tablet changes in the lab.
    void ApplyKivtabState(bool isEnlarged, Ptr<Element> kivtab);
    void OnKivtabLowered(Ptr<Element> kivtab);
    void SendKivtabUiModeEvent() const;
    void OnKivtabPageShown(const std::string& pageId) const;
    /// A tablet is prepared while it is in an active hand, also one that is picked up or put down meanwhile.
    void OnHeldElementChanged(Ptr<Element> oldElement, Ptr<Element> newElement);
    void LetGoOfKivtab(Element& kivtab);
    void FollowStatesOf(Ptr<Element> oldElement, Ptr<Element> newElement);
    void OnHeldStatesChanged(const std::vector<std::string>& oldStates, const std::vector<std::string>& newStates);

    Weak<Player> _player;
    Ref<Core::Command> _shrinkKivtabCommand;
    Weak<Element> _preparedKivtab;
    std::optional<std::vector<Weak<GUI::GUIDialogue>>> _cachedGUIDialogues;
    /// The learner raised the tablet by a click, so spoken lines leave it up.
    bool _isKivtabAlwaysEnlarged = false;
};

} // namespace Zemra::Zarar::ViewModels
