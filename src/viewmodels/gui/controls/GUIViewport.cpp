/*
 * Steps a zoom factor up and down through two commands and sizes the frame as the parent image's
 * size divided by that factor. The frame follows the image's size only between activation and
 * deactivation, and its parent must be an image.
 */
#include "viewmodels/gui/controls/GUIViewport.h"

#include "foundation/scheduling/Command.h"
#include "model/gui/GUIControlModels.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<double> GUIViewport::ZoomProperty{{.Default = 4.0}};
const Property<float> GUIViewport::ZoomIncrementProperty{
    {.Default = 1.0f, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> GUIViewport::MaximumZoomProperty{
    {.Default = 10.0f, .Flags = Flag::WriteProtected | Flag::Internal}};

void GUIViewport::Describe(TypeBuilder<GUIViewport>& type) {
    type.Property("Zoom", ZoomProperty)
        .Property("ZoomIncrement", ZoomIncrementProperty)
        .Property("MaximumZoom", MaximumZoomProperty)
        .Member("ParentImage", &GUIViewport::GetParentImage)
        .Member("IncreaseZoomCommand", &GUIViewport::_increaseZoomCommand)
        .Member("DecreaseZoomCommand", &GUIViewport::_decreaseZoomCommand);
}

void GUIViewport::Init(Model::GUI::GUIViewportModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _increaseZoomCommand = Core::Command::Create({this, &GUIViewport::IncreaseZoom});
    _decreaseZoomCommand = Core::Command::Create({this, &GUIViewport::DecreaseZoom});
}

void GUIViewport::IncreaseZoom() {
    // With the defaults, zoom climbs from 4 to 10 in steps of 1 and then stays there.
    SetZoom(std::min<double>(GetZoom() + GetZoomIncrement(), GetMaximumZoom()));
}

void GUIViewport::DecreaseZoom() {
    // At the lower bound of 1 the frame is as large as the image.
    SetZoom(std::max(GetZoom() - GetZoomIncrement(), 1.0));
}

void GUIViewport::RecalculateSize() {
    SetSize(GetParentImage()->GetSize() / static_cast<float>(GetZoom()));
}

void GUIViewport::Activate() {
    Super::Activate();
    // The immediate call sets the size without waiting for the image to change. Deactivate must
    // remove this same handler.
    GetParentImage()->AddHandlerAndInvokeOnce(SizeProperty, {this, &GUIViewport::RecalculateSize});
}

void GUIViewport::Deactivate() {
    GetParentImage()->RemoveHandler(SizeProperty, {this, &GUIViewport::RecalculateSize});
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels::GUI
