/*
 * Ends the conversation of a dialogue or shows the last one again, and completes within the same
 * call. EndConversation fills in a missing dialogue id on activation and looks the dialogue up
 * itself, while ShowLastConversation passes its id to the conversation manager as it stands.
 */
#include "viewmodels/actions/dialogue/DialogueActions.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::Actions {

std::string GetDialogueIdOrDefault(const IEngine& engine, const std::string& dialogueId) {
    // The result is still empty when there is no GUI to ask, so callers must allow for that.
    return dialogueId.empty() && engine.GetGUI() ? engine.GetGUI()->GetDefaultConversationsGUIDialogueId() : dialogueId;
}

const Property<std::string> GUIDialogueAction::GUIDialogueIdProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void GUIDialogueAction::Describe(TypeBuilder<GUIDialogueAction>& type) {
    type.Property("GUIDialogueId", GUIDialogueIdProperty);
}

void GUIDialogueAction::UseDefaultDialogueUnlessNamed() {
    // The default is written into the property, so a later change of the default is not followed.
    if (GetGUIDialogueId().empty()) {
        SetGUIDialogueId(GetDialogueIdOrDefault(*GetEngineRoot(), ""));
    }
}

Ptr<GUI::GUIDialogue> GUIDialogueAction::LookUpDialogue() const {
    return Cast<GUI::GUIDialogue>(GetEngineRoot()->GetLookup()->Find(GetGUIDialogueId()));
}

void EndConversation::Activate() {
    UseDefaultDialogueUnlessNamed();
    Super::Activate();
}

void EndConversation::DoInvoke() {
    Action::DoInvoke();
    // A dialogue that cannot be found is no error; the action completes all the same.
    if (const Ptr<GUI::GUIDialogue> dialogue = LookUpDialogue()) {
        dialogue->EndConversation();
    }
    Complete();
}

const Property<bool> ShowLastConversation::ShowInMediaProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowLastConversation::Describe(TypeBuilder<ShowLastConversation>& type) {
    type.Property("ShowInMedia", ShowInMediaProperty);
}

void ShowLastConversation::DoInvoke() {
    Action::DoInvoke();
    // Nothing is shown again while the media center shows media, unless ShowInMedia allows it.
    if (GetShowInMedia() || !GetEngineRoot()->GetMediaCenter()->IsShowMedia()) {
        GetEngineRoot()->GetConversationManager()->ShowLastConversation(GetGUIDialogueId());
    }
    Complete();
}

} // namespace Zemra::Zarar::ViewModels::Actions
