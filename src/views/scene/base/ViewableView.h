#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "viewmodels/base/IView.h"

namespace Kelvo {
class Collider;
}

namespace Zemra::Zarar::Interfaces {

/// A view whose object takes clicks.
class IHaveCollider {
public:
    virtual ~IHaveCollider() = default;

    virtual Ptr<Kelvo::Collider> GetCollider() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Views {

/// The base of every view. It follows its view model's `IsShowing`: `Show` finds what the view needs and adds
/// handlers, and `Hide` removes exactly those. `Init` runs while the view model is still being built.
class ViewableView : public DependencyObject, public virtual IView {
    OBJECT(ViewableView, DependencyObject)

public:
    bool IsNamedById() const final { return false; }

    /// The scene object that presents the view model; null until a subclass finds or makes it.
    static const Property<Weak<Kelvo::GameObject>> GameObjectProperty;

    void Init(ViewModels::Viewable& viewModel, Ptr<IView> parent);

    ViewModels::Viewable& GetViewable() const;
    Interfaces::IEngine& GetEngine() const;

    Ptr<Kelvo::GameObject> GetGameObject() const { return Get(GameObjectProperty); }
    void SetGameObject(Ptr<Kelvo::GameObject> value) { Set(GameObjectProperty, value); }

    /// The view of the nearest viewable above the view model, as of its construction.
    virtual Ptr<IView> GetParent() const { return _parent; }

    /// The nearest view of class T above this one.
    template <class T>
    Ptr<T> GetParent() const {
        Ptr<IView> ancestor = GetParent();
        while (ancestor && !Is<T>(ancestor)) {
            ancestor = ParentOf(*ancestor);
        }
        return Cast<T>(ancestor);
    }

    virtual void Show() {}
    virtual void Hide() {}

private:
    static Ptr<IView> ParentOf(IView& view);

    void IsShowingChangedHandler();

    Weak<ViewModels::Viewable> _viewable;
    Weak<IView> _parent;
};

} // namespace Zemra::Zarar::Views
