#pragma once

#include "viewmodels/actions/flow/CompositeAction.h"

namespace Zemra::Zarar::ViewModels {

/// The actions that a play history recorded for one task.
class Replay : public Actions::CompositeAction {
    OBJECT(Replay, Actions::CompositeAction)

public:
    /// The task's id.
    static const Property<std::string> TaskProperty;

    std::string GetTask() const { return Get(TaskProperty); }
    void SetTask(const std::string& value) { Set(TaskProperty, value); }

    void Add(Model::Actions::ActionModel& actionModel);
};

} // namespace Zemra::Zarar::ViewModels
