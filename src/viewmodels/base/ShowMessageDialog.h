#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model {
class MessageDialogModel;
namespace Actions {
class ShowMessageDialogModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

/// Shows the engine's message dialog, and does not wait for the learner's answer.
class ShowMessageDialog : public Action {
    OBJECT(ShowMessageDialog, Action)

public:
    static const Property<Ref<Model::MessageDialogModel>> MessageDialogProperty;

    void Init(Model::Actions::ShowMessageDialogModel& model, Ptr<IViewModel> parent);

    Ptr<Model::MessageDialogModel> GetMessageDialog() const { return Get(MessageDialogProperty); }

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels
