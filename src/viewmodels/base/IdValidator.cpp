#include "viewmodels/base/IdValidator.h"

#include "kit/text/Regex.h"

#include <algorithm>
#include "model/BaseModel.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::Helpers::IdValidator {

namespace {

/// What the pattern allows among ASCII characters: there the underscore is the only connector.
bool IsValidAsciiCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_' || character == '-' || character == ' ';
}

} // namespace

bool IsValid(std::string_view id) {
    // Nearly every id is ASCII, generated ones always; the pattern is only needed beyond it.
    if (!id.empty() && std::ranges::all_of(id, IsValidAsciiCharacter)) {
        return true;
    }
    static const Regex validId(R"(^[\p{L}\p{Nd}\p{M}\p{Pc}\- ]+$)");
    return validId.IsMatch(id);
}

bool IsValidFor(std::string_view id, const Type& modelOrViewModelType) {
    const Type& type = modelOrViewModelType;
    if (!type.IsA(TypeOf<IViewModel>()) && !type.IsA(TypeOf<Model::BaseModel>())) {
        throw PlatformException("");
    }
    return IsValid(id) || type.GetFullName() == "Zemra.Zarar.ViewModels.Wiki" ||
           type.GetFullName() == "Zemra.Zarar.Model.WikiModel";
}

std::string InvalidIdMessage(const std::string& id, const std::string& path) {
    return "Invalid Id ('" + id + "') detected in '" + path +
           "': only alphanumeric, underscore, hyphen, and space are allowed for Id";
}

} // namespace Zemra::Zarar::Helpers::IdValidator
