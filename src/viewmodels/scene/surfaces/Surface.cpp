/*
 * Starts a recursive update of the click states whenever the surface's own clickable property
 * changes.
 */
#include "viewmodels/scene/surfaces/Surface.h"

#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::ViewModels {

void Surface::Init(Model::SurfaceModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    AddHandler(IsClickableProperty, {this, &Surface::OnIsClickableChanged});
}

bool Surface::CheckTypeOfQuintorElement(QuintorElementType type) const {
    return type == QuintorElementType::Surface || Super::CheckTypeOfQuintorElement(type);
}

void Surface::Destroy() {
    // Must name the same property and method as in Init, or the handler would stay registered.
    RemoveHandler(IsClickableProperty, {this, &Surface::OnIsClickableChanged});
    Super::Destroy();
}

} // namespace Zemra::Zarar::ViewModels
