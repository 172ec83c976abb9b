/*
 * Lends out copies of tooltip templates and takes them back for reuse. AddTooltips stores the
 * templates and makes one spare panel of each; GetUnusedTooltip moves a spare to the active list,
 * or makes another when none fits, and SetInactive moves it back. Init comes first, since every
 * panel is built with the root it sets.
 */
#include "viewmodels/scene/elements/TooltipController.h"

#include "kit/Guid.h"
#include "model/gui/GUIPanelModels.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"

namespace Zemra::Zarar::ViewModels {
namespace {

void DiscardTooltip(GUI::GUITooltip3D& tooltip) {
    if (tooltip.IsShowing()) {
        tooltip.Hide();
    }
    if (tooltip.IsActive()) {
        tooltip.Deactivate();
    }
    tooltip.Destroy();
}

} // namespace

using Model::GUI::DisplayMode;

void TooltipController::Init(Ptr<GUIBase> guiRoot) {
    _guiRoot = guiRoot;
}

void TooltipController::AddTooltips(const std::vector<Ptr<GUI::GUITooltip3D>>& templates) {
    for (const Ptr<GUI::GUITooltip3D> tooltip : templates) {
        const std::string id = tooltip->GetId();
        // A repeated id is skipped whole: the first template stays and gets no second spare.
        if (_templates.Contains(id)) {
            continue;
        }
        // Stored before CreatePanel runs, which looks the template up here and throws if it is
        // absent.
        _templates[id] = tooltip;
        if (std::string& defaultId = DefaultIdFor(tooltip->GetDisplayMode()); defaultId.empty()) {
            defaultId = id;
        }
        _inactivePanels.push_back(CreatePanel(id));
    }
}

GUI::GUITooltip3D& TooltipController::GetUnusedTooltip(std::string tooltipId, DisplayMode displayMode) {
    if (tooltipId.empty()) {
        tooltipId = DefaultIdFor(displayMode);
    }
    // By its template rather than by a piece of its id, which "BigTip_GUID_..." would give for "Tip" as well.
    const auto unused = std::ranges::find_if(
        _inactivePanels, [&](const Panel& panel) { return tooltipId.empty() || panel.TemplateId == tooltipId; });
    // If the mode has no default either, the id is still empty and any spare fits.
    if (unused == _inactivePanels.end()) {
        _activePanels.push_back(CreatePanel(tooltipId));
    } else {
        // Copied before the erase, which invalidates the iterator.
        _activePanels.push_back(*unused);
        _inactivePanels.erase(unused);
    }
    return *_activePanels.back().Tooltip;
}

void TooltipController::SetInactive(Ptr<GUI::GUITooltip3D> panel) {
    const auto lent = std::ranges::find_if(_activePanels, [&](const Panel& active) { return active.Tooltip == panel; });
    // A panel that is not on loan is ignored, so giving one back twice cannot list it twice.
    if (lent != _activePanels.end()) {
        _inactivePanels.push_back(*lent);
        _activePanels.erase(lent);
    }
}

void TooltipController::Destroy() {
    for (const auto& tooltip : std::exchange(_templates, {}).GetValues()) {
        DiscardTooltip(*tooltip);
    }
    // The member is emptied before the loop, so a SetInactive call during it would find nothing to
    // move.
    for (const Panel& panel : std::exchange(_activePanels, {})) {
        DiscardTooltip(*panel.Tooltip);
    }
    for (const Panel& panel : std::exchange(_inactivePanels, {})) {
        DiscardTooltip(*panel.Tooltip);
    }
}

bool TooltipController::HasTemplateFor(DisplayMode displayMode) const {
    return std::ranges::any_of(_templates.GetValues(),
                               [&](const auto& tooltip) { return tooltip->GetDisplayMode() == displayMode; });
}

std::string& TooltipController::DefaultIdFor(DisplayMode displayMode) {
    // Every mode but Hover shares the pouring default.
    return displayMode == DisplayMode::Hover ? _defaultTooltipId : _defaultPouringTooltipId;
}

TooltipController::Panel TooltipController::CreatePanel(const std::string& templateId) const {
    const Ptr<GUI::GUITooltip3D> original = _templates.GetOr(templateId);
    if (!original) {
        throw Exception("Cannot find <GUITooltip3D> with Id \"{0}\", please re-check your XML code.", templateId);
    }
    // A deep copy, so the new id leaves the template's own model unchanged.
    const Ref<Model::BaseModel> model = original->GetModel().DeepCopy();
    model->SetId(templateId + "_GUID_" + Guid::NewGuid().ToString());
    return {templateId, Make<GUI::GUITooltip3D>(CastOrThrow<Model::GUI::GUITooltip3DModel>(model), _guiRoot)};
}

} // namespace Zemra::Zarar::ViewModels
