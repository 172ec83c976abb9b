#pragma once

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::Model::Triggers {
class TriggerModel;
}

namespace Zemra::Zarar::ViewModels::GUI {

/// The popup in which the learner reads conversations and answers quizzes, one at a time. It holds what the view
/// shows, moves from each conversation to the next, and closes when a chain of them ends.
class GUIDialogue : public GUIPopup {
    OBJECT(GUIDialogue, GUIPopup)

public:
    using WikiResultCallback = Delegate<void(Model::Enums::MessageDialogButtons)>;

    /// Saved with the game, so that a resumed dialogue shows its conversation again.
    static const Property<std::string> ConversationIdProperty;
    static const Property<std::string> LastConversationIdProperty;
    static const Property<std::string> LastQuizModelIdProperty;
    /// A bare sentence fades once there was time to read it.
    static const Property<bool> IsAutoHideProperty;
    /// The theory panel behind the read-more link.
    static const Property<std::string> MarkdownIdProperty;
    static const Property<std::string> ExplorableConversationIdProperty;
    static const Property<bool> IsQuizProperty;
    static const Property<std::string> LastChosenOptionProperty;
    static const Property<std::string> SentenceProperty;
    static const Property<bool> NextButtonProperty;
    static const Property<bool> SubmitButtonProperty;
    static const Property<bool> ExploreButtonProperty;
    static const Property<bool> CanSkipQuizBlockProperty;
    static const Property<bool> ReadMoreButtonProperty;
    static const Property<bool> IsViewingImageProperty;
    static const Property<std::string> ImageIdProperty;
    static const Property<std::string> ImageTitleProperty;
    static const Property<std::string> ImageURLProperty;
    static const Property<bool> SkipButtonProperty;
    static const Property<std::string> NextConvIdProperty;
    static const Property<std::string> ConversationAtlasProperty;
    static const Property<int> TimeLeftProperty;
    static const Property<std::string> ConversationImageProperty;
    static const Property<std::string> ReadMoreUrlProperty;
    /// Setting it starts the answer countdown, in seconds; 0 stops it.
    static const Property<int> TimeLimitProperty;
    static const Property<bool> AllowAutoContinueProperty;

    /// Opens a theory page in the panel `markdownId`, or without one in the browser.
    static void ReadMore(Base& sender, const std::string& readMoreUrl, const std::string& markdownId,
                         Ptr<Dialogue::Conversation> currentConvo, bool isWikiReferralDialogShown,
                         const WikiResultCallback& wikiResultCallback);
    /// The seconds that it takes to read a sentence.
    static float CalculateDuration(std::string_view sentence);

    void Init(Model::GUI::GUIDialogueModel& model, Ptr<IViewModel> parent);

