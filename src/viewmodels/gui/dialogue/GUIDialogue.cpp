/*
 * Runs the dialogue popup, which shows one conversation at a time as its body. UpdateConversation
 * takes the conversation over through TakeAsBody, lets it fill the options and buttons, and then
 * starts the voice. NextConversation settles which id follows and hands it to the body, which
 * calls back EndConversation to close the popup if nothing follows and to run the triggers, and
 * then has the manager start the successor. The popup's own NextConvId is what these steps share:
 * it is copied from the conversation at each showing, may be replaced by the learner's choice, and
 * decides whether the popup closes. When the popup is shown again, CheckOpenedConversation
 * rebuilds the showing from the stored ids.
 */
#include "viewmodels/gui/dialogue/GUIDialogue.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IPerformanceController.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/conditions/TriggerModels.h"
#include "model/gui/GUIPopupModels.h"
#include "model/progression/ConversationModels.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels::GUI {

using Dialogue::Conversation;

namespace {

// Called when the popup is shown and again when it closes. An engine without a performance
// controller is left as it is.
void RestoreFrameRate(const IEngine& engine) {
    if (const auto controller = engine.GetPerformanceController()) {
        controller->AdjustFrameRateLimit();
    }
}

} // namespace

// This id and LastConversationId are not flagged NonPersistent, and CheckOpenedConversation
// resumes from them. Texts such as Sentence and NextConvId are, because SetConversationProperties
// copies them anew from the conversation.
const Property<std::string> GUIDialogue::ConversationIdProperty;
const Property<std::string> GUIDialogue::LastConversationIdProperty{{.Flags = Flag::Internal}};
const Property<std::string> GUIDialogue::LastQuizModelIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIDialogue::IsAutoHideProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIDialogue::MarkdownIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIDialogue::ExplorableConversationIdProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIDialogue::IsQuizProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::LastChosenOptionProperty{
    {.Flags = Flag::NonPersistent, .Converter = Core::Converters::TextPreparationForDisplayConverter}};
const Property<std::string> GUIDialogue::SentenceProperty{
    {.Flags = Flag::NonPersistent, .Converter = Core::Converters::TextPreparationForDisplayConverter}};
const Property<bool> GUIDialogue::NextButtonProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::SubmitButtonProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::ExploreButtonProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIDialogue::CanSkipQuizBlockProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::ReadMoreButtonProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::IsViewingImageProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::ImageIdProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::ImageTitleProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::ImageURLProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::SkipButtonProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::NextConvIdProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::ConversationAtlasProperty{{.Flags = Flag::NonPersistent}};
const Property<int> GUIDialogue::TimeLeftProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> GUIDialogue::ConversationImageProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIDialogue::ReadMoreUrlProperty{{.Flags = Flag::NonPersistent}};
const Property<int> GUIDialogue::TimeLimitProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIDialogue::AllowAutoContinueProperty{{.Flags = Flag::NonPersistent}};

