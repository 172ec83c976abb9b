/*
 * Makes the play history's actions and services known to the rest of the program.
 * RegisterPlayHistoryTypes registers the action classes, and RegisterPlayHistoryMappings fills one
 * mapping table per call, tying action models to actions or supplying the factory. Through that
 * factory an engine gets its recorder, recording, replayer and saver, with the replayer chosen by
 * the form of the history.
 */
#include "playhistory/PlayHistoryTypes.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "engine/services/ServiceFactories.h"
#include "engine/startup/MappingTable.h"
#include "model/actions/InteractionActionModels.h"
#include "playhistory/PlayHistorySaver.h"
#include "playhistory/actions/Click.h"
#include "playhistory/actions/ClickStepvisorObject.h"
#include "playhistory/actions/StreakElement.h"
#include "playhistory/recording/Recording.h"
#include "playhistory/replay/PlayHistoryReplayer.h"
#include "playhistory/replay/QuizBlockAutomation.h"
#include "playhistory/replay/Replayer.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

class PlayHistoryFactory : public Object, public Interfaces::IPlayHistoryFactory {
public:
    Ref<Interfaces::IPlayHistoryRecorder> CreateRecorder(IEngine& engine) override {
        return Make<ActionBased::OldRecorderAdapter>(engine);
    }

    Ref<ActionBased::IRecording> StartRecording(IEngine& engine) override {
        // The engine must already have its recorder, and one that lets its interactions be
        // observed: the cast throws for any other.
        auto& interactions = CastOrThrow<ActionBased::IManualInteractionsObservable>(engine.GetPlayHistoryRecorder());
        return Make<ActionBased::Recording>(interactions, engine);
    }

    Ref<Interfaces::IPlayHistoryReplayer> CreateReplayer(IEngine& engine, bool isLegacy) override {
        if (!isLegacy) {
            return Make<ActionBased::Experimental::Replayer>(engine);
        }
        // The factory holds the automation, so it lives on after this call, until the next legacy
        // replayer replaces it. It is made before SetAutomation, which binds to it, and in place
        // before the replayer exists. The newer replayer returns above and leaves the automation
        // as it was.
        _quizAutomation = Make<QuizBlockAutomation>();
        ViewModels::QuizBlockReference::SetAutomation({_quizAutomation, &QuizBlockAutomation::Invoke});
        return Make<PlayHistoryReplayer>(engine.GetPlayHistory(), engine);
    }

    Ref<Interfaces::IPlayHistorySaver> CreateSaver(IEngine& engine, Ptr<ActionBased::IRecording> recording) override {
        // The arguments are those of PlayHistorySaver::Init.
        return Make<PlayHistorySaver>(engine, recording);
    }

private:
    Ref<QuizBlockAutomation> _quizAutomation;
};

} // namespace

void RegisterPlayHistoryTypes() {
    using namespace ViewModels::Actions;
    // A type registered here need not have a model: AutomatedInteraction and the two Kivtab clicks
    // appear in none of the mappings below.
    RegisterType<AutomatedInteraction, Click, ShowKivtabClick, HideKivtabClick, StreakElement, ClickStepvisorObject>();
}

void RegisterPlayHistoryMappings(IoCContainer& registry, MappingTable table) {
    using ViewModels::Action;
    namespace Actions = ViewModels::Actions;
    // Tables other than these three are left untouched, so a caller may pass any of them.
    // ClickModel is mapped for automatic play only, while the streak and Stepvisor models belong
    // to the general table.
    if (table == MappingTable::AutoPlayActionsToActions) {
        registry.RegisterFor<Model::Actions::ClickModel>().TypeOf<Action>().To<Actions::Click>();
    } else if (table == MappingTable::ActionModelsToActions) {
        registry.RegisterFor<Model::Actions::StreakElementModel>().TypeOf<Action>().To<Actions::StreakElement>();
        registry.RegisterFor<Model::Actions::ClickStepvisorObjectModel>()
            .TypeOf<Action>()
            .To<Actions::ClickStepvisorObject>();
    } else if (table == MappingTable::Environment) {
        // Registers a finished instance, not a type, so users of this registry share one factory
        // and the quiz automation it holds.
        registry.RegisterInstanceFor<Interfaces::IPlayHistoryFactory>().To(Make<PlayHistoryFactory>());
    }
}

} // namespace Zemra::Zarar::Core::PlayHistory
