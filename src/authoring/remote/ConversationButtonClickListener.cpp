#include "authoring/remote/ConversationButtonClickListener.h"

#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"

namespace Zemra::Zarar::Builder::Components {

// The context is read before the click, which may move the dialogue on to other options.
void ConversationButtonClickListener::OnClick(Model::HandType handType) {
    const Ptr<ViewModels::GUI::GUIButton> button = ViewModel;
    const Ref<DependencyObject> dataContext = button ? button->GetDataContext() : nullptr;
    Super::OnClick(handType);
    if (!button || button->GetCommand() != NextConversationCommandName) {
        return;
    }
    std::string nextConversationId;
    if (Is<ViewModels::GUI::GUIDialogue>(dataContext)) {
        if (const Ptr<ViewModels::GUI::Dialogue::Conversation> conversation = CurrentConversation) {
            nextConversationId = conversation->GetNextConvId();
        }
    } else if (const Ptr<ViewModels::ConversationOption> option = Cast<ViewModels::ConversationOption>(dataContext)) {
        nextConversationId = option->GetNextConvId();
    }
    if (!nextConversationId.empty()) {
        SelectConversationById(nextConversationId);
    }
}

} // namespace Zemra::Zarar::Builder::Components
