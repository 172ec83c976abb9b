#include "views/gui/bindings/input/WexaFunctionBinding.h"

#include "kit/object/Member.h"
#include "platform/widgets/graphics/UILabel.h"
#include "views/gui/bindings/WexaDataContext.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaFunctionBinding::Describe(TypeBuilder<WexaFunctionBinding>& type) {
    type.Field("Parameter1", &WexaFunctionBinding::Parameter1)
        .Field("Parameter2", &WexaFunctionBinding::Parameter2)
        .Method("CallCommand", &WexaFunctionBinding::CallCommand);
}

void WexaFunctionBinding::CallCommand() {
    const Ptr<WexaDataContext> context = GetContext();
    if (!context || Path.empty()) {
        return;
    }
    const Ptr<Kelvo::UILabel> label = GetComponentInChildren<Kelvo::UILabel>(true);
    const std::string text = label ? label->GetText() : std::string();
    try {
        // The method is the view model's: the data-context component carries no methods of its own. A method that
        // takes fewer than the two texts gets the leading ones, so that "GotoState" with the state's id can be called.
        const Ptr<DependencyObject> viewModel = context->GetDataContext();
        const Ptr<const Member> method = viewModel ? viewModel->RuntimeType().FindMember(Path) : nullptr;
        if (!method || !method->IsMethod() || method->ParameterTypes.size() > 2) {
            throw Exception("The data context has no method {0} that takes at most two texts.", Path);
        }
        const Value arguments[] = {Value(Parameter1), Value(text)};
        method->Invoke(*viewModel, std::span<const Value>(arguments, method->ParameterTypes.size()));
    } catch (const std::exception& exception) {
        throw Exception(Format("Could not invoke OnSubmit binding. Method: Engine.{0}('{1}'). Message: {2}", Path,
                               Parameter1, exception.what()),
                        std::current_exception());
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
