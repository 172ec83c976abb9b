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
        const Ptr<const Member> method = context->RuntimeType().FindMember(Path);
        if (!method || !method->IsMethod()) {
            throw Exception("The data context has no method {0}.", Path);
        }
        const Value arguments[] = {Value(Parameter1), Value(text)};
        method->Invoke(*context, arguments);
    } catch (const std::exception& exception) {
        throw Exception(Format("Could not invoke OnSubmit binding. Method: Engine.{0}('{1}'). Message: {2}", Path,
                               Parameter1, exception.what()),
                        std::current_exception());
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
