#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions {
class AsyncActionModel;
class ElementWaitActionModel;
} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::ViewModels::Actions {

/// An action that stays running after its invocation. The engine's `AsyncManager` steps it until it
/// completes itself, in a step or from a callback. Its conditions are active for as long as it is.
class AsyncAction : public Action {
    OBJECT(AsyncAction, Action)

public:
    /// The actions that the manager treats specially, besides waits and lists. A streak is an automated interaction.
    enum class Kind { Other, AutomatedInteraction, Streak, Move, HandAnimation, SimulationWait };

    static const Property<std::string> ParameterProperty;

    void Init(Model::Actions::AsyncActionModel& model, Ptr<IViewModel> parent);

    std::string GetParameter() const { return Get(ParameterProperty); }
    void SetParameter(const std::string& value) { Set(ParameterProperty, value); }

    virtual Kind GetKind() const { return Kind::Other; }

    /// One step. A failure ends the action, and goes no further.
    void Update(double deltaTime);
    void ClearConditions() { SetConditions(nullptr); }

    void Activate() override;
    void Deactivate() override;
    void Complete() override;

protected:
    void DoInvoke() override;
    virtual void InternalUpdate(double deltaTime) {}

    /// Called at activation for an action that a saved game left running. One that ends by a notification
    /// subscribes again here. One whose end can no longer come answers false, and ends at the first step.
    virtual bool TryResume() { return true; }

    /// Refuses a step of an action that has ended.
    void CheckIsRunning() const;
    Interfaces::IAsyncManager& GetAsyncManager() const;

private:
    bool _isEndDueOnResume = false;
};

/// An asynchronous action on an element, which is its data context unless the document names one.
class ElementWaitAction : public AsyncAction {
    OBJECT(ElementWaitAction, AsyncAction)

public:
    static const Property<Weak<Element>> TargetElementProperty;

    void Init(Model::Actions::ElementWaitActionModel& model, Ptr<IViewModel> parent);

    Ptr<Element> GetTargetElement() const { return Get(TargetElementProperty); }
    void SetTargetElement(Ptr<Element> value) { Set(TargetElementProperty, value); }

protected:
    void OnLoad() override;
    /// False for an action that does without a target when the document names none.
    virtual bool NeedTargetElement() const { return true; }
};

} // namespace Zemra::Zarar::ViewModels::Actions
