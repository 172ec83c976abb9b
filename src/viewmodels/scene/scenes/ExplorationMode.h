#pragma once

#include "viewmodels/base/Base.h"
#include "viewmodels/progression/quizzes/TextCollections.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class ExplorationModeModel;
}

namespace Zemra::Zarar::ViewModels {

class ExplorationScene;

namespace Actions {
class HideExplorationScene;
}

namespace Collections {

/// The ids of the exploration scenes that the learner has left for an ordinary one, oldest first.
class ExplorationHistory : public AliasedTextCollection {
    PLAIN_OBJECT(ExplorationHistory, AliasedTextCollection)

public:
    void Init() { SetItemName("Id"); }
};

} // namespace Collections

/// Whether the learner is in an exploration scene and which ones they have been in, with the commands of its GUI.
class ExplorationMode : public Base {
    OBJECT(ExplorationMode, Base)

public:
    static const Property<bool> IsExploringProperty;
    static const Property<Ref<Collections::ExplorationHistory>> ExplorationHistoryProperty;

    static Ref<ExplorationMode> Create(IViewModel& parent);

    void Init(Model::ExplorationModeModel& model, Ptr<IViewModel> parent);

    bool IsExploring() const { return Get(IsExploringProperty); }
    Ptr<Collections::ExplorationHistory> GetExplorationHistory() const { return Get(ExplorationHistoryProperty); }
    Ptr<Core::Command> GetHideCommand() const { return _hideCommand; }
    Ptr<Core::Command> GetToggleBackgroundCommand() const { return _toggleBackgroundCommand; }

    /// Returns to the background scene.
    void Hide();
    /// That of the exploration scene that was current last.
    void ToggleBackground();

private:
    void OnCurrentSceneChanged(Ptr<Scene> oldScene, Ptr<Scene> newScene);
    void WriteHistoryIntoModel();

    Ref<Core::Command> _hideCommand;
    Ref<Core::Command> _toggleBackgroundCommand;
    std::vector<Ref<Actions::HideExplorationScene>> _hideActions;
    Weak<ExplorationScene> _currentExplorationScene;
};

} // namespace Zemra::Zarar::ViewModels
