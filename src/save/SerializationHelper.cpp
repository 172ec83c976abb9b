/*
 * Turns a view model into an XML tree by walking its dependency properties. Serialize filters the
 * properties and writes the rest either as attributes or, through AppendChildren, as nested
 * elements, for which it calls itself again. IsAttribute steers that recursion: a view model held
 * directly is nested under its own parent, and elsewhere appears by its id alone. The property is
 * the unit of work, so one unsupported object ends the whole call with an exception.
 */
#include "save/SerializationHelper.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Helpers::SerializationHelper {
namespace {

using Interfaces::IViewModel;

bool IsKnownNonSerializable(const Value& value) {
    const Ptr<const Type> type = value.GetType();
    // Derived types match as well, through IsA. A value without a type matches none.
    return std::ranges::any_of(KnownNonSerializableTypes(),
                               [&](const Type* known) { return type && type->IsA(*known); });
}

/// Only what can be null is ever taken for the default: numbers and the like are always written.
bool HoldsDefault(const DependencyProperty& property, const Value& value) {
    // A null counts as the default when the default is null too; over any other default it is a
    // difference and is passed on.
    return (value.IsNull() || property.GetValueType().IsNullable()) && value == property.GetDefaultValue();
}

bool IsAttribute(IViewModel& owner, const DependencyProperty& property, const Value& value) {
    const Ptr<IViewModel> held = Cast<IViewModel>(value);
    // These two properties are decided without a look at their value, so they cannot become child
    // elements and pull another part of the tree into this one.
    return &property == &ViewModels::Base::ParentProperty || &property == &DependencyObject::DataContextProperty ||
           !property.GetValueType().IsObjectType() || AttributeTypes().contains(&property.GetValueType()) ||
           (held && held->GetParent() != &owner);
}

std::vector<Ptr<IViewModel>> GetHeldViewModels(const Value& value) {
    std::vector<Ptr<IViewModel>> viewModels;
    const Ptr<ISequence> sequence = Cast<ISequence>(value);
    // With no sequence the condition is false at once, and the value itself is tried below.
    for (int i = 0; sequence && i < sequence->GetCount(); ++i) {
        viewModels.push_back(Cast<IViewModel>(sequence->GetValueAt(i)));
    }
    if (!sequence) {
        viewModels.push_back(Cast<IViewModel>(value));
    }
    // A failed cast leaves a null entry, which AppendChildren would dereference. A sequence of a
    // view model, a text and a view model comes out as two entries, in their order.
    std::erase(viewModels, nullptr);
    return viewModels;
}

void AppendChildren(XmlElement& element, const DependencyProperty& property, const Value& value) {
    const std::vector<Ptr<IViewModel>> children = GetHeldViewModels(value);
    if (!children.empty()) {
        // The wrapper is made once there is a child to put in it, so an empty list leaves no
        // element behind.
        XmlElement& wrapper = element.AppendElement(property.GetName());
        for (const Ptr<IViewModel> child : children) {
            wrapper.Append(Serialize(*child));
        }
        return;
    }
    const Ptr<ISequence> sequence = Cast<ISequence>(value);
    // Nothing is lost by passing over a null or an empty sequence. A list of three objects that
    // are neither view models nor of a known type gets to the throw.
    const bool isEmpty = value.IsNull() || (sequence && sequence->GetCount() == 0);
    if (!isEmpty && !IsKnownNonSerializable(value)) {
        throw DependencyPropertyException("Cannot serialize object.");
    }
}

} // namespace

const std::set<const Type*>& KnownNonSerializableTypes() {
    static const std::set<const Type*> types = {&TypeOf<Core::HierarchicalDictionary>(), &TypeOf<List<std::string>>()};
    return types;
}

const std::set<const Type*>& AttributeTypes() {
    static const std::set<const Type*> types = {&TypeOf<Model::Color>(), &TypeOf<Model::Vector2>(),
                                                &TypeOf<Model::Vector3>()};
    return types;
}

const std::set<const DependencyProperty*>& KnownNonSerializableProperties() {
    static const std::set<const DependencyProperty*> properties;
    return properties;
}

XmlElementPtr Serialize(IViewModel& viewModel) {
    // The runtime type names the element, so a derived view model appears under its own name and
    // not that of its base.
    XmlElementPtr element = XmlElement::Create(viewModel.AsDependencyObject().RuntimeType().GetName());
    for (const DependencyProperty* property : viewModel.GetDependencyProperties()) {
        const Value value = viewModel.GetValueAnyType(*property);
        if (!property->IsPersistent() || KnownNonSerializableProperties().contains(property) ||
            viewModel.IsPropertyValueInherited(*property) || HoldsDefault(*property, value)) {
            continue;
        }
        if (IsAttribute(viewModel, *property, value)) {
            const Ptr<DependencyObject> object = Cast<DependencyObject>(value);
            // An object is written as a reference, by its id, and any other value as text.
            element->SetAttribute(property->GetName(), object ? object->GetId() : ToText(value));
        } else {
            AppendChildren(*element, *property, value);
        }
    }
    return element;
}

} // namespace Zemra::Zarar::Helpers::SerializationHelper
