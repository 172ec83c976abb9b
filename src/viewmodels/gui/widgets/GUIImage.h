/*
 * Declares the image widget from which GUILabel derives, so labels too have a background, a
 * tooltip and full-screen commands. The properties are static descriptors shared by all instances,
 * and the accessors use them as keys to read and write the values of one object. The lifecycle
 * overrides pass each change on to the owned viewport.
 */
#pragma once

#include "viewmodels/gui/widgets/GUIWidget.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A widget that shows a picture, and the base of every widget with a background. It may own a magnifier.
class GUIImage : public GUIWidget {
    OBJECT(GUIImage, GUIWidget)

public:
    static const Property<std::string> TooltipProperty;
    static const Property<Model::Enums::SpriteType> TileModeProperty;
    static const Property<Model::GUI::GUIWidgetResizeMode> ResizeModeProperty;
    // This property and the two viewport properties below are write-protected, so they have
    // getters but no public setters.
    static const Property<std::string> ShaderProperty;
    // The viewport that the image owns, or null if it has none; code that uses it has to test for
    // that.
    static const Property<Ref<GUIViewport>> GUIViewportProperty;
    /// A viewport elsewhere whose moves this image follows.
    static const Property<std::string> ViewportIdProperty;
    static const Property<Model::Vector2> TileSizeProperty;
    static const Property<Model::Vector2> ImageOffsetProperty;
    static const Property<std::string> BackgroundImageSourceProperty;

    // A derived class calls this first in its own Init.
    void Init(Model::GUI::GUIImageModel& model, Ptr<IViewModel> parent);

    std::string GetTooltip() const { return Get(TooltipProperty); }
    void SetTooltip(const std::string& value) { Set(TooltipProperty, value); }
    Model::Enums::SpriteType GetTileMode() const { return Get(TileModeProperty); }
    void SetTileMode(Model::Enums::SpriteType value) { Set(TileModeProperty, value); }
    Model::GUI::GUIWidgetResizeMode GetResizeMode() const { return Get(ResizeModeProperty); }
    void SetResizeMode(Model::GUI::GUIWidgetResizeMode value) { Set(ResizeModeProperty, value); }
    std::string GetShader() const { return Get(ShaderProperty); }
    Ptr<GUIViewport> GetGUIViewport() const { return Get(GUIViewportProperty); }
    std::string GetViewportId() const { return Get(ViewportIdProperty); }
    Model::Vector2 GetTileSize() const { return Get(TileSizeProperty); }
    void SetTileSize(Model::Vector2 value) { Set(TileSizeProperty, value); }
    Model::Vector2 GetImageOffset() const { return Get(ImageOffsetProperty); }
    void SetImageOffset(Model::Vector2 value) { Set(ImageOffsetProperty, value); }
    std::string GetBackgroundImageSource() const { return Get(BackgroundImageSourceProperty); }
    void SetBackgroundImageSource(const std::string& value) { Set(BackgroundImageSourceProperty, value); }

    /// The first of the engine's images with that address, or null.
    Ptr<Image> FindEngineImage(const std::string& url) const;

    // Shows the widget's own source, resolving a binding first. ViewImageAsFullScreen takes its
    // address as given and resolves nothing.
    void ViewFullScreen();
    void ViewImageAsFullScreen(const std::string& url);
    void CloseFullScreen();
    void ToggleFullScreen(const std::string& url);
    /// Takes a truth value or a binding.
    void AssignVisibility(const std::string& visibility);

    void Activate() override;
    void Deactivate() override;

protected:
    // Throws an ElementException if the image is set to follow its own viewport.
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;

private:
    std::string ResolveImageSource();

    // Init sets these three, each bound to a method of this object.
    Ref<Core::Command> _viewFullScreenCommand;
    Ref<Core::Command> _closeFullScreenCommand;
    Ref<Core::Command> _toggleFullScreenCommand;
};

} // namespace Zemra::Zarar::ViewModels::GUI
