#pragma once

#include "views/gui/bindings/input/ClickListeners.h"

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class Conversation;
}

namespace Zemra::Zarar::Builder::Components {

/// Listens to a button of the conversation shown on the tablet while it is edited, and tells which conversation
/// follows when the author presses the button that leads on.
class ConversationButtonClickListener : public Zarar::Helpers::Ploma::GUIButtonClickListener {
    PLAIN_OBJECT(ConversationButtonClickListener, Zarar::Helpers::Ploma::GUIButtonClickListener)

public:
    static constexpr std::string_view NextConversationCommandName = "NextConversationCommand";

    /// With the id of the conversation that follows.
    Event<std::string> SelectConversationById;
    Weak<ViewModels::GUI::Dialogue::Conversation> CurrentConversation;

    void OnClick(Model::HandType handType) override;
};

} // namespace Zemra::Zarar::Builder::Components
