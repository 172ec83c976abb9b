/*
 * Tells what the document says for a property from what the property currently holds, by going
 * back to the action's model. One function binds a property that was left out, the other recovers
 * the authored text for messages.
 */
#include "viewmodels/actions/values/ActionTargets.h"

#include "core/markup/MarkupExtensionContext.h"
#include "engine/IEngine.h"
#include "model/BaseModel.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

// Finds the model's member by the property's registered name, so the two names have to agree.
Value GetModelText(const Base& action, const DependencyProperty& property) {
    Model::BaseModel& model = action.GetModel();
    return model.RuntimeType().FindMember(property.GetName())->Get(model);
}

} // namespace

void BindUnlessAuthored(Base& action, const DependencyProperty& property, std::string_view expression) {
    if (GetModelText(action, property).IsNull()) {
        const auto context =
            Core::MarkupExtensions::MarkupExtensionContext::CreateFromOwner(action.GetEngineRoot(), action);
        action.BindProperty(context, property, std::string(expression));
    }
}

std::string GetAuthoredText(const Base& action, const DependencyProperty& property) {
    return ModelRemoval::ModelRemovalHelper::GetBindingString(action, property,
                                                              GetModelText(action, property).GetText());
}

} // namespace Zemra::Zarar::ViewModels::Actions
