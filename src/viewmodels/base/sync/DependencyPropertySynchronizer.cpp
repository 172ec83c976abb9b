/*
 * A property's first value is made from the model's member of the same name, and later values are
 * written back as the models of the assigned view models. The chained setters gather options, so
 * those that `Initialize` reads must be set before it runs. It sets the value, subscribes to the
 * property and, for a collection, hands the items to a sub-synchronizer; `Dispose` ends both ties.
 */
#include "viewmodels/base/sync/DependencyPropertySynchronizer.h"

#include "core/collections/ObservableCollection.h"
#include "core/markup/MarkupExtension.h"
#include "model/BaseModel.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/base/sync/CollectionSynchronizers.h"

namespace Zemra::Zarar::ModelRemoval {

using Synchronizer = DependencyPropertySynchronizer;

void Synchronizer::Init(ViewModels::Base& viewModel, const DependencyProperty& property) {
    _viewModel = viewModel;
    _property = &property;
}

// Made on demand, so `_setup` may still be null when `Initialize` meets a null model value;
// `SetFirstValue` and `FollowCollection` test for that.
Synchronizer::Setup& Synchronizer::GetSetup() {
    if (!_setup) {
        _setup = std::make_unique<Setup>();
    }
    return *_setup;
}

Synchronizer& Synchronizer::SetInitialValueGetter(InitialValueGetter getter) {
    GetSetup().GetInitialValue = std::move(getter);
    return *this;
}

Synchronizer& Synchronizer::SetValueProtected(ProtectedSetter setter) {
    GetSetup().SetValueProtected = std::move(setter);
    return *this;
}

// Replaced if `FollowCollection` makes a synchronizer of its own.
Synchronizer& Synchronizer::SubSynchronizer(Ptr<ISubEntitySynchronizer> synchronizer) {
    _subEntitySynchronizer = synchronizer;
    return *this;
}

Synchronizer& Synchronizer::SubItemCreator(ItemCreator creator) {
    GetSetup().CreateSubItem = std::move(creator);
    return *this;
}

Synchronizer& Synchronizer::SetManageChildrenActivation(bool manage) {
    _manageChildrenActivation = manage;
    return *this;
}

Synchronizer& Synchronizer::Nullable() {
    _isNullable = true;
    return *this;
}

Synchronizer& Synchronizer::ForceManageAsCollection() {
    _isManagedAsCollection = true;
    return *this;
}

// Stored inverted: true leaves `_useParentFromCollection` false, and new items then get the
// collection's own parent.
Synchronizer& Synchronizer::SetParentForChildren(bool useObjectParent) {
    _useParentFromCollection = !useObjectParent;
    return *this;
}

Synchronizer& Synchronizer::Initialize() {
    const Value modelValue = GetModelMember().Get(_viewModel->GetModel());
    if (modelValue.IsNull() && !_isNullable) {
        throw InvalidOperationException("Model value of property [{0}] cannot be null.", _property->GetName());
    }
    // Set before the handler is added, so the first value is not written back. A model value that
    // is not null needs a getter, since calling an empty `std::function` throws.
    SetFirstValue(modelValue.IsNull() ? Value() : GetSetup().GetInitialValue(modelValue));
    _viewModel->AddHandler(*_property, {this, &Synchronizer::WriteIntoModel});
    // Still needs the item creator, so it runs before the setup is dropped.
    FollowCollection(_viewModel->GetValueAnyType(*_property), modelValue);

    // Nothing calls these again, and they may hold on to the view model.
    _setup = nullptr;
    return *this;
}

void Synchronizer::Dispose() {
    // The view model is held weakly and may be gone; the sub-synchronizer is disposed either way,
    // and only once.
    if (_viewModel) {
        _viewModel->RemoveHandler(*_property, {this, &Synchronizer::WriteIntoModel});
    }
    if (const auto synchronizer = std::exchange(_subEntitySynchronizer, nullptr)) {
        synchronizer->Dispose();
    }
}

const Member& Synchronizer::GetModelMember() const {
    const Type& modelType = _viewModel->GetModel().RuntimeType();
    const Ptr<const Member> member = modelType.FindMember(_property->GetName());
    if (!member) {
        throw InvalidOperationException("Model [{0}] does not have property [{1}].", modelType.GetFullName(),
                                        _property->GetName());
    }
    return *member;
}

// A setter given through `SetValueProtected` is used only for a write-protected property; without
// one, such a property goes through `InitializeProperty`.
void Synchronizer::SetFirstValue(const Value& value) {
    if (!_property->IsWriteProtected()) {
        _viewModel->SetValueAnyType(*_property, value);
    } else if (_setup && _setup->SetValueProtected) {
        _setup->SetValueProtected(*_property, value);
    } else {
        _viewModel->InitializeProperty(*_property, value);
    }
}

// A `CollectionBase` takes the first branch only when managed as a collection. A value that fits
// neither branch leaves the synchronizer from `SubSynchronizer` in place, if one was given.
void Synchronizer::FollowCollection(const Value& collection, const Value& modelValue) {
    if (const auto viewModels = Cast<Tirnel::CollectionBase>(collection); viewModels && _isManagedAsCollection) {
        _subEntitySynchronizer = Make<BaseCollectionModelSynchronizer>(
            *viewModels, Require(modelValue.GetObject(), "model"), _setup ? _setup->CreateSubItem : ItemCreator(),
            _useParentFromCollection);
    } else if (const auto values = Cast<ViewModels::Collections::ObservableCollectionBase>(collection)) {
        _subEntitySynchronizer = Make<ObservableCollectionSynchronizer>(*values, modelValue.As<ListBase&>());
    }
}

// The model receives the child's model, not the view model. Null is written as an empty `Value`;
// any other value that is not a `Base` throws before the model is touched.
void Synchronizer::WriteIntoModel(const Value& value) {
    const Ptr<ViewModels::Base> child = Cast<ViewModels::Base>(value);
    if (!child && !value.IsNull()) {
        throw InvalidOperationException(
            "DependencyPropertySynchronizer could not convert [{0}] type to ViewModels.Base.",
            value.GetType()->GetName());
    }
    GetModelMember().Set(_viewModel->GetModel(), child ? Value(child->GetModel()) : Value());
}

std::string ModelRemovalHelper::GetBindingString(const DependencyObject& viewModel, const DependencyProperty& property,
                                                 const std::string& defaultModelValue) {
    // The default stands in only for a missing extension; the text of an existing one is returned
    // even when empty.
    const auto extension = viewModel.GetMarkupExtension(property);
    return extension ? extension->GetText() : defaultModelValue;
}

} // namespace Zemra::Zarar::ModelRemoval