void GUIDialogue::Describe(TypeBuilder<GUIDialogue>& type) {
    type.Property("ConversationId", ConversationIdProperty)
        .Property("LastConversationId", LastConversationIdProperty)
        .Property("LastQuizModelId", LastQuizModelIdProperty)
        .Property("IsAutoHide", IsAutoHideProperty)
        .Property("MarkdownId", MarkdownIdProperty)
        .Property("ExplorableConversationId", ExplorableConversationIdProperty)
        .Property("IsQuiz", IsQuizProperty)
        .Property("LastChosenOption", LastChosenOptionProperty)
        .Property("Sentence", SentenceProperty)
        .Property("NextButton", NextButtonProperty)
        .Property("SubmitButton", SubmitButtonProperty)
        .Property("ExploreButton", ExploreButtonProperty)
        .Property("CanSkipQuizBlock", CanSkipQuizBlockProperty)
        .Property("ReadMoreButton", ReadMoreButtonProperty)
        .Property("IsViewingImage", IsViewingImageProperty)
        .Property("ImageId", ImageIdProperty)
        .Property("ImageTitle", ImageTitleProperty)
        .Property("ImageURL", ImageURLProperty)
        .Property("SkipButton", SkipButtonProperty)
        .Property("NextConvId", NextConvIdProperty)
        .Property("ConversationAtlas", ConversationAtlasProperty)
        .Property("TimeLeft", TimeLeftProperty)
        .Property("ConversationImage", ConversationImageProperty)
        .Property("ReadMoreUrl", ReadMoreUrlProperty)
        .Property("TimeLimit", TimeLimitProperty)
        .Property("AllowAutoContinue", AllowAutoContinueProperty)
        .Member("Options", &GUIDialogue::GetOptions)
        .Member("DialogueBody", &GUIDialogue::GetDialogueBody)
        .Member("LastQuiz", &GUIDialogue::GetLastQuiz)
        .Member("LastQuizHasBeenAnswered", &GUIDialogue::GetLastQuizHasBeenAnswered)
        .Member("HasAudioClip", &GUIDialogue::HasAudioClip)
        .Member("IsConversationAutoContinue", &GUIDialogue::IsConversationAutoContinue)
        .Member("SkipQuizCommand", &GUIDialogue::_skipQuizCommand)
        .Member("NextConversationCommand", &GUIDialogue::_nextConversationCommand)
        .Member("ReadMoreCommand", &GUIDialogue::_readMoreCommand)
        .Member("ViewImageCommand", &GUIDialogue::_viewImageCommand)
        .Member("ShowPreviousQuizCommand", &GUIDialogue::_showPreviousQuizCommand)
        .Member("ShowNextQuizCommand", &GUIDialogue::_showNextQuizCommand)
        .Member("ShowLastConversationCommand", &GUIDialogue::_showLastConversationCommand)
        .Member("CloseImageCommand", &GUIDialogue::_closeImageCommand)
        .Member("SkipQuizBlockCommand", &GUIDialogue::_skipQuizBlockCommand)
        .Member("SendEmailCommand", &GUIDialogue::_sendEmailCommand);
}

void GUIDialogue::Init(Model::GUI::GUIDialogueModel& model, Ptr<IViewModel> parent) {
    // These are plain members, and the children that the base class makes may bind to them.
    _options = Make<Tirnel::Collection<ConversationOption>>();
    CreateCommands();
    Super::Init(model, parent);
}

void GUIDialogue::CreateCommands() {
    using Core::Command;
    // A command without a value takes the overload that warns when the Next button is not offered;
    // one with an id, even an empty one, goes on directly.
    const auto moveOn = [this](const std::optional<std::string>& id) {
        if (id) {
            NextConversation(*id);
        } else {
            NextConversation();
        }
    };
    _nextConversationCommand = Command::Create<std::optional<std::string>>({this, moveOn});
    _readMoreCommand = Command::Create({this, [this] { ReadMore(); }});
    _skipQuizCommand = Command::Create({this, &GUIDialogue::SkipQuiz});
    _viewImageCommand = Command::Create({this, &GUIDialogue::ViewImage});
    _showPreviousQuizCommand = Command::Create({this, &GUIDialogue::ShowPreviousQuiz});
    _showNextQuizCommand = Command::Create({this, &GUIDialogue::ShowNextQuiz});
    _showLastConversationCommand = Command::Create({this, &GUIDialogue::ShowLastConversation});
    _closeImageCommand = Command::Create({this, &GUIDialogue::CloseImage});
    _skipQuizBlockCommand = Command::Create({this, &GUIDialogue::SkipQuizBlock});
    _sendEmailCommand = Command::Create<std::string>({this, &GUIDialogue::SendEmail});
}

// Whatever is added here has to be removed in Deactivate, or the next activation would add it a
// second time.
void GUIDialogue::Activate() {
    Super::Activate();
    AddHandler(ReadMoreUrlProperty, {this, &GUIDialogue::ReadMoreUrlChangedHandler});
    AddHandler(TimeLimitProperty, {this, &GUIDialogue::TimeLimitChangedHandler});
    AddHandler(IsVisibleProperty, {this, &GUIDialogue::IsVisibleChangedHandler});
    // Also runs the handler at once, because the sentence may have been set before the handler was
    // there to see it.
    AddHandlerAndInvokeOnce(SentenceProperty, {this, &GUIDialogue::RefreshAutoContinue});
}

