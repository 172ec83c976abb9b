#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"

namespace Ombrelk::Stepvisor::Actions {
class MousePickEvent;
}

namespace Zemra::Zarar::Model::Actions {
class ClickStepvisorObjectModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Clicks a scene object in the running media animation, by making the state-machine actions that watch it fire.
/// It waits for the media, then for the object, and then for a state that watches it.
class ClickStepvisorObject : public AsyncAction {
    OBJECT(ClickStepvisorObject, AsyncAction)

public:
    /// The object's whole path in the scene.
    static const Property<std::string> GameObjectNameProperty;

    void Init(Model::Actions::ClickStepvisorObjectModel& model, Ptr<IViewModel> parent);

    std::string GetGameObjectName() const { return Get(GameObjectNameProperty); }
    void SetGameObjectName(const std::string& value) { Set(GameObjectNameProperty, value); }

protected:
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    Kelvo::GameObject& FindObject() const;
    void WatchPicksOf(Kelvo::GameObject& target);

    Weak<Kelvo::GameObject> _target;
    std::optional<std::vector<Weak<Ombrelk::Stepvisor::Actions::MousePickEvent>>> _picks;
};

} // namespace Zemra::Zarar::ViewModels::Actions
