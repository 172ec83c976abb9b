#pragma once

#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::ViewModels {
class Decal;
}

namespace Zemra::Zarar::Views {

class ElementView;

/// Shows one image decal of an element: a child of the element's object whose picture is downloaded from the
/// decal's address. The element hides all its decal objects; each decal view brings its own back.
class DecalView : public ViewableView {
    PLAIN_OBJECT(DecalView, ViewableView)

public:
    void Init(ViewModels::Decal& viewModel, Ptr<IView> parent);

    ViewModels::Decal& GetDecal() const;
    /// The decal's own object. The registered `GameObject` stays null for a decal.
    Ptr<Kelvo::GameObject> GetDecalObject() const { return _gameObject; }

    void Show() override;
    void Hide() override;

private:
    void SetupBindings(Kelvo::GameObject& object);
    void IsVisibleChangedHandler();

    Weak<ElementView> _parentView;
    Weak<Kelvo::GameObject> _gameObject;
};

} // namespace Zemra::Zarar::Views