void GUIDialogue::Deactivate() {
    // This handler is not one that Activate adds, but it must not outlive the active state either.
    // UpdateConversation removes it too, at each change of conversation.
    RemoveIsKivtabEnlargedChangedHandler();
    RemoveHandler(ReadMoreUrlProperty, {this, &GUIDialogue::ReadMoreUrlChangedHandler});
    RemoveHandler(TimeLimitProperty, {this, &GUIDialogue::TimeLimitChangedHandler});
    RemoveHandler(IsVisibleProperty, {this, &GUIDialogue::IsVisibleChangedHandler});
    RemoveHandler(SentenceProperty, {this, &GUIDialogue::RefreshAutoContinue});
    Super::Deactivate();
}

void GUIDialogue::ReleaseReferences() {
    _dialogueBody = nullptr;
    _currentConversation = nullptr;
    // Assigned directly rather than through SetLastQuiz, so LastQuizModelId keeps the id of the
    // quiz after the reference is dropped.
    _lastQuiz = nullptr;
    _conversationTriggers = nullptr;
    Super::ReleaseReferences();
}

// Looks for a conversation to resume last, once the base class has finished showing the popup.
void GUIDialogue::OnShow() {
    RestoreFrameRate(*GetEngineRoot());
    Super::OnShow();
    CheckOpenedConversation();
}

// Picks up the conversation of a saved game, or else the successor of the last one.
void GUIDialogue::CheckOpenedConversation() {
    const auto manager = GetEngineRoot()->GetConversationManager();
    // With no id of its own, the popup goes on from the last conversation: if that was "c1" and
    // its NextConvId is "c2", then "c2" becomes current and is started below. If "c1" is unknown
    // or has no successor, the popup stays as it is.
    if (GetConversationId().empty()) {
        const Ptr<Conversation> last = manager->GetConversation(GetLastConversationId());
        if (!last || last->GetNextConvId().empty()) {
            return;
        }
        SetConversationId(last->GetNextConvId());
    }
    // The popup was merely hidden and shown again. Starting the conversation anew would clear what
    // it has gathered, such as the mark for theory read.
    if (_currentConversation && _currentConversation->GetId() == GetConversationId()) {
        return;
    }
    const Ptr<Conversation> conversation = manager->GetConversation(GetConversationId());
    if (!conversation) {
        return;
    }
    // A bare sentence comes back as the learner read it: muted, with nothing to go on to.
    if (Helpers::Extensions::StringExtensions::IsGuid(conversation->GetId()) && conversation->GetOptions()->IsEmpty() &&
        conversation->GetNextConvId().empty()) {
        // The three tests together pick out a conversation such as UpdateConversationSentence
        // makes from a sentence alone. One with an id like "c1" is started in the normal way even
        // if it has no options and no successor.
        ShowBareSentence(*conversation);
        return;
    }
    // The saved showing goes on: what the learner read meanwhile still counts for it.
    const bool hasReadTheory = conversation->IsViewTheoryClicked();
    manager->StartConversation(GetId(), GetConversationId(), conversation->GetSentence(), false, nullptr, true);
    // TakeAsBody clears the mark, which is why it is read before the start and written back after
    // it. If the start led to some other conversation, the mark is not restored.
    if (_currentConversation == conversation) {
        conversation->SetIsViewTheoryClicked(hasReadTheory);
    }
    // A quiz saved while it told an answer goes on as the learner's Next on that message goes on: it is left, with
    // what leaving it runs, for itself again or for what follows it.
    const Ptr<Dialogue::MultipleChoiceQuiz> quiz = Cast<Dialogue::MultipleChoiceQuiz>(conversation);
    if (quiz && quiz->IsTellingAnAnswer() && _currentConversation == quiz) {
        // The exchange stores the new routine and hands back the old one to be stopped, so at most
        // one is waiting. On the first resume the old one is empty.
        GetEngineRoot()->StopCoroutine(std::exchange(_goOnFromToldAnswer, GoOnFromToldAnswer(quiz)));
        GetEngineRoot()->StartCoroutine(_goOnFromToldAnswer);
    }
}

