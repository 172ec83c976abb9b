/*
 * Serves the popup's secondary buttons by changing the dialogue's properties or handing the work
 * to the theory panel, the media center or the shown content. The current conversation is the
 * shared state: quiz navigation starts from it, the explore button compares its id with the
 * explorable one, and opening the theory marks it. Several methods do nothing while there is no
 * conversation or content.
 */
#include "engine/IEngine.h"
#include "engine/managers/MessageDialog.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIInput.h"
#include "viewmodels/actions/progress/MessagingActions.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::ViewModels::GUI {

// What the learner can do beside the conversation: read the theory, look at the picture, explore, leaf through quizzes.

namespace {

// The field is known by the name of its parent object, not by its own. The first match is emptied
// and ends the search; without a match no field changes.
void ClearInputField(const Kelvo::GameObject& popup, const std::string& fieldName) {
    for (const Ptr<Kelvo::UIInput> input : popup.GetComponentsInChildren<Kelvo::UIInput>()) {
        const auto holder = input->GetTransform().GetParent();
        if (holder && holder->GetName() == fieldName) {
            // The field's own text, which its label shows and the view model follows: the label alone would show
            // what was sent again as soon as the field is drawn anew.
            input->SetValue("");
            return;
        }
    }
}

} // namespace

void GUIDialogue::ReadMoreUrlChangedHandler(const std::string& readMoreUrl) {
    SetReadMoreButton(!readMoreUrl.empty());
    if (GetReadMoreButton() && !GetMarkdownId().empty()) {
        GUIMarkdown::ShowWikiMarkdown(*GetEngineRoot(), GetMarkdownId(), readMoreUrl, false, true);
    }
}

void GUIDialogue::ReadMore() {
    ReadMore(*this, GetReadMoreUrl(), GetMarkdownId(), _currentConversation, _isWikiReferralDialogShown,
             _wikiResultCallback);
    // The notice is due once per request, so the flag falls after use; the callback stays until
    // SetWikiReferralDialog replaces it.
    _isWikiReferralDialogShown = false;
}

void GUIDialogue::ReadMore(Base& sender, const std::string& readMoreUrl, const std::string& markdownId,
                           Ptr<Dialogue::Conversation> currentConvo, bool isWikiReferralDialogShown,
                           const WikiResultCallback& wikiResultCallback) {
    using Helpers::Extensions::StringExtensions::Localize;
    using Model::Enums::MessageDialogButtons;

    IEngine& engine = *sender.GetEngineRoot();
    // A quiz sends this mark with the statistics of each counted answer, so it is set whichever
    // way the page opens.
    if (currentConvo) {
        currentConvo->SetIsViewTheoryClicked(true);
    }
    if (isWikiReferralDialogShown) {
        engine.GetMessageDialog()->Show(
            Localize("This page is not available in your language"),
            Localize("You will now be referred to the corresponding theory page in English.\\n\\n"
                     "Click `Cancel`, if you do not want to switch to the English theory pages."),
            MessageDialogButtons::Ok | MessageDialogButtons::Cancel, wikiResultCallback);
    }
    if (markdownId.empty()) {
        Actions::OpenURL::Open(sender, readMoreUrl, std::nullopt);
        return;
    }
    GUIMarkdown& markdown = GUIMarkdown::ShowWikiMarkdown(engine, markdownId, readMoreUrl, true, true);
    markdown.GetReadWikiCommand().Execute();
    // The sender may be another element than a dialogue; then no popup is made modal.
    if (const Ptr<GUIDialogue> dialogue = Cast<GUIDialogue>(sender)) {
        dialogue->SetModalPopup(markdown.GetParent<GUIPopup>());
    }
}

void GUIDialogue::SetWikiReferralDialog(bool isWikiReferralDialogShown, WikiResultCallback callback) {
    _isWikiReferralDialogShown = isWikiReferralDialogShown;
    _wikiResultCallback = std::move(callback);
}

void GUIDialogue::CloseImage() {
    SetIsViewingImage(false);
    if (!GetEngineRoot()->GetMediaCenter()->GetFullScreenImageURL().empty()) {
        CloseFullScreen();
    }
}

// With no explorable id set, the button shows just for a bare sentence, recognised by a GUID as
// its id. With one set, the ids must match: if "A" is explorable while "B" is shown, the button is
// hidden.
void GUIDialogue::RefreshExploreButton() {
    if (!_currentConversation) {
        return;
    }
    const std::string id = _currentConversation->GetId();
    const std::string explorableId = GetExplorableConversationId();
    const bool isBareSentence = Helpers::Extensions::StringExtensions::IsGuid(id);
    SetExploreButton(explorableId.empty() ? isBareSentence : explorableId == id);
}

void GUIDialogue::SetAsExplorable(const std::string& conversationId) {
    SetExplorableConversationId(conversationId);
    RefreshExploreButton();
}

// A mark held by another conversation stays: with "A" explorable, a call for "B" changes nothing.
void GUIDialogue::ClearExplorable(const std::string& conversationId) {
    if (GetExplorableConversationId() == conversationId) {
        ForgetExplorable();
        RefreshExploreButton();
    }
}

void GUIDialogue::OpenExplorableConversation() {
    if (!GetExplorableConversationId().empty()) {
        OpenPopup();
    }
}

// While a conversation that is no quiz is shown, the last quiz is the starting point, so going
// back still works from there.
void GUIDialogue::ShowPreviousQuiz() {
    const auto current = Cast<Dialogue::MultipleChoiceQuiz>(_currentConversation);
    if (const auto quiz = current ? current : GetLastQuiz()) {
        UpdateConversation(quiz->GetPreviousQuizId().value_or(""), false);
    }
}

void GUIDialogue::ShowNextQuiz() {
    if (_currentConversation) {
        UpdateConversation(_currentConversation->GetNextQuizId().value_or(""), false);
    }
}

void GUIDialogue::SkipQuiz() {
    if (GetSkipButton() && _dialogueBody) {
        // StopVoiceOver names the popup and not the conversation. Called after Skip, it could cut
        // off the voice of whatever is shown next.
        StopVoiceOver();
        _dialogueBody->Skip();
    }
}

void GUIDialogue::SkipQuizBlock() {
    GetEngineRoot()->GetQuizBlockReferences()->SkipCurrentQuizBlock();
}

// For "Name;Mail", the fields under the objects of these two names are emptied. The dialogue moves
// on even if no object bears the popup's id.
void GUIDialogue::SendEmail(const std::string& param) {
    if (const Ptr<Kelvo::GameObject> popup = Kelvo::GameObject::Find(GetId())) {
        for (const std::string& fieldName : Text::Split(param, ';')) {
            ClearInputField(*popup, fieldName);
        }
    }
    NextConversation("0");
}

} // namespace Zemra::Zarar::ViewModels::GUI