    std::string GetConversationId() const { return Get(ConversationIdProperty); }
    void SetConversationId(const std::string& value) { Set(ConversationIdProperty, value); }
    std::string GetLastConversationId() const { return Get(LastConversationIdProperty); }
    void SetLastConversationId(const std::string& value) { Set(LastConversationIdProperty, value); }
    std::string GetLastQuizModelId() const { return Get(LastQuizModelIdProperty); }
    bool IsAutoHide() const { return Get(IsAutoHideProperty); }
    std::string GetMarkdownId() const { return Get(MarkdownIdProperty); }
    std::string GetExplorableConversationId() const { return Get(ExplorableConversationIdProperty); }
    void SetExplorableConversationId(const std::string& value) {
        SetProtected(ExplorableConversationIdProperty, value);
    }
    bool IsQuiz() const { return Get(IsQuizProperty); }
    void SetIsQuiz(bool value) { Set(IsQuizProperty, value); }
    std::string GetLastChosenOption() const { return Get(LastChosenOptionProperty); }
    void SetLastChosenOption(const std::string& value) { Set(LastChosenOptionProperty, value); }
    std::string GetSentence() const { return Get(SentenceProperty); }
    void SetSentence(const std::string& value) { Set(SentenceProperty, value); }
    bool GetNextButton() const { return Get(NextButtonProperty); }
    void SetNextButton(bool value) { Set(NextButtonProperty, value); }
    bool GetSubmitButton() const { return Get(SubmitButtonProperty); }
    void SetSubmitButton(bool value) { Set(SubmitButtonProperty, value); }
    bool GetExploreButton() const { return Get(ExploreButtonProperty); }
    void SetExploreButton(bool value) { SetProtected(ExploreButtonProperty, value); }
    bool CanSkipQuizBlock() const { return Get(CanSkipQuizBlockProperty); }
    void SetCanSkipQuizBlock(bool value) { Set(CanSkipQuizBlockProperty, value); }
    bool GetReadMoreButton() const { return Get(ReadMoreButtonProperty); }
    void SetReadMoreButton(bool value) { Set(ReadMoreButtonProperty, value); }
    bool IsViewingImage() const { return Get(IsViewingImageProperty); }
    void SetIsViewingImage(bool value) { Set(IsViewingImageProperty, value); }
    std::string GetImageId() const { return Get(ImageIdProperty); }
    void SetImageId(const std::string& value) { Set(ImageIdProperty, value); }
    std::string GetImageTitle() const { return Get(ImageTitleProperty); }
    void SetImageTitle(const std::string& value) { Set(ImageTitleProperty, value); }
    std::string GetImageURL() const { return Get(ImageURLProperty); }
    void SetImageURL(const std::string& value) { Set(ImageURLProperty, value); }
    bool GetSkipButton() const { return Get(SkipButtonProperty); }
    void SetSkipButton(bool value) { Set(SkipButtonProperty, value); }
    std::string GetNextConvId() const { return Get(NextConvIdProperty); }
    void SetNextConvId(const std::string& value) { Set(NextConvIdProperty, value); }
    std::string GetConversationAtlas() const { return Get(ConversationAtlasProperty); }
    void SetConversationAtlas(const std::string& value) { Set(ConversationAtlasProperty, value); }
    int GetTimeLeft() const { return Get(TimeLeftProperty); }
    void SetTimeLeft(int value) { SetProtected(TimeLeftProperty, value); }
    std::string GetConversationImage() const { return Get(ConversationImageProperty); }
    void SetConversationImage(const std::string& value) { Set(ConversationImageProperty, value); }
    std::string GetReadMoreUrl() const { return Get(ReadMoreUrlProperty); }
    void SetReadMoreUrl(const std::string& value) { Set(ReadMoreUrlProperty, value); }
    int GetTimeLimit() const { return Get(TimeLimitProperty); }
    void SetTimeLimit(int value) { Set(TimeLimitProperty, value); }
    bool GetAllowAutoContinue() const { return Get(AllowAutoContinueProperty); }
    void SetAllowAutoContinue(bool value) { Set(AllowAutoContinueProperty, value); }

    /// The rows that the view lists: the question, then the answers.
    Ptr<Tirnel::Collection<ConversationOption>> GetOptions() const { return _options; }
    /// It stays after the popup has closed.
    Ptr<Dialogue::IDialogueContent> GetDialogueBody() const { return _dialogueBody; }
    void SetDialogueBody(Ptr<Dialogue::IDialogueContent> value);
    Ptr<Dialogue::MultipleChoiceQuiz> GetLastQuiz() const { return _lastQuiz; }
    void SetLastQuiz(Ptr<Dialogue::MultipleChoiceQuiz> quiz);
    bool GetLastQuizHasBeenAnswered() const;
    /// Whether the conversation shown last got a voice-over.
    bool HasAudioClip() const { return _hasAudioClip; }
    bool IsConversationAutoContinue() const { return _isConversationAutoContinue; }
    void SetIsConversationAutoContinue(bool value) { _isConversationAutoContinue = value; }

    /// The triggers that the end of the conversation activates, as opposed to the popup's own.
    Ptr<Triggers::TriggerCollection> GetConversationTriggers() const { return _conversationTriggers; }
    void SetConversationTriggers(Ptr<Triggers::TriggerCollection> value);
    void UpdateTriggers(const Ref<List<Model::Triggers::TriggerModel>>& triggerModels);
    void ActivateTriggers();

    // Showing. None of these opens the popup.

    /// An id that the conversation manager does not hold is ignored.
    void UpdateConversation(const std::string& conversationId, bool updateLastConversation);
    void UpdateConversation(Dialogue::Conversation& conversation, bool updateLastConversation, bool isMuted,
                            bool allowAutoContinue);
    void UpdateConversationSentence(const std::string& sentence);
    void SetConversationProperties(const Dialogue::Conversation& conversation);
    void UpdateOptions(const std::vector<Ref<ConversationOption>>& options);
    /// Replaces the options by a message, with a Next button that leads to `nextConversationId`.
    void ShowQuizMessage(const std::string& sentence, const std::string& nextConversationId,
                         const std::string& voiceId);
    void ShowPreviousQuiz();
    void ShowNextQuiz();
    void ShowLastConversation() { UpdateConversation(GetLastConversationId(), false); }

    // Moving on.

