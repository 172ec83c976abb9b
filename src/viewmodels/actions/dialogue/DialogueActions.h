#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIDialogue;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// For an empty id, that of the dialogue in which conversations appear by default.
std::string GetDialogueIdOrDefault(const IEngine& engine, const std::string& dialogueId);

/// An action on the dialogue that it names by id.
class GUIDialogueAction : public AsyncAction {
    OBJECT(GUIDialogueAction, AsyncAction)

public:
    static const Property<std::string> GUIDialogueIdProperty;

    std::string GetGUIDialogueId() const { return Get(GUIDialogueIdProperty); }
    void SetGUIDialogueId(const std::string& value) { Set(GUIDialogueIdProperty, value); }

    bool IsTransientActionType() const override { return true; }

protected:
    void UseDefaultDialogueUnlessNamed();
    /// Null when the id names no dialogue.
    Ptr<GUI::GUIDialogue> LookUpDialogue() const;
};

/// Ends whatever conversation the dialogue shows.
class EndConversation : public GUIDialogueAction {
    PLAIN_OBJECT(EndConversation, GUIDialogueAction)

public:
    void Activate() override;

protected:
    void DoInvoke() override;
};

/// Shows again what the dialogue showed last.
class ShowLastConversation : public GUIDialogueAction {
    OBJECT(ShowLastConversation, GUIDialogueAction)

public:
    static const Property<bool> ShowInMediaProperty;

    bool GetShowInMedia() const { return Get(ShowInMediaProperty); }
    void SetShowInMedia(bool value) { Set(ShowInMediaProperty, value); }

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
