/*
 * Holds what a view needs to know to play a video: the source, the fit, the volume and the
 * playback options. The class adds no methods beyond accessors, so state such as the playing
 * position has no place in it.
 */
#pragma once

#include "viewmodels/gui/widgets/GUIWidget.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// The settings of a video player; playing is up to the view.
class GUIVideo : public GUIWidget {
    OBJECT(GUIVideo, GUIWidget)

public:
    static const Property<std::string> VideoURLProperty;
    static const Property<Model::GUI::GUIWidgetResizeMode> ResizeModeProperty;
    static const Property<float> VolumeProperty;
    static const Property<bool> IsAutoPlayProperty;
    static const Property<bool> IsAutoRepeatProperty;
    static const Property<bool> IsTimeVisibleProperty;
    static const Property<bool> IsPausableProperty;

    std::string GetVideoURL() const { return Get(VideoURLProperty); }
    // The only public setter here; the other settings are write-protected and offer just a getter,
    // so code outside the class reads them without changing them.
    void SetVideoURL(const std::string& value) { Set(VideoURLProperty, value); }
    Model::GUI::GUIWidgetResizeMode GetResizeMode() const { return Get(ResizeModeProperty); }
    float GetVolume() const { return Get(VolumeProperty); }
    bool IsAutoPlay() const { return Get(IsAutoPlayProperty); }
    bool IsAutoRepeat() const { return Get(IsAutoRepeatProperty); }
    bool IsTimeVisible() const { return Get(IsTimeVisibleProperty); }
    bool IsPausable() const { return Get(IsPausableProperty); }
};

} // namespace Zemra::Zarar::ViewModels::GUI
