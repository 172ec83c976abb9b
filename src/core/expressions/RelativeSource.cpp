/*
 * Resolves to the owner or to an ancestor found by walking up the parents. On the way FindAncestor
 * subscribes to the parent property of the objects it leaves behind, and a change in one of them
 * makes OnParentChanged drop the subscriptions and search again. The targets are held weakly, so
 * watching does not keep them alive.
 */
#include "core/expressions/RelativeSource.h"

#include "core/ViewModelTypes.h"
#include "core/collections/IObservableCollection.h"
#include "core/properties/DependencyObject.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

const ExtensionType& RelativeSource::Declaration() {
    static const ExtensionType type{
        .Name = "RelativeSource",
        .Create = &ExtensionType::Construct<RelativeSource>,
        .DefaultParameter = "Mode",
        .Parameters = {{"Mode", ParameterType::Enumeration, &TypeOf<RelativeSourceMode>()},
                       {"AncestorType", ParameterType::Text},
                       {"AncestorLevel", ParameterType::Integer}},
    };
    return type;
}

void RelativeSource::LoadParameters() {
    _relativeSourceMode = GetParameter<RelativeSourceMode>("Mode");
    _ancestorType = GetParameter<std::string>("AncestorType");
    // A missing level means the nearest ancestor that counts, which keeps it distinct from an
    // explicit 0.
    _ancestorLevel = HasParameter("AncestorLevel") ? GetParameter<int>("AncestorLevel") : 1;
}

void RelativeSource::CalculateValue() {
    if (_relativeSourceMode == RelativeSourceMode::Self) {
        SetResult(GetOwner());
    } else if (_relativeSourceMode == RelativeSourceMode::FindAncestor) {
        SetResult(FindAncestor());
    } else {
        throw ElementException(GetOwner(), "RelativeSource mode is not supported: {0}", _relativeSourceMode);
    }
}

Ptr<DependencyObject> RelativeSource::FindAncestor() {
    Ptr<DependencyObject> current = GetOwner();
    if (!current || !ViewModelTypes::IsA(*current, ViewModelTypes::Base)) {
        return nullptr;
    }
    // Level 0 without a type names the starting object itself, and nothing is watched.
    if (_ancestorType.empty() && _ancestorLevel == 0) {
        return current;
    }
    int level = 0;
    while (current) {
        // Watched before stepping up, so an object without a parent is watched too and a later
        // attachment is noticed. The ancestor that is found is not watched, as moves above it
        // cannot change the result.
        Watch(*current);
        current = ViewModelTypes::GetParent(*current);
        // The level rises only for ancestors that count. With level 2 and no type, a parent, a
        // collection and a grandparent give levels 1, 1 and 2, so the grandparent is returned.
        if (current && CountsAsLevel(*current) && ++level == _ancestorLevel) {
            break;
        }
    }
    return current;
}

bool RelativeSource::CountsAsLevel(const DependencyObject& ancestor) const {
    // Without a type, collections are passed through uncounted. With one, the exact runtime type
    // name must match, so a derived type does not count.
    return _ancestorType.empty() ? !Is<Interfaces::IBaseCollection>(ancestor)
                                 : ancestor.RuntimeType().GetName() == _ancestorType;
}

void RelativeSource::Watch(DependencyObject& viewModel) {
    if (const DependencyProperty* parent = ViewModelTypes::FindParentProperty(viewModel)) {
        viewModel.AddHandler(*parent, {this, &RelativeSource::OnParentChanged});
        _handlerTargets.emplace_back(&viewModel);
    }
}

void RelativeSource::OnParentChanged() {
    // With no targets left there is nothing to follow, so a notification that arrives after
    // TearDown is ignored.
    if (_handlerTargets.empty()) {
        return;
    }
    SetHasValue(false);
    // CalculateValue does not clear old subscriptions itself; without this step they would pile
    // up.
    TearDown();
    CalculateValue();
    OnChanged();
}

void RelativeSource::TearDown() {
    for (const Weak<DependencyObject>& target : _handlerTargets) {
        if (target) {
            // The property can be dereferenced unchecked because Watch lists only objects that
            // have one.
            target->RemoveHandler(*ViewModelTypes::FindParentProperty(*target),
                                  {this, &RelativeSource::OnParentChanged});
        }
    }
    _handlerTargets.clear();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
