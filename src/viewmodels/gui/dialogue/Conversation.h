/*
 * Declares the conversation that a popup shows as its body, and the base on which richer content
 * such as quizzes builds. Its state lives mainly in properties, so that changes can be coerced,
 * passed on to the popup or guarded against outside writes. UpdateConversation is final and fixes
 * the order in which the popup is filled; subclasses vary the result through the protected virtual
 * methods that it calls on the way. Moving on is split between OptionClicked, which reports the
 * choice to the popup, and NextConversation, which the popup calls back.
 */
#pragma once

#include "viewmodels/gui/dialogue/IDialogueContent.h"
#include "viewmodels/progression/quizzes/SentenceBase.h"

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {

/// One turn of a dialogue: a sentence, the answers on offer, and the conversation that follows. The popup
/// activates it anew for each showing, and activates its triggers when it is left.
class Conversation : public SentenceBase, public IDialogueContent {
    OBJECT(Conversation, SentenceBase)

public:
    // Appended to the bullet itself, so "a)" is stored in the option as "a)" with two spaces after
    // it.
    static constexpr std::string_view IndentBetweenBulletAndSentence = "  ";

    static const Property<Ref<BaseCollection<ConversationOption>>> OptionsProperty;
    // Empty means that nothing follows and the popup closes at the end.
    static const Property<std::string> NextConvIdProperty;
    /// With `NextQuizId`, it chains the quizzes of a popup. Unset until the first showing.
    static const Property<std::optional<std::string>> PreviousQuizIdProperty;
    static const Property<std::optional<std::string>> NextQuizIdProperty;
    static const Property<std::string> ReadMoreUrlProperty;
    // Looked up by GUIDialogue::ShowImageOf, which throws if the id belongs to something other
    // than an image.
    static const Property<std::string> ImageIdProperty;
    /// Where to show it when it follows another; unset for that one's dialogue.
    static const Property<std::optional<std::string>> CurrentGUIDialogueIdProperty;
    /// The popup that showed it last.
    static const Property<Weak<GUIDialogue>> CurrentGUIDialogueProperty;
    /// Without options, it offers the Next button.
    static const Property<bool> IsContinueProperty;
    // Cleared at each showing by GUIDialogue::TakeAsBody; a resumed game puts the earlier value
    // back.
    static const Property<bool> IsViewTheoryClickedProperty;
    static const Property<int> AttemptCountProperty;
    static const Property<bool> IsExplorableProperty;
    static const Property<bool> IsMutedProperty;
    static const Property<std::string> VoiceIdProperty;
    static const Property<bool> VoiceOnceProperty;
    /// False in an author's preview, where answers do not count.
    static const Property<bool> AllowSendAnswerDataProperty;

    /// "a)", "b)" and so on, translated; empty beyond "o)".
    static std::string GenerateBullet(int index);

    // Sets the options last, after the base class has been initialised, and gives an empty
    // collection when the model has none.
    void Init(Model::ConversationModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<ConversationOption>> GetOptions() const { return Get(OptionsProperty); }
    void SetOptions(Ptr<BaseCollection<ConversationOption>> value) { Set(OptionsProperty, value); }
    std::string GetNextConvId() const { return Get(NextConvIdProperty); }
    void SetNextConvId(const std::string& value) { Set(NextConvIdProperty, value); }
    std::optional<std::string> GetPreviousQuizId() const { return Get(PreviousQuizIdProperty); }
    void SetPreviousQuizId(const std::optional<std::string>& value) { Set(PreviousQuizIdProperty, value); }
    std::optional<std::string> GetNextQuizId() const { return Get(NextQuizIdProperty); }
    void SetNextQuizId(const std::optional<std::string>& value) { Set(NextQuizIdProperty, value); }
    std::string GetReadMoreUrl() const { return Get(ReadMoreUrlProperty); }
    void SetReadMoreUrl(const std::string& value) { Set(ReadMoreUrlProperty, value); }
    std::string GetImageId() const { return Get(ImageIdProperty); }
    void SetImageId(const std::string& value) { Set(ImageIdProperty, value); }
    std::optional<std::string> GetCurrentGUIDialogueId() const { return Get(CurrentGUIDialogueIdProperty); }
    void SetCurrentGUIDialogueId(const std::optional<std::string>& value) {
        // The property is write-protected, so a plain Set is not the way in; SetAttemptCount does
        // the same.
        SetProtected(CurrentGUIDialogueIdProperty, value);
    }
    // Null before the first showing, and again once the popup is gone, since the link is weak.
    Ptr<GUIDialogue> GetCurrentGUIDialogue() const { return Get(CurrentGUIDialogueProperty); }
    void SetCurrentGUIDialogue(Ptr<GUIDialogue> value) { Set(CurrentGUIDialogueProperty, value); }
    bool IsContinue() const { return Get(IsContinueProperty); }
    void SetIsContinue(bool value) { Set(IsContinueProperty, value); }
    bool IsViewTheoryClicked() const { return Get(IsViewTheoryClickedProperty); }
    void SetIsViewTheoryClicked(bool value) { Set(IsViewTheoryClickedProperty, value); }
    int GetAttemptCount() const { return Get(AttemptCountProperty); }
    void SetAttemptCount(int value) { SetProtected(AttemptCountProperty, value); }
    bool IsExplorable() const { return Get(IsExplorableProperty); }
    void SetIsExplorable(bool value) { Set(IsExplorableProperty, value); }
    bool IsMuted() const { return Get(IsMutedProperty); }
    void SetIsMuted(bool value) { Set(IsMutedProperty, value); }
    std::string GetVoiceId() const { return Get(VoiceIdProperty); }
    void SetVoiceId(const std::string& value) { Set(VoiceIdProperty, value); }
    bool GetVoiceOnce() const { return Get(VoiceOnceProperty); }
    void SetVoiceOnce(bool value) { Set(VoiceOnceProperty, value); }
    bool GetAllowSendAnswerData() const { return Get(AllowSendAnswerDataProperty); }
    void SetAllowSendAnswerData(bool value) { Set(AllowSendAnswerDataProperty, value); }
    const std::string& GetParentTaskId() const { return _parentTaskId; }
    void SetParentTaskId(const std::string& value) { _parentTaskId = value; }

    // Answers the interface's request for a title with the one that SentenceBase holds.
    std::string GetTitle() const final { return SentenceBase::GetTitle(); }
    // Final, so that subclasses cannot disturb the order of its steps, such as the submit button
    // before the Next button.
    void UpdateConversation(bool updateLastConversation) final;
    // A plain conversation has nothing to skip and takes no inputs, so this and UpdateInputs do
    // nothing unless a subclass overrides them.
    void Skip() override {}
    void OptionClicked(ConversationOption& option) override;
    void NextConversation(const std::string& nextConversationId) override;
    void UpdateInputs(const std::vector<std::string>& /*inputs*/) override {}
    // Needs CurrentGUIDialogue to be set and does not test for it.
    void SetExploreButtonVisibility();

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void UpdateParent(Ptr<IViewModel> newParent) override;

protected:
    // Called first in UpdateConversation, before the rows are built or the popup is touched, so a
    // subclass can prepare its options here.
    virtual void OnUpdateConversation();
    // Returning true also hides the Next button as long as NextButtonVisibility is not overridden.
    virtual bool SubmitButtonVisibility() const { return false; }
    virtual bool NextButtonVisibility() const;
    virtual std::vector<Ptr<ConversationOption>> GetOrderedOptions() const;

    // Triggers must wait until the conversation is left, where GUIDialogue::ActivateTriggers
    // starts them; automatic activation would run them as soon as it is shown.
    bool GetActivateTriggersAutomatically() const override { return false; }
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;

private:
    // Returns owning references, because the question row belongs to no collection and would
    // otherwise be gone on return.
    std::vector<Ref<ConversationOption>> BuildRows();
    Ptr<BaseCollection<ConversationOption>> CoerceOptions(Ptr<BaseCollection<ConversationOption>> options);
    void RefreshDialogue();
    void IsExplorableChangedHandler();
    void PassAllowSendAnswerDataToOptions(bool isAllowed);

    Ref<Core::Command> _nextConversationCommand;
    // A plain member and not a property, so setting it notifies nobody.
    std::string _parentTaskId;
};

} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
