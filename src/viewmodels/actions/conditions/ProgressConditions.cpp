/*
 * Works out conditions on the learner's progress: a completed quiz block, a shown conversation,
 * and the current or last explored scene. Each follows its source between Activate and Deactivate,
 * and a change there leads to CheckIfIsMatch, which computes the result anew and does nothing
 * while the condition is inactive. Activation calls the base class first and deactivation calls it
 * last. PreviousExplorationScene builds on CurrentExplorationScene and replaces its test with one
 * of the history.
 */
#include "viewmodels/actions/conditions/ProgressConditions.h"

#include "core/collections/ObservableCollection.h"
#include "core/markup/MarkupExtension.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/conditions/ConditionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels::Conditions {

const Property<Weak<QuizBlockReference>> QuizBlockCompleted::QuizBlockProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::Reference,
     .Changed = &QuizBlockCompleted::OnQuizBlockChanged}};
const Property<bool> QuizBlockCompleted::InvertProperty{{.Flags = Flag::EditorChangeable}};

void QuizBlockCompleted::Describe(TypeBuilder<QuizBlockCompleted>& type) {
    type.Property("QuizBlock", QuizBlockProperty).Property("Invert", InvertProperty);
}

Ref<QuizBlockCompleted> QuizBlockCompleted::Create(IViewModel& parent) {
    return Make<QuizBlockCompleted>(*Make<Model::Conditions::QuizBlockCompletedModel>(), parent);
}

void QuizBlockCompleted::CheckIfIsMatch() {
    if (IsActive()) {
        // A completed block with Invert false gives true != false, a match; with Invert true it
        // gives none. The block is tested first, so a missing one is no match either way.
        SetIsMatch(GetQuizBlock() && GetQuizBlock()->IsCompleted() != GetInvert());
    }
}

void QuizBlockCompleted::Activate() {
    Super::Activate();
    // The block may have been set while the condition was inactive, when OnQuizBlockChanged did
    // nothing, so it is taken up here.
    OnQuizBlockChanged();
}

void QuizBlockCompleted::Deactivate() {
    Follow(nullptr);
    Super::Deactivate();
}

void QuizBlockCompleted::OnQuizBlockChanged() {
    if (IsActive()) {
        Follow(GetQuizBlock());
        CheckIfIsMatch();
    }
}

// The handler is taken off _followed rather than GetQuizBlock(), since the property already holds
// the new block when its change is handled. Following the same block again removes the handler
// before adding it, so it is not there twice.
void QuizBlockCompleted::Follow(Ptr<QuizBlockReference> quizBlock) {
    const Handler check{this, &QuizBlockCompleted::CheckIfIsMatch};
    if (_followed) {
        _followed->RemoveHandler(QuizBlockReference::IsCompletedProperty, check);
    }
    _followed = quizBlock;
    if (_followed) {
        _followed->AddHandler(QuizBlockReference::IsCompletedProperty, check);
    }
}

const Property<Weak<GUI::Dialogue::Conversation>> ConversationShown::ConversationProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::Reference,
     .Changed = &ConversationShown::CheckIfIsMatch}};
const Property<bool> ConversationShown::InvertProperty{{.Flags = Flag::EditorChangeable}};

void ConversationShown::Describe(TypeBuilder<ConversationShown>& type) {
    type.Property("Conversation", ConversationProperty).Property("Invert", InvertProperty);
}

Ref<ConversationShown> ConversationShown::Create(IViewModel& parent) {
    return Make<ConversationShown>(*Make<Model::Conditions::ConversationShownModel>(), parent);
}

void ConversationShown::CheckIfIsMatch() {
    if (!IsActive()) {
        return;
    }
    const auto conversation = GetConversation();
    if (!conversation) {
        // Does not decide the result by itself: isShown becomes false below, so with Invert true a
        // missing conversation matches.
        ReportMissingConversation();
    }
    const std::vector<std::string> shownIds = GetEngineRoot()->GetConversationManager()->GetShownConversations();
    const bool isShown = conversation && std::ranges::count(shownIds, conversation->GetId()) > 0;
    SetIsMatch(isShown != GetInvert());
}

