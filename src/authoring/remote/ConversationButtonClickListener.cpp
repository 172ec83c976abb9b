/*
 * Passes the click to the base listener, then, for a button whose command is the one that leads
 * on, raises SelectConversationById with the id that follows.
 */
#include "authoring/remote/ConversationButtonClickListener.h"

#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"

namespace Zemra::Zarar::Builder::Components {

// The data context is read before the click, which may rebuild the dialogue's buttons.
void ConversationButtonClickListener::OnClick(Model::HandType handType) {
    const Ptr<ViewModels::GUI::GUIButton> button = ViewModel.Get();
    const Ptr<DependencyObject> context = button ? button->GetDataContext() : nullptr;
    Super::OnClick(handType);
    if (!button || button->GetCommand() != NextConversationCommandName) {
        return;
    }
    std::string nextId;
    // A button whose context is the dialogue itself takes the id from CurrentConversation, while
    // an answer option carries its own. If neither applies, or the conversation is gone, the id
    // stays empty and no event is raised.
    if (Is<ViewModels::GUI::GUIDialogue>(context)) {
        if (const Ptr<ViewModels::GUI::Dialogue::Conversation> conversation = CurrentConversation.Get()) {
            nextId = conversation->GetNextConvId();
        }
    } else if (const auto option = Cast<ViewModels::ConversationOption>(context)) {
        nextId = option->GetNextConvId();
    }
    if (!nextId.empty()) {
        SelectConversationById(nextId);
    }
}

} // namespace Zemra::Zarar::Builder::Components
