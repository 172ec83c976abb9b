/*
 * Chooses the label for the tooltip's text at activation, and on each showing raises an event
 * after the base class has done its part, so that the text can be refreshed then.
 */
#include "viewmodels/gui/popups/GUITooltip2D.h"

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/widgets/GUILabel.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<std::string> GUITooltip2D::TooltipLabelIdProperty{
    {.Flags = Flag::WriteProtected | Flag::EditorChangeable | Flag::Internal}};

void GUITooltip2D::Describe(TypeBuilder<GUITooltip2D>& type) {
    type.Property("TooltipLabelId", TooltipLabelIdProperty).Member("TooltipLabel", &GUITooltip2D::GetTooltipLabel);
}

void GUITooltip2D::Activate() {
    Super::Activate();
    // A later change of the label id has no effect until the next activation.
    _tooltipLabel = FindTooltipLabel();
}

void GUITooltip2D::OnShow() {
    Super::OnShow();
    UpdateTooltipComponent();
}

GUILabel& GUITooltip2D::FindTooltipLabel() const {
    const std::string id = GetTooltipLabelId();
    for (const Ptr<GUIBase> child : *GetGUIChildren()) {
        if (const Ptr<GUILabel> label = Cast<GUILabel>(child); label && (id.empty() || label->GetId() == id)) {
            return *label;
        }
    }
    // Reached when no child is a label or none has the wanted id, which makes activation fail.
    throw PlatformException("No GUILabel found for 2D Tooltip {0}", GetId());
}

} // namespace Zemra::Zarar::ViewModels::GUI
