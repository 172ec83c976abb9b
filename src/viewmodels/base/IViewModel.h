#pragma once

#include "core/properties/IDependencyObject.h"
#include "engine/Forward.h"
#include "foundation/extensions/ViewModelExtensions.h"

namespace Zemra::Zarar::Interfaces {

/// Something that belongs to an engine.
class IUseEngine {
public:
    virtual ~IUseEngine() = default;
    virtual Ptr<IEngine> GetEngineRoot() const = 0;
};

/// A node of the running simulation's tree: a `Base` or a collection of them.
class IViewModel : public virtual IDependencyObject, public virtual IUseEngine {
public:
    static void Describe(TypeBuilder<IViewModel>& type);

    /// The ids from the engine root down, joined by "/".
    virtual std::string GetFullId() const = 0;
    virtual Ptr<IViewModel> GetParent() const = 0;
    /// The keys under which a binding may name the view model.
    virtual std::vector<std::string> GetBindingKeys() const = 0;

    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

    /// The nearest ancestor that is a T, or null.
    template <class T>
    Ptr<T> GetParent() const {
        return Helpers::Extensions::ParentFinder::FindParentOfType<T>(*this);
    }

    /// With the sender, the old parent and the new one.
    Event<IViewModel&, Ptr<IViewModel>, Ptr<IViewModel>> ParentChanged;
};

/// Marks the view models that can serve as the context of bindings and formulas.
class IContextElement : public virtual IViewModel {
public:
    static void Describe(TypeBuilder<IContextElement>& type);
};

} // namespace Zemra::Zarar::Interfaces
