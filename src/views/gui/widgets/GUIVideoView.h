/*
 * Declares a view that keeps a video's texture and its binding on a child object.
 */
#pragma once

#include "views/gui/base/GUIWidgetView.h"

namespace Zemra::Zarar::Views::GUI {

/// Plays the view model's video into a texture.
class GUIVideoView : public GUIWidgetView {
    PLAIN_OBJECT(GUIVideoView, GUIWidgetView)

public:
    ViewModels::GUI::GUIVideo& GetViewModel() const;

protected:
    void OnShow() override;

    void UpdateSize() override;
    void UpdateDepth() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;

private:
    void SetupVideoBinding();

    // These three are empty until the first show, so the update methods test them before use.
    Weak<Kelvo::GameObject> _widgetObject;
    Weak<Kelvo::UITexture> _widgetTexture;
    Weak<Helpers::Ploma::ExternalVideoBinding> _externalVideoBinding;
};

} // namespace Zemra::Zarar::Views::GUI
