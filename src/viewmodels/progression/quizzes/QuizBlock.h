#pragma once

#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::Model {
class QuizBlockCollectionModel;
class QuizBlockModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class MultipleChoiceQuiz;
}

namespace Zemra::Zarar::ViewModels {

/// A series of quizzes, each of which leads to the next. Blocks come from a document of their own.
class QuizBlock : public Base {
    OBJECT(QuizBlock, Base)

public:
    static const Property<Ref<BaseCollection<GUI::Dialogue::MultipleChoiceQuiz>>> QuizzesProperty;
    /// The seconds for each answer; 0 for no limit.
    static const Property<int> TimeLimitProperty;
    static const Property<bool> CanSkipProperty;

    void Init(Model::QuizBlockModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<GUI::Dialogue::MultipleChoiceQuiz>> GetQuizzes() const { return Get(QuizzesProperty); }
    int GetTimeLimit() const { return Get(TimeLimitProperty); }
    void SetTimeLimit(int value) { Set(TimeLimitProperty, value); }
    bool CanSkip() const { return Get(CanSkipProperty); }
    void SetCanSkip(bool value) { Set(CanSkipProperty, value); }

    void Destroy() override;

private:
    void OnQuizInserting(Tirnel::CollectionBase& quizzes, int position, Ptr<DependencyObject> quiz);
    void OnQuizRemoving(Tirnel::CollectionBase& quizzes, int position);
};

} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::Collections {

/// Every quiz block that has been loaded.
class QuizBlockCollection : public BaseCollection<QuizBlock> {
    OBJECT(QuizBlockCollection, BaseCollection<QuizBlock>)

public:
    void Init(Model::QuizBlockCollectionModel& model, Ptr<IViewModel> parent);

    Model::QuizBlockCollectionModel& GetModel() const { return *_model; }

private:
    Ref<Model::QuizBlockCollectionModel> _model;
};

} // namespace Zemra::Zarar::ViewModels::Collections
