/*
 * Answers whether objects of a class or an XML tag are registered for lookup by id, by checking a
 * fixed table of exceptions; whatever the table lacks is registered.
 */
#include "core/scopes/LookupHelper.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Helpers::LookupHelper {

namespace {

// A row ties the view-model class, the model class and the tag of one kind together, so that the
// overloads agree about it. A new kind needs all three.
struct UnregisteredKind {
    std::string_view ViewModelClass;
    std::string_view ModelClass;
    std::string_view Tag;
};

constexpr std::array<UnregisteredKind, 8> UnregisteredKinds{{
    {"Zemra.Zarar.ViewModels.Collections.ContentCollection", "Zemra.Zarar.Model.ContentsModel", "Contents"},
    {"Zemra.Zarar.ViewModels.LocalField", "Zemra.Zarar.Model.LocalFieldModel", "LocalField"},
    {"Zemra.Zarar.ViewModels.Parameter", "Zemra.Zarar.Model.ParameterModel", "Parameter"},
    {"Zemra.Zarar.ViewModels.QuizBlock", "Zemra.Zarar.Model.QuizBlockModel", "QuizBlock"},
    {"Zemra.Zarar.ViewModels.State", "Zemra.Zarar.Model.StateModel", "State"},
    {"Zemra.Zarar.ViewModels.Substances.MixtureCollection", "Zemra.Zarar.Model.Substances.MixtureCollectionModel",
     "Mixtures"},
    {"Zemra.Zarar.ViewModels.Substances.SubstanceCollection", "Zemra.Zarar.Model.Substances.SubstanceCollectionModel",
     "Substances"},
    {"Zemra.Zarar.ViewModels.Targeted", "Zemra.Zarar.Model.TargetedModel", "Targeted"},
}};

} // namespace

bool ShouldBeRegistered(const Type& type) {
    const std::string& name = type.GetFullName();
    return std::ranges::none_of(UnregisteredKinds, [&](const UnregisteredKind& kind) {
        return kind.ViewModelClass == name || kind.ModelClass == name;
    });
}

// Goes by the class the object really has, not by that of the reference it comes through.
bool ShouldBeRegistered(const Object& viewModelOrModel) {
    return ShouldBeRegistered(viewModelOrModel.RuntimeType());
}

// The match is exact, also in case: "State" is not registered, "state" would be.
bool ShouldBeRegistered(std::string_view xmlElementTag) {
    return std::ranges::count(UnregisteredKinds, xmlElementTag, &UnregisteredKind::Tag) == 0;
}

} // namespace Zemra::Zarar::Helpers::LookupHelper
