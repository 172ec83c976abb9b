#pragma once

#include "core/properties/DependencyObject.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIDialogue;
}

namespace Zemra::Zarar::Interfaces {

/// The registry of conversations and quizzes, and the way to start and stop them in a dialogue.
class IConversationManager : public virtual IDependencyObject, public virtual IUseEngine {
public:
    using Conversation = ViewModels::GUI::Dialogue::Conversation;
    using GUIDialogue = ViewModels::GUI::GUIDialogue;

    /// Not a dialogue of its own: it stands for the text of the current instruction.
    static constexpr const char* InstructionDialogueId = "Conversation_Instruction";
    /// The dialogue in which hints appear.
    static constexpr const char* EventDialogueId = "EventConversation";

    virtual Ptr<BaseCollection<Conversation>> GetConversationsWithoutQuizzes() const = 0;
    /// A conversation was asked for, and has neither started nor closed yet.
    virtual bool IsWaiting() const = 0;
    virtual void SetIsWaiting(bool value) = 0;
    virtual std::vector<std::string> GetShownConversations() const = 0;
    virtual void SetShownConversations(const std::vector<std::string>& ids) = 0;
    /// The current instruction or hint, prepared for display.
    virtual std::string GetEventConversation() const = 0;
    virtual void SetEventConversation(const std::string& value) = 0;
    virtual bool IsCorrectAnswerShown() const = 0;
    virtual void SetIsCorrectAnswerShown(bool value) = 0;

    /// With `addModel`, a plain conversation also joins the engine's collection, and so the document.
    virtual void AddConversation(Conversation& conversation, bool addModel) = 0;
    virtual Ptr<Conversation> GetConversation(const std::string& conversationId) const = 0;
    virtual void RemoveConversation(const std::string& conversationId) = 0;
    virtual void ResetConversation(Conversation& conversation) = 0;

    /// Does nothing in a simulation that has no dialogue for hints.
    virtual void ShowHelperMessage(const std::string& message, Ptr<ViewModels::Element> targetElement) = 0;
    virtual Ptr<GUIDialogue> SearchGUIDialogue(const std::string& guiDialogueId) const = 0;
    /// These show the conversation or, without an id, the bare sentence.
    virtual void StartConversation(const std::string& guiDialogueId, const std::string& conversationId,
                                   const std::string& sentence, bool isMuted, Ptr<ViewModels::Element> targetElement,
                                   bool allowAutoContinue) = 0;
    virtual void StartConversation(Ptr<GUIDialogue> guiDialogue, const std::string& conversationId,
                                   const std::string& sentence, Ptr<ViewModels::Element> targetElement, bool isMuted,
                                   bool allowAutoContinue) = 0;
    virtual void ShowLastConversation(const std::string& guiDialogueId) = 0;
    virtual void StopConversation(const std::string& guiDialogueId) = 0;
    /// Generated ids are left out, and so is everything while `IsWaiting`.
    virtual void AddToShownConversations(const std::string& id) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class Command;

/// What the learner has seen, and the current instruction, are saved with the engine's model.
class ConversationManager : public DependencyObject, public Interfaces::IConversationManager {
    OBJECT(ConversationManager, DependencyObject)

public:
    using Element = ViewModels::Element;

    static const Property<Ref<BaseCollection<Conversation>>> ConversationsWithoutQuizzesProperty;
    static const Property<Ref<List<std::string>>> ShownConversationsProperty;
    static const Property<std::string> EventConversationProperty;
    static const Property<bool> IsCorrectAnswerShownProperty;

    void Init(IEngine& engine, Model::EngineModel& engineModel);

    Ptr<IEngine> GetEngineRoot() const override { return _engine; }
    Ptr<BaseCollection<Conversation>> GetConversationsWithoutQuizzes() const override;
    bool IsWaiting() const override { return _isWaiting; }
    void SetIsWaiting(bool value) override { _isWaiting = value; }
    std::vector<std::string> GetShownConversations() const override;
    void SetShownConversations(const std::vector<std::string>& ids) override;
    std::string GetEventConversation() const override { return Get(EventConversationProperty); }
    void SetEventConversation(const std::string& value) override { Set(EventConversationProperty, value); }
    bool IsCorrectAnswerShown() const override { return Get(IsCorrectAnswerShownProperty); }
    void SetIsCorrectAnswerShown(bool value) override { Set(IsCorrectAnswerShownProperty, value); }

    void AddConversation(Conversation& conversation, bool addModel) override;
    Ptr<Conversation> GetConversation(const std::string& conversationId) const override;
    void RemoveConversation(const std::string& conversationId) override;
    void ResetConversation(Conversation& conversation) override;

    void ShowHelperMessage(const std::string& message, Ptr<Element> targetElement) override;
    Ptr<GUIDialogue> SearchGUIDialogue(const std::string& guiDialogueId) const override;
    void StartConversation(const std::string& guiDialogueId, const std::string& conversationId,
                           const std::string& sentence, bool isMuted, Ptr<Element> targetElement,
                           bool allowAutoContinue) override;
    void StartConversation(Ptr<GUIDialogue> guiDialogue, const std::string& conversationId, const std::string& sentence,
                           Ptr<Element> targetElement, bool isMuted, bool allowAutoContinue) override;
    void ShowLastConversation(const std::string& guiDialogueId) override;
    void StopConversation(const std::string& guiDialogueId) override;
    void AddToShownConversations(const std::string& id) override;

    void ReleaseReferences() override;

private:
    void ShowInstruction(const std::string& conversationId, const std::string& sentence, bool isMuted);
    GUIDialogue& GetDialogueFor(const std::string& guiDialogueId, const std::string& conversationId,
                                const std::string& sentence) const;
    void ShowNotificationTooltip(Ptr<Element> targetElement, const std::string& message, const GUIDialogue& dialogue);
    void OnIsKivtabEnlargedChanged(DependencyObject& hand, const DependencyPropertyChangedEventArgs& change);
    void OnConversationIdChanged(DependencyObject& conversation, const DependencyPropertyChangedEventArgs& change);
    void OnShownConversationsChanged();

    Weak<IEngine> _engine;
    OrderedMap<std::string, Ref<Conversation>> _conversations;
    Weak<Element> _elementWithTooltip;
    Ref<Command> _showLastConversationCommand;
    bool _isWaiting = false;
};

} // namespace Zemra::Zarar::Core
