#pragma once

#include "kit/Kit.h"
#include "platform/math/Vector.h"
#include "views/gui/Forward.h"

namespace Zemra::Zarar::Views::GUI {

/// A box collider on a widget's object that can be taken away and put back as it was.
class GUIBoxCollider {
public:
    /// Takes the object's box collider, or fits one to its widgets.
    GUIBoxCollider(Kelvo::GameObject& gameObject, ViewModels::GUI::GUIWidget& viewModel);

    Kelvo::Vector3 GetCenter() const { return _center; }
    void SetCenter(Kelvo::Vector3 center);
    Kelvo::Vector3 GetSize() const { return _size; }
    void SetSize(Kelvo::Vector3 size);

    /// It is enabled if the view model is visible.
    void RecreateCollider();
    void DestroyCollider();

private:
    Kelvo::BoxCollider& EnsureCollider();

    Weak<Kelvo::GameObject> _gameObject;
    Weak<ViewModels::GUI::GUIWidget> _viewModel;
    Weak<Kelvo::BoxCollider> _collider;
    Kelvo::Vector3 _center;
    Kelvo::Vector3 _size;
};

} // namespace Zemra::Zarar::Views::GUI