void ConversationShown::ReportMissingConversation() const {
    const auto expression = GetMarkupExtension(ConversationProperty);
    // An expression that yielded no conversation is quoted, which tells a reference that failed
    // from one that was left out.
    const std::string reason =
        expression ? Format("can't find Conversation[{0}]", expression->GetText()) : "Conversation is not set";
    const std::string message = Format("ConversationShow [{0}]: {1}", GetId(), reason);
    if (GetEngineRoot()->GetSetup()->IsDebugMode()) {
        DebugHelper::LogError(LogCategory::ContentOrArt, message, Exception(message));
    } else {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, message);
    }
}

void ConversationShown::Activate() {
    Super::Activate();
    // A conversation shown before the activation raises no change now, so the list is checked once
    // here, apart from the handler.
    CheckIfIsMatch();
    GetEngineRoot()->GetConversationManager()->AddHandler(Core::ConversationManager::ShownConversationsProperty,
                                                          {this, &ConversationShown::CheckIfIsMatch});
}

void ConversationShown::Deactivate() {
    GetEngineRoot()->GetConversationManager()->RemoveHandler(Core::ConversationManager::ShownConversationsProperty,
                                                             {this, &ConversationShown::CheckIfIsMatch});
    Super::Deactivate();
}

const Property<std::string> CurrentExplorationScene::SceneIdProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::Internal}};

void CurrentExplorationScene::Describe(TypeBuilder<CurrentExplorationScene>& type) {
    type.Property("SceneId", SceneIdProperty);
}

Ref<CurrentExplorationScene> CurrentExplorationScene::Create(IViewModel& parent) {
    return Make<CurrentExplorationScene>(*Make<Model::Conditions::CurrentExplorationSceneModel>(), parent);
}

void CurrentExplorationScene::CheckIfIsMatch() {
    if (IsActive()) {
        const IEngine& engine = *GetEngineRoot();
        const auto mode = engine.GetExplorationMode();
        // The mode is tested before it is asked, as there may be none. A current scene with the
        // right id is no match unless the mode is exploring.
        SetIsMatch(mode && mode->IsExploring() && engine.GetScenes()->GetCurrentSceneId() == GetSceneId());
    }
}

void CurrentExplorationScene::Activate() {
    Super::Activate();
    CheckIfIsMatch();
    GetEngineRoot()->GetScenes()->AddHandler(Collections::SceneCollection::CurrentSceneProperty,
                                             {this, &CurrentExplorationScene::CheckIfIsMatch});
}

void CurrentExplorationScene::Deactivate() {
    GetEngineRoot()->GetScenes()->RemoveHandler(Collections::SceneCollection::CurrentSceneProperty,
                                                {this, &CurrentExplorationScene::CheckIfIsMatch});
    Super::Deactivate();
}

Ref<PreviousExplorationScene> PreviousExplorationScene::Create(IViewModel& parent) {
    return Make<PreviousExplorationScene>(*Make<Model::Conditions::PreviousExplorationSceneModel>(), parent);
}

Ptr<ObservableCollection<std::string>> PreviousExplorationScene::GetHistory() const {
    const auto mode = GetEngineRoot()->GetExplorationMode();
    return mode ? mode->GetExplorationHistory() : nullptr;
}

void PreviousExplorationScene::CheckIfIsMatch() {
    if (IsActive()) {
        const auto history = GetHistory();
        // With the history "a", "b" the index is 2 - 1 = 1, so "b" matches and "a" does not. The
        // test for an empty history keeps the index from becoming -1.
        SetIsMatch(history && !history->IsEmpty() && history->At(history->GetCount() - 1) == GetSceneId());
    }
}

// Needs no check of its own: Super::Activate makes one through the virtual CheckIfIsMatch, which
// is the version of this class. It also follows the current scene, so that handler is kept beside
// the one on the history.
void PreviousExplorationScene::Activate() {
    Super::Activate();
    if (const auto history = GetHistory()) {
        history->Changed += {this, &PreviousExplorationScene::CheckIfIsMatch};
    }
}

// Takes off only the handler on the history; the one on the current scene is left to
// Super::Deactivate.
void PreviousExplorationScene::Deactivate() {
    if (const auto history = GetHistory()) {
        history->Changed -= {this, &PreviousExplorationScene::CheckIfIsMatch};
    }
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels::Conditions
