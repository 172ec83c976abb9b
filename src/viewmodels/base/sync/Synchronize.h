/*
 * Makes the view models that belong to a model's children and keeps them behind a property of the
 * parent view model. SynchronizeWithModel and its nullable and collection variants create a
 * synchronizer, add it to the view model, set its options and initialize it last. Create gives
 * that synchronizer its getter for the first value, which makes either a collection or a single
 * view model. A single one, like an item of a collection, comes from CreateViewModel, which asks
 * the type registry first and falls back on the class itself.
 */
#pragma once

#include "core/IoCContainer.h"
#include "core/collections/ObservableCollection.h"
#include "engine/IEngine.h"
#include "model/BaseModel.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/BaseCollection.h"

// How child view models are made from models. Source files include this, together with the headers of the
// children's view-model and model classes; headers have no need of it.
namespace Zemra::Zarar::ModelRemoval {

// The unnamed list carries no data: it lets the compiler deduce both parameter types from the
// signature of V::Init, so that the base model reference can be turned into the model class that
// Init declares. An Init with another number of parameters does not match, which the test in
// CreateViewModel relies on.
template <class V, class OwnModel, class Parent>
Ref<V> MakeFromModel(Model::BaseModel& model, IViewModel& parent, Kit::Detail::TypeList<OwnModel, Parent>) {
    return Make<V>(Kit::Detail::ArgumentFrom<OwnModel>(model), Kit::Detail::ArgumentFrom<Parent>(parent));
}

/// The view model that the type registry has for a model in the family V; refuses a model that has none.
template <class V>
Ref<V> InstantiateRegistered(Model::BaseModel& model, IViewModel& parent) {
    // The lookup goes by the model's run-time type, not by the static BaseModel, so models of
    // different classes in one list can give different view models.
    Ref<V> viewModel = parent.GetEngineRoot()->GetIoCContainer()->GetInstance<V>(model.RuntimeType(), model, parent);
    if (!viewModel) {
        throw ElementException(model,
                               "Failed to instantiate new Element ViewModel of type {0}, most probably because that "
                               "type is not registered yet at IoCContainer",
                               model.RuntimeType().GetFullName());
    }
    return viewModel;
}

/// The V of a model: the class that the type registry has for the pair, or else V itself.
template <class V>
Ref<V> CreateViewModel(Model::BaseModel& model, IViewModel& parent) {
    // The registry comes first, so that a mapping for a derived model wins over the plain V.
    if (Ref<V> registered =
            parent.GetEngineRoot()->GetIoCContainer()->GetInstance<V>(model.RuntimeType(), model, parent)) {
        return registered;
    }
    // An abstract V, or one whose Init does not fit, still compiles and fails only when a model
    // without a mapping turns up. So a family's abstract base can serve as V as long as its models
    // are mapped. Init must not be overloaded, since its signature could not be deduced then.
    if constexpr (!std::is_abstract_v<V> && requires {
                      &V::Init;
                      MakeFromModel<V>(model, parent,
                                       typename Kit::Detail::Signature<decltype(&V::Init)>::Parameters());
                  }) {
        return MakeFromModel<V>(model, parent, typename Kit::Detail::Signature<decltype(&V::Init)>::Parameters());
    } else {
        throw NotSupportedException(
            "DependencyPropertySynchronizer supports only ViewModels which have a constructor with (model, "
            "parentViewModel) parameters. The specified [{0}] type has [{1}] matched constructors.",
            TypeOf<V>().GetFullName(), 0);
    }
}

// True for exactly these two templates; a class derived from one of them gets false.
template <class V>
inline constexpr bool IsPlainCollection = false;
template <class T>
inline constexpr bool IsPlainCollection<BaseCollection<T>> = true;
template <class T>
inline constexpr bool IsPlainCollection<BaseDictionary<T>> = true;

template <class V>
DependencyPropertySynchronizer& DependencyPropertySynchronizer::Create(ViewModels::Base& viewModel,
                                                                       const Property<Ref<V>>& property) {
    DependencyPropertySynchronizer& self = *Make<DependencyPropertySynchronizer>(viewModel, property);
    self._isManagedAsCollection = IsPlainCollection<V>;
    if constexpr (std::is_base_of_v<ViewModels::Collections::CollectionViewModel, V>) {
        self.SubItemCreator(&CreateViewModel<typename V::Item::Target>);
    }
    // The getter holds references to the synchronizer and the view model, so it must not outlive
    // either.
    return self.SetInitialValueGetter([&](const Value& model) -> Value {
        if constexpr (IsPlainCollection<V>) {
            // The activation flag is read when the getter runs, not in Create, so callers can
            // still set it between Create and Initialize.
            return Make<V>(viewModel, self._manageChildrenActivation);
        } else if constexpr (std::is_base_of_v<ViewModels::Collections::ObservableCollectionBase, V>) {
            // Made empty; the model is not used here.
            return Make<V>();
        } else {
            return CreateViewModel<V>(model.As<Model::BaseModel&>(), viewModel);
        }
    });
}

} // namespace Zemra::Zarar::ModelRemoval

namespace Zemra::Zarar::ViewModels {

template <class V>
Base::Synchronizer& Base::SynchronizeWithModel(const Property<Ref<V>>& property, bool manageChildrenActivation) {
    Synchronizer& synchronizer = Synchronizer::Create(*this, property);
    AddSynchronizers({synchronizer});
    return synchronizer.SetManageChildrenActivation(manageChildrenActivation).Initialize();
}

template <class V>
Base::Synchronizer& Base::SynchronizeWithNullableModel(const Property<Ref<V>>& property,
                                                       bool manageChildrenActivation) {
    // Differs from the collection variant only in never using the object's parent as the
    // children's parent.
    return SynchronizeWithCollectionModel(property, manageChildrenActivation, false);
}

template <class V>
Base::Synchronizer& Base::SynchronizeWithCollectionModel(const Property<Ref<V>>& property,
                                                         bool manageChildrenActivation,
                                                         bool useObjectParentAsChildParent) {
    Synchronizer& synchronizer = Synchronizer::Create(*this, property);
    AddSynchronizers({synchronizer});
    synchronizer.SetManageChildrenActivation(manageChildrenActivation)
        .SetParentForChildren(useObjectParentAsChildParent);
    // Initialize ends the chain, after each option has been set.
    return synchronizer.Nullable().Initialize();
}

} // namespace Zemra::Zarar::ViewModels
