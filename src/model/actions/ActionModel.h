#pragma once

#include "model/actions/ConditionsDependantModel.h"

namespace Zemra::Zarar::Model::Actions {

/// The base of every scripted action.
/// A play history knows it by its `HashedPath`, or by its id when it is transient.
class ActionModel : public ConditionsDependantModel {
    OBJECT(ActionModel, ConditionsDependantModel)

public:
    bool IsRunning = false;
    /// The action-based play history leaves it out, and its children too.
    bool IgnoreInPH = false;
    OptionalText HashedPath = "";
    /// It was made at run time.
    bool IsTransientInstance = false;

    bool IsTransient() const { return IsTransientInstance || IsTransientActionType(); }

protected:
    virtual bool IsTransientActionType() const { return false; }
};

/// An action that runs over several engine steps.
class AsyncActionModel : public ActionModel {
    OBJECT(AsyncActionModel, ActionModel)

public:
    OptionalText Parameter;
};

/// Actions that run one after another. A saved game records how far the list has got.
class CompositeActionModel : public AsyncActionModel {
    OBJECT(CompositeActionModel, AsyncActionModel)

public:
    CompositeActionModel();

    /// The running child, or -1 before the start.
    int ExecutionIndex = -1;
    bool CurrentActionInvoked = false;
    OnDemand<List<ActionModel>> Actions;

    ModelLists GetChildModelCollections() const override;
};

/// An action on one element.
class ElementActionModel : public ActionModel {
    OBJECT(ElementActionModel, ActionModel)

public:
    OptionalText TargetElement;
};

/// An action on one element that takes time.
class ElementWaitActionModel : public AsyncActionModel {
    OBJECT(ElementWaitActionModel, AsyncActionModel)

public:
    OptionalText TargetElement;
};

} // namespace Zemra::Zarar::Model::Actions
