/*
 * Hands the dialog model written inside the action to the engine's message dialog. The model is
 * checked when the action is invoked, not in Init, so an action without a dialog loads and fails
 * only when it runs.
 */
#include "viewmodels/base/ShowMessageDialog.h"

#include "engine/IEngine.h"
#include "engine/managers/MessageDialog.h"
#include "foundation/Exceptions.h"
#include "model/actions/DialogueActionModels.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::ViewModels {

const Property<Ref<Model::MessageDialogModel>> ShowMessageDialog::MessageDialogProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};

void ShowMessageDialog::Describe(TypeBuilder<ShowMessageDialog>& type) {
    type.Property("MessageDialog", MessageDialogProperty);
}

void ShowMessageDialog::Init(Model::Actions::ShowMessageDialogModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void ShowMessageDialog::DoInvoke() {
    Super::DoInvoke();
    if (!GetMessageDialog()) {
        const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
        // The place and its separator are filled in together: a place "X" gives "X:
        // ShowMessageDialog has no dialog", while an empty place leaves out the colon too.
        throw ElementException(this,
                               "{0}{1}ShowMessageDialog has no dialog to show: write it inside the action, as "
                               "<ShowMessageDialog><MessageDialog Title=\"...\" Text=\"...\"/></ShowMessageDialog>.",
                               place, place.empty() ? "" : ": ");
    }
    GetEngineRoot()->GetMessageDialog()->Show(*GetMessageDialog());
}

} // namespace Zemra::Zarar::ViewModels
