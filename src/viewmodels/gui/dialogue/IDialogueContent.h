#pragma once

#include "viewmodels/base/IViewModel.h"
#include "viewmodels/gui/Forward.h"

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {

/// What a dialogue popup needs of the content that it shows.
class IDialogueContent : public virtual IViewModel {
public:
    virtual std::string GetTitle() const = 0;
    /// Fills the popup with the content's options and buttons.
    virtual void UpdateConversation(bool updateLastConversation) = 0;
    virtual void Skip() = 0;
    virtual void OptionClicked(ConversationOption& option) = 0;
    /// Leaves the content for that conversation, or for none.
    virtual void NextConversation(const std::string& nextConversationId) = 0;
    virtual void UpdateInputs(const std::vector<std::string>& inputs) = 0;
};

} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
