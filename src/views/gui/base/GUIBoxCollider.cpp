/*
 * Keeps the centre and size of a widget's box collider apart from the collider itself, so that it
 * can be destroyed and later rebuilt with the same shape. The stored values are the source: the
 * setters change them first and touch the collider only if there is one.
 */
#include "views/gui/base/GUIBoxCollider.h"

#include "foundation/scene/BoundsExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/core/WidgetTools.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Views::GUI {

GUIBoxCollider::GUIBoxCollider(Kelvo::GameObject& gameObject, ViewModels::GUI::GUIWidget& viewModel)
    : _gameObject(gameObject), _viewModel(viewModel) {
    Kelvo::BoxCollider& collider = EnsureCollider();
    _center = Kelvo::Vector3::Zero;
    // Width and height come from the collider found or fitted, while the depth is set to 0.5 and
    // the centre to zero, even for a collider that was there before.
    _size = {collider.GetSize().x, collider.GetSize().y, 0.5f};
    RecreateCollider();
}

Kelvo::BoxCollider& GUIBoxCollider::EnsureCollider() {
    if (!_collider) {
        const Ptr<Kelvo::BoxCollider> existing = _gameObject->GetComponent<Kelvo::BoxCollider>();
        _collider = existing ? *existing : Kelvo::WidgetTools::AddWidgetCollider(*_gameObject);
    }
    return *_collider;
}

void GUIBoxCollider::SetCenter(Kelvo::Vector3 center) {
    _center = center;
    if (_collider) {
        Helpers::Extensions::KelvoExtensions::UpdateCenterAndSize(_collider.Get(), _center, _size);
    }
}

void GUIBoxCollider::SetSize(Kelvo::Vector3 size) {
    _size = size;
    // After DestroyCollider the new size is only stored, and the next RecreateCollider applies it.
    if (_collider) {
        Helpers::Extensions::KelvoExtensions::UpdateCenterAndSize(_collider.Get(), _center, _size);
    }
}

void GUIBoxCollider::RecreateCollider() {
    Helpers::Extensions::KelvoExtensions::UpdateCenterAndSize(&EnsureCollider(), _center, _size);
    _gameObject->GetOrAddComponent<Components::ColliderEnabler>().SetCollidersEnabled(
        _viewModel->IsVisibleInHierarchy());
}

void GUIBoxCollider::DestroyCollider() {
    if (_collider) {
        // Removed at once, so that a rebuild right afterwards does not pick up the old collider
        // from the object.
        _collider->DestroyImmediate();
    }
    _collider = nullptr;
}

} // namespace Zemra::Zarar::Views::GUI
