#pragma once

namespace Zemra::Zarar::Views {

/// What presents a `Viewable`. It is made through the type registry from the view model and the view of the
/// nearest viewable ancestor. The view model owns it, so it holds both weakly.
class IView {
public:
    virtual ~IView() = default;
};

/// A view that has something to take down when its view model is destroyed.
class IDestroyableView : public virtual IView {
public:
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Views
