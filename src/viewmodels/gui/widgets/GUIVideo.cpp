/*
 * Defines the settings of a video player with their defaults and registers them by name, so that a
 * view can read them. Nothing here plays a video or reacts when a setting changes.
 */
#include "viewmodels/gui/widgets/GUIVideo.h"

namespace Zemra::Zarar::ViewModels::GUI {

// Carries no write protection, unlike the settings below, so the video can be swapped while the
// widget is in use.
const Property<std::string> GUIVideo::VideoURLProperty;
const Property<Model::GUI::GUIWidgetResizeMode> GUIVideo::ResizeModeProperty{
    {.Default = Model::GUI::GUIWidgetResizeMode::AlwaysFit, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> GUIVideo::VolumeProperty{{.Default = 1.0f, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIVideo::IsAutoPlayProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIVideo::IsAutoRepeatProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// Defaults to true, as does `IsPausable`, so a video that leaves both out shows its time and can
// be paused.
const Property<bool> GUIVideo::IsTimeVisibleProperty{{.Default = true, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIVideo::IsPausableProperty{{.Default = true, .Flags = Flag::WriteProtected | Flag::Internal}};

void GUIVideo::Describe(TypeBuilder<GUIVideo>& type) {
    type.Property("VideoURL", VideoURLProperty)
        .Property("ResizeMode", ResizeModeProperty)
        .Property("Volume", VolumeProperty)
        .Property("IsAutoPlay", IsAutoPlayProperty)
        .Property("IsAutoRepeat", IsAutoRepeatProperty)
        .Property("IsTimeVisible", IsTimeVisibleProperty)
        .Property("IsPausable", IsPausableProperty);
}

} // namespace Zemra::Zarar::ViewModels::GUI
