#pragma once

#include "viewmodels/actions/triggers/Trigger.h"

namespace Zemra::Zarar::ViewModels::Triggers {

/// The plain "Trigger" of a document. It fires when it is activated, and again whenever its conditions turn
/// true while its list is not running.
class AutoTrigger : public Trigger {
    PLAIN_OBJECT(AutoTrigger, Trigger)

public:
    void Activate() override;
    void Deactivate() override;

protected:
    void OnInvoke(Ptr<HandableEventArgs> eventArgs) override;
    void ActionCollection_ActivateFinished() override;
};

/// Made and activated by the message dialog when its button is clicked, and fires then.
class DialogTrigger : public Trigger {
    OBJECT(DialogTrigger, Trigger)

public:
    static const Property<Model::Enums::MessageDialogButtons> ButtonProperty;

    Model::Enums::MessageDialogButtons GetButton() const { return Get(ButtonProperty); }
    void SetButton(Model::Enums::MessageDialogButtons value) { Set(ButtonProperty, value); }

    void Activate() override;
    void Deactivate() override;
};

/// Documents may hold it, but nothing fires it.
class ContentTrigger : public Trigger {
    PLAIN_OBJECT(ContentTrigger, Trigger)
};

} // namespace Zemra::Zarar::ViewModels::Triggers
