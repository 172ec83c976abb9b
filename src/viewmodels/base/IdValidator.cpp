#include "viewmodels/base/IdValidator.h"

#include "kit/text/Regex.h"
#include "model/BaseModel.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::Helpers::IdValidator {

bool IsValid(std::string_view id) {
    static const Regex validId(R"(^[\p{L}\p{Nd}\p{M}\p{Pc}\- ]+$)");
    return validId.IsMatch(id);
}

bool IsValidFor(std::string_view id, const Type& modelOrViewModelType) {
    const Type& type = modelOrViewModelType;
    if (!type.IsA(TypeOf<IViewModel>()) && !type.IsA(TypeOf<Model::BaseModel>())) {
        throw PlatformException("");
    }
    return type.GetFullName() == "Zemra.Zarar.ViewModels.Wiki" || type.GetFullName() == "Zemra.Zarar.Model.WikiModel" ||
           IsValid(id);
}

std::string InvalidIdMessage(const std::string& id, const std::string& path) {
    return "Invalid Id ('" + id + "') detected in '" + path +
           "': only alphanumeric, underscore, hyphen, and space are allowed for Id";
}

} // namespace Zemra::Zarar::Helpers::IdValidator
