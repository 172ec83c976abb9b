#include "model/actions/ActionsModel.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {

ActionsModel::ActionsModel() = default;

void ActionsModel::Describe(TypeBuilder<ActionsModel>& type) {
    DescribeElement(type, "The actions that run when the quiz is answered right or wrongly.");
    type.Repeated("List", &ActionsModel::List).Items(ActionElements()).WrittenAs(&ActionsModel::GetListSerialized);
}

ModelLists ActionsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

OrderedMap<const Type*, std::string> ActionsModel::GetDefaultActionElementNames() {
    OrderedMap<const Type*, std::string> names;
    for (const XmlMapping::Item& item : ActionElements()) {
        names.Add(item.ItemType, item.Name);
    }
    return names;
}

/// A save drops a lone composite that wraps at most one action. One with conditions is kept whole, since dropping
/// it would lose what guards its actions.
Ref<ListBase> ActionsModel::GetListSerialized() const {
    if (!IsSaving() || !List || List->GetCount() != 1) {
        return List;
    }
    const auto composite = Cast<Actions::CompositeActionModel>((*List)[0]);
    if (!composite || composite->Conditions) {
        return List;
    }
    if (IsNullOrEmpty(composite->Actions)) {
        return nullptr;
    }
    return composite->Actions->GetCount() == 1 ? composite->Actions : List;
}

} // namespace Zemra::Zarar::Model
