/*
 * Runs an image widget: its properties, its full-screen commands and the viewport it may own.
 * Viewing, closing and toggling all go through the engine's media center, so the full-screen state
 * is shared between widgets and not kept here. A source that is a binding is first evaluated to an
 * address, against the ancestor that the prefix of its path selects. Activating and showing run
 * the base class first and the viewport second; deactivating and hiding go the other way round.
 * Init creates the commands, so it has to run before they are used.
 */
#include "viewmodels/gui/widgets/GUIImage.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Number.h"
#include "model/gui/GUIControlModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

/// A path that may begin with "#2." for the second GUI ancestor, or "##." for the topmost.
struct ContextPath {
    int Depth = 0;
    std::string Path;
};

ContextPath SplitContextPrefix(const std::string& path) {
    const std::size_t dot = path.find('.');
    // A path without "#", or with "#" but no dot, comes back whole with depth 0, so an ordinary
    // property path is left as it is.
    if (!path.starts_with('#') || dot == std::string::npos) {
        return {0, path};
    }
    // "#2.Title" has its dot at index 2, so one character, "2", is the depth and "Title" the path.
    // "##.Title" yields "#" as depth, which becomes the largest int.
    const std::string depth = path.substr(1, dot - 1);
    return {depth == "#" ? std::numeric_limits<int>::max() : Number::ParseInt(depth), path.substr(dot + 1)};
}

} // namespace

const Property<std::string> GUIImage::TooltipProperty{{.Flags = Flag::EditorChangeable}};
const Property<Model::Enums::SpriteType> GUIImage::TileModeProperty{
    {.Default = Model::Enums::SpriteType::Sliced, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::GUI::GUIWidgetResizeMode> GUIImage::ResizeModeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> GUIImage::ShaderProperty{
    {.Default = "Unlit/Transparent Colored", .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<GUIViewport>> GUIImage::GUIViewportProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<std::string> GUIImage::ViewportIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Vector2> GUIImage::TileSizeProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Vector2> GUIImage::ImageOffsetProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> GUIImage::BackgroundImageSourceProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::NoBindings}};

// The commands are private fields without getters, so this registration is what exposes them by
// name.
void GUIImage::Describe(TypeBuilder<GUIImage>& type) {
    type.Property("Tooltip", TooltipProperty)
        .Property("TileMode", TileModeProperty)
        .Property("ResizeMode", ResizeModeProperty)
        .Property("Shader", ShaderProperty)
        .Property("GUIViewport", GUIViewportProperty)
        .Property("ViewportId", ViewportIdProperty)
        .Property("TileSize", TileSizeProperty)
        .Property("ImageOffset", ImageOffsetProperty)
        .Property("BackgroundImageSource", BackgroundImageSourceProperty)
        .Member("ViewFullScreenCommand", &GUIImage::_viewFullScreenCommand)
        .Member("CloseFullScreenCommand", &GUIImage::_closeFullScreenCommand)
        .Member("ToggleFullScreenCommand", &GUIImage::_toggleFullScreenCommand);
}

void GUIImage::Init(Model::GUI::GUIImageModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _viewFullScreenCommand = Core::Command::Create({this, &GUIImage::ViewFullScreen});
    _closeFullScreenCommand = Core::Command::Create({this, &GUIImage::CloseFullScreen});
    // Unlike the other two, this command carries an argument: the address to open.
    _toggleFullScreenCommand = Core::Command::Create<std::string>({this, &GUIImage::ToggleFullScreen});
    SynchronizeWithNullableModel(GUIViewportProperty, false);
}

Ptr<Image> GUIImage::FindEngineImage(const std::string& url) const {
    // No address shows no picture; else a widget without one would take any engine image that has none.
    if (url.empty()) {
        return nullptr;
    }
    for (const Ptr<Image> image : *GetEngineRoot()->GetImages()) {
        if (image->GetURL() == url) {
            return image;
        }
    }
    return nullptr;
}

void GUIImage::ViewFullScreen() {
    ViewImageAsFullScreen(ResolveImageSource());
}

// A literal source is returned unchanged. A binding is evaluated once, at the moment of the call,
// so the result does not follow later changes of the source.
std::string GUIImage::ResolveImageSource() {
    const std::optional<std::string> path = Helpers::Ploma::BindingHelper::TryGetBindingPath(GetImageSource());
    if (!path) {
        return GetImageSource();
    }
    const ContextPath target = SplitContextPrefix(*path);
    const auto binding = GetMarkupExtensionFactory(this)->CreateBindingFromPath(FindParent(target.Depth), target.Path);
    const std::string url = ToText(binding->GetValue());
    // The binding serves for this one read only. Its value is already held in url, which outlives
    // it.
    binding->TearDown();
    return url;
}

void GUIImage::ViewImageAsFullScreen(const std::string& url) {
    GetEngineRoot()->GetMediaCenter()->SetFullScreenImage(url);
}

void GUIImage::CloseFullScreen() {
    GetEngineRoot()->GetMediaCenter()->CloseFullScreenImage();
}

void GUIImage::ToggleFullScreen(const std::string& url) {
    // The media center decides, not this widget. If "a.png" is open, a call with "b.png" closes it
    // and ignores the argument; "b.png" is shown only by a call made while nothing is open.
    if (GetEngineRoot()->GetMediaCenter()->GetFullScreenImageURL().empty()) {
        ViewImageAsFullScreen(url);
    } else {
        CloseFullScreen();
    }
}

void GUIImage::AssignVisibility(const std::string& visibility) {
    // A binding is resolved from the parent's context, not from this widget's own.
    BindOrEvaluateBooleanProperty(GetParentContext(), IsVisibleProperty, visibility);
}

void GUIImage::Activate() {
    Super::Activate();
    if (const Ptr<GUIViewport> viewport = GetGUIViewport()) {
        viewport->Activate();
    }
}

void GUIImage::Deactivate() {
    // The viewport can have been deactivated on its own before, so it is asked first. It goes
    // before the base class, mirroring Activate.
    if (const Ptr<GUIViewport> viewport = GetGUIViewport(); viewport && viewport->IsActive()) {
        viewport->Deactivate();
    }
    Super::Deactivate();
}

void GUIImage::OnLoad() {
    Super::OnLoad();
    const Ptr<GUIViewport> viewport = GetGUIViewport();
    if (!viewport) {
        return;
    }
    // ViewportId names a viewport that this image follows, while GUIViewport is the one it owns.
    // If both were the same, the image would follow something that is itself kept above the image.
    // The test stands before KeepAbove so that such a pair is not tied together.
    if (GetViewportId() == viewport->GetId()) {
        throw ElementException(this, "Cyclic dependency error, we can't assign an image to it's own viewport");
    }
    viewport->KeepAbove(*this);
}

void GUIImage::OnShow() {
    Super::OnShow();
    if (const Ptr<GUIViewport> viewport = GetGUIViewport()) {
        viewport->Show();
    }
}

void GUIImage::OnHide() {
    // As in Deactivate, a viewport that is already hidden is left alone.
    if (const Ptr<GUIViewport> viewport = GetGUIViewport(); viewport && viewport->IsShown()) {
        viewport->Hide();
    }
    Super::OnHide();
}

} // namespace Zemra::Zarar::ViewModels::GUI
