#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels {

namespace GUI {
class GUITooltip3D;
}

/// The pool of 3D tooltip panels. Each panel is a copy of an authored template, lent to one element at a time.
class TooltipController : public Object {
    PLAIN_OBJECT(TooltipController, Object)

public:
    void Init(Ptr<GUIBase> guiRoot);

    /// The first template of each display mode becomes the default for that mode.
    void AddTooltips(const std::vector<Ptr<GUI::GUITooltip3D>>& templates);
    /// Lends a panel of the template; an empty id stands for the mode's default.
    GUI::GUITooltip3D& GetUnusedTooltip(std::string tooltipId, Model::GUI::DisplayMode displayMode);
    /// Takes a lent panel back.
    void SetInactive(Ptr<GUI::GUITooltip3D> panel);
    bool HasTooltip() const { return HasTemplateFor(Model::GUI::DisplayMode::Hover); }
    bool HasPouringTooltip() const { return HasTemplateFor(Model::GUI::DisplayMode::Pouring); }
    void Destroy();

private:
    struct Panel {
        std::string TemplateId;
        Ref<GUI::GUITooltip3D> Tooltip;
    };

    bool HasTemplateFor(Model::GUI::DisplayMode displayMode) const;
    std::string& DefaultIdFor(Model::GUI::DisplayMode displayMode);
    Panel CreatePanel(const std::string& templateId) const;

    Weak<GUIBase> _guiRoot;
    OrderedMap<std::string, Ref<GUI::GUITooltip3D>> _templates;
    std::vector<Panel> _activePanels;
    std::vector<Panel> _inactivePanels;
    std::string _defaultTooltipId;
    std::string _defaultPouringTooltipId;
};

} // namespace Zemra::Zarar::ViewModels
