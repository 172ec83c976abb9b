#pragma once

#include "viewmodels/gui/controls/GUIButton.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A magnifier's frame over the image that owns it; its size is the image's divided by the zoom.
class GUIViewport : public GUIButton {
    OBJECT(GUIViewport, GUIButton)

public:
    static const Property<double> ZoomProperty;
    static const Property<float> ZoomIncrementProperty;
    static const Property<float> MaximumZoomProperty;

    void Init(Model::GUI::GUIViewportModel& model, Ptr<IViewModel> parent);

    double GetZoom() const { return Get(ZoomProperty); }
    void SetZoom(double value) { Set(ZoomProperty, value); }
    float GetZoomIncrement() const { return Get(ZoomIncrementProperty); }
    float GetMaximumZoom() const { return Get(MaximumZoomProperty); }
    Ptr<GUIImage> GetParentImage() const { return Cast<GUIImage>(GetParent()); }

    void IncreaseZoom();
    void DecreaseZoom();
    /// The view calls it when the zoom changes.
    void RecalculateSize();

    void Activate() override;
    void Deactivate() override;

protected:
    void OnScreenSizeUpdate() override {}

private:
    Ref<Core::Command> _increaseZoomCommand;
    Ref<Core::Command> _decreaseZoomCommand;
};

} // namespace Zemra::Zarar::ViewModels::GUI
