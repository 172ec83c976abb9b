/*
 * Declares a widget that holds the settings of a scroll bar, its two images and a link to the
 * panel it serves. Init must come before loading, which resolves the target id into the panel; the
 * settings have getters but no public setters.
 */
#pragma once

#include "viewmodels/gui/widgets/GUIWidget.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// The scroll bar of a panel that it names by id. The panel's view does the scrolling.
class GUIScrollBar : public GUIWidget {
    OBJECT(GUIScrollBar, GUIWidget)

public:
    static const Property<std::string> TargetProperty;
    static const Property<Model::Enums::Direction> DirectionProperty;
    static const Property<Model::Enums::Clipping> ClippingProperty;
    static const Property<Model::Enums::ScrollBarShowCondition> ShowScrollBarProperty;
    /// The thumb.
    static const Property<Ref<GUIImage>> ForegroundProperty;
    /// The track.
    static const Property<Ref<GUIImage>> BackgroundProperty;

    void Init(Model::GUI::GUIScrollBarModel& model, Ptr<IViewModel> parent);

    std::string GetTarget() const { return Get(TargetProperty); }
    Model::Enums::Direction GetDirection() const { return Get(DirectionProperty); }
    Model::Enums::Clipping GetClipping() const { return Get(ClippingProperty); }
    Model::Enums::ScrollBarShowCondition GetShowScrollBar() const { return Get(ShowScrollBarProperty); }
    Ptr<GUIImage> GetForeground() const { return Get(ForegroundProperty); }
    Ptr<GUIImage> GetBackground() const { return Get(BackgroundProperty); }
    // Null until OnLoad has looked up the target id.
    Ptr<GUIPanel> GetTargetPanel() const { return _targetPanel; }

    void Activate() override;
    void Deactivate() override;

    /// After its images are shown.
    Event<> OnShowDone;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;

private:
    std::vector<Ptr<GUIImage>> ListImages() const;

    // Weak, so that the bar does not keep the panel alive; the panel is handed this bar in turn,
    // and two owning links would form a cycle.
    Weak<GUIPanel> _targetPanel;
};

} // namespace Zemra::Zarar::ViewModels::GUI