// Takes the quiz weakly, so that waiting for the room does not keep alive a quiz that is destroyed
// meanwhile.
Routine GUIDialogue::GoOnFromToldAnswer(Weak<Dialogue::MultipleChoiceQuiz> quiz) {
    // What leaving runs may show a scene, as an exploration: asked while the resumed lab still opens its room, the
    // room would take its place.
    const auto isOpening = [&] {
        // Three states count as still opening: the engine is loading, there is no current scene
        // yet, or the current scene is the loader itself.
        const Ptr<Scene> room = GetEngineRoot()->GetScenes()->GetCurrentScene();
        return GetEngineRoot()->IsLoadingScene() || !room || Is<LoaderScene>(room);
    };
    while (isOpening()) {
        co_yield NextFrame;
    }
    // Cleared before going on, so that a resume from here on does not find the running routine and
    // try to stop it.
    _goOnFromToldAnswer = {};
    const Ptr<Dialogue::MultipleChoiceQuiz> told = quiz;
    // Frames may have passed since the resume, so the conditions are tested again: the quiz may be
    // gone, may have finished telling its answer, or may no longer be the one shown.
    if (told && told->IsTellingAnAnswer() && _currentConversation == told) {
        NextConversation(told->TakeUpToldAnswer());
    }
}

void GUIDialogue::IsVisibleChangedHandler(bool isVisible) {
    if (!isVisible) {
        // A closed dialogue does not go on by itself when its voice, stopped here, is later reported to have ended.
        CancelAutoContinue();
        StopVoiceOver();
        ForgetExplorable();
    }
}

// Swaps the reference alone. Unlike TakeAsBody, it does not activate the content, copy its
// properties or take its triggers.
void GUIDialogue::SetDialogueBody(Ptr<Dialogue::IDialogueContent> value) {
    _dialogueBody = value;
}

void GUIDialogue::SetLastQuiz(Ptr<Dialogue::MultipleChoiceQuiz> quiz) {
    _lastQuiz = quiz;
    // The id is kept beside the reference, and is empty when there is no quiz.
    SetProtected(LastQuizModelIdProperty, quiz ? quiz->GetId() : "");
}

bool GUIDialogue::GetLastQuizHasBeenAnswered() const {
    return _lastQuiz && _lastQuiz->GetQuizHasBeenAnswered();
}

void GUIDialogue::SetConversationTriggers(Ptr<Triggers::TriggerCollection> value) {
    _conversationTriggers = value;
}

// Replaces the triggers taken from the conversation with a new collection whose parent is this
// dialogue. The old collection is dropped without being activated here.
void GUIDialogue::UpdateTriggers(const Ref<List<Model::Triggers::TriggerModel>>& triggerModels) {
    _conversationTriggers = Make<Triggers::TriggerCollection>(triggerModels, this);
}

void GUIDialogue::ActivateTriggers() {
    // Leaves a collection that is already active alone, so a second call for the same showing does
    // not start its triggers again.
    if (_conversationTriggers && !_conversationTriggers->IsActive()) {
        _conversationTriggers->Activate();
    }
}

// Shows the conversation with voice and with automatic continuing allowed. An unknown id is
// ignored and the popup keeps its present content.
void GUIDialogue::UpdateConversation(const std::string& conversationId, bool updateLastConversation) {
    if (const auto conversation = GetEngineRoot()->GetConversationManager()->GetConversation(conversationId)) {
        UpdateConversation(*conversation, updateLastConversation, false, true);
    }
}

void GUIDialogue::UpdateConversation(Conversation& conversation, bool updateLastConversation, bool isMuted,
                                     bool allowAutoContinue) {
    if (IsAutoHide()) {
        // The reading time of a bare sentence ends with it, so that what follows does not fade with it.
        StopCountdownTimer();
    }
    SetLastChosenOption("");
    RemoveIsKivtabEnlargedChangedHandler();
    // Read before TakeAsBody replaces the body, since this is the conversation being left. It is
    // empty at the first showing.
    const std::string previousId = _dialogueBody ? _dialogueBody->GetId() : "";
    // Set before the steps below, because a new sentence or new options run RefreshAutoContinue,
    // which should find the value for this showing.
    SetAllowAutoContinue(allowAutoContinue);

    TakeAsBody(conversation);
    // Has to follow TakeAsBody, because the conversation reaches this popup through the link set
    // there.
    _dialogueBody->UpdateConversation(updateLastConversation);
    GetEngineRoot()->GetConversationManager()->AddToShownConversations(previousId);
    SetConversationId(conversation.GetId());
    CloseImage();
    StartVoiceOver(conversation, isMuted);
    // Comes last, so that whoever is told finds the options, buttons, id and voice of the new
    // conversation in place.
    ConversationUpdated(*this);
}