    void OptionClicked(ConversationOption& option);
    void NextConversation();
    /// "" and "0" stand for `NextConvId`.
    void NextConversation(const std::string& nextConversationId);
    void EndConversation();
    void ClosePopup() override;
    void BroadcastPopupClosed() { BroadcastPopupClosed(_dialogueBody); }
    void BroadcastPopupClosed(Ptr<Dialogue::IDialogueContent> body);
    void SkipQuiz();
    void SkipQuizBlock();
    void UpdateInputs(const std::vector<std::string>& inputs);
    /// Empties the input fields that `param` names, separated by ";", and moves on.
    void SendEmail(const std::string& param);

    // Voice and time.

    void StopVoiceOver();
    void RefreshAutoContinue();
    void OnFinishPlaying();
    void StartCountdownTimer(float duration);
    void StopCountdownTimer() { OnStopCountdownTimer(); }

    // What the learner can do on the side.

    void ReadMore();
    /// Makes the next `ReadMore` say that the page exists only in English.
    void SetWikiReferralDialog(bool isWikiReferralDialogShown, WikiResultCallback callback);
    void ViewImage() { SetIsViewingImage(true); }
    void CloseImage();
    void SetAsExplorable(const std::string& conversationId);
    void ClearExplorable(const std::string& conversationId);
    void RefreshExploreButton();
    void OpenExplorableConversation();

    void Activate() override;
    void Deactivate() override;
    void ReleaseReferences() override;

    /// With the successor's id. A handler that shows something else takes the move over.
    Event<std::string> OnNextConversation;
    Event<GUIDialogue&> ConversationUpdated;
    /// With the id of the content that was left.
    Event<std::string> ConversationEnded;
    /// With the seconds after which the view is to fade the popup out.
    Event<float> OnStartCountdownTimer;
    Event<> OnStopCountdownTimer;
    /// Without a handler, a time-out acts like the Next button.
    Event<> OnTimeOut;

protected:
    void OnShow() override;

private:
    void CreateCommands();
    void CheckOpenedConversation();
    /// Leaves a restored quiz for where its told answer leads, once the resumed lab stands in its room.
    Routine GoOnFromToldAnswer(Weak<Dialogue::MultipleChoiceQuiz> quiz);
    /// A sentence without a conversation of the author's, which the learner reads and does not go on from.
    void ShowBareSentence(Dialogue::Conversation& conversation);
    void TakeAsBody(Dialogue::Conversation& conversation);
    void ShowImageOf(const Dialogue::Conversation& conversation);
    void ForgetExplorable() { SetValueProtected(ExplorableConversationIdProperty, nullptr); }
    void IsVisibleChangedHandler(bool isVisible);
    void ReadMoreUrlChangedHandler(const std::string& readMoreUrl);

    void StartVoiceOver(Dialogue::Conversation& conversation, bool isMuted);
    /// What the voice manager is to call when the voice ends; empty unless the dialogue then goes on by itself.
    Callback ArmAutoContinue();
    void CancelAutoContinue();
    Routine WaitAfterVoice();
    /// Whether the popup sits on a tablet that its hand holds raised; the hand holding the tablet, if any.
    bool IsChildOfKivtabAndKivtabIsEnlarged(Ptr<Hand>& hand) const;
    void IsKivtabEnlargedChangedHandler(bool isEnlarged);
    void RemoveIsKivtabEnlargedChangedHandler();
    void TimeLimitChangedHandler();
    Routine CountDown();

    Ref<Tirnel::Collection<ConversationOption>> _options;
    Ref<Dialogue::IDialogueContent> _dialogueBody;
    Ref<Dialogue::Conversation> _currentConversation;
    Ref<Dialogue::MultipleChoiceQuiz> _lastQuiz;
    Ref<Triggers::TriggerCollection> _conversationTriggers;

    Ref<Core::Command> _skipQuizCommand;
    Ref<Core::Command> _nextConversationCommand;
    Ref<Core::Command> _readMoreCommand;
    Ref<Core::Command> _viewImageCommand;
    Ref<Core::Command> _showPreviousQuizCommand;
    Ref<Core::Command> _showNextQuizCommand;
    Ref<Core::Command> _showLastConversationCommand;
    Ref<Core::Command> _closeImageCommand;
    Ref<Core::Command> _skipQuizBlockCommand;
    Ref<Core::Command> _sendEmailCommand;

    Routine _waitAfterVoice;
    Routine _goOnFromToldAnswer;
    Weak<Hand> _watchedHand;
    WikiResultCallback _wikiResultCallback;
    bool _hasAudioClip = true;
    bool _isConversationAutoContinue = false;
    bool _continuesAfterVoice = false;
    bool _isCountingDown = false;
    bool _isWikiReferralDialogShown = false;
};

} // namespace Zemra::Zarar::ViewModels::GUI
