/*
 * Makes the quest, quiz and data set classes known to the type system, and tells the container
 * which view model to build for which model. The two functions are independent lists, so a new
 * class with a model of its own needs an entry in both.
 */
#include "viewmodels/progression/quests/QuestTypes.h"

#include "core/IoCContainer.h"
#include "model/media/DataSetModels.h"
#include "model/progression/QuestModels.h"
#include "viewmodels/progression/data/DataSet.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/ScoreManager.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/progression/quizzes/TextCollections.h"

namespace Zemra::Zarar::ViewModels {

void RegisterQuestTypes() {
    using namespace Collections;
    RegisterType<Assignment, Task, Mission, Quest, TaskCollection<Task>, TaskCollection<Mission>, ScoreManager>();
    RegisterType<QuizBlock, QuizBlockCollection, QuizBlockReference, QuizBlockReferenceCollection>();
    RegisterType<SentenceBase, ConversationOption, ConversationIdCollection, MessageCollection>();
    RegisterType<DataSet, DataPoint>();
}

// Each entry pairs a model with the type asked for. Tasks and missions are entered twice, so that
// a request for a plain Assignment still yields the concrete class that fits the model.
void RegisterQuestMappings(Core::IoCContainer& registry) {
    registry.RegisterFor<Model::TaskModel>().TypeOf<Task>().To<Task>();
    registry.RegisterFor<Model::TaskModel>().TypeOf<Assignment>().To<Task>();
    registry.RegisterFor<Model::MissionModel>().TypeOf<Mission>().To<Mission>();
    registry.RegisterFor<Model::MissionModel>().TypeOf<Assignment>().To<Mission>();
    registry.RegisterFor<Model::QuestModel>().TypeOf<Quest>().To<Quest>();
    registry.RegisterFor<Model::DataSetModel>().TypeOf<DataSet>().To<DataSet>();
    registry.RegisterFor<Model::DataPointModel>().TypeOf<DataPoint>().To<DataPoint>();
}

} // namespace Zemra::Zarar::ViewModels
