/*
 * Declares the collection that ties a current id to one of its references. The id is the state
 * that the methods share: skipping and checking both look the reference up by it, and setting it
 * can deactivate the previous one. The quiz blocks themselves sit in a separate collection owned
 * here.
 */
#pragma once

#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

namespace Zemra::Zarar::Model {
class QuizBlockReferenceCollectionModel;
}

namespace Zemra::Zarar::ViewModels::Collections {

/// The quiz-block references of the engine. At most one of them runs, and a resumed game starts that one again.
class QuizBlockReferenceCollection : public BaseCollection<QuizBlockReference> {
    OBJECT(QuizBlockReferenceCollection, BaseCollection<QuizBlockReference>)

public:
    static const Property<std::optional<std::string>> CurrentQuizBlockIdProperty;
    // This and the total below are plain stored values that callers set; no method here derives
    // them from the current block.
    static const Property<int> CurrentQuizBlockQuizIndexProperty;
    static const Property<int> CurrentQuizBlockTotalQuizProperty;

    void Init(Model::QuizBlockReferenceCollectionModel& model, Ptr<IViewModel> parent);

    std::optional<std::string> GetCurrentQuizBlockId() const { return Get(CurrentQuizBlockIdProperty); }
    // Setting the id does not start the new reference; that takes CheckForActivatedQuizBlock or a
    // direct activation.
    void SetCurrentQuizBlockId(const std::optional<std::string>& value) { Set(CurrentQuizBlockIdProperty, value); }
    int GetCurrentQuizBlockQuizIndex() const { return Get(CurrentQuizBlockQuizIndexProperty); }
    void SetCurrentQuizBlockQuizIndex(int value) { Set(CurrentQuizBlockQuizIndexProperty, value); }
    int GetCurrentQuizBlockTotalQuiz() const { return Get(CurrentQuizBlockTotalQuizProperty); }
    void SetCurrentQuizBlockTotalQuiz(int value) { Set(CurrentQuizBlockTotalQuizProperty, value); }
    Ptr<QuizBlockCollection> GetQuizBlockCollection() const { return _quizBlocks; }

    using Super::Activate;
    /// Leaves the references inactive: one runs only when something starts it.
    void Activate() override { Activate(false); }
    void Destroy() override;
    void SkipCurrentQuizBlock();
    // Does nothing without a current id or when its reference already runs, and throws
    // ElementException when the id matches no reference.
    void CheckForActivatedQuizBlock();

private:
    void OnCurrentQuizBlockIdChanged(const std::string& oldId, const std::string& newId);

    Ref<QuizBlockCollection> _quizBlocks;
};

} // namespace Zemra::Zarar::ViewModels::Collections
