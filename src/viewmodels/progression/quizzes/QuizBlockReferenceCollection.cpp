/*
 * Tracks which quiz-block reference is current by its id, and starts, skips or ousts that
 * reference. CheckForActivatedQuizBlock turns the stored id into a running block, either by
 * activating the reference or by handing it to the loader. A change of the id comes back through
 * the handler added in Init, which deactivates the reference that was current before. Init has to
 * run before Destroy, which undoes its work.
 */
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

#include "content/documents/IQuizBlockLoader.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "model/progression/QuizModels.h"

namespace Zemra::Zarar::ViewModels::Collections {

// Unlike the two counters below, the id is not flagged NonPersistent: CheckForActivatedQuizBlock
// needs it to find the block again.
const Property<std::optional<std::string>> QuizBlockReferenceCollection::CurrentQuizBlockIdProperty;
const Property<int> QuizBlockReferenceCollection::CurrentQuizBlockQuizIndexProperty{{.Flags = Flag::NonPersistent}};
const Property<int> QuizBlockReferenceCollection::CurrentQuizBlockTotalQuizProperty{{.Flags = Flag::NonPersistent}};

void QuizBlockReferenceCollection::Describe(TypeBuilder<QuizBlockReferenceCollection>& type) {
    type.Property("CurrentQuizBlockId", CurrentQuizBlockIdProperty)
        .Property("CurrentQuizBlockQuizIndex", CurrentQuizBlockQuizIndexProperty)
        .Property("CurrentQuizBlockTotalQuiz", CurrentQuizBlockTotalQuizProperty)
        .Member("QuizBlockCollection", &QuizBlockReferenceCollection::GetQuizBlockCollection)
        .Method("SkipCurrentQuizBlock", &QuizBlockReferenceCollection::SkipCurrentQuizBlock);
}

void QuizBlockReferenceCollection::Init(Model::QuizBlockReferenceCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    // Built on a fresh model of its own; the passed model supplies only the references.
    _quizBlocks = Make<QuizBlockCollection>(*Make<Model::QuizBlockCollectionModel>(), GetEngineRoot());
    AddHandler(CurrentQuizBlockIdProperty, {this, &QuizBlockReferenceCollection::OnCurrentQuizBlockIdChanged});
    AttachModel(model, GetEngineRoot());
    AttachCollectionModel(model.List, [](Model::QuizBlockReferenceModel& reference, IViewModel& owner) {
        return Make<QuizBlockReference>(reference, owner);
    });
}

void QuizBlockReferenceCollection::Destroy() {
    // Must name the same object and method as in Init, and goes first so that an id change during
    // teardown no longer reaches the handler.
    RemoveHandler(CurrentQuizBlockIdProperty, {this, &QuizBlockReferenceCollection::OnCurrentQuizBlockIdChanged});
    _quizBlocks->Destroy();
    Super::Destroy();
}

void QuizBlockReferenceCollection::SkipCurrentQuizBlock() {
    // An id that finds no reference makes the skip do nothing, whereas CheckForActivatedQuizBlock
    // throws for an unknown one.
    if (const Ptr<QuizBlockReference> current = GetItem(GetCurrentQuizBlockId().value_or(""))) {
        current->SkipQuizBlock();
    }
}

void QuizBlockReferenceCollection::CheckForActivatedQuizBlock() {
    const std::string id = GetCurrentQuizBlockId().value_or("");
    if (id.empty()) {
        return;
    }
    const Ptr<QuizBlockReference> current = GetItem(id);
    if (!current) {
        throw ElementException(this, "Cannot find CurrentQuizBlockId '{0}'. Please check your QuizBlock declaration!",
                               id);
    }
    // The start actions of a resumed task may have been first.
    if (current->IsActive()) {
        return;
    }
    // The block of a learning goal is fetched anew in every run, when it is started.
    if (!current->GetLearningGoal().empty() && !current->GetQuizBlock()) {
        GetEngineRoot()->GetQuizBlockLoader()->GetQuizBlocks(*current);
    } else {
        // Reached without a learning goal, or with one whose block is already there.
        current->Activate();
    }
}

void QuizBlockReferenceCollection::OnCurrentQuizBlockIdChanged(const std::string& oldId, const std::string& newId) {
    // Going from "a" to "b" looks up "a" and deactivates it if it is active; going from "a" to an
    // empty id looks up nothing and leaves "a" as it is.
    const Ptr<QuizBlockReference> ousted = newId.empty() ? nullptr : GetItem(oldId);
    if (ousted && ousted->IsActive()) {
        ousted->Deactivate();
    }
}

} // namespace Zemra::Zarar::ViewModels::Collections
