#pragma once

#include <functional>
#include <memory>

#include "core/properties/DependencyProperty.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::ModelRemoval {

/// Makes the view model of one model under a parent.
using ItemCreator = std::function<Ref<ViewModels::Base>(Model::BaseModel& model, IViewModel& parent)>;

/// An `ItemCreator` from a function that takes its model as an `ItemModel&`, or an empty one from nullptr.
template <class ItemModel, class Creator>
ItemCreator MakeItemCreator(Creator creator) {
    if constexpr (std::is_null_pointer_v<Creator>) {
        return nullptr;
    } else {
        return [creator](auto& model, auto& parent) { return creator(CastOrThrow<ItemModel>(model), parent); };
    }
}

/// Follows a collection on behalf of a `DependencyPropertySynchronizer`.
class ISubEntitySynchronizer {
public:
    virtual ~ISubEntitySynchronizer() = default;
    virtual void Dispose() = 0;
};

/// Ties one property to the model's member of the same name. The model is read once, by `Initialize`; from then
/// on the view model is the source, and each new value and each change of a collection is written into the model.
///
///     AddSynchronizers({Synchronizer::Create(*this, StatesProperty).SetInitialValueGetter(...).Initialize()});
class DependencyPropertySynchronizer : public Object {
    PLAIN_OBJECT(DependencyPropertySynchronizer, Object)

public:
    using InitialValueGetter = std::function<Value(const Value& modelValue)>;
    using ProtectedSetter = std::function<void(const DependencyProperty& property, const Value& value)>;

    /// One that makes a V, and the items of a collection, by itself. Defined in "Synchronize.h".
    template <class V>
    static Self& Create(ViewModels::Base& viewModel, const Property<Ref<V>>& property);

    void Init(ViewModels::Base& viewModel, const DependencyProperty& property);

    /// The getter is not asked about a null.
    Self& SetInitialValueGetter(InitialValueGetter getter);
    Self& SetValueProtected(ProtectedSetter setter);
    Self& SubSynchronizer(Ptr<ISubEntitySynchronizer> synchronizer);
    Self& SubItemCreator(ItemCreator creator);
    template <class ItemModel, class Creator>
    Self& SubItemCreator(Creator creator) {
        return SubItemCreator(MakeItemCreator<ItemModel>(creator));
    }
    Self& SetManageChildrenActivation(bool manage);
    bool GetManageChildrenActivation() const { return _manageChildrenActivation; }
    /// Accepts a model member that is null.
    Self& Nullable();
    /// Follows the items also when the property's class only derives from a `BaseCollection`.
    Self& ForceManageAsCollection();
    /// Whether items get the collection's owner as their parent, rather than the collection.
    Self& SetParentForChildren(bool useObjectParent);

    Self& Initialize();
    /// Both sides keep what they hold.
    void Dispose();

private:
    /// What only `Initialize` reads, given up once it has run.
    struct Setup {
        InitialValueGetter GetInitialValue;
        ProtectedSetter SetValueProtected;
        ItemCreator CreateSubItem;
    };

    Setup& GetSetup();
    const Member& GetModelMember() const;
    void SetFirstValue(const Value& value);
    void FollowCollection(const Value& collection, const Value& modelValue);
    void WriteIntoModel(const Value& value);

    Weak<ViewModels::Base> _viewModel;
    const DependencyProperty* _property = nullptr;
    std::unique_ptr<Setup> _setup;
    Ref<ISubEntitySynchronizer> _subEntitySynchronizer;
    bool _manageChildrenActivation = false;
    bool _isNullable = false;
    bool _isManagedAsCollection = false;
    bool _useParentFromCollection = true;
};

namespace ModelRemovalHelper {

/// The expression that feeds the property as its author wrote it, or `defaultModelValue` when there is none.
std::string GetBindingString(const DependencyObject& viewModel, const DependencyProperty& property,
                             const std::string& defaultModelValue);

} // namespace ModelRemovalHelper

} // namespace Zemra::Zarar::ModelRemoval
