#pragma once

#include "model/Enums.h"
#include "model/actions/ConditionsDependantModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class CompositeActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Triggers {

/// Runs `Actions` if its conditions match when it fires, and `FailActions` if not.
/// A plain trigger fires once, when its owner is activated.
class TriggerModel : public ConditionsDependantModel {
    OBJECT(TriggerModel, ConditionsDependantModel)

public:
    /// The event that last fired it carried a target element.
    bool IsUsingDropTarget = false;
    Ref<Actions::CompositeActionModel> Actions;
    Ref<Actions::CompositeActionModel> FailActions;

    ChildModels GetChildModels() const override;
};

/// Fires on an event of its owner.
class EventTriggerModel : public TriggerModel {
    OBJECT(EventTriggerModel, TriggerModel)

public:
    Enums::Event Event = Enums::Event::NotSpecified;
};

/// Fires on an engine notification.
class NotificationTriggerModel : public EventTriggerModel {
    OBJECT(NotificationTriggerModel, EventTriggerModel)

public:
    Enums::Notification Notification = Enums::Notification::None;
    /// Empty matches any.
    OptionalText Parameter;
};

/// Fires on the content of its owner.
class ContentTriggerModel : public TriggerModel {
    OBJECT(ContentTriggerModel, TriggerModel)
};

/// Fires on a button of a message dialog.
class DialogTriggerModel : public TriggerModel {
    OBJECT(DialogTriggerModel, TriggerModel)

public:
    Enums::MessageDialogButtons Button{};
};

} // namespace Zemra::Zarar::Model::Triggers