void GUIDialogue::TakeAsBody(Conversation& conversation) {
    // Set before the activation, so that whatever activating sets off can already reach this
    // popup.
    conversation.SetCurrentGUIDialogue(this);
    _currentConversation = conversation;
    // A conversation can be shown again while still active, for instance when it names itself as
    // its successor. It is deactivated first, so that Activate starts it afresh.
    if (conversation.IsActive()) {
        conversation.Deactivate();
    }
    conversation.Activate();
    conversation.SetIsViewTheoryClicked(false);
    SetConversationProperties(conversation);
    SetIsViewingImage(false);
    // Takes the place of the triggers of the conversation before, so those must have been
    // activated by now; EndConversation does so on the way out.
    _conversationTriggers = conversation.GetTriggers();
    SetIsQuiz(Is<Dialogue::MultipleChoiceQuiz>(conversation));
    // Comes last on purpose of order: until here the previous content is the body, and
    // Conversation::RefreshDialogue ignores changes from a conversation that is not.
    _dialogueBody = conversation;
}

// Wraps a loose sentence in a conversation with no options and no successor, so that it can take
// the same path as any other.
void GUIDialogue::UpdateConversationSentence(const std::string& sentence) {
    SetIsVisible(true);
    const auto model = Make<Model::ConversationModel>();
    model->Sentence = sentence;
    const auto conversation = Make<Conversation>(*model, GetEngineRoot());
    // Registered with the manager, so that CheckOpenedConversation can find it by its id when the
    // popup is resumed.
    GetEngineRoot()->GetConversationManager()->AddConversation(*conversation, true);
    ShowBareSentence(*conversation);
}

void GUIDialogue::ShowBareSentence(Conversation& conversation) {
    SetIsVisible(true);
    UpdateConversation(conversation, true, true, true);
    // Has to come after UpdateConversation, which turned the button on: with no options,
    // IsContinue true by default and no submit button, NextButtonVisibility returns true.
    SetNextButton(false);
    if (IsAutoHide()) {
        // Started after the update as well, because UpdateConversation stops the countdown of an
        // auto-hiding dialogue.
        StartCountdownTimer(CalculateDuration(conversation.GetSentence()));
    }
}

void GUIDialogue::SetConversationProperties(const Conversation& conversation) {
    // Copied untyped, because bindings tell an absent text from an empty one.
    SetValueAnyType(SentenceProperty, conversation.GetValueAnyType(Conversation::SentenceProperty));
    SetValueAnyType(ReadMoreUrlProperty, conversation.GetValueAnyType(Conversation::ReadMoreUrlProperty));
    // Overwrites a successor that the learner's choice may have set in the conversation before, so
    // that it cannot carry over to this one.
    SetValueAnyType(NextConvIdProperty, conversation.GetValueAnyType(Conversation::NextConvIdProperty));
    SetValueAnyType(ImageIdProperty, conversation.GetValueAnyType(Conversation::ImageIdProperty));
    ShowImageOf(conversation);
}

void GUIDialogue::ShowImageOf(const Conversation& conversation) {
    const Ptr<DependencyObject> found = GetEngineRoot()->GetLookup()->Find(conversation.GetImageId());
    // An id that finds nothing changes nothing here. Something found that is not an image is a
    // mistake in the content and throws below.
    if (!found) {
        return;
    }
    const Ptr<Image> image = Cast<Image>(found);
    if (!image) {
        throw ElementException(this, "Id provided ({0}) is not an image, please check xml in conversation with id: {1}",
                               conversation.GetImageId(), conversation.GetId());
    }
    SetImageTitle(Helpers::Extensions::StringExtensions::Localize(image->GetTitle()));
    SetImageURL(image->GetURL());
    // Showing an image in a conversation also unlocks it.
    image->SetIsUnlocked(true);
}

