/*
 * Registers the core property and scope types with the type system, then readers for observable
 * collections of four item types.
 */
#include "core/CoreTypes.h"

#include "core/collections/ObservableCollection.h"
#include "core/properties/DependencyObject.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "foundation/values/ParsingHelper.h"
#include "model/values/Color.h"

namespace Zemra::Zarar::Core {

namespace {

// The fold over the comma operator makes one call for each item type, from left to right.
template <class... Items>
void RegisterObservableCollectionReaders() {
    (Helpers::ParsingHelper::RegisterObservableCollection<ViewModels::Collections::ObservableCollection<Items>,
                                                          Items>(),
     ...);
}

} // namespace

void RegisterCoreTypes() {
    RegisterType<DependencyObject, HierarchicalDictionary, Interfaces::IDependencyObject,
                 Interfaces::IObservableCollection>();
    RegisterObservableCollectionReaders<float, double, std::string, Model::Color>();
}

} // namespace Zemra::Zarar::Core
