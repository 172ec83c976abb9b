#include "save/SerializationHelper.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Helpers::SerializationHelper {
namespace {

using Interfaces::IViewModel;

bool IsKnownNonSerializable(const Value& value) {
    return Is<Core::HierarchicalDictionary>(value) || Is<List<std::string>>(value);
}

/// Only what can be null is ever taken for the default: numbers and the like are always written.
bool HoldsDefault(const DependencyProperty& property, const Value& value) {
    return (value.IsNull() || property.GetValueType().IsNullable()) && value == property.GetDefaultValue();
}

bool IsAttribute(IViewModel& owner, const DependencyProperty& property, const Value& value) {
    const Ptr<IViewModel> held = Cast<IViewModel>(value);
    return &property == &ViewModels::Base::ParentProperty || &property == &DependencyObject::DataContextProperty ||
           !property.GetValueType().IsObjectType() || (held && held->GetParent() != &owner);
}

std::vector<Ptr<IViewModel>> GetHeldViewModels(const Value& value) {
    std::vector<Ptr<IViewModel>> viewModels;
    const Ptr<ISequence> sequence = Cast<ISequence>(value);
    for (int i = 0; sequence && i < sequence->GetCount(); ++i) {
        viewModels.push_back(Cast<IViewModel>(sequence->GetValueAt(i)));
    }
    if (!sequence) {
        viewModels.push_back(Cast<IViewModel>(value));
    }
    std::erase(viewModels, nullptr);
    return viewModels;
}

void AppendChildren(XmlElement& element, const DependencyProperty& property, const Value& value) {
    const std::vector<Ptr<IViewModel>> children = GetHeldViewModels(value);
    if (!children.empty()) {
        XmlElement& wrapper = element.AppendElement(property.GetName());
        for (const Ptr<IViewModel> child : children) {
            wrapper.Append(Serialize(*child));
        }
        return;
    }
    const Ptr<ISequence> sequence = Cast<ISequence>(value);
    const bool isEmpty = value.IsNull() || (sequence && sequence->GetCount() == 0);
    if (!isEmpty && !IsKnownNonSerializable(value)) {
        throw DependencyPropertyException("Cannot serialize object.");
    }
}

} // namespace

XmlElementPtr Serialize(IViewModel& viewModel) {
    XmlElementPtr element = XmlElement::Create(viewModel.AsDependencyObject().RuntimeType().GetName());
    for (const DependencyProperty* property : viewModel.GetDependencyProperties()) {
        const Value value = viewModel.GetValueAnyType(*property);
        if (!property->IsPersistent() || viewModel.IsPropertyValueInherited(*property) ||
            HoldsDefault(*property, value)) {
            continue;
        }
        if (IsAttribute(viewModel, *property, value)) {
            const Ptr<DependencyObject> object = Cast<DependencyObject>(value);
            element->SetAttribute(property->GetName(), object ? object->GetId() : ToText(value));
        } else {
            AppendChildren(*element, *property, value);
        }
    }
    return element;
}

} // namespace Zemra::Zarar::Helpers::SerializationHelper
