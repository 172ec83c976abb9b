#pragma once

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::ViewModels {
class Base;
}

namespace Zemra::Zarar::Builder::Helpers::GlobalChangeDetectors {

/// A persistent change of an active view model: the changed property, or null for a change of one of its
/// collections.
using PersistentChangeHandler = Delegate<void(ViewModels::Base& viewModel, const DependencyProperty* property)>;
using DeactivationHandler = Delegate<void(ViewModels::Base& viewModel)>;
using AnyChangeHandler = DependencyPropertyChangedEventHandler;

/// Reports changes anywhere in the view-model tree to handlers that subscribe to no single object. A handler
/// is its owner and method; registering it twice, or removing one never added, fails.
template <class Handler>
class IGlobalChangeDetector {
public:
    virtual ~IGlobalChangeDetector() = default;

    virtual void Add(const Handler& handler) = 0;
    virtual void Remove(const Handler& handler) = 0;
};

/// The three detectors. Each process-wide hook carries one dispatcher of the builder, present only while some
/// handler needs it; a handler that fails is logged and the others still run.
namespace GlobalChangeDetector {

/// Changes that the save will write, of active view models not marked to be treated as non-persistent, and
/// insertions into or removals from their collections.
IGlobalChangeDetector<PersistentChangeHandler>& ActiveViewModelPersistentChanges();
/// A view model that stops being active.
IGlobalChangeDetector<DeactivationHandler>& Deactivation();
/// Every property change of every dependency object.
IGlobalChangeDetector<AnyChangeHandler>& AnyPropertyChanges();

} // namespace GlobalChangeDetector

} // namespace Zemra::Zarar::Builder::Helpers::GlobalChangeDetectors
