#pragma once

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A popup that shows a short text next to the pointer, in one of its labels.
class GUITooltip2D : public GUIPopup {
    OBJECT(GUITooltip2D, GUIPopup)

public:
    /// Empty for the first label.
    static const Property<std::string> TooltipLabelIdProperty;

    std::string GetTooltipLabelId() const { return Get(TooltipLabelIdProperty); }
    /// Known from activation on.
    Ptr<GUILabel> GetTooltipLabel() const { return _tooltipLabel; }

    void Activate() override;

    /// After the children are shown.
    Event<> UpdateTooltipComponent;

protected:
    void OnShow() override;

private:
    GUILabel& FindTooltipLabel() const;

    Weak<GUILabel> _tooltipLabel;
};

} // namespace Zemra::Zarar::ViewModels::GUI
