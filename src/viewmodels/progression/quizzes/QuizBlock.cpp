/*
 * Builds quiz blocks from their models and keeps the quizzes of each block known to the
 * conversation manager. Handlers on the quiz collection register a quiz as a conversation when it
 * is inserted and unregister it when it is removed; inserting also chains the quizzes through
 * their next-conversation ids. A separate collection creates the blocks themselves from a list of
 * block models.
 */
#include "viewmodels/progression/quizzes/QuizBlock.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "model/progression/QuizModels.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"

namespace Zemra::Zarar::ViewModels {

using GUI::Dialogue::MultipleChoiceQuiz;

const Property<Ref<BaseCollection<GUI::Dialogue::MultipleChoiceQuiz>>> QuizBlock::QuizzesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<int> QuizBlock::TimeLimitProperty;
const Property<bool> QuizBlock::CanSkipProperty;

void QuizBlock::Describe(TypeBuilder<QuizBlock>& type) {
    type.Property("Quizzes", QuizzesProperty)
        .Property("TimeLimit", TimeLimitProperty)
        .Property("CanSkip", CanSkipProperty);
}

void QuizBlock::Init(Model::QuizBlockModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    const auto quizzes = Make<BaseCollection<MultipleChoiceQuiz>>(this, false);
    SetProtected(QuizzesProperty, quizzes);
    // The handlers go on before the model is attached, so that quizzes brought in by attaching are
    // chained and registered too.
    quizzes->OnItemInsert += {this, &QuizBlock::OnQuizInserting};
    quizzes->OnItemRemove += {this, &QuizBlock::OnQuizRemoving};
    quizzes->AttachCollectionModel(
        model.Quizzes, [this](Model::QuizModel& quiz, IViewModel&) { return Make<MultipleChoiceQuiz>(quiz, this); });
}

void QuizBlock::Destroy() {
    // Unhooked before the base teardown, so nothing it does to the collection calls back into this
    // block.
    GetQuizzes()->OnItemInsert.RemoveAllOf(*this);
    GetQuizzes()->OnItemRemove.RemoveAllOf(*this);
    Super::Destroy();
}

void QuizBlock::OnQuizInserting(Tirnel::CollectionBase& quizzes, int, Ptr<DependencyObject> quiz) {
    // The new quiz is not counted yet. For quizzes A and B, A arrives at count 0 and finds no
    // predecessor; B arrives at count 1, finds A at index 0 and becomes its next conversation.
    if (const Ptr<MultipleChoiceQuiz> last = GetQuizzes()->GetItem(quizzes.GetCount() - 1)) {
        last->SetNextConvId(quiz->GetId());
    }
    GetEngineRoot()->GetConversationManager()->AddConversation(CastOrThrow<MultipleChoiceQuiz>(quiz), false);
}

void QuizBlock::OnQuizRemoving(Tirnel::CollectionBase& quizzes, int position) {
    // The quiz is still in place at this point, so its id can be read by position.
    GetEngineRoot()->GetConversationManager()->RemoveConversation(quizzes.GetBaseItem(position)->GetId());
}

} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::Collections {

void QuizBlockCollection::Describe(TypeBuilder<QuizBlockCollection>& type) {
    type.Member("Model", &QuizBlockCollection::_model);
}

void QuizBlockCollection::Init(Model::QuizBlockCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    _model = model;
    AttachModel(model, GetEngineRoot());
    AttachCollectionModel(
        model.List, [](Model::QuizBlockModel& block, IViewModel& owner) { return Make<QuizBlock>(block, owner); });
}

} // namespace Zemra::Zarar::ViewModels::Collections
