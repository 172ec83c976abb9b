/*
 * Declares conditions that match on the learner's progress through quiz blocks, conversations and
 * explored scenes. Each has its test in CheckIfIsMatch, and sets up its subscriptions in Activate
 * and drops them in Deactivate, so the two must stay paired. The properties say what to look at,
 * and an Invert, where there is one, turns the result round.
 */
#pragma once

#include "viewmodels/actions/conditions/Condition.h"

namespace Zemra::Zarar::ViewModels {
class QuizBlockReference;
}

namespace Zemra::Zarar::ViewModels::Conditions {

/// Without a quiz block it never matches, inverted or not.
class QuizBlockCompleted : public Condition {
    OBJECT(QuizBlockCompleted, Condition)

public:
    static const Property<Weak<QuizBlockReference>> QuizBlockProperty;
    static const Property<bool> InvertProperty;

    // Makes its own model, so the caller gives only the parent.
    static Ref<QuizBlockCompleted> Create(IViewModel& parent);

    Ptr<QuizBlockReference> GetQuizBlock() const { return Get(QuizBlockProperty); }
    void SetQuizBlock(Ptr<QuizBlockReference> value) { Set(QuizBlockProperty, value); }
    bool GetInvert() const { return Get(InvertProperty); }
    void SetInvert(bool value) { Set(InvertProperty, value); }

    void CheckIfIsMatch() override;
    void Activate() override;
    void Deactivate() override;

private:
    // Moves the handler from the followed block to this one; null only removes it.
    void Follow(Ptr<QuizBlockReference> quizBlock);
    void OnQuizBlockChanged();

    // The block that carries the handler. It can differ from GetQuizBlock() while a change is
    // being handled.
    Weak<QuizBlockReference> _followed;
};

/// The learner has seen the conversation. One that cannot be found is reported, and counts as not seen.
class ConversationShown : public Condition {
    OBJECT(ConversationShown, Condition)

public:
    static const Property<Weak<GUI::Dialogue::Conversation>> ConversationProperty;
    // When true, a conversation that cannot be found matches, since it counts as not seen.
    static const Property<bool> InvertProperty;

    static Ref<ConversationShown> Create(IViewModel& parent);

    Ptr<GUI::Dialogue::Conversation> GetConversation() const { return Get(ConversationProperty); }
    void SetConversation(Ptr<GUI::Dialogue::Conversation> value) { Set(ConversationProperty, value); }
    bool GetInvert() const { return Get(InvertProperty); }
    void SetInvert(bool value) { Set(InvertProperty, value); }

    void CheckIfIsMatch() override;
    void Activate() override;
    void Deactivate() override;

private:
    void ReportMissingConversation() const;
};

/// The learner is exploring the given scene.
class CurrentExplorationScene : public Condition {
    OBJECT(CurrentExplorationScene, Condition)

public:
    // Compared with the current scene here, and with the last history entry in
    // PreviousExplorationScene.
    static const Property<std::string> SceneIdProperty;

    static Ref<CurrentExplorationScene> Create(IViewModel& parent);

    std::string GetSceneId() const { return Get(SceneIdProperty); }
    void SetSceneId(const std::string& value) { Set(SceneIdProperty, value); }

    void CheckIfIsMatch() override;
    void Activate() override;
    void Deactivate() override;
};

/// The given scene is the last one of the exploration history.
class PreviousExplorationScene : public CurrentExplorationScene {
    PLAIN_OBJECT(PreviousExplorationScene, CurrentExplorationScene)

public:
    static Ref<PreviousExplorationScene> Create(IViewModel& parent);

    void CheckIfIsMatch() override;
    void Activate() override;
    void Deactivate() override;

private:
    // Scene ids with the latest at the end; null without an exploration mode.
    Ptr<ObservableCollection<std::string>> GetHistory() const;
};

} // namespace Zemra::Zarar::ViewModels::Conditions