void GUIDialogue::UpdateOptions(const std::vector<Ref<ConversationOption>>& options) {
    // Refills the one collection made in Init rather than replacing it, so that bindings to
    // Options stay valid.
    _options->Clear();
    for (const Ref<ConversationOption>& option : options) {
        _options->Add(option);
    }
    // Runs after the rows are in, since whether there is something to answer is known from here
    // on.
    RefreshAutoContinue();
}

// Needs a body, as there are no rows to click without one. The body decides what the click means;
// a plain conversation passes the option's id to NextConversation below.
void GUIDialogue::OptionClicked(ConversationOption& option) {
    StopVoiceOver();
    _dialogueBody->OptionClicked(option);
}

void GUIDialogue::NextConversation() {
    // Writes a warning and still goes on, so the button's state does not block the move.
    if (!GetNextButton()) {
        DebugHelper::LogWarning(
            LogCategory::Platform,
            Format("Trying to go to the next conversation from ({0}), but the NextButton is not available",
                   _currentConversation ? _currentConversation->GetId() : "NULL"));
    }
    // The empty id stands for the successor that the popup already holds in NextConvId.
    NextConversation("");
}

void GUIDialogue::NextConversation(const std::string& nextConversationId) {
    // Done first, so that a pending automatic step cannot move on a second time after this one.
    CancelAutoContinue();
    // Kept in a local variable, because the steps below may put another conversation in place,
    // while the end has to be reported for the one left.
    const Ptr<Dialogue::IDialogueContent> body = _dialogueBody;
    if (!body) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                "Trying to go to the next conversation, but there is no conversation available");
        return;
    }
    StopVoiceOver();
    // Empty and "0" both keep the successor copied from the conversation. With "c2" copied, an
    // option with "0" leads to "c2", and one with "c5" replaces it and leads to "c5".
    if (!nextConversationId.empty() && nextConversationId != "0") {
        SetNextConvId(nextConversationId);
    }
    OnNextConversation(GetNextConvId());
    // If OnNextConversation has changed the body, the move has already been made, and asking the
    // old body as well would move on twice. Its end is still reported below.
    if (_dialogueBody == body) {
        // Forgotten before the refresh, so that the button is worked out without the conversation
        // being left.
        ForgetExplorable();
        RefreshExploreButton();
        body->NextConversation(GetNextConvId());
    }
    ConversationEnded(body->GetId());
}

// Called by the body from its NextConversation. Closing comes before the triggers, because a
// trigger may show a new conversation in this same popup, and closing afterwards would take it
// away.
void GUIDialogue::EndConversation() {
    if (GetNextConvId().empty()) {
        ClosePopup();
    }
    ActivateTriggers();
    // The triggers may have started another conversation, so this asks again.
    if (GetNextConvId().empty()) {
        // With an empty NextConvId, a trigger that shows a conversation followed by "c7" makes the
        // second test fail, so no PopupClosed is sent while that one is open.
        BroadcastPopupClosed();
    }
}

// Leaves the body and its triggers in place, because EndConversation still activates the triggers
// after this. With the conversation id gone, the next OnShow goes on from LastConversationId.
void GUIDialogue::ClosePopup() {
    // Null and not "", since bindings tell an absent text from an empty one.
    SetValueAnyType(ConversationIdProperty, nullptr);
    SetValueAnyType(SentenceProperty, nullptr);
    _options->Clear();
    SetNextButton(false);
    SetExploreButton(false);
    SetConversationAtlas("");
    SetConversationImage("");
    StopCountdownTimer();
    Super::ClosePopup();
    RestoreFrameRate(*GetEngineRoot());
}

void GUIDialogue::BroadcastPopupClosed(Ptr<Dialogue::IDialogueContent> body) {
    if (!body) {
        return;
    }
    const auto manager = GetEngineRoot()->GetConversationManager();
    // The waiting state and the list of shown conversations are brought up to date before the
    // notification, so that its receivers see both as they are after the closing.
    manager->SetIsWaiting(false);
    manager->AddToShownConversations(body->GetId());
    GetEngineRoot()->BroadcastNotification(Model::Enums::Notification::PopupClosed, body->GetId());
}

void GUIDialogue::UpdateInputs(const std::vector<std::string>& inputs) {
    // Inputs that arrive before a conversation has been shown are dropped.
    if (_dialogueBody) {
        _dialogueBody->UpdateInputs(inputs);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
