/*
 * Passes the depth, size, pivot and colour of a widget's view model to four hooks that derived
 * views override. Show lets the base class make the object and run OnLoad and OnShow first, and
 * only then calls the hooks, so they can rely on what those steps built.
 */
#include "views/gui/base/GUIWidgetView.h"

#include "platform/scene/Transform.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "views/common/WexaEnumExtensions.h"

namespace Zemra::Zarar::Views::GUI {

using ViewModels::GUI::GUIWidget;

ViewModels::GUI::GUIWidget& GUIWidgetView::GetViewModel() const {
    return CastOrThrow<GUIWidget>(GetViewable());
}

Model::Color GUIWidgetView::GetColor() const {
    return GetViewModel().GetColor();
}

Kelvo::Pivot GUIWidgetView::GetPivot() const {
    return Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(GetViewModel().GetAlign());
}

void GUIWidgetView::Show() {
    Super::Show();
    UpdateDepth();
    UpdateSize();
    UpdateAlign(GetPivot());
    UpdateColor(GetViewModel().GetColor());
}

void GUIWidgetView::OnLoad() {
    Super::OnLoad();
    // Added directly and not through Follow, so it stays attached after Hide, and UpdateSize can
    // be called while the view is hidden.
    GetViewModel().AddHandler(GUIWidget::SizeProperty, {this, [this] { UpdateSize(); }});
}

void GUIWidgetView::OnShow() {
    // Follow does not call the handlers at once; Show applies the present values itself after this
    // method.
    Follow(GUIWidget::AlignProperty, {this, [this] { UpdateAlign(GetPivot()); }});
    Follow(GUIWidget::DepthProperty, {this, [this] { UpdateDepth(); }});
    Follow(GUIWidget::ColorProperty, {this, [this](Model::Color color) { UpdateColor(color); }});
    Super::OnShow();
}

Kelvo::GameObject& GUIWidgetView::CreateWidgetObject(std::string name) const {
    // The view needs its object by now, so this can be called from OnLoad or OnShow on the
    // platform, but not before Show.
    Kelvo::GameObject& parent = *GetGameObject();
    Kelvo::GameObject& object = Kelvo::GameObject::Create(std::move(name));
    object.SetLayer(parent.GetLayer());
    Kelvo::Transform& transform = object.GetTransform();
    transform.SetParent(&parent.GetTransform(), false);
    transform.ResetLocal();
    return object;
}

void GUIWidgetView::UpdateZOffset() const {
    const Ptr<Kelvo::Transform> transform = GetGUITransform();
    if (!transform) {
        return;
    }
    Kelvo::Vector3 position = transform->GetLocalPosition();
    // A depth of 5 gives z = -0.05 and one of 20 gives -0.2. Only z changes here, as
    // UpdatePosition changes only x and y, so the two can run in either order.
    position.z = static_cast<float>(GetViewModel().GetDepth()) / -100.0f;
    transform->SetLocalPosition(position);
}

} // namespace Zemra::Zarar::Views::GUI
