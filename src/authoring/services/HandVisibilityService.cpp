/*
 * Decides when the player's hands, the tablet and canvas input are available. Two paths lead to
 * UpdateHandsVisibility: a change of builder mode, which hides the hands in edit mode, and Toggle,
 * which shows or ends the preview and locks or frees the canvas. Only Toggle changes _isShown, so
 * a mode change can alter the hands without altering that state.
 */
#include "authoring/services/HandVisibilityService.h"

#include "authoring/remote/ViewableInput.h"
#include "authoring/services/WorkFlowService.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Builder::Services {

void HandVisibilityService::Describe(TypeBuilder<HandVisibilityService>& type) {
    type.Member("IsShown", &HandVisibilityService::IsShown);
}

void HandVisibilityService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

Ptr<ViewModels::Player> HandVisibilityService::GetPlayer() const {
    return GetEngine().GetPlayer();
}

void HandVisibilityService::Initialize() {
    if (const Ptr<WorkFlowService> workFlow = GetBuilder().GetWorkFlowService()) {
        workFlow->AddHandler(WorkFlowService::BuilderModeProperty,
                             {this, &HandVisibilityService::BuilderModeChangedHandler});
        _isSubscribed = true;
    }
    // The handler is called once directly, because the subscription reports only later changes and
    // the hands must match the current mode from the start.
    BuilderModeChangedHandler();
}

void HandVisibilityService::Destroy() {
    if (_isSubscribed) {
        _isSubscribed = false;
        if (const Ptr<WorkFlowService> workFlow = GetBuilder().GetWorkFlowService()) {
            workFlow->RemoveHandler(WorkFlowService::BuilderModeProperty,
                                    {this, &HandVisibilityService::BuilderModeChangedHandler});
        }
    }
    Components::ViewableInput::SetEnable(true);
}

void HandVisibilityService::BuilderModeChangedHandler() {
    const Ptr<WorkFlowService> workFlow = GetBuilder().GetWorkFlowService();
    // Without a workflow service there is no edit mode to respect, so the hands are shown.
    UpdateHandsVisibility(!workFlow || !workFlow->IsEditMode());
}

void HandVisibilityService::Toggle(bool show) {
    // The state starts as false, so a first Toggle(false) changes nothing, and a repeated
    // Toggle(true) does not raise the tablet again.
    if (_isShown == show) {
        return;
    }
    UpdateConversationKivtabVisibility(show);
    const Ptr<ViewModels::Player> player = GetPlayer();
    if (const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr) {
        if (show) {
            // The flag is lowered first, so that setting it to true is a real change even if the
            // tablet was already enlarged.
            hand->SetIsKivtabEnlarged(false);
            hand->SetIsKivtabEnlarged(true);
        } else {
            hand->ShrinkKivtab();
        }
    }
    UpdateHandsVisibility(show);
    Components::ViewableInput::SetEnable(!show);
    _isShown = show;
}

void HandVisibilityService::UpdateConversationKivtabVisibility(bool isVisible) {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (const Ptr<ViewModels::GUI::GUIDialogue> dialogue =
            lookup ? lookup->GetValue<ViewModels::GUI::GUIDialogue>(ConversationKivtabId) : nullptr) {
        dialogue->SetIsVisible(isVisible);
    }
}

void HandVisibilityService::UpdateHandsVisibility(bool isVisible) {
    const Ptr<ViewModels::Player> player = GetPlayer();
    if (!player) {
        return;
    }
    if (const Ptr<BaseCollection<ViewModels::Hand>> hands = player->GetHands()) {
        // The loop runs over a copy of the hands, so a change to the collection during
        // SetIsVisible cannot invalidate it.
        for (const Ptr<ViewModels::Hand>& hand : std::vector<Ptr<ViewModels::Hand>>(hands->begin(), hands->end())) {
            hand->SetIsVisible(isVisible);
        }
    }
    player->ResetPlayerHandAnimation(isVisible);
}

} // namespace Zemra::Zarar::Builder::Services
