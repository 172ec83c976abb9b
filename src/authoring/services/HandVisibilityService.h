#pragma once

#include "authoring/protocol/Service.h"

namespace Zemra::Zarar::ViewModels {
class Player;
}

namespace Zemra::Zarar::Builder::Services {

/// Shows the player's hands and the tablet raised in front of the camera while a conversation is previewed,
/// and hides the hands whenever the simulation is edited. While the preview shows, nothing in the canvas can
/// be edited.
class HandVisibilityService : public Service {
    OBJECT(HandVisibilityService, Service)

public:
    /// The id of the dialogue that the tablet shows.
    static constexpr std::string_view ConversationKivtabId = "Conversation_Kivtab";

    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    /// Also makes the canvas editable again, so that a reload during a preview does not leave it locked.
    void Destroy() override;

    bool IsShown() const { return _isShown; }
    Ptr<ViewModels::Player> GetPlayer() const;

    void Toggle(bool show);
    void UpdateConversationKivtabVisibility(bool isVisible);
    void UpdateHandsVisibility(bool isVisible);

private:
    void BuilderModeChangedHandler();

    bool _isShown = false;
    bool _isSubscribed = false;
};

} // namespace Zemra::Zarar::Builder::Services
