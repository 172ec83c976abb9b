#pragma once

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core::AttachedPropertyStorages {

/// The untyped core of an attached property. A storage is a constant: its values lie with the view models
/// and go with them, and its global handlers are process-wide state.
class AttachedPropertyStorageBase {
public:
    using ViewModel = Interfaces::IDependencyObject;
    using ChangeHandler = Delegate<void(DependencyObject& viewModel, const Value& oldValue, const Value& newValue)>;

    AttachedPropertyStorageBase(const AttachedPropertyStorageBase&) = delete;

    const std::string& GetName() const { return _name; }
    const Type& GetValueType() const { return _getValueType(); }
    bool IsInheritable() const { return _isInheritable; }
    bool IsPersistent() const { return _isPersistent; }

    /// The view model's own value, else that of its nearest ancestor if the storage is inheritable, else the default.
    Value GetValueAnyType(const ViewModel& viewModel) const;
    std::optional<Value> TryGetOwnValueAnyType(const ViewModel& viewModel) const;

    /// Global handlers are told even when the value stays the same.
    void SetValueAnyType(ViewModel& viewModel, const Value& value) const;
    void RemoveValue(ViewModel& viewModel) const;

    /// The handler hears when the view model's effective value changes, also by a move in the tree.
    void Subscribe(ViewModel& viewModel, const ChangeHandler& changeHandler) const;
    void Unsubscribe(ViewModel& viewModel, const ChangeHandler& changeHandler) const;

    /// The handler hears of the view model that was set, never of those that inherit from it.
    void SubscribeGlobally(const ChangeHandler& changeHandler, bool ignoreInheritance = false) const;
    void UnsubscribeGlobally(const ChangeHandler& changeHandler) const;

protected:
    AttachedPropertyStorageBase(std::string name, const Type& (*getValueType)(), Value defaultValue, bool isInheritable,
                                bool isPersistent);

private:
    void Notify(DependencyObject& viewModel, const Value& oldValue) const;

    std::string _name;
    const Type& (*_getValueType)();
    Value _defaultValue;
    bool _isInheritable;
    bool _isPersistent;
};

/// A value that one part of the program hangs on view models that do not declare it. The values of a
/// persistent storage are mirrored in the view model's `Attached` text; see `PersistentAttachedProperties`.
template <class T>
class AttachedPropertyStorage : public AttachedPropertyStorageBase {
public:
    struct Options {
        T Default = T();
        bool IsInheritable = false;
        bool IsPersistent = false;
    };

    explicit AttachedPropertyStorage(std::string name, const Options& options = {})
        : AttachedPropertyStorageBase(std::move(name), &TypeOf<T>, options.Default, options.IsInheritable,
                                      options.IsPersistent) {}

    T GetValue(const ViewModel& viewModel) const { return GetValueAnyType(viewModel).template As<T>(); }

    std::optional<T> TryGetOwnValue(const ViewModel& viewModel) const {
        const std::optional<Value> value = TryGetOwnValueAnyType(viewModel);
        return value ? std::optional<T>(std::in_place, value->template As<T>()) : std::nullopt;
    }

    void SetValue(ViewModel& viewModel, const T& value) const { SetValueAnyType(viewModel, value); }
};

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages
